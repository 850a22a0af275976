// Every builder takes operator text; whatever the text, a builder either
// refuses or gives a well-formed frame of at most 67 bytes.
#include <gtest/gtest.h>

#include "encoding/command_frames.h"
#include "encoding/machine_data_split.h"
#include "encoding/read_requests.h"
#include "encoding/settings_frames.h"
#include "scripted_messages.h"

namespace {

// Turns a UTF-16 literal into a QString, so the list can hold non-ASCII text and text outside the
// basic plane.
QString S(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Texts meant to break parsing: empty or blank text, bare signs, exponents past the double range,
// hex prefixes, a number just under the 32-bit range, ten thousand nines, a NUL, a lone surrogate
// and non-ASCII digits.
QStringList OddTexts() {
    return {
        S(u""),
        S(u" "),
        S(u"\t\n\r"),
        S(u"-"),
        S(u"+"),
        S(u"."),
        S(u"e5"),
        S(u"1e99999"),
        S(u"-1e99999"),
        S(u"nan"),
        S(u"inf"),
        S(u"0x10"),
        S(u"&H"),
        S(u"1.5.5"),
        S(u"--1"),
        S(u"-2147483649"),
        QString(10000, u'9'),
        QString(1000, u'-'),
        QString(QChar(0)),
        QString(QChar(0xD800)),  // a lone surrogate
        S(u"\U0001F600"),        // outside the basic plane
        QString(QChar(0x0663)),  // an Arabic-Indic digit
        S(u"VAR\u0663"),
        S(u"bVAR1") + QChar(0),
    };
}

// A built frame is well-formed: within the buffer, its length field matching.
void ExpectWellFormed(const FrameBuild& build) {
    // A refusal carries no bytes, so ok() must match a non-empty frame, and the size checks run
    // only for built frames.
    EXPECT_EQ(build.ok(), !build.frame.isEmpty());
    if (!build.ok()) return;
    ASSERT_GE(build.frame.size(), 12);
    EXPECT_LE(build.frame.size(), 67);
    // Bytes 4 and 5 hold a big-endian count of the bytes after the first six: 00 15 is 21, which
    // makes a 27-byte frame.
    const int length = uint8_t(build.frame.at(4)) << 8 | uint8_t(build.frame.at(5));
    EXPECT_EQ(length + 6, build.frame.size());
}

TEST(FrameBuilders, OddTextsGiveAFrameOrARefusal) {
    // Checked only after the loop, so a box shown by any builder for any text fails the test.
    ScriptedMessages boxes;
    for (const QString& text : OddTexts()) {
        SCOPED_TRACE(text.left(20).toStdString());
        PanelSnapshot panel{true, text, {}};
        for (int i = 0; i < 8; ++i) {
            panel.parameters.push_back({ParameterKind::Choice, text});
            panel.parameters.push_back({ParameterKind::Value, text});
        }
        ExpectWellFormed(BuildPanelCommandFrame(text, panel, 1));
        // With a fixed command text, the odd text reaches the frame only through the sixteen
        // parameters.
        ExpectWellFormed(BuildPanelCommandFrame(u"0a48", panel, 1));

        TableRowTexts row{QStringList(15, text)};
        for (const CommandEntry& command : CommandCatalogue())
            ExpectWellFormed(BuildRowCommandFrame(command, row, 1));

        for (const ReadCommand& read : kReadCommands) {
            const QString name = QString::fromLatin1(read.name.data(), read.name.size());
            ExpectWellFormed(BuildReadRequest({name, text, true, text}, 1));
            ExpectWellFormed(BuildReadRequest({name, text, true, S(u"1")}, 1));
        }
        ExpectWellFormed(BuildReadRequest({text, text, true, text}, 1));
        const uint16_t reg = RintStateRegister(text);
        // Whatever the text, the register is 0 or 60 to 67, and the input read built from it must
        // still be well-formed.
        EXPECT_TRUE(reg == 0 || (reg >= 60 && reg <= 67));
        ExpectWellFormed(BuildInputReadRequest(reg, text, 1));

        NetworkSettingsTexts boxesOf;
        for (auto* octets : {&boxesOf.filterFrom, &boxesOf.filterTo, &boxesOf.address,
                             &boxesOf.mask, &boxesOf.gateway})
            octets->fill(text);
        for (const char16_t* name : {u"IP_Filter_Lock", u"IP_Filter_UnLock", u"GetConnectSetting"})
            ExpectWellFormed(BuildSettingsWriteFrame(name, boxesOf, 1));
        ExpectWellFormed(BuildSettingsWriteFrame(text, boxesOf, 1));
        ExpectWellFormed(BuildSettingsReadFrame(text, 1));

        for (MdOrigin origin : {MdOrigin::Panel, MdOrigin::TableRow}) {
            const MdReadCall read = PlanMachineDataRead(text, origin, text);
            EXPECT_EQ(read.ok, read.messages.isEmpty());
            const MdWritePlan write = PlanMachineDataWrite({text, text, text}, origin, text, 1);
            // Only the frame road carries bytes, and that frame is 27 bytes whatever the texts.
            EXPECT_EQ(write.road == MdRoad::Frame, !write.frame.isEmpty());
            if (write.road == MdRoad::Frame) {
                EXPECT_EQ(write.frame.size(), 27);
            }
        }
    }
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
