/*
 * Checks the parameter encoder against a table of operator texts and hex widths. Each row gives
 * the exact hex the text yields and the message it raises, if any. ParameterToHex must show
 * exactly one plain OK box for a refused text and none otherwise. EncodeParameter must give the
 * same hex and hand the same text back instead of showing it. FitHexWidth is checked on its own.
 */
#include "encoding/hex_conversion.h"

#include <gtest/gtest.h>

#include "scripted_messages.h"

namespace {

// Results are compared exactly, so hex case matters: "000f" for axis sets, "007A" for letters,
// "003c" for operators.
struct Case {
    const char16_t* text;
    uint8_t width;
    const char* result;
    const QString* message;  // nullptr: no message box
};

// The encoder's message texts, as the operator reads them.
const QString kMinusText = QStringLiteral("A Number should follow the Minus Sign!");
const QString kLessText = QStringLiteral("Wrong conditional operator (<)");
const QString kEqualText = QStringLiteral("Wrong conditional operator (==)");
const QString kGreaterText = QStringLiteral("Wrong conditional operator (>)");
const QString kNotEqualText = QStringLiteral("Wrong conditional operator (!=)");
const QString kWrongText = QStringLiteral("A wrong parameter has been entered!");

// kNone marks a row with no message; the EncodeParameter test then expects an empty message.
const QString* const kNone = nullptr;
const QString* const kMinus = &kMinusText;
const QString* const kLess = &kLessText;
const QString* const kEqual = &kEqualText;
const QString* const kGreater = &kGreaterText;
const QString* const kNotEqual = &kNotEqualText;
const QString* const kWrong = &kWrongText;

// Axis sets are bit sums, X 1, Y 2, Z 4, U 8, so XYU gives 0b. Other letter texts, such as YX, XX
// or bvar5, give the code of their first character. bVARn gives n plus 128, so 127 gives FF, while
// 128, a leading zero or a trailing space give 0. MPn gives n plus 20.
const Case kCases[] = {
    // Empty text, axis sets, letters.
    {u"", 4, "0000", kNone},
    {u"", 8, "00000000", kNone},
    {u"X", 4, "0001", kNone},
    {u"XYZU", 4, "000f", kNone},
    {u"XYU", 2, "0b", kNone},
    {u"YZU", 8, "0000000e", kNone},
    {u"YX", 4, "0059", kNone},
    {u"x", 4, "0078", kNone},
    {u"XX", 4, "0058", kNone},
    {u"X ", 4, "0058", kNone},  // nothing is trimmed
    {u"z", 4, "007A", kNone},
    {u"A", 4, "0041", kNone},
    {u"a", 4, "0061", kNone},
    // Variable and routine names.
    {u"bVAR5", 4, "0085", kNone},
    {u"bVAR5", 8, "00000085", kNone},
    {u"bVAR127", 4, "00FF", kNone},
    {u"bVAR128", 4, "0000", kNone},
    {u"bVAR5 ", 4, "0000", kNone},
    {u"bVAR05", 4, "0000", kNone},
    {u"bVAR", 4, "0000", kNone},
    {u"bvar5", 4, "0062", kNone},
    {u"VAR511", 8, "7FFF01FF", kNone},
    {u"VAR3", 4, "0003", kNone},
    {u"VAR512", 8, "00000000", kNone},
    {u"Var5", 4, "0056", kNone},
    {u"ISR1", 4, "0001", kNone},
    {u"ISR21", 4, "0000", kNone},
    {u"isr1", 4, "0069", kNone},
    {u"MP1", 4, "0015", kNone},
    {u"MP157", 4, "00B1", kNone},
    {u"MP0", 4, "0000", kNone},
    {u"mp1", 4, "006D", kNone},
    // Numbers: leading number, rounded half to even, two's complement.
    {u"100", 4, "0064", kNone},
    {u"12abc", 4, "000C", kNone},
    {u"2.5", 4, "0002", kNone},
    {u"3.5", 4, "0004", kNone},
    {u"1e3", 4, "03E8", kNone},
    {u"1D3", 4, "03E8", kNone},
    {u"1 000", 8, "000003E8", kNone},
    {u"0", 4, "0000", kNone},
    {u"300", 2, "2C", kNone},
    {u"-1", 4, "FFFF", kNone},
    {u"-1", 8, "FFFFFFFF", kNone},
    {u"-1000", 8, "FFFFFC18", kNone},
    {u"-0.4", 8, "00000000", kNone},
    {u"70000", 4, "1170", kNone},
    {u"8000", 4, "1F40", kNone},
    {u"2147483647", 8, "7FFFFFFF", kNone},
    {u"-2147483648", 8, "80000000", kNone},
    // Numbers outside the 32-bit range are refused and sent as 0.
    {u"2147483648", 8, "00000000", kWrong},
    {u"2147483647.5", 8, "00000000", kWrong},
    {u"99999999999", 8, "00000000", kWrong},
    {u"-99999999999", 4, "0000", kWrong},
    {u"1e999", 4, "0000", kWrong},
    // Operators.
    {u"-", 4, "002D", kNone},
    {u"+", 4, "002B", kNone},
    {u"+5", 4, "002B", kNone},
    {u"*", 4, "002A", kNone},
    {u"/", 4, "002F", kNone},
    {u"<", 4, "003c", kNone},
    {u"<", 8, "003c", kNone},
    {u"<=", 8, "3c3d", kNone},
    {u"<=5", 4, "3c3d", kNone},
    {u"==", 4, "3d3d", kNone},
    {u"==x", 2, "3d3d", kNone},
    {u">", 4, "003e", kNone},
    {u">=", 4, "3e3d", kNone},
    {u"!=", 4, "213d", kNone},
    // Refused texts.
    {u"-x", 4, "0000", kMinus},
    {u"- 5", 4, "0000", kMinus},
    {u"<>", 4, "0000", kLess},
    {u"=<", 4, "0000", kEqual},
    {u"=", 4, "", kEqual},
    {u">x", 4, "0000", kGreater},
    {u"!", 4, "", kNotEqual},
    {u"!x", 8, "00000000", kNotEqual},
    {u" 5", 4, "0000", kWrong},
    {u"#", 4, "0000", kWrong},
    {u"&H10", 4, "0000", kWrong},
    {u".5", 4, "0000", kWrong},
    {u"\u00e9", 4, "0000", kWrong},  // a non-ASCII letter
    {u"\uff15", 4, "0000", kWrong},  // a full-width digit
};

}  // namespace

TEST(ParameterToHex, EveryCase) {
    for (const Case& c : kCases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(testing::Message()
                     << '"' << text.toStdString() << "\" at width " << int(c.width));
        ScriptedMessages messages;
        // Numbers round half to even, 2.5 to 2 and 3.5 to 4. Too wide a result keeps its right
        // digits, so 300 (12C) gives 2C, and negatives are two's complement. 2147483647.5 rounds
        // to 2147483648, past 32 bits, so it is refused and sent as zeros.
        EXPECT_EQ(ParameterToHex(text, c.width), QString::fromLatin1(c.result));
        if (!c.message) {
            EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(u'|').toStdString();
            continue;
        }
        // A refused text raises exactly one box, though its hex may still be zeros or, for "=" and
        // "!", empty.
        ASSERT_EQ(messages.shown.size(), 1u);
        const MessageRequest& box = messages.shown.front();
        EXPECT_EQ(box.text, *c.message);
        // The box is plain: no title, one OK button, no icon.
        EXPECT_EQ(box.title, QString());  // no title of its own
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        EXPECT_EQ(box.icon, MsgIcon::None);
    }
}

// Same table, but no box may appear; the message comes back in the result, empty when the row
// expects none.
TEST(EncodeParameter, GivesTheMessageInsteadOfShowingIt) {
    for (const Case& c : kCases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(testing::Message()
                     << '"' << text.toStdString() << "\" at width " << int(c.width));
        ScriptedMessages messages;
        const ParameterHex encoded = EncodeParameter(text, c.width);
        EXPECT_EQ(encoded.hex, QString::fromLatin1(c.result));
        EXPECT_EQ(encoded.message, c.message ? *c.message : QString());
        EXPECT_TRUE(messages.shown.empty());
    }
}

// A too-wide text keeps its right digits, a short one gets zeros on the left, and empty text
// becomes all zeros.
TEST(FitHexWidth, KeepsRightDigitsOrPadsLeft) {
    EXPECT_EQ(FitHexWidth(u"7FFF01FF", 4), u"01FF");
    EXPECT_EQ(FitHexWidth(u"85", 8), u"00000085");
    EXPECT_EQ(FitHexWidth(u"", 4), u"0000");
    EXPECT_EQ(FitHexWidth(u"1F40", 4), u"1F40");
    EXPECT_EQ(FitHexWidth(u"FFFFFFFF", 2), u"FF");
}
