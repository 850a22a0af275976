/*
 * Checks the frames that write and read the card's network-settings registers. The write builder
 * takes a settings name, the four-octet texts of the filter range or of address, mask and gateway,
 * and a transaction number. It returns a function-0x10 frame with its start register, or a
 * BadOctet refusal with no message. The read builder returns a function-03 frame for the same
 * register blocks. The layout table must split into exactly three write names and two read names,
 * with GetConnectSetting in both.
 */
#include "encoding/settings_frames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Spaced upper-case hex of the bytes, so frames compare as strings.
std::string Hex(const QByteArray& bytes) {
    return bytes.toHex(' ').toUpper().toStdString();
}

// Four octet boxes, in the order their bytes appear in the frame.
std::array<QString, 4> Octets(const char16_t* a, const char16_t* b, const char16_t* c,
                              const char16_t* d) {
    return {QString::fromUtf16(a), QString::fromUtf16(b), QString::fromUtf16(c),
            QString::fromUtf16(d)};
}

// Only the filter range is filled; the address, mask and gateway boxes stay default.
NetworkSettingsTexts Filter(std::array<QString, 4> from, std::array<QString, 4> to) {
    NetworkSettingsTexts boxes;
    boxes.filterFrom = std::move(from);
    boxes.filterTo = std::move(to);
    return boxes;
}

// Network boxes need a whole number once blanks are trimmed and the value rounded: " 10 " gives
// 10, 0.4 gives 0 and 2.5 gives 2. An empty box, letters, a negative number, 256 or 70000 refuse
// the frame, unlike the filter boxes.
NetworkSettingsTexts Network(std::array<QString, 4> address, std::array<QString, 4> mask,
                             std::array<QString, 4> gateway) {
    NetworkSettingsTexts boxes;
    boxes.address = std::move(address);
    boxes.mask = std::move(mask);
    boxes.gateway = std::move(gateway);
    return boxes;
}

// A valid set of network boxes encoding as C0 A8 00 10, FF FF FF 00 and C0 A8 00 01; the refusal
// cases change a single box of it.
const NetworkSettingsTexts kLan =
    Network(Octets(u"192", u"168", u"0", u"16"), Octets(u"255", u"255", u"255", u"0"),
            Octets(u"192", u"168", u"0", u"1"));

struct WriteCase {
    const char* what;
    const char16_t* name;
    NetworkSettingsTexts boxes;
    const char* frame;  // nullptr: refused
    // The start register expected; a refused write reports 0.
    uint16_t start;
};

// The lock frame traced: 00 0F is the transaction and 00 0F the 15 bytes after the length. Those
// are unit 01, function 10, start 00 14 = 20, count 00 04, byte count 08 and eight octets, the
// from box then the to box. Filter boxes take a leading number, and empty or non-numeric text is
// 0: "7ab" gives 7, "1e2" gives 100 and "-0.5" gives 0. Also 254.5 gives 254, but 255.5 gives 256
// and is refused like 256 and -1. Unlock writes one register, value 1, at 24.
const WriteCase kWrites[] = {
    {"lock", u"IP_Filter_Lock",
     Filter(Octets(u"10", u"1", u"2", u"3"), Octets(u"10", u"1", u"2", u"200")),
     "00 0F 00 00 00 0F 01 10 00 14 00 04 08 0A 01 02 03 0A 01 02 C8", 20},
    {"filter boxes: leading number, empty is 0", u"IP_Filter_Lock",
     Filter(Octets(u"7ab", u"", u"abc", u" 9"), Octets(u"254.5", u"-0.5", u"1e2", u"255")),
     "00 0F 00 00 00 0F 01 10 00 14 00 04 08 07 00 00 09 FE 00 64 FF", 20},
    {"filter box above 255", u"IP_Filter_Lock",
     Filter(Octets(u"10", u"1", u"2", u"3"), Octets(u"10", u"1", u"2", u"256")), nullptr, 0},
    {"filter box rounding to 256", u"IP_Filter_Lock",
     Filter(Octets(u"255.5", u"1", u"2", u"3"), Octets(u"10", u"1", u"2", u"3")), nullptr, 0},
    {"negative filter box", u"IP_Filter_Lock",
     Filter(Octets(u"10", u"-1", u"2", u"3"), Octets(u"10", u"1", u"2", u"3")), nullptr, 0},
    {"unlock reads no box and writes 1", u"IP_Filter_UnLock", Filter({}, {}),
     "00 0F 00 00 00 09 01 10 00 18 00 01 02 00 01", 24},
    {"address, mask and gateway", u"GetConnectSetting", kLan,
     "00 0F 00 00 00 13 01 10 00 19 00 06 0C C0 A8 00 10 FF FF FF 00 C0 A8 00 01", 25},
    {"network boxes: blanks around, fraction rounded", u"GetConnectSetting",
     Network(Octets(u" 10 ", u"\t0", u"0.4", u"2.5"), Octets(u"255", u"255", u"255", u"0"),
             Octets(u"10", u"0", u"0", u"1")),
     "00 0F 00 00 00 13 01 10 00 19 00 06 0C 0A 00 00 02 FF FF FF 00 0A 00 00 01", 25},
    {"network box 256", u"GetConnectSetting",
     Network(Octets(u"192", u"168", u"0", u"256"), kLan.mask, kLan.gateway), nullptr, 0},
    {"empty network box", u"GetConnectSetting",
     Network(kLan.address, Octets(u"255", u"", u"255", u"0"), kLan.gateway), nullptr, 0},
    {"network box with letters", u"GetConnectSetting",
     Network(kLan.address, kLan.mask, Octets(u"192", u"168", u"0", u"7ab")), nullptr, 0},
    {"negative network box", u"GetConnectSetting",
     Network(Octets(u"-1", u"168", u"0", u"1"), kLan.mask, kLan.gateway), nullptr, 0},
    {"network box beyond 16 bits", u"GetConnectSetting",
     Network(Octets(u"70000", u"168", u"0", u"1"), kLan.mask, kLan.gateway), nullptr, 0},
};

TEST(SettingsWriteFrame, Cases) {
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(c.what);
        const SettingsFrame frame =
            BuildSettingsWriteFrame(QString::fromUtf16(c.name), c.boxes, 0x0F);
        // Write refusals carry no message text, only the BadOctet refusal kind.
        EXPECT_TRUE(frame.messages.isEmpty());
        EXPECT_EQ(frame.startAddress, c.start);
        if (c.frame) {
            EXPECT_TRUE(frame.ok());
            EXPECT_EQ(Hex(frame.frame), c.frame);
        } else {
            EXPECT_EQ(frame.refusal, FrameRefusal::BadOctet);
            EXPECT_TRUE(frame.frame.isEmpty());
        }
    }
}

TEST(SettingsReadFrame, Cases) {
    // Transaction 0x0102 gives the leading 01 02. The state read asks for 4 registers from 20 and
    // the setting read for 6 from 25, the blocks the writes fill.
    const SettingsFrame state = BuildSettingsReadFrame(u"IP_Filter_State", 0x0102);
    EXPECT_EQ(Hex(state.frame), "01 02 00 00 00 06 01 03 00 14 00 04");
    EXPECT_EQ(state.startAddress, 20);
    const SettingsFrame setting = BuildSettingsReadFrame(u"GetConnectSetting", 1);
    EXPECT_EQ(Hex(setting.frame), "00 01 00 00 00 06 01 03 00 19 00 06");
    EXPECT_EQ(setting.startAddress, 25);
}

TEST(SettingsFrames, UnknownNamesAreRefused) {
    // Write names match exactly: IP_Filter_State is read-only, and changed letter case or a
    // trailing blank is unknown. An unknown name reports start register 0.
    for (const char16_t* name : {u"IP_Filter_State", u"ip_filter_lock", u"IP_Filter_Lock ", u""}) {
        const SettingsFrame frame = BuildSettingsWriteFrame(name, kLan, 1);
        EXPECT_EQ(frame.refusal, FrameRefusal::UnknownName);
        EXPECT_TRUE(frame.frame.isEmpty());
        EXPECT_EQ(frame.startAddress, 0);
    }
    // The write-only names and an arbitrary text are unknown to the read builder.
    for (const char16_t* name : {u"IP_Filter_Lock", u"IP_Filter_UnLock", u"0a48"}) {
        EXPECT_EQ(BuildSettingsReadFrame(name, 1).refusal, FrameRefusal::UnknownName);
    }
}

TEST(SettingsFrames, TheNamesOfBothBuilders) {
    std::set<std::string> writes, reads;
    for (const SettingsFrameLayout& f : kSettingsFrames)
        (f.functionCode == 0x10 ? writes : reads).insert(std::string(f.name));
    EXPECT_EQ(writes,
              (std::set<std::string>{"IP_Filter_Lock", "IP_Filter_UnLock", "GetConnectSetting"}));
    EXPECT_EQ(reads, (std::set<std::string>{"IP_Filter_State", "GetConnectSetting"}));
    for (const char16_t* name : {u"IP_Filter_Lock", u"IP_Filter_UnLock", u"GetConnectSetting"})
        EXPECT_TRUE(IsSettingsWriteName(name));
    EXPECT_FALSE(IsSettingsWriteName(u"IP_Filter_State"));
    EXPECT_FALSE(IsSettingsWriteName(u"0a48"));
    EXPECT_TRUE(IsSettingsReadName(u"IP_Filter_State"));
    EXPECT_TRUE(IsSettingsReadName(u"GetConnectSetting"));
    EXPECT_FALSE(IsSettingsReadName(u"GET_CV"));
}

}  // namespace
