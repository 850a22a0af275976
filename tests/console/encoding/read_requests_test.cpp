/*
 * Checks how a row's read command, parameter text, shown flag and card number become a read frame,
 * or a refusal with its message texts. The table cases run through BuildReadRequest with
 * transaction number 6. Every accepted frame therefore starts 00 06, then 00 00, a length of 00
 * 06, the card byte, function 03, a two-byte register and a two-byte count. Further tests cover
 * names that are not reads, the register map of input-state bit values and the function-04 input
 * read built from such a register. In the table cases refusals travel only in the returned
 * messages and no scripted message box opens.
 */
#include "encoding/read_requests.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "encoding/command_catalogue.h"
#include "scripted_messages.h"

namespace {

// Spaced upper-case hex of the bytes, so a frame compares as a readable string: bytes 0x00 and
// 0x6E give "00 6E".
std::string Hex(const QByteArray& bytes) {
    return bytes.toHex(' ').toUpper().toStdString();
}

const QString kWrongParameter = QStringLiteral("A wrong parameter has been entered!");
const QString kWrongCard = QStringLiteral("Wrong Card Number!");

// By default the parameter is shown and the card text is "1", which becomes unit byte 01 in the
// frame; card "2" gives 02.
ReadSnapshot Read(const char16_t* command, const char16_t* parameter, bool shown = true,
                  const char16_t* card = u"1") {
    return {QString::fromUtf16(command), QString::fromUtf16(parameter), shown,
            QString::fromUtf16(card)};
}

// One table row: the frame expected as spaced hex, the bSendFC3 value expected and the exact list
// of message texts.
struct ReadCase {
    const char* what;
    ReadSnapshot read;
    const char* frame;  // nullptr: refused
    // For a single shown axis this equals the frame's register (0x6E for the velocity of Z);
    // variable reads and register-0 reads expect 0.
    uint8_t bSendFC3;
    QStringList messages;
};

// Worked values: bVARn reads one register at 0x80 + n (bVAR5 gives 0x85, bVAR127 gives 0xFF), and
// VARn reads two at 300 + 2n (VAR511 gives 0x052A = 1322, VAR999 gives 0x08FA = 2298, VAR07 gives
// 0x013A = 314, read as VAR7). Several axes, a hidden parameter or an axis number above one byte
// fall back to register 0. A refused text that is shown refuses the whole read. Cards 256 and -1
// are refused, and the card is checked before the variable.
const ReadCase kReads[] = {
    {"velocity of Z", Read(u"GET_CV", u"Z"), "00 06 00 00 00 06 01 03 00 6E 00 02", 0x6E, {}},
    {"velocity of X", Read(u"GET_CV", u"X"), "00 06 00 00 00 06 01 03 00 6A 00 02", 0x6A, {}},
    {"acceleration of U", Read(u"GET_CA", u"U"), "00 06 00 00 00 06 01 03 00 78 00 02", 0x78, {}},
    {"acceleration of Y, card 2",
     Read(u"GET_CA", u"Y", true, u"2"),
     "00 06 00 00 00 06 02 03 00 74 00 02",
     0x74,
     {}},
    {"a set of several axes reads register 0",
     Read(u"GET_CV", u"XY"),
     "00 06 00 00 00 06 01 03 00 00 00 02",
     0,
     {}},
    {"no axis shown reads register 0",
     Read(u"GET_CV", u"Z", false),
     "00 06 00 00 00 06 01 03 00 00 00 02",
     0,
     {}},
    {"an axis value beyond one byte is no axis",
     Read(u"GET_CV", u"257"),
     "00 06 00 00 00 06 01 03 00 00 00 02",
     0,
     {}},
    {"a refused axis text is no read", Read(u"GET_CA", u"#"), nullptr, 0, {kWrongParameter}},
    {"a minus sign without a number is no read",
     Read(u"GET_CV", u"-x"),
     nullptr,
     0,
     {"A Number should follow the Minus Sign!"}},
    {"a refused text not shown is not encoded: register 0",
     Read(u"GET_CV", u"#", false),
     "00 06 00 00 00 06 01 03 00 00 00 02",
     0,
     {}},
    {"bVAR5", Read(u"READ_bVAR", u"bVAR5"), "00 06 00 00 00 06 01 03 00 85 00 01", 0, {}},
    {"bVAR0", Read(u"READ_bVAR", u"bVAR0"), "00 06 00 00 00 06 01 03 00 80 00 01", 0, {}},
    {"bVAR127, taken whether shown or not",
     Read(u"READ_bVAR", u"bVAR127", false),
     "00 06 00 00 00 06 01 03 00 FF 00 01",
     0,
     {}},
    {"VAR0", Read(u"READ_VAR", u"VAR0"), "00 06 00 00 00 06 01 03 01 2C 00 02", 0, {}},
    {"VAR511", Read(u"READ_VAR", u"VAR511"), "00 06 00 00 00 06 01 03 05 2A 00 02", 0, {}},
    {"VAR999", Read(u"READ_VAR", u"VAR999"), "00 06 00 00 00 06 01 03 08 FA 00 02", 0, {}},
    {"VAR07: three digits",
     Read(u"READ_VAR", u"VAR07"),
     "00 06 00 00 00 06 01 03 01 3A 00 02",
     0,
     {}},
    {"bVAR128", Read(u"READ_bVAR", u"bVAR128"), nullptr, 0, {kWrongParameter}},
    {"bVAR5 and a blank", Read(u"READ_bVAR", u"bVAR5 "), nullptr, 0, {kWrongParameter}},
    {"empty bVAR", Read(u"READ_bVAR", u""), nullptr, 0, {kWrongParameter}},
    {"VAR as bVAR", Read(u"READ_bVAR", u"VAR5"), nullptr, 0, {kWrongParameter}},
    {"VAR1000", Read(u"READ_VAR", u"VAR1000"), nullptr, 0, {kWrongParameter}},
    {"VARx", Read(u"READ_VAR", u"VARx"), nullptr, 0, {kWrongParameter}},
    {"VAR alone", Read(u"READ_VAR", u"VAR"), nullptr, 0, {kWrongParameter}},
    {"VAR5 and a blank", Read(u"READ_VAR", u"VAR5 "), nullptr, 0, {kWrongParameter}},
    {"var5", Read(u"READ_VAR", u"var5"), nullptr, 0, {kWrongParameter}},
    {"VAR-1", Read(u"READ_VAR", u"VAR-1"), nullptr, 0, {kWrongParameter}},
    {"bVAR5 as VAR", Read(u"READ_VAR", u"bVAR5"), nullptr, 0, {kWrongParameter}},
    {"card 256", Read(u"GET_CV", u"Z", true, u"256"), nullptr, 0, {kWrongCard}},
    {"card checked before the variable",
     Read(u"READ_VAR", u"VARx", true, u"-1"),
     nullptr,
     0,
     {kWrongCard}},
};

TEST(ReadRequest, Cases) {
    for (const ReadCase& c : kReads) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        // Transaction number 6 becomes the first two frame bytes, 00 06.
        const ReadRequest request = BuildReadRequest(c.read, 6);
        EXPECT_EQ(request.messages, c.messages);
        // Refusals must come back only in request.messages; no box may be shown while the request
        // is built.
        EXPECT_TRUE(boxes.shown.empty());
        if (c.frame) {
            EXPECT_TRUE(request.ok());
            EXPECT_EQ(Hex(request.frame), c.frame);
            EXPECT_EQ(request.bSendFC3, c.bSendFC3);
        } else {
            EXPECT_FALSE(request.ok());
            // A refused request carries no partial frame.
            EXPECT_TRUE(request.frame.isEmpty());
        }
    }
}

TEST(ReadRequest, ARefusedAxisTextIsAWrongParameter) {
    // "<>" fails with a conditional-operator message, yet the refusal kind is WrongParameter.
    const ReadRequest request = BuildReadRequest(Read(u"GET_CA", u"<>"), 1);
    EXPECT_EQ(request.refusal, FrameRefusal::WrongParameter);
    EXPECT_EQ(request.messages, QStringList{"Wrong conditional operator (<)"});
    EXPECT_TRUE(request.frame.isEmpty());
}

TEST(ReadRequest, OtherNamesAreNoReads) {
    // Names match exactly: lower case, the empty name and commands that are not reads all give
    // UnknownName, with no message and no frame.
    for (const char16_t* name : {u"SET_V", u"GET_RINT_STATE", u"get_cv", u"READ_MD", u""}) {
        const ReadRequest request = BuildReadRequest(Read(name, u"X"), 1);
        EXPECT_EQ(request.refusal, FrameRefusal::UnknownName);
        EXPECT_TRUE(request.frame.isEmpty());
        EXPECT_TRUE(request.messages.isEmpty());
    }
}

// The read table covers exactly the function-code-3 reads of the catalogue.
TEST(ReadRequest, TableKeysAreTheCataloguesReads) {
    std::set<std::string> table, catalogue;
    // The read table must hold exactly the catalogue entries whose path is Fc3Read, and both must
    // be these four names. Adding a read to only one side fails here.
    for (const ReadCommand& c : kReadCommands) table.insert(std::string(c.name));
    for (const CommandEntry& e : CommandCatalogue())
        if (e.path == SendPath::Fc3Read) catalogue.insert(std::string(e.name));
    EXPECT_EQ(table, catalogue);
    EXPECT_EQ(table, (std::set<std::string>{"GET_CV", "GET_CA", "READ_bVAR", "READ_VAR"}));
}

struct RintCase {
    const char16_t* text;
    uint16_t reg;
};

// Each power of two from 1 to 128 maps to 60 plus its exponent (16 gives 64, 128 gives 67). Any
// other value, unparsable text, a hex prefix or an out-of-range number gives 0. Blanks around the
// number are accepted, and fractions round: 16.4 and 15.5 both give 64.
const RintCase kRint[] = {
    {u"1", 60},    {u"2", 61},    {u"4", 62},    {u"8", 63},    {u"16", 64}, {u"32", 65},
    {u"64", 66},   {u"128", 67},  {u" 16 ", 64}, {u"16.4", 64}, {u"3", 0},   {u"12", 0},
    {u"0", 0},     {u"-16", 0},   {u"256", 0},   {u"", 0},      {u"abc", 0}, {u"16abc", 0},
    {u"70000", 0}, {u"1e999", 0}, {u"15.5", 64}, {u"&H10", 0},
};

TEST(RintStateRegister, BitValueToInputRegister) {
    for (const RintCase& c : kRint) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(RintStateRegister(QString::fromUtf16(c.text)), c.reg);
    }
}

TEST(InputReadRequest, Frames) {
    // Transaction 0x0F becomes the leading 00 0F and card "1" the unit byte 01. Then come function
    // 04, register 62 = 0x3E and a count of 1.
    EXPECT_EQ(Hex(BuildInputReadRequest(62, u"1", 0x0F).frame),
              "00 0F 00 00 00 06 01 04 00 3E 00 01");
    EXPECT_EQ(Hex(BuildInputReadRequest(RintStateRegister(u"16"), u"2", 1).frame),
              "00 01 00 00 00 06 02 04 00 40 00 01");
    // An unmapped bit value still builds a frame, reading register 0.
    EXPECT_EQ(Hex(BuildInputReadRequest(RintStateRegister(u"12"), u"1", 1).frame),
              "00 01 00 00 00 06 01 04 00 00 00 01");
    // Card 256 refuses the input read with the wrong-card text and an empty frame.
    const FrameBuild wrong = BuildInputReadRequest(64, u"256", 1);
    EXPECT_EQ(wrong.refusal, FrameRefusal::WrongCard);
    EXPECT_TRUE(wrong.frame.isEmpty());
    EXPECT_EQ(wrong.messages, QStringList{kWrongCard});
}

}  // namespace
