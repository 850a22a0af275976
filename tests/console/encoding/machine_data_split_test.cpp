/*
 * Checks the machine-data helpers: turning field texts into an MD number and values, choosing a
 * road by MD number, and building read and write plans from operator texts. MD below 1024 is
 * written as a 27-byte frame that carries the long value. MD from 1024 goes to a library call with
 * a float value. Texts or cards that do not convert give a refusal. Plans give their messages back
 * in a list, and no box may be shown.
 */
#include "encoding/machine_data_split.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "scripted_messages.h"

namespace {

// Spaced upper-case hex, the form the expected frames are written in.
std::string Hex(const QByteArray& bytes) {
    return bytes.toHex(' ').toUpper().toStdString();
}

const QString kWrongParameter = QStringLiteral("A wrong parameter has been entered!");
const QString kWrongCard = QStringLiteral("Wrong Card Number!");

// Only empty text becomes "0"; a lone space stays as it is.
TEST(MachineData, EmptyFieldIsZero) {
    EXPECT_EQ(MdFieldText(u""), u"0");
    EXPECT_EQ(MdFieldText(u"12"), u"12");
    EXPECT_EQ(MdFieldText(u" "), u" ");
}

struct NumberCase {
    const char16_t* text;
    std::optional<int32_t> md;
};

// The whole trimmed text must be a number within 32 bits, rounded half to even: 1023.5 gives 1024,
// 1022.5 gives 1022. Trailing letters, an inner space, a hex prefix or 3e9 give none. Empty text
// is 0, but a lone space is none.
const NumberCase kNumbers[] = {
    {u"5", 5},         {u"", 0},          {u" 7 ", 7},      {u"+5", 5},    {u"1023", 1023},
    {u"1023.5", 1024}, {u"1022.5", 1022}, {u"1.5e3", 1500}, {u"-1", -1},   {u"abc", {}},
    {u"12abc", {}},    {u" ", {}},        {u"3e9", {}},     {u"&H10", {}}, {u"1 000", {}},
};

TEST(MachineData, NumberIsConvertedAsAWhole) {
    for (const NumberCase& c : kNumbers) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(MdIntegerOf(QString::fromUtf16(c.text)), c.md);
    }
    // The split falls between 1023 and 1024; a negative MD counts as an integer entry.
    EXPECT_FALSE(IsFloatEntry(1023));
    EXPECT_TRUE(IsFloatEntry(1024));
    EXPECT_FALSE(IsFloatEntry(-5));
}

// The trimmed text must be all float: empty gives 0, and 1e39, past the float range, gives none.
TEST(MachineData, FloatValue) {
    EXPECT_EQ(MdFloatOf(u"1.5"), 1.5f);
    EXPECT_EQ(MdFloatOf(u""), 0.0f);
    EXPECT_EQ(MdFloatOf(u" -2.25 "), -2.25f);
    EXPECT_EQ(MdFloatOf(u"abc"), std::nullopt);
    EXPECT_EQ(MdFloatOf(u"1.5x"), std::nullopt);
    EXPECT_EQ(MdFloatOf(u"1e39"), std::nullopt);
    EXPECT_EQ(MdFloatOf(u"1e999"), std::nullopt);
}

TEST(MachineDataRead, Calls) {
    const MdReadCall panel = PlanMachineDataRead(u"1500", MdOrigin::Panel, u"256");
    EXPECT_TRUE(panel.ok);  // the panel's library road does not use the card
    EXPECT_EQ(panel.unit, 1);
    EXPECT_EQ(panel.md, 1500);
    EXPECT_TRUE(panel.messages.isEmpty());

    const MdReadCall empty = PlanMachineDataRead(u"", MdOrigin::Panel, u"1");
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.md, 0);

    // A row's unit comes from its card text, 2 here, unlike the panel's 1 above under card 256.
    const MdReadCall row = PlanMachineDataRead(u"5", MdOrigin::TableRow, u"2");
    EXPECT_TRUE(row.ok);
    EXPECT_EQ(row.unit, 2);
    EXPECT_EQ(row.md, 5);

    const MdReadCall letters = PlanMachineDataRead(u"abc", MdOrigin::Panel, u"1");
    EXPECT_FALSE(letters.ok);
    EXPECT_EQ(letters.refusal, FrameRefusal::WrongParameter);
    EXPECT_EQ(letters.messages, QStringList{kWrongParameter});

    // A row's card is checked: 256 is refused with the card message.
    const MdReadCall card = PlanMachineDataRead(u"5", MdOrigin::TableRow, u"256");
    EXPECT_FALSE(card.ok);
    EXPECT_EQ(card.refusal, FrameRefusal::WrongCard);
    EXPECT_EQ(card.messages, QStringList{kWrongCard});
}

TEST(MachineDataRead, ResultTextsFollowTheSplit) {
    // MD below 1024 shows the long value, with float "0"; from 1024 the float shows and long is
    // "0". Floats print in shortest form and without an exponent.
    const MdReadTexts integer = MdReadResultTexts(5, -123, 9.5f);
    EXPECT_EQ(integer.longData, u"-123");
    EXPECT_EQ(integer.floatData, u"0");
    const MdReadTexts single = MdReadResultTexts(1500, 77, 1.5f);
    EXPECT_EQ(single.longData, u"0");
    EXPECT_EQ(single.floatData, u"1.5");
    EXPECT_EQ(MdReadResultTexts(1024, 0, 1234567.0f).floatData, u"1234567");
    EXPECT_EQ(MdReadResultTexts(1024, 0, 0.1f).floatData, u"0.1");
    EXPECT_EQ(MdReadResultTexts(1023, 8, 0.1f).longData, u"8");
}

// frame applies only to the Frame road; unit, md and value apply only to the Library road;
// messages apply to every road.
struct WriteCase {
    const char* what;
    MdWriteTexts texts;
    MdOrigin origin;
    const char16_t* card;
    MdRoad road;
    const char* frame;  // Frame road
    uint8_t unit;       // Library road
    int32_t md;
    float value;
    QStringList messages;
};

// Each frame starts 00 03, matching the 3 passed below, and byte 6 holds the card; the length 00
// 15 (21) plus six gives 27 bytes. MD comes from the split number, so +5 goes as 5, though the
// encoder would send the plus sign. The float text goes through the encoder, so 1.5 travels as 2.
// On the library road a bad long text is ignored and an empty float is 0. Card 256 is refused on
// the frame road even from the panel.
const WriteCase kWrites[] = {
    {"MD 1023 goes as a frame to the panel's card",
     {"1023", "5", "1.5"},
     MdOrigin::Panel,
     u"2",
     MdRoad::Frame,
     "00 03 00 00 00 15 02 10 1F 40 00 07 0E 0A 27 00 00 03 FF 00 00 00 05 00 00 00 02",
     0,
     0,
     0,
     {}},
    {"all fields empty: MD 0, both values 0",
     {"", "", ""},
     MdOrigin::Panel,
     u"1",
     MdRoad::Frame,
     "00 03 00 00 00 15 01 10 1F 40 00 07 0E 0A 27 00 00 00 00 00 00 00 00 00 00 00 00",
     0,
     0,
     0,
     {}},
    {"the frame carries the number the split was made on",
     {"+5", "-1", "7"},
     MdOrigin::TableRow,
     u"1",
     MdRoad::Frame,
     "00 03 00 00 00 15 01 10 1F 40 00 07 0E 0A 27 00 00 00 05 FF FF FF FF 00 00 00 07",
     0,
     0,
     0,
     {}},
    {"1022.5 rounds to 1022: a frame",
     {"1022.5", "1", "1"},
     MdOrigin::TableRow,
     u"1",
     MdRoad::Frame,
     "00 03 00 00 00 15 01 10 1F 40 00 07 0E 0A 27 00 00 03 FE 00 00 00 01 00 00 00 01",
     0,
     0,
     0,
     {}},
    {"a long value the encoder refuses: nothing to send",
     {"10", "#", "2"},
     MdOrigin::Panel,
     u"1",
     MdRoad::Refused,
     nullptr,
     0,
     0,
     0,
     {kWrongParameter}},
    {"a float value the encoder refuses on the frame road: nothing to send",
     {"10", "2", "="},
     MdOrigin::TableRow,
     u"1",
     MdRoad::Refused,
     nullptr,
     0,
     0,
     0,
     {"Wrong conditional operator (==)"}},
    {"MD 1024 goes through the library, unit 1 from the panel",
     {"1024", "99", "1.5"},
     MdOrigin::Panel,
     u"256",
     MdRoad::Library,
     nullptr,
     1,
     1024,
     1.5f,
     {}},
    {"1023.5 rounds to 1024: the library",
     {"1023.5", "", "-2"},
     MdOrigin::Panel,
     u"1",
     MdRoad::Library,
     nullptr,
     1,
     1024,
     -2.0f,
     {}},
    {"a row's library write goes to its card",
     {"2047", "abc", ""},
     MdOrigin::TableRow,
     u"2",
     MdRoad::Library,
     nullptr,
     2,
     2047,
     0.0f,
     {}},
    {"MD that is no number",
     {"abc", "1", "1"},
     MdOrigin::TableRow,
     u"1",
     MdRoad::Refused,
     nullptr,
     0,
     0,
     0,
     {kWrongParameter}},
    {"MD beyond 32 bits",
     {"3e9", "1", "1"},
     MdOrigin::Panel,
     u"1",
     MdRoad::Refused,
     nullptr,
     0,
     0,
     0,
     {kWrongParameter}},
    {"float that is no number on the library road",
     {"1500", "1", "1.5x"},
     MdOrigin::Panel,
     u"1",
     MdRoad::Refused,
     nullptr,
     0,
     0,
     0,
     {kWrongParameter}},
    {"row card 256 on the library road",
     {"1500", "1", "1"},
     MdOrigin::TableRow,
     u"256",
     MdRoad::Refused,
     nullptr,
     0,
     0,
     0,
     {kWrongCard}},
    {"card 256 on the frame road",
     {"100", "1", "1"},
     MdOrigin::Panel,
     u"256",
     MdRoad::Refused,
     nullptr,
     0,
     0,
     0,
     {kWrongCard}},
};

TEST(MachineDataWrite, Plans) {
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh recorder, so a box can be traced to the case that showed it.
        ScriptedMessages boxes;
        const MdWritePlan plan = PlanMachineDataWrite(c.texts, c.origin, c.card, 3);
        EXPECT_EQ(plan.road, c.road);
        EXPECT_EQ(plan.messages, c.messages);
        EXPECT_TRUE(boxes.shown.empty());
        // Only the expected road's fields are checked; the other roads must leave the frame empty.
        switch (c.road) {
            case MdRoad::Frame:
                EXPECT_EQ(Hex(plan.frame), c.frame);
                break;
            case MdRoad::Library:
                EXPECT_TRUE(plan.frame.isEmpty());
                EXPECT_EQ(plan.unit, c.unit);
                EXPECT_EQ(plan.md, c.md);
                EXPECT_EQ(plan.value, c.value);
                break;
            case MdRoad::Refused:
                EXPECT_TRUE(plan.frame.isEmpty());
                // A card refusal, or a parameter text's.
                EXPECT_EQ(plan.refusal, c.messages == QStringList{"Wrong Card Number!"}
                                            ? FrameRefusal::WrongCard
                                            : FrameRefusal::WrongParameter);
                break;
        }
    }
}

}  // namespace
