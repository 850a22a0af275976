#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cmath>

namespace {

struct LeadingCase {
    const char* text;
    double value;
};

const LeadingCase kLeading[] = {
    {"", 0},           {"abc", 0},         {"12abc", 12},      {"  42", 42},
    {"1 000", 1000},   {"1\t0\n0", 100},   {"-1000", -1000},   {"- 5", -5},
    {"+7", 7},         {"2.5", 2.5},       {".5", 0.5},        {".", 0},
    {"1e3", 1000},     {"1E+2x", 100},     {"1d2", 100},       {"2.5D-1", 0.25},
    {"1e", 1},         {"1e+", 1},         {"1 e 3", 1000},    {"1,5", 1},
    {"-", 0},          {"--1", 0},         {"&H10", 0},        {"3.5.1", 3.5},
};

}  // namespace

TEST(NumberText, LeadingNumber) {
    for (const auto& c : kLeading) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(NumberText, WholeNumber) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1500", 1500},  {" 2.5 ", 2.5}, {"\t-3\t", -3}, {"1e3", 1000}, {"+4", 4},
        {"", {}},        {"  ", {}},     {"1 500", {}},  {"12abc", {}}, {"abc", {}},
        {"1e", {}},      {"-", {}},      {".", {}},      {"1,5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WholeNumber(QString::fromLatin1(c.text)), c.value);
    }
}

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
    EXPECT_EQ(ToInt32(2147483647.5), std::nullopt);  // rounds to 2147483648
    EXPECT_EQ(ToInt32(99999999999.0), std::nullopt);
    EXPECT_EQ(ToInt32(NAN), std::nullopt);
    EXPECT_EQ(ToInt32(HUGE_VAL), std::nullopt);
    EXPECT_EQ(ToInt16(32767.4), 32767);
    EXPECT_EQ(ToInt16(32767.5), std::nullopt);
    EXPECT_EQ(ToInt16(-32768.5), -32768);  // half to even
    EXPECT_TRUE(std::isinf(LeadingNumber(u"1e999")));
}

TEST(NumberText, LocaleDoesNotChangeResults) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // may not be installed; the Qt default is set anyway
    EXPECT_DOUBLE_EQ(LeadingNumber(u"2.5"), 2.5);
    EXPECT_DOUBLE_EQ(LeadingNumber(u"2,5"), 2);
    EXPECT_EQ(WholeNumber(u"1.25"), 1.25);
    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(QLocale::c());
}
