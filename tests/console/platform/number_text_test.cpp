/*
 * Checks the text-to-number helpers against tables. LeadingNumber reads the longest number at the
 * start of a text, skipping blanks, tabs and line feeds, taking E or D as the exponent letter, and
 * giving 0 where no number starts. WholeNumber gives a value only when the whole text, apart from
 * blanks and tabs around it, is one number. ToInt32 and ToInt16 round halves to even and refuse
 * values out of range, while NearestInt32 clamps them. The two tables sit in shared helpers so the
 * locale test can rerun them under several Qt and C library locales, restoring both locales
 * afterwards.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cmath>

namespace {

// One row of kLeading: a Latin-1 text and the double LeadingNumber must give for it. A text with
// no number expects 0.
struct LeadingCase {
    const char* text;
    double value;
};

// clang-format off
const LeadingCase kLeading[] = {
    {"", 0},           {"abc", 0},         {"12abc", 12},      {"  42", 42},
    {"1 000", 1000},   {"1\t0\n0", 100},   {"-1000", -1000},   {"- 5", -5},
    {"+7", 7},         {"2.5", 2.5},       {".5", 0.5},        {".", 0},
    {"1e3", 1000},     {"1E+2x", 100},     {"1d2", 100},       {"2.5D-1", 0.25},
    {"1e", 1},         {"1e+", 1},         {"1 e 3", 1000},    {"1,5", 1},
    {"-", 0},          {"--1", 0},         {"&H10", 0},        {"3.5.1", 3.5},
    // Only blanks, tabs and line feeds are skipped: a carriage return ends the
    // number, and a text that starts with one has none. "\2405" is a
    // no-break space (Latin-1 0xA0) and a 5.
    {"1\r2", 1},       {"\r5", 0},         {"\n\t 7", 7},      {"- 1 . 5", -1.5},
    {"+-1", 0},        {"1.e2", 100},      {"-.5", -0.5},      {".e3", 0},
    {"1D+2", 100},     {"1e-2", 0.01},     {"007", 7},         {"1e0003", 1000},
    {"#5", 0},         {"x1", 0},          {"\2405", 0},       {"1.5E", 1.5},
};
// clang-format on

struct WholeCase {
    const char* text;
    // Empty means WholeNumber must reject the text. The comparison is an exact EXPECT_EQ on the
    // optional, not EXPECT_DOUBLE_EQ as in the leading table.
    std::optional<double> value;
};

// clang-format off
const WholeCase kWhole[] = {
    {"1500", 1500},  {" 2.5 ", 2.5}, {"\t-3\t", -3}, {"1e3", 1000}, {"+4", 4},
    {"", {}},        {"  ", {}},     {"1 500", {}},  {"12abc", {}}, {"abc", {}},
    {"1e", {}},      {"-", {}},      {".", {}},      {"1,5", {}},
    // Blanks and tabs around the number only.
    {"\n5", {}},     {"5\r", {}},    {"- 5", {}},    {"2D1", 20},   {"-.25", -0.25},
};
// clang-format on

void CheckLeadingTable() {
    for (const auto& c : kLeading) {
        // The table has no names, so the text itself tags any failure.
        SCOPED_TRACE(c.text);
        // fromLatin1 turns the byte 0xA0 in one row into a no-break space rather than a broken
        // UTF-8 sequence.
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value);
    }
}

void CheckWholeTable() {
    for (const auto& c : kWhole) {
        SCOPED_TRACE(c.text);
        // A rejected text must give nullopt, and an accepted one the exact double.
        EXPECT_EQ(WholeNumber(QString::fromLatin1(c.text)), c.value);
    }
}

}  // namespace

TEST(NumberText, LeadingNumber) {
    CheckLeadingTable();
}

// &H reads hex and &O reads octal, either letter case, with blanks allowed between the parts.
// Digits stop at the first one outside the radix: "&o19" reads 1 and stops at 9. A prefix with no
// digits or an unknown letter gives 0. Without a prefix the text reads as in LeadingNumber, so "1
// 500" gives 1500.
TEST(NumberText, LeadingNumberOrRadix) {
    const LeadingCase cases[] = {
        {"&H1F", 31},  {"&h1f", 31}, {" & H 1 0", 16},  {"&O17", 15}, {"&o19", 1},
        {"&H", 0},     {"&HG", 0},   {"&HFFFF", 65535}, {"&X5", 0},   {"&", 0},
        {"12abc", 12}, {"2.5", 2.5}, {"1 500", 1500},   {"abc", 0},   {"-3", -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(LeadingNumberOrRadix(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(NumberText, WholeNumber) {
    CheckWholeTable();
}

// Numbers beyond what a double holds: too large gives an infinity (which no
// integer conversion accepts), too small gives zero, whatever the spelling.
TEST(NumberText, NumbersBeyondDoubleRange) {
    // One followed by 500 zeros is 1e500, and e-10 only brings it to 1e490, still past the largest
    // double near 1.8e308.
    const std::string hugeMantissa = "1" + std::string(500, '0') + "e-10";  // 1e490
    const std::string tinyFraction = "0." + std::string(400, '0') + "1";    // 1e-401
    // 1e20 times 1e-500 is 1e-480, below the smallest subnormal near 4.9e-324, so it reads as
    // zero.
    const std::string tinyInteger = "1" + std::string(20, '0') + "e-500";   // 1e-480
    EXPECT_EQ(LeadingNumber(QString::fromStdString(hugeMantissa)), HUGE_VAL);
    EXPECT_EQ(LeadingNumber(QString::fromStdString("-" + hugeMantissa)), -HUGE_VAL);
    EXPECT_EQ(LeadingNumber(QString::fromStdString(tinyFraction)), 0.0);
    EXPECT_EQ(LeadingNumber(QString::fromStdString(tinyInteger)), 0.0);
    // An exponent too long for any integer type still gives an infinity rather than a wrapped
    // value.
    EXPECT_EQ(LeadingNumber(u"1e99999999999999999999"), HUGE_VAL);
    EXPECT_EQ(LeadingNumber(u"5e-99999999999999999999"), 0.0);
    EXPECT_EQ(ToInt32(LeadingNumber(QString::fromStdString(tinyFraction))), 0);
    // WholeNumber accepts the over-range text and gives the infinity instead of rejecting it.
    EXPECT_EQ(WholeNumber(QString::fromStdString(hugeMantissa)), HUGE_VAL);
}

// Exact halves go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), and other fractions go
// to the nearest integer.
TEST(NumberText, RoundsHalvesToEven) {
    const std::pair<double, int32_t> cases[] = {{2.5, 2},  {3.5, 4},   {-2.5, -2}, {-3.5, -4},
                                                {0.5, 0},  {1.5, 2},   {2.4, 2},   {2.6, 3},
                                                {-0.4, 0}, {1e3, 1000}};
    for (auto [v, r] : cases) {
        SCOPED_TRACE(v);
        EXPECT_EQ(ToInt32(v), r);
    }
}

TEST(NumberText, IntegerRanges) {
    EXPECT_EQ(ToInt32(2147483647.0), 2147483647);
    EXPECT_EQ(ToInt32(-2147483648.0), INT32_MIN);
    // 2147483647.5 is exact in a double. Half to even gives 2147483648, one past INT32_MAX, so the
    // conversion refuses it.
    EXPECT_EQ(ToInt32(2147483647.5), std::nullopt);  // rounds to 2147483648
    EXPECT_EQ(ToInt32(99999999999.0), std::nullopt);
    EXPECT_EQ(ToInt32(NAN), std::nullopt);
    EXPECT_EQ(ToInt32(HUGE_VAL), std::nullopt);
    EXPECT_EQ(ToInt16(32767.4), 32767);
    EXPECT_EQ(ToInt16(32767.5), std::nullopt);
    // -32768.5 rounds to the even -32768, which is in range, although it lies past the limit
    // before rounding.
    EXPECT_EQ(ToInt16(-32768.5), -32768);  // half to even
    EXPECT_TRUE(std::isinf(LeadingNumber(u"1e999")));
}

// Unlike ToInt32, NearestInt32 never refuses. Values out of range go to INT32_MAX or INT32_MIN,
// and NaN goes to 0.
TEST(NumberText, NearestInt32LimitsToTheRange) {
    EXPECT_EQ(NearestInt32(2.5), 2);
    EXPECT_EQ(NearestInt32(-3.5), -4);
    EXPECT_EQ(NearestInt32(99999999999.0), INT32_MAX);
    EXPECT_EQ(NearestInt32(-HUGE_VAL), INT32_MIN);
    EXPECT_EQ(NearestInt32(NAN), 0);
}

TEST(NumberText, LocaleDoesNotChangeResults) {
    // Comma-decimal and other locales, for Qt and for the C library alike
    // (a C library locale that is not installed is simply skipped).
    const QLocale::Language qtLocales[] = {QLocale::German, QLocale::French, QLocale::Arabic};
    // The empty name takes the locale from the environment.
    const char* cLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "ar_EG.UTF-8", "C.UTF-8", ""};
    // A null argument only queries the locale. The result is copied because a later setlocale call
    // may overwrite the returned string.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    for (QLocale::Language language : qtLocales) {
        QLocale::setDefault(QLocale(language));
        for (const char* name : cLocales) {
            SCOPED_TRACE(testing::Message() << QLocale().name().toStdString() << " / " << name);
            // When the locale is not installed, setlocale fails and the previous one stays in
            // force.
            std::setlocale(LC_ALL, name);
            CheckLeadingTable();
            CheckWholeTable();
            EXPECT_DOUBLE_EQ(LeadingNumber(u"2.5"), 2.5);
            // The comma is never a decimal mark here, whatever the locale, so reading stops at it.
            EXPECT_DOUBLE_EQ(LeadingNumber(u"2,5"), 2);
            EXPECT_EQ(WholeNumber(u"1.25"), 1.25);
            EXPECT_EQ(ToInt32(LeadingNumber(u"2.5")), 2);
        }
    }
    // Restores both locales so later tests run as before.
    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(QLocale::c());
}
