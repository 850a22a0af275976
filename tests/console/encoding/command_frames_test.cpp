/*
 * Drives the two frame builders, BuildPanelCommandFrame from a code text and a panel snapshot and
 * BuildRowCommandFrame from a catalogue entry and a table row, and checks the exact Modbus/TCP
 * bytes they return. Each frame writes multiple registers, with function 0x10 and start 1F 40, and
 * its first register is the command code. The transaction id comes from the caller's id and the
 * unit from the card text. The panel builder sizes each parameter by its kind, while the row
 * builder sizes it by the entry's width codes. A refusal comes back as a FrameRefusal with any
 * message texts, in order.
 */
#include "encoding/command_frames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "scripted_messages.h"

namespace {

// Space-separated upper-case pairs, matching the expected frame strings.
std::string Hex(const QByteArray& bytes) {
    return bytes.toHex(' ').toUpper().toStdString();
}

// In the panel builder a Choice parameter is encoded into one register and a Value parameter,
// below, into two.
PanelParameter C(const char16_t* text) {
    return {ParameterKind::Choice, QString::fromUtf16(text)};
}
PanelParameter V(const char16_t* text) {
    return {ParameterKind::Value, QString::fromUtf16(text)};
}

// A shown card panel with the given card text and its parameters in visiting order.
PanelSnapshot Panel(const char16_t* card, std::vector<PanelParameter> parameters) {
    return {true, QString::fromUtf16(card), std::move(parameters)};
}

// Cells are 0-based: cell 1 holds the command name, cell 2 the card and cells 3 onward the
// parameters.
TableRowTexts Row(std::initializer_list<const char16_t*> cells) {
    TableRowTexts row;
    for (const char16_t* c : cells) row.cells << QString::fromUtf16(c);
    return row;
}

const QString kWrongParameter = QStringLiteral("A wrong parameter has been entered!");
const QString kWrongEqual = QStringLiteral("Wrong conditional operator (==)");
const QString kWrongCard = QStringLiteral("Wrong Card Number!");

// ---- Panel frame -------------------------------------------------------------

struct PanelCase {
    const char* what;
    const char16_t* code;
    PanelSnapshot panel;
    // Written big-endian into bytes 0 and 1 of the frame, so 0x0BB9 becomes 0B B9.
    uint16_t id;
    const char* frame;  // the bytes sent
    QStringList messages;
};

// The length in bytes 4-5 counts everything after it: a lone code register gives unit, function,
// start (2), count (2), byte count and 2 data bytes, 9 in all. Negative numbers are two's
// complement, so -1000 is FF FF FC 18. A comparison in a value fills the upper register and zeros
// the lower one, and VAR511 gives 7F FF 01 FF.
const PanelCase kPanelCases[] = {
    {"no parameter: the code register alone",
     u"0a0a",
     Panel(u"1", {}),
     1,
     "00 01 00 00 00 09 01 10 1F 40 00 01 02 0A 0A",
     {}},
    {"axis and speed",
     u"0a48",
     Panel(u"1", {C(u"X"), V(u"2000")}),
     0x000F,
     "00 0F 00 00 00 0F 01 10 1F 40 00 04 08 0A 48 00 01 00 00 07 D0",
     {}},
    {"code digits in upper case",
     u"0A48",
     Panel(u"2", {C(u"XYZU"), V(u"-1000")}),
     0x0BB9,
     "0B B9 00 00 00 0F 02 10 1F 40 00 04 08 0A 48 00 0F FF FF FC 18",
     {}},
    {"minus one: FF FF in a choice, FF FF FF FF in a value",
     u"0a12",
     Panel(u"1", {C(u"-1"), V(u"-1")}),
     1,
     "00 01 00 00 00 0F 01 10 1F 40 00 04 08 0A 12 FF FF FF FF FF FF",
     {}},
    {"a plus sign is its character code",
     u"0a0c",
     Panel(u"1", {C(u"+5"), C(u"0")}),
     1,
     "00 01 00 00 00 0D 01 10 1F 40 00 03 06 0A 0C 00 2B 00 00",
     {}},
    {"comparison code in a choice and in a value",
     u"0ad7",
     Panel(u"1", {V(u"bVAR1"), C(u"<="), V(u"<=")}),
     1,
     "00 01 00 00 00 13 01 10 1F 40 00 06 0C 0A D7 00 00 00 81 3C 3D 3C 3D 00 00",
     {}},
    {"empty parameters are 0",
     u"0a0d",
     Panel(u"1", {C(u""), V(u"")}),
     1,
     "00 01 00 00 00 0F 01 10 1F 40 00 04 08 0A 0D 00 00 00 00 00 00",
     {}},
    {"letters and operators the encoder takes as character codes are sent so",
     u"0a0d",
     Panel(u"1", {C(u"YX"), V(u"-"), C(u"x"), V(u"/")}),
     1,
     "00 01 00 00 00 15 01 10 1F 40 00 07 0E 0A 0D 00 59 00 00 00 2D 00 78 00 00 00 2F",
     {}},
    {"variable names",
     u"0a25",
     Panel(u"1", {V(u"VAR511"), V(u"VAR3")}),
     1,
     "00 01 00 00 00 11 01 10 1F 40 00 05 0A 0A 25 7F FF 01 FF 7F FF 00 03",
     {}},
};

TEST(PanelCommandFrame, Cases) {
    for (const PanelCase& c : kPanelCases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        const FrameBuild build = BuildPanelCommandFrame(QString::fromUtf16(c.code), c.panel, c.id);
        EXPECT_TRUE(build.ok());
        EXPECT_EQ(Hex(build.frame), c.frame);
        EXPECT_EQ(build.messages, c.messages);
        EXPECT_TRUE(boxes.shown.empty());  // the builder shows nothing itself
    }
}

// A parameter text the encoder refuses: no frame, WrongParameter, and the
// messages of every refused parameter in order; accepted parameters around
// it draw none.
struct RefusedCase {
    const char16_t* text;
    const char* message;
};

// The same texts are refused in a choice and in a value. A leading space or a number outside 32
// bits is refused here, unlike in the card number.
const RefusedCase kRefusedTexts[] = {
    {u"#", "A wrong parameter has been entered!"},
    {u" 5", "A wrong parameter has been entered!"},
    {u"99999999999", "A wrong parameter has been entered!"},
    {u"-2147483649", "A wrong parameter has been entered!"},
    {u"-x", "A Number should follow the Minus Sign!"},
    {u"<>", "Wrong conditional operator (<)"},
    {u"=", "Wrong conditional operator (==)"},
    {u"=<", "Wrong conditional operator (==)"},
    {u">x", "Wrong conditional operator (>)"},
    {u"!", "Wrong conditional operator (!=)"},
    {u"!x", "Wrong conditional operator (!=)"},
};

TEST(PanelCommandFrame, ARefusedParameterRefusesTheFrame) {
    for (const RefusedCase& c : kRefusedTexts) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        ScriptedMessages boxes;
        // Both kinds must refuse in the same way, with one message for the one bad parameter
        // between two good ones.
        for (ParameterKind kind : {ParameterKind::Choice, ParameterKind::Value}) {
            const PanelSnapshot panel =
                Panel(u"1", {C(u"X"), {kind, QString::fromUtf16(c.text)}, V(u"1000")});
            const FrameBuild build = BuildPanelCommandFrame(u"0a48", panel, 1);
            EXPECT_EQ(build.refusal, FrameRefusal::WrongParameter);
            EXPECT_TRUE(build.frame.isEmpty());
            EXPECT_EQ(build.messages, QStringList{QString::fromLatin1(c.message)});
        }
        EXPECT_TRUE(boxes.shown.empty());
    }
    // Two refused parameters: both messages, in the panel's order.
    const FrameBuild two = BuildPanelCommandFrame(u"0a0d", Panel(u"1", {C(u"#"), V(u"=")}), 1);
    EXPECT_EQ(two.refusal, FrameRefusal::WrongParameter);
    EXPECT_TRUE(two.frame.isEmpty());
    EXPECT_EQ(two.messages, (QStringList{kWrongParameter, kWrongEqual}));
}

TEST(PanelCommandFrame, NoCommandPanelSendsAndShowsNothing) {
    PanelSnapshot hidden = Panel(u"1", {C(u"X"), V(u"#")});
    hidden.cardShown = false;
    // The parameter # would be refused, yet with no card panel shown nothing is read, so no
    // message comes back.
    const FrameBuild build = BuildPanelCommandFrame(u"0a48", hidden, 1);
    EXPECT_EQ(build.refusal, FrameRefusal::NoCommandPanel);
    EXPECT_TRUE(build.frame.isEmpty());
    EXPECT_TRUE(build.messages.isEmpty());
}

// Frame-variant combos count like any other, in visiting order.
struct LayoutCase {
    const char* command;
    std::vector<PanelParameter> parameters;
    int registers;
    const char* header;  // bytes 4 to 12: length, unit, FC, start, count, byte count
    int bytes;
};

// The panel layout follows the parameter kinds, not the named command's widths. ARC_CW's four
// values take 1 + 8 = 9 registers and 13 + 18 = 31 bytes, and RECTANGLE's five choices and seven
// values take 1 + 5 + 14 = 20.
const LayoutCase kLayouts[] = {
    // cbo_1_Write_Frame2, cbo_2_Write_Frame2, cbo_3_Write_Frame3, cbo_4_Write_Frame3
    {"ARC_CW", {V(u"1"), V(u"2"), V(u"3"), V(u"4")}, 9, "00 19 01 10 1F 40 00 09 12", 31},
    // cbo_1_Read, cbo_2_Read_Frame1, cbo_3_Read_Frame1
    {"SET_HLMT", {C(u"X"), C(u"1"), C(u"0")}, 4, "00 0F 01 10 1F 40 00 04 08", 21},
    // five choices and seven values: the largest panel of the catalogue
    {"RECTANGLE",
     {C(u"1"), C(u"2"), C(u"3"), C(u"4"), C(u"5"), V(u"6"), V(u"7"), V(u"8"), V(u"9"), V(u"10"),
      V(u"11"), V(u"12")},
     20,
     "00 2F 01 10 1F 40 00 14 28",
     53},
};

TEST(PanelCommandFrame, FrameVariantLayouts) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.command);
        const FrameBuild build = BuildPanelCommandFrame(CommandCode(QString::fromLatin1(c.command)),
                                                        Panel(u"1", c.parameters), 1);
        ASSERT_TRUE(build.ok());
        // The size is 13 header bytes plus two per register.
        EXPECT_EQ(build.frame.size(), c.bytes);
        EXPECT_EQ(Hex(build.frame.mid(4, 9)), c.header);
    }
    // ARC_CW's four values follow the code in their visiting order.
    const FrameBuild arc = BuildPanelCommandFrame(u"0a65", Panel(u"1", kLayouts[0].parameters), 1);
    // From byte 13 the data starts with the code register, followed by each value as four bytes.
    EXPECT_EQ(Hex(arc.frame.mid(13)), "0A 65 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04");
}

TEST(PanelCommandFrame, IsrCreateSendsTheCodeOfMpCreate) {
    const PanelSnapshot panel = Panel(u"1", {C(u"ISR3")});
    // CommandCode gives ISR_CREATE the code 0ac9 of MP_CREATE, so the two frames match byte for
    // byte; ISR3 is sent as 3.
    const FrameBuild isr = BuildPanelCommandFrame(CommandCode(u"ISR_CREATE"), panel, 1);
    const FrameBuild mp = BuildPanelCommandFrame(CommandCode(u"MP_CREATE"), panel, 1);
    EXPECT_EQ(Hex(isr.frame), "00 01 00 00 00 0B 01 10 1F 40 00 02 04 0A C9 00 03");
    EXPECT_EQ(isr.frame, mp.frame);
}

// The frame holds at most 27 registers: the code and 26 parameter registers.
struct BoundCase {
    const char* what;
    int choices;
    int values;
    bool fits;
};

// 26 choices, or 13 values, fill 26 parameter registers and with the code reach the 27-register
// limit; one register more is refused.
const BoundCase kBounds[] = {
    {"26 choices: 27 registers", 26, 0, true},
    {"13 values: 27 registers", 0, 13, true},
    {"27 choices: 28 registers", 27, 0, false},
    {"13 values and a choice: 28 registers", 1, 13, false},
    {"30 values", 0, 30, false},
};

TEST(PanelCommandFrame, RegisterBound) {
    for (const BoundCase& c : kBounds) {
        SCOPED_TRACE(c.what);
        std::vector<PanelParameter> parameters(c.choices, C(u"1"));
        parameters.insert(parameters.end(), c.values, V(u"1"));
        const FrameBuild build = BuildPanelCommandFrame(u"0a0a", Panel(u"1", parameters), 1);
        // Texts the encoder refuses: a refused layout collects no message.
        std::vector<PanelParameter> refusedTexts(c.choices, C(u"#"));
        refusedTexts.insert(refusedTexts.end(), c.values, V(u"#"));
        const FrameBuild refused = BuildPanelCommandFrame(u"0a0a", Panel(u"1", refusedTexts), 1);
        EXPECT_TRUE(refused.frame.isEmpty());
        // The register limit is checked before any parameter is read. Layouts that are too large
        // give TooManyRegisters and no messages, while layouts that fit refuse each # with one
        // message.
        if (c.fits) {
            ASSERT_TRUE(build.ok());
            // 27 registers give 13 + 54 = 67 bytes, length 0x3D = 61, count 0x1B and byte count
            // 0x36 = 54.
            EXPECT_EQ(build.frame.size(), 67);
            EXPECT_EQ(Hex(build.frame.mid(4, 9)), "00 3D 01 10 1F 40 00 1B 36");
            EXPECT_EQ(refused.refusal, FrameRefusal::WrongParameter);
            EXPECT_EQ(refused.messages.size(), c.choices + c.values);
        } else {
            EXPECT_EQ(build.refusal, FrameRefusal::TooManyRegisters);
            EXPECT_TRUE(build.frame.isEmpty());
            EXPECT_EQ(refused.refusal, FrameRefusal::TooManyRegisters);
            EXPECT_TRUE(refused.messages.isEmpty());
        }
    }
}

// ---- Card number, both builders ---------------------------------------------

struct CardCase {
    const char16_t* card;
    std::optional<uint8_t> unit;  // nullopt: "Wrong Card Number!", nothing sent
};

const CardCase kCards[] = {
    {u"1", 1},
    {u"2", 2},
    {u"", 0},
    {u"abc", 0},
    {u"7ab", 7},
    {u"255", 255},
    {u"254.5", 254},
    {u"2.5", 2},
    {u"-0.5", 0},
    {u" 3", 3},
    {u"256", {}},
    {u"255.5", {}},
    {u"-1", {}},
    {u"1e9", {}},
    {u"1e999", {}},
    {u"-0.6", {}},
    {u"99999999999", {}},
};

TEST(CardNumber, UnitIdOfPanelAndRowFrames) {
    const CommandEntry& resetCard = *FindCommand(u"RESET_CARD");
    for (const CardCase& c : kCards) {
        const QString card = QString::fromUtf16(c.card);
        SCOPED_TRACE(card.toStdString());
        const FrameBuild panel = BuildPanelCommandFrame(u"0a0a", Panel(c.card, {}), 1);
        const FrameBuild row =
            BuildRowCommandFrame(resetCard, Row({u"1", u"RESET_CARD", c.card}), 1);
        // Both builders must agree. The unit is byte 6, after the transaction id, the protocol id
        // and the length.
        for (const FrameBuild* build : {&panel, &row}) {
            if (c.unit) {
                ASSERT_TRUE(build->ok());
                EXPECT_EQ(uint8_t(build->frame.at(6)), *c.unit);
                EXPECT_TRUE(build->messages.isEmpty());
            } else {
                EXPECT_EQ(build->refusal, FrameRefusal::WrongCard);
                EXPECT_TRUE(build->frame.isEmpty());
                EXPECT_EQ(build->messages, QStringList{kWrongCard});
            }
        }
    }
}

TEST(CardNumber, WrongCardIsReportedBeforeAnyParameter) {
    // The card is checked first and stops the build, so the # parameter adds no second message.
    const FrameBuild build = BuildPanelCommandFrame(u"0a48", Panel(u"256", {C(u"#")}), 1);
    EXPECT_EQ(build.messages, QStringList{kWrongCard});
}

// ---- Row frame -------------------------------------------------------------

struct RowCase {
    const char* what;
    const char* command;
    TableRowTexts row;
    uint16_t id;
    const char* frame;
    QStringList messages;
};

// Row frames size each parameter by the entry's width codes: 2 and 4 take one register, 8 takes
// two and 1 is not sent. For SET_SLMT's 2 8 8 2 this gives FF FF, FF FF FF FF, 00 00 03 E8 and FF
// FF. LINE_SCAN_OFFSET2's twelfth place is 1, so cell 14 is skipped. Missing cells read as empty
// and encode 0.
const RowCase kRowCases[] = {
    {"axis and speed",
     "SET_V",
     Row({u"1", u"SET_V", u"1", u"X", u"1000"}),
     1,
     "00 01 00 00 00 0F 01 10 1F 40 00 04 08 0A 48 00 01 00 00 03 E8",
     {}},
    {"no parameter",
     "RESET_CARD",
     Row({u"3", u"RESET_CARD", u"1"}),
     1,
     "00 01 00 00 00 09 01 10 1F 40 00 01 02 0A 0A",
     {}},
    {"minus one in one-register and 32-bit columns",
     "SET_SLMT",
     Row({u"1", u"SET_SLMT", u"1", u"-1", u"-1", u"1000", u"-1"}),
     1,
     "00 01 00 00 00 15 01 10 1F 40 00 07 0E 0A 12 FF FF FF FF FF FF 00 00 03 E8 FF FF",
     {}},
    {"comparison operator of width 4",
     "MP_IF",
     Row({u"1", u"MP_IF", u"1", u"VAR5", u"<=", u"100"}),
     1,
     "00 01 00 00 00 13 01 10 1F 40 00 06 0C 0A D7 7F FF 00 05 3C 3D 00 00 00 64",
     {}},
    {"all twelve columns",
     "RECTANGLE",
     Row({u"1", u"RECTANGLE", u"1", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10",
          u"11", u"12"}),
     1,
     "00 01 00 00 00 2F 01 10 1F 40 00 14 28 0A 78 00 01 00 02 00 03 00 04 00 05 00 00 00 06 "
     "00 00 00 07 00 00 00 08 00 00 00 09 00 00 00 0A 00 00 00 0B 00 00 00 0C",
     {}},
    {"column 14 of LINE_SCAN_OFFSET2 is not sent",
     "LINE_SCAN_OFFSET2",
     Row({u"1", u"LINE_SCAN_OFFSET2", u"1", u"1000", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8",
          u"9", u"10", u"99"}),
     1,
     "00 01 00 00 00 21 01 10 1F 40 00 0D 1A 0A 93 00 00 03 E8 00 01 00 02 00 03 00 04 00 05 "
     "00 06 00 07 00 08 00 09 00 0A",
     {}},
    {"nor is it read when empty",
     "LINE_SCAN_OFFSET2",
     Row({u"1", u"LINE_SCAN_OFFSET2", u"1", u"1000", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8",
          u"9", u"10", u""}),
     1,
     "00 01 00 00 00 21 01 10 1F 40 00 0D 1A 0A 93 00 00 03 E8 00 01 00 02 00 03 00 04 00 05 "
     "00 06 00 07 00 08 00 09 00 0A",
     {}},
    {"cells beyond the row are empty, empty cells are 0",
     "SET_V",
     Row({u"1", u"SET_V", u"2"}),
     0x0102,
     "01 02 00 00 00 0F 02 10 1F 40 00 04 08 0A 48 00 00 00 00 00 00",
     {}},
    {"an empty card cell is unit 0",
     "SERVO_ON",
     Row({u"1", u"SERVO_ON", u"", u"XY"}),
     1,
     "00 01 00 00 00 0B 00 10 1F 40 00 02 04 0A 15 00 03",
     {}},
    {"ISR_CLOSE is MP_CLOSE",
     "ISR_CLOSE",
     Row({u"1", u"ISR_CLOSE", u"1"}),
     7,
     "00 07 00 00 00 09 01 10 1F 40 00 01 02 0A CA",
     {}},
};

TEST(RowCommandFrame, Cases) {
    for (const RowCase& c : kRowCases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        const CommandEntry* command = FindCommand(QString::fromLatin1(c.command));
        ASSERT_NE(command, nullptr);
        const FrameBuild build = BuildRowCommandFrame(*command, c.row, c.id);
        EXPECT_TRUE(build.ok());
        EXPECT_EQ(Hex(build.frame), c.frame);
        EXPECT_EQ(build.messages, c.messages);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST(RowCommandFrame, ARefusedParameterRefusesTheFrame) {
    const CommandEntry& setV = *FindCommand(u"SET_V");
    for (const RefusedCase& c : kRefusedTexts) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        // In the one-register column and in the 32-bit column.
        for (const TableRowTexts& row : {TableRowTexts{{"1", "SET_V", "1", text, "1000"}},
                                         TableRowTexts{{"1", "SET_V", "1", "X", text}}}) {
            const FrameBuild build = BuildRowCommandFrame(setV, row, 1);
            EXPECT_EQ(build.refusal, FrameRefusal::WrongParameter);
            EXPECT_TRUE(build.frame.isEmpty());
            EXPECT_EQ(build.messages, QStringList{QString::fromLatin1(c.message)});
        }
    }
    // Both bad cells of WRITE_VAR are reported, in column order.
    const FrameBuild two = BuildRowCommandFrame(*FindCommand(u"WRITE_VAR"),
                                                Row({u"1", u"WRITE_VAR", u"1", u"#", u"="}), 1);
    EXPECT_EQ(two.refusal, FrameRefusal::WrongParameter);
    EXPECT_TRUE(two.frame.isEmpty());
    EXPECT_EQ(two.messages, (QStringList{kWrongParameter, kWrongEqual}));
    // A column the command does not send is not read: no refusal.
    EXPECT_TRUE(
        BuildRowCommandFrame(*FindCommand(u"RESET_CARD"), Row({u"1", u"RESET_CARD", u"1", u"#"}), 1)
            .ok());
}

// Every command with a frame gives the register count of its catalogue row.
TEST(RowCommandFrame, LengthFollowsTheWidthCodesOfEveryCommand) {
    for (const CommandEntry& command : CommandCatalogue()) {
        SCOPED_TRACE(std::string(command.name));
        // The name cell is empty, so the code and widths come only from the entry passed in, and
        // the empty parameters encode 0.
        const FrameBuild build = BuildRowCommandFrame(command, Row({u"1", u"", u"1"}), 1);
        if (command.code.empty()) {
            EXPECT_EQ(build.refusal, FrameRefusal::NoCommandCode);
            EXPECT_TRUE(build.frame.isEmpty());
            continue;
        }
        ASSERT_TRUE(build.ok());
        // Byte 11 is the low byte of the register count; with at most 20 registers every count
        // fits in it.
        EXPECT_EQ(build.frame.size(), 13 + 2 * command.registers);
        EXPECT_EQ(uint8_t(build.frame.at(11)), command.registers);
    }
}

// Cells are 0-based and give an empty text outside the row at either end; parameter(n) is cell n +
// 2.
TEST(TableRowTexts, CellsOutsideTheRowAreEmpty) {
    const TableRowTexts row = Row({u"4", u"SET_V", u"2", u"Y"});
    EXPECT_EQ(row.commandName(), u"SET_V");
    EXPECT_EQ(row.cardText(), u"2");
    EXPECT_EQ(row.parameter(1), u"Y");
    EXPECT_EQ(row.parameter(2), u"");
    EXPECT_EQ(row.cell(-1), u"");
    EXPECT_EQ(row.cell(15), u"");
}

// ---- Shared pieces ----------------------------------------------------------

TEST(FrameBuffer, TransactionIdCanBeWrittenLate) {
    const FrameBuild build = BuildPanelCommandFrame(u"0a0a", Panel(u"1", {}), 0);
    // The frame is built with id 0, then the transaction id is written into bytes 0 and 1 and
    // nothing else changes; an empty frame stays empty.
    EXPECT_EQ(Hex(WithTransactionId(build.frame, 0x0BB9)),
              "0B B9 00 00 00 09 01 10 1F 40 00 01 02 0A 0A");
    EXPECT_EQ(WithTransactionId(QByteArray(), 5), QByteArray());
}

TEST(FrameBuffer, HexPairs) {
    // HexPairByte reads characters 2i and 2i + 1 as one hex byte, in either case. A lone trailing
    // digit, or a valid first digit followed by a non-hex one, gives that digit alone. No valid
    // digit, a negative index or a pair past the end gives 0.
    EXPECT_EQ(HexPairByte(u"0a48", 0), 0x0A);
    EXPECT_EQ(HexPairByte(u"0A48", 1), 0x48);
    EXPECT_EQ(HexPairByte(u"3c3d", 2), 0);  // beyond the text
    EXPECT_EQ(HexPairByte(u"abc", 1), 0x0C);
    EXPECT_EQ(HexPairByte(u"3z", 0), 0x03);
    EXPECT_EQ(HexPairByte(u"zz", 0), 0);
    EXPECT_EQ(HexPairByte(u"12", -1), 0);
}

TEST(FrameBuffer, NeverGrowsPastTheLargestFrame) {
    // The buffer holds at most 67 bytes, the size of the 27-register frame. Each write past that
    // returns false and leaves the size unchanged, and SetWord at 66 fails because its second byte
    // would be byte 67.
    FrameBuffer frame;
    for (int i = 0; i < 67; ++i) ASSERT_TRUE(frame.Append(uint8_t(i)));
    EXPECT_FALSE(frame.Append(0));
    EXPECT_FALSE(frame.AppendWord(0));
    EXPECT_FALSE(frame.AppendHex(u"00", 1));
    EXPECT_FALSE(frame.SetByte(67, 0));
    EXPECT_FALSE(frame.SetWord(66, 0));
    EXPECT_EQ(frame.size(), 67);
    EXPECT_EQ(frame.bytes().size(), 67);
}

}  // namespace
