// The pure parts of polling, the position display, zeroing and the
// emergency stop: the frames, the interval text, the reading of a reply
// (values, panel reads, batch and abort modes, replies cut short, graph
// points), the hex helpers and the per-command tables.
#include <gtest/gtest.h>

#include <QByteArray>
#include <set>
#include <string>

#include "encoding/command_catalogue.h"
#include "main_window/emergency_stop.h"
#include "main_window/position_poller.h"
#include "scripted_messages.h"

namespace {

// Each int is cast to char, so only its low eight bits count. Frames are therefore spelled one
// byte per element.
QByteArray Bytes(std::initializer_list<int> bytes) {
    QByteArray b;
    for (int v : bytes) b.append(static_cast<char>(v));
    return b;
}

// A function-code-3 reply (id 1, unit 1) carrying these 32-bit values.
QByteArray ValuesReply(std::initializer_list<uint32_t> values) {
    // Each value is appended big-endian, most significant byte first, so 1000 becomes 00 00 03 E8.
    QByteArray data;
    for (uint32_t v : values)
        data += Bytes({int(v >> 24), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)});
    const int count = static_cast<int>(data.size());
    // MBAP header: transaction id 1, protocol 0, then the length, which counts the unit, function
    // code and byte-count bytes plus the data. Twelve values give 48 data bytes, so the length is
    // 51 and the byte count 48.
    return Bytes({0, 1, 0, 0, 0, 3 + count, 1, 3, count}) + data;
}

// Twelve distinct values: LP 1, 2, 3, 4; EP 11 ... 14; velocities 21 ... 24.
QByteArray TwelveValues() {
    // The order matches the box order, so box i should show the i-th value (LP in boxes 0 to 3, EP
    // in 4 to 7, velocities in 8 to 11).
    return ValuesReply({1, 2, 3, 4, 11, 12, 13, 14, 21, 22, 23, 24});
}

using Texts = std::array<std::optional<QString>, kValueBoxCount>;

// Boxes not listed stay nullopt, meaning the reply writes no text there. An empty Texts therefore
// expects a reply that changes no box.
Texts TextsOf(std::initializer_list<std::pair<int, const char*>> boxes) {
    Texts texts;
    for (const auto& [box, text] : boxes) texts[box] = QString::fromLatin1(text);
    return texts;
}

}  // namespace

// ---- Frames ------------------------------------------------------------------------------

TEST(PositionFrames, PositionQueryReads16Or24RegistersFrom90) {
    // 0x5A is register 90. The count is 0x10 (16) without velocities and 0x18 (24) with them. Id
    // 3001 is written big-endian as 0B B9, and the unit byte follows the length 6.
    EXPECT_EQ(PositionQueryFrame(7, 1, false),
              Bytes({0x00, 0x07, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x00, 0x5A, 0x00, 0x10}));
    EXPECT_EQ(PositionQueryFrame(3001, 2, true),
              Bytes({0x0B, 0xB9, 0x00, 0x00, 0x00, 0x06, 0x02, 0x03, 0x00, 0x5A, 0x00, 0x18}));
}

TEST(PositionFrames, ZeroingWritesEightZeroRegistersFrom90Or98) {
    // Length 0x17 = 23: unit, function 0x10, two address bytes, two count bytes, the byte count
    // and sixteen data bytes.
    const QByteArray header = Bytes({0x00, 0x05, 0x00, 0x00, 0x00, 0x17, 0x02, 0x10});
    const QByteArray zeros(16, '\0');
    // Encoder positions start at 0x62 (98) and logical ones at 0x5A (90). Eight registers hold the
    // four 32-bit positions, hence byte count 0x10.
    EXPECT_EQ(ZeroingFrame(5, 2, ZeroTarget::EncoderPositions),
              header + Bytes({0x00, 0x62, 0x00, 0x08, 0x10}) + zeros);
    EXPECT_EQ(ZeroingFrame(5, 2, ZeroTarget::LogicalPositions),
              header + Bytes({0x00, 0x5A, 0x00, 0x08, 0x10}) + zeros);
    // Seven header bytes, six more before the data and sixteen zeros give 29.
    EXPECT_EQ(ZeroingFrame(5, 2, ZeroTarget::LogicalPositions).size(), 29);
}

TEST(PositionFrames, EmergencyStopFramesGoToUnit1AndTheCommandRegister) {
    struct Case {
        const char* command;
        uint16_t id;
        QByteArray frame;
    };
    // Every stop frame goes to unit 1 at register 0x1F40 with function 16. STOP_SUDDENLY writes
    // two registers (length 0x0B) and the other two write one (length 9). A command outside the
    // stop table, such as SET_V, yields an empty frame.
    const Case cases[] = {
        {"STOP_SUDDENLY", 7,
         Bytes({0x00, 0x07, 0x00, 0x00, 0x00, 0x0B, 0x01, 0x10, 0x1F, 0x40, 0x00, 0x02, 0x04, 0x0A,
                0xB8, 0x00, 0x0F})},
        {"VSTOP_SUDDENLY", 8,
         Bytes({0x00, 0x08, 0x00, 0x00, 0x00, 0x09, 0x01, 0x10, 0x1F, 0x40, 0x00, 0x01, 0x02, 0x0A,
                0xBA})},
        {"CLEAR_STOP", 9,
         Bytes({0x00, 0x09, 0x00, 0x00, 0x00, 0x09, 0x01, 0x10, 0x1F, 0x40, 0x00, 0x01, 0x02, 0x0A,
                0xBB})},
        {"CLEAR_STOP", 3001,
         Bytes({0x0B, 0xB9, 0x00, 0x00, 0x00, 0x09, 0x01, 0x10, 0x1F, 0x40, 0x00, 0x01, 0x02, 0x0A,
                0xBB})},
        {"SET_V", 1, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(EmergencyStopFrame(c.command, c.id), c.frame);
    }
}

TEST(PositionFrames, StopTablesNameTheThreeStopCommandsOfTheCatalogue) {
    std::set<std::string> names;
    for (const StopCommand& c : kStopCommands) {
        names.insert(std::string(c.name));
        // c.name is a string_view that need not end in a terminator, so its size is passed
        // explicitly.
        const CommandEntry* entry = FindCommand(QString::fromLatin1(c.name.data(), c.name.size()));
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->path, SendPath::Fc16) << c.name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"STOP_SUDDENLY", "VSTOP_SUDDENLY", "CLEAR_STOP"}));
    // The set drops repeated names, so equal sizes show the table lists no command twice.
    EXPECT_EQ(names.size(), kStopCommands.size());

    // Every command a button state sends is one of them.
    for (const StopButtonState& state : kStopButtonStates) {
        for (std::string_view command : state.commands) {
            // Empty slots in a button state are skipped, because a state may send fewer commands
            // than it has slots.
            if (!command.empty()) {
                EXPECT_TRUE(names.count(std::string(command))) << command;
            }
        }
    }
}

TEST(PositionFrames, PollIntervalIsAWholeNumberOf1To65535) {
    struct Case {
        const char* text;
        std::optional<int> interval;
    };
    // Surrounding whitespace is accepted (" 50\t"). Inner spaces, fractions, signs, trailing
    // letters and an empty text are rejected, as are 0 and anything above 65535, including a
    // number too large for an int.
    const Case cases[] = {
        {"1000", 1000}, {"1", 1},      {"65535", 65535}, {" 50\t", 50}, {"0", {}},
        {"65536", {}},  {"70000", {}}, {"-5", {}},       {"2.5", {}},   {"1000.5", {}},
        {"abc", {}},    {"", {}},      {"12abc", {}},    {"1 000", {}}, {"99999999999999", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PollInterval(QString::fromLatin1(c.text)), c.interval);
    }
}

// ---- Reading a reply ---------------------------------------------------------------------

TEST(PositionDisplay, ValuesAreSigned32BitDecimalTexts) {
    // Each word is read as a signed 32-bit value: 0xFFFFFFFE gives -2 and 0x80000000 gives
    // -2147483648. With eight values only boxes 0 to 7 get a text.
    const QByteArray reply = ValuesReply({0x00000000, 0xFFFFFFFE, 0x000003E8, 0xFFFFFFFF,
                                          0x000186A0, 0x80000000, 0x7FFFFFFF, 0x00000001});
    DisplaySituation s;
    const PositionDisplay out = InterpretPositionReply(reply, s);
    EXPECT_EQ(out.texts, TextsOf({{0, "0"},
                                  {1, "-2"},
                                  {2, "1000"},
                                  {3, "-1"},
                                  {4, "100000"},
                                  {5, "-2147483648"},
                                  {6, "2147483647"},
                                  {7, "1"}}));
    // A default situation is a polled read, so the reply rearms the timer and counts as no panel
    // read. No graph point is made here.
    EXPECT_TRUE(out.rearm);
    EXPECT_FALSE(out.panelRead);
    EXPECT_FALSE(out.point);
}

TEST(PositionDisplay, WhatEachSituationShows) {
    // Builds a situation for a read sent from the panel. The graph is set to logical positions to
    // show that panel reads draw no point even then.
    const auto panel = [](bool velocity, const char* tree, uint8_t fc3, bool abort = false) {
        DisplaySituation s;
        s.sendButton = true;
        s.getVelocity = velocity;
        s.treeString = QString::fromLatin1(tree);
        s.bSendFC3 = fc3;
        s.abort = abort;
        s.graph = GraphSource::LogicalPositions;
        return s;
    };
    // Builds a situation for a poll tick. The velocity, graph, abort and batch settings vary from
    // case to case.
    const auto polled = [](bool velocity, GraphSource graph, bool abort = false,
                           bool batch = false) {
        DisplaySituation s;
        s.getVelocity = velocity;
        s.graph = graph;
        s.abort = abort;
        s.batchRun = batch;
        return s;
    };
    // 0xFFFFFC18 read as signed is -1000.
    const QByteArray cvRead = ValuesReply({0xFFFFFC18});  // one value: -1000
    const Texts positions = TextsOf(
        {{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}, {4, "11"}, {5, "12"}, {6, "13"}, {7, "14"}});
    Texts all = positions;
    // Velocity boxes 8 to 11 take the last four of TwelveValues, 21 to 24.
    for (int i = 0; i < 4; ++i) all[8 + i] = QString::number(21 + i);
    const Texts zeros8 =
        TextsOf({{0, "0"}, {1, "0"}, {2, "0"}, {3, "0"}, {4, "0"}, {5, "0"}, {6, "0"}, {7, "0"}});
    Texts zeros12 = zeros8;
    for (int i = 8; i < 12; ++i) zeros12[i] = QStringLiteral("0");
    // In abort mode a ticked panel read zeroes only the velocity boxes.
    const Texts velocityZeros = TextsOf({{8, "0"}, {9, "0"}, {10, "0"}, {11, "0"}});

    struct Case {
        const char* name;
        QByteArray reply;
        DisplaySituation situation;
        Texts texts;
        std::optional<GraphPoint> point;
        bool panelRead;
        bool rearm;
    };
    // For GET_CV, bSendFC3 is matched against each axis's velocity register. 0x6A (106) picks box
    // 8, 0x6E (110) box 10 and 0x70 (112) box 11, while 0x6B, an unticked box or another command
    // shows nothing. Panel reads never rearm the timer. Polled replies rearm it only when
    // complete, or in abort and batch modes. A reply cut short shows its whole values and draws no
    // point. In abort mode the empty buffer is ignored and zeros are shown.
    const Case cases[] = {
        {"GET_CV of Z, ticked",
         cvRead,
         panel(true, "GET_CV", 0x6E),
         TextsOf({{10, "-1000"}}),
         {},
         true,
         false},
        {"GET_CV of X, ticked",
         cvRead,
         panel(true, "GET_CV", 0x6A),
         TextsOf({{8, "-1000"}}),
         {},
         true,
         false},
        {"GET_CV of U, ticked",
         cvRead,
         panel(true, "GET_CV", 0x70),
         TextsOf({{11, "-1000"}}),
         {},
         true,
         false},
        {"GET_CV, not ticked", cvRead, panel(false, "GET_CV", 0x6E), {}, {}, true, false},
        {"GET_CV of no axis", cvRead, panel(true, "GET_CV", 0x6B), {}, {}, true, false},
        {"GET_CA", cvRead, panel(true, "GET_CA", 0x72), {}, {}, true, false},
        {"a position reply after a write",
         TwelveValues(),
         panel(true, "SET_V", 0),
         {},
         {},
         true,
         false},
        {"GET_CV cut short",
         Bytes({0, 1, 0, 0, 0, 5, 1, 3, 2, 0xFF, 0xFF}),
         panel(true, "GET_CV", 0x6E),
         {},
         {},
         true,
         false},
        {"panel read in the abort mode, ticked",
         QByteArray(),
         panel(true, "GET_CV", 0x6E, true),
         velocityZeros,
         {},
         true,
         false},
        {"panel read in the abort mode, not ticked",
         QByteArray(),
         panel(false, "GET_CV", 0x6E, true),
         {},
         {},
         true,
         false},
        {"positions, graph hidden",
         TwelveValues(),
         polled(false, GraphSource::None),
         positions,
         {},
         false,
         true},
        {"positions, logical graph", TwelveValues(), polled(false, GraphSource::LogicalPositions),
         positions, GraphPoint{1, 2, 3}, false, true},
        {"positions, encoder graph", TwelveValues(), polled(false, GraphSource::EncoderPositions),
         positions, GraphPoint{11, 12, 13}, false, true},
        {"with velocities", TwelveValues(), polled(true, GraphSource::EncoderPositions), all,
         GraphPoint{11, 12, 13}, false, true},
        {"abort mode", QByteArray(), polled(false, GraphSource::LogicalPositions, true), zeros8,
         GraphPoint{0, 0, 0}, false, true},
        {"abort mode with velocities", QByteArray(),
         polled(true, GraphSource::EncoderPositions, true), zeros12, GraphPoint{0, 0, 0}, false,
         true},
        {"batch run",
         TwelveValues(),
         polled(true, GraphSource::LogicalPositions, false, true),
         {},
         {},
         false,
         true},
        {"16 registers with velocities ticked",
         ValuesReply({1, 2, 3, 4, 11, 12, 13, 14}),
         polled(true, GraphSource::LogicalPositions),
         positions,
         {},
         false,
         false},
        {"cut within the fourth value",
         Bytes({0, 1, 0, 0, 0, 17, 1, 3, 14, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0}),
         polled(false, GraphSource::LogicalPositions),
         TextsOf({{0, "1"}, {1, "2"}, {2, "3"}}),
         {},
         false,
         false},
        {"no values at all",
         Bytes({0, 1, 0, 0, 0, 3, 1, 3, 0}),
         polled(false, GraphSource::LogicalPositions),
         {},
         {},
         false,
         false},
        {"an empty buffer", QByteArray(), polled(false, GraphSource::None), {}, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PositionDisplay out = InterpretPositionReply(c.reply, c.situation);
        // The whole array is compared, unset boxes included, so a reply writing one box too many
        // also fails.
        EXPECT_EQ(out.texts, c.texts);
        EXPECT_EQ(out.point, c.point);
        EXPECT_EQ(out.panelRead, c.panelRead);
        EXPECT_EQ(out.rearm, c.rearm);
    }
}

// ---- Helpers -----------------------------------------------------------------------------

TEST(PositionHelpers, HexTextToValueReadsLeadingHexDigitsAsSigned32Bit) {
    struct Case {
        const char* text;
        double value;
    };
    // Leading hex digits are read in either case until the first other character, so "12G4" gives
    // 0x12 = 18. A leading space or non-hex character gives 0, as do more than eight digits. The
    // result is signed 32-bit, so FFFFFFFF is -1 while FFFF stays 65535.
    const Case cases[] = {
        {"FFFFFFFF", -1},
        {"1F40", 8000},
        {"1f40", 8000},
        {"FFFF", 65535},
        {"7FFFFFFF", 2147483647},
        {"80000000", -2147483648.0},
        {"12G4", 18},
        {"", 0},
        {"G1", 0},
        {" 1F", 0},
        {"100000000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexTextToValue(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(PositionHelpers, PadHexLeftPadsTheRoundedNumberWithZeros) {
    struct Case {
        double value;
        int width;
        const char* text;
    };
    // The value is rounded half to even (2.5 to 2, 3.5 to 4) and then padded to at least width
    // digits, never cut ("1F40" at width 2). -1 comes out as 32-bit two's complement. 1e12, beyond
    // that range, comes out as zero padded to the width.
    const Case cases[] = {
        {255, 4, "00FF"}, {8000.4, 2, "1F40"}, {2.5, 1, "2"},      {3.5, 3, "004"},
        {10, 0, "A"},     {-1, 2, "FFFFFFFF"}, {0, 8, "00000000"}, {1e12, 2, "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PadHexLeft(c.value, c.width), QString::fromLatin1(c.text));
    }
}

TEST(PositionHelpers, AxisHexOfTheFifteenAxisSetsAndTheByteVariables) {
    struct Case {
        const char* axis;
        std::optional<QString> hex;
    };
    // X, Y, Z and U are bits 1, 2, 4 and 8. Letters must be uppercase and in XYZU order. Combined
    // masks print lowercase ("0a"). bVARn gives 0x80 + n (bVAR5 gives 85, bVAR127 gives FF), and
    // bVAR128 gives an empty text rather than no value.
    const Case cases[] = {
        {"X", "01"},     {"Y", "02"},       {"Z", "04"},     {"U", "08"},   {"XY", "03"},
        {"XZ", "05"},    {"XU", "09"},      {"YZ", "06"},    {"YU", "0a"},  {"ZU", "0c"},
        {"XYZ", "07"},   {"XYU", "0b"},     {"XZU", "0d"},   {"YZU", "0e"}, {"XYZU", "0f"},
        {"bVAR5", "85"}, {"bVAR127", "FF"}, {"bVAR128", ""}, {"x", {}},     {"YX", {}},
        {"XYZU ", {}},   {"", {}},          {"VAR1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        EXPECT_EQ(AxisHex(QString::fromLatin1(c.axis)), c.hex);
    }

    // ScriptedMessages records each message box instead of showing it.
    ScriptedMessages messages;
    EXPECT_EQ(GetAxisHex(QStringLiteral("XZ")), "05");
    EXPECT_TRUE(messages.shown.empty());
    // An unknown axis gives an empty text and exactly one box saying "Axis not defined": OK only,
    // no title, no icon.
    EXPECT_EQ(GetAxisHex(QStringLiteral("W")), "");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Axis not defined");
    EXPECT_EQ(messages.shown[0].title, "");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::None);
}

TEST(PositionHelpers, ReturnValueBoxByCommandCodeAndAxisMask) {
    struct Case {
        const char* code;
        const char* axis;
        std::optional<int> box;
    };
    // 0a29 selects the LP boxes 0 to 3, 0a2b the EP boxes 4 to 7 and 0a2c the velocity boxes 8 to
    // 11. A single-bit two-digit mask picks the axis (01 gives +0, 08 gives +3). Mixed-case codes,
    // multi-bit masks, unpadded masks and unknown codes give no box.
    const Case cases[] = {
        {"0a29", "01", 0},  {"0A29", "08", 3},  {"0a2b", "01", 4},  {"0A2B", "04", 6},
        {"0a2c", "02", 9},  {"0A2C", "08", 11}, {"0A2b", "01", {}}, {"0a2a", "01", {}},
        {"0a29", "03", {}}, {"0a29", "1", {}},  {"", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.axis);
        EXPECT_EQ(ReturnValueBox(QString::fromLatin1(c.code), QString::fromLatin1(c.axis)), c.box);
    }
}
