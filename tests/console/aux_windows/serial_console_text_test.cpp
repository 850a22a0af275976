// The serial console's texts: the network commands and the reading of their
// reply.
#include "aux_windows/serial_console_text.h"

#include <gtest/gtest.h>

namespace {

using Bytes = NetSettingBytes;

// One parse case: a label that names the row when it fails, the reply text, and the bytes it
// should yield.
struct ReplyCase {
    const char* what;
    const char* reply;
    Bytes bytes;
};

const ReplyCase kReplies[] = {
    {"three settings",
     "ip=192.168.0.16\r\nmask=255.255.255.0\r\ngateway=192.168.0.254\r\n",
     {192, 168, 0, 16, 255, 255, 255, 0, 192, 168, 0, 254}},
    {"echo and prompt around them",
     "ip\r\nIP=10.1.2.3\r\n> mask\r\nMASK=255.0.0.0\r\n> gateway\r\nGW=10.1.2.254\r\n> ",
     {10, 1, 2, 3, 255, 0, 0, 0, 10, 1, 2, 254}},
    {"only two fields: the gateway stays 0",
     "ip=1.2.3.4\r\nmask=255.255.0.0\r\n",
     {1, 2, 3, 4, 255, 255, 0, 0, 0, 0, 0, 0}},
    {"a two-part quad repeats its last part", "ip=10.7\r\n", {10, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"a one-part quad", "=5", {5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"more than four parts", "=1.2.3.4.5", {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"the quad ends at the first other character",
     "=1.2.3.4x=5.6.7.8",
     {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}},
    {"leading zeros", "=001.010.100.255", {1, 10, 100, 255, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"an empty part leaves its field 0, the next is read",
     "ip=1..2\rmask=255.255.255.0\r",
     {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0}},
    {"a part above 255", "=1.2.3.256\r=9.9.9.9\r=8.8.8.8", {0, 0, 0, 0, 9, 9, 9, 9, 8, 8, 8, 8}},
    {"a very long part",
     "=99999999999999999999.1.1.1\r=4.4.4.4",
     {0, 0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 0}},
    {"a trailing point", "=1.2.3.\r=4.4.4.4", {0, 0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 0}},
    {"a blank after the =", "ip= 1.2.3.4\rmask=255.0.0.0", {0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0}},
    {"two = in a row", "==1.2.3.4", {0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0}},
    {"a fourth field is not read",
     "=1.1.1.1=2.2.2.2=3.3.3.3=4.4.4.4",
     {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}},
    {"no = at all", "ip 192.168.0.16\r\n", {}},
    {"empty", "", {}},
};

}  // namespace

// The row's label is streamed into the failure message, so a failing row names itself inside the
// single loop.
TEST(ParseNetReply, ReadsTheSettingsOfAReply) {
    for (const ReplyCase& c : kReplies) {
        EXPECT_EQ(ParseNetReply(QString::fromLatin1(c.reply)), c.bytes) << c.what;
    }
}

// After a complete quad, a non-ASCII digit only ends it. In front of the quad, it makes the result
// the same as for an empty reply.
TEST(ParseNetReply, DigitsOutsideAsciiEndTheQuad) {
    // Superscript two and an Arabic-Indic digit are no digits of a quad.
    EXPECT_EQ(ParseNetReply(QStringLiteral("=1.2.3.4\u00b2")), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(ParseNetReply(QStringLiteral("=\u0661.2.3.4")), Bytes{});
}

// WriteNetCommand joins each group's four texts with points exactly as typed, so "000" stays "000"
// rather than becoming 0.
TEST(NetCommands, ReadAndWriteTexts) {
    EXPECT_EQ(ReadNetCommand(), "ip\rmask\rgateway\r");
    EXPECT_EQ(WriteNetCommand({"192", "168", "0", "16"}, {"255", "255", "255", "0"},
                              {"192", "168", "000", "254"}),
              "ip 192.168.0.16\rmask 255.255.255.0\rgateway 192.168.000.254\r");
}

// IsOctetText takes one to three ASCII digits with a value of 0 to 255, so "099" passes but
// "0255", signs and blanks fail. Any one failing octet makes WriteNetCommand return nullopt, so no
// partial command is ever written.
TEST(NetCommands, AnOctetThatIsNotZeroTo255WritesNothing) {
    const char* bad[] = {"",   "256", "25x", "1a",   "-1", " 1",
                         "1 ", "1\r", "1\n", "0255", "+1", "1.2"};
    for (const char* octet : bad) {
        SCOPED_TRACE(octet);
        const QString text = QString::fromLatin1(octet);
        EXPECT_FALSE(IsOctetText(text));
        EXPECT_EQ(WriteNetCommand({"1", "2", "3", "4"}, {"255", text, "255", "0"},
                                  {"1", "2", "3", "254"}),
                  std::nullopt);
    }
    for (const char* octet : {"0", "9", "00", "099", "255"})
        EXPECT_TRUE(IsOctetText(QString::fromLatin1(octet))) << octet;
}
