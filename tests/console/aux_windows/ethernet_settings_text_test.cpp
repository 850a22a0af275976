// The texts of the network-settings window over Ethernet: the parts of an
// address, the check of the octet boxes and the address the console
// reconnects to.
#include "aux_windows/ethernet_settings_text.h"

#include <gtest/gtest.h>

namespace {

// One address and its expected four parts; part n is kept at index n-1.
struct OctetCase {
    const char* ip;
    std::array<const char*, 4> parts;
};

// Parts 1 to 3 each end at the next point, and the fourth part takes the whole rest; parts with no
// point before them come out empty, and an empty address gives four empty parts.
const OctetCase kOctets[] = {
    {"10.1.20.5", {"10", "1", "20", "5"}},
    {"192.168.0.101", {"192", "168", "0", "101"}},
    // The fourth part is the whole rest.
    {"1.2.3.4.5", {"1", "2", "3", "4.5"}},
    {"1..3.4", {"1", "", "3", "4"}},
    {".2.3.", {"", "2", "3", ""}},
    // Without enough points the missing parts are empty.
    {"1.2", {"1", "2", "", ""}},
    {"fe80::1", {"fe80::1", "", "", ""}},
    {"", {"", "", "", ""}},
};

}  // namespace

TEST(GetIpOctet, TakesTheDotSeparatedParts) {
    for (const OctetCase& c : kOctets) {
        // GetIpOctet counts its parts from 1, so n runs from 1 to 4.
        for (uint8_t n = 1; n <= 4; ++n) {
            EXPECT_EQ(GetIpOctet(QString::fromLatin1(c.ip), n), c.parts[n - 1])
                << c.ip << " part " << int(n);
        }
    }
}

// The address must be exactly four decimal parts, each at most 255. Leading zeros pass ("000"),
// but signs, spaces, empty parts, extra parts and IPv6 forms are refused.
TEST(IsDottedIPv4, FourOctetsSeparatedByPoints) {
    const std::pair<const char*, bool> cases[] = {
        {"10.1.20.5", true},  {"127.0.0.1", true}, {"255.255.255.255", true}, {"0.0.0.000", true},
        {"256.1.1.1", false}, {"1.2.3", false},    {"1.2.3.4.5", false},      {"1..3.4", false},
        {"1.2.3.4 ", false},  {"fe80::1", false},  {"::ffff:1.2.3.4", false}, {"", false},
        {"a.b.c.d", false},   {"1.2.3.-4", false},
    };
    for (const auto& [ip, dotted] : cases)
        EXPECT_EQ(IsDottedIPv4(QString::fromLatin1(ip)), dotted) << ip;
}

namespace {

// These five rows are all valid, so each case that changes one box can only fail because of that
// box.
NetworkSettingsTexts Boxes() {
    NetworkSettingsTexts b;
    b.address = {"192", "168", "0", "16"};
    b.mask = {"255", "255", "255", "0"};
    b.gateway = {"192", "168", "0", "254"};
    b.filterFrom = {"192", "168", "0", "101"};
    b.filterTo = {"192", "168", "0", "102"};
    return b;
}

}  // namespace

// Each octet is written as a plain decimal number: "000" becomes "0" and "010" becomes "10".
TEST(NetworkAddressToSet, TheAddressOctetsAsDecimalNumbers) {
    NetworkSettingsTexts b = Boxes();
    EXPECT_EQ(NetworkAddressToSet(b), QString("192.168.0.16"));
    b.address = {"127", "000", "0", "001"};
    EXPECT_EQ(NetworkAddressToSet(b), QString("127.0.0.1"));
    b.address = {"010", "00", "255", "7"};
    EXPECT_EQ(NetworkAddressToSet(b), QString("10.0.255.7"));
}

TEST(NetworkAddressToSet, AnyBoxThatIsNoOctetRefusesTheWhole) {
    struct Case {
        std::array<QString, 4> NetworkSettingsTexts::*row;
        int index;
        const char* text;
    };
    using T = NetworkSettingsTexts;
    // The member pointer picks the row and the index picks the box. Each case breaks one box with
    // an out-of-range number, an empty box, a sign, a space, a point or a hex prefix.
    const Case cases[] = {
        {&T::address, 0, "256"}, {&T::address, 3, ""},    {&T::mask, 1, "1a"},
        {&T::mask, 3, "-1"},     {&T::gateway, 2, "1.5"}, {&T::gateway, 3, " 1"},
        {&T::address, 1, "+1"},  {&T::gateway, 0, "999"}, {&T::mask, 0, "0x1"},
    };
    for (const Case& c : cases) {
        NetworkSettingsTexts b = Boxes();
        (b.*c.row)[c.index] = QString::fromLatin1(c.text);
        EXPECT_EQ(NetworkAddressToSet(b), std::nullopt) << '"' << c.text << '"';
    }
    // The filter range plays no part.
    NetworkSettingsTexts b = Boxes();
    // The filter boxes are not read when the address is built.
    b.filterFrom[0] = "300";
    EXPECT_EQ(NetworkAddressToSet(b), QString("192.168.0.16"));
}

// Only a box's leading number is judged: "7ab" passes as 7, and "" or "abc" pass because they have
// no number. The fraction does count, though: "255.4" passes but "255.5" is refused.
TEST(FilterRangeSendable, EachRangeBoxsLeadingNumberMustBeAnOctet) {
    const std::pair<const char*, bool> cases[] = {
        {"255", true},   {"0", true},      {"", true},     {"abc", true},  {"7ab", true},
        {"255.4", true}, {"255.5", false}, {"256", false}, {"300", false}, {"-1", false},
    };
    for (const auto& [text, sendable] : cases) {
        for (int i = 0; i < 8; ++i) {
            NetworkSettingsTexts b = Boxes();
            (i < 4 ? b.filterFrom : b.filterTo)[i % 4] = QString::fromLatin1(text);
            EXPECT_EQ(FilterRangeSendable(b), sendable) << '"' << text << "\" in box " << i;
        }
    }
    // The network boxes play no part.
    NetworkSettingsTexts b = Boxes();
    // The network boxes are not read by this check.
    b.address[0] = "x";
    EXPECT_TRUE(FilterRangeSendable(b));
}
