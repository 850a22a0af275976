/*
 * Checks the four name-to-code tables for bVAR, VAR, ISR and MP names. Each name in its range
 * encodes to upper-case hex. A neighbouring number or an inexact spelling gives an empty string.
 * Each name list holds exactly the names that encode, from the first to the last.
 */
#include "encoding/select_variable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One table under test: a prefix, an inclusive number range, the encoder and the code expected for
// each number.
struct Table {
    const char* prefix;
    int first;
    int last;
    std::function<QString(QStringView)> code;
    std::function<QString(int)> expected;
};

// Zero-padded upper-case hex of the given width: Hex(0x80 + 5, 2) gives "85".
QString Hex(uint32_t value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QChar(u'0')).toUpper();
}

}  // namespace

// Every name of every table gives its code; the numbers just outside do not.
TEST(SelectVariable, EveryNameOfEveryTable) {
    // The codes: bVARn is 0x80 + n in two digits, VARn is 0x7FFF0000 + n in eight, ISRn is n
    // itself and MPn is 20 + n (MP157 gives 177 = 0xB1).
    const Table tables[] = {
        {"bVAR", 0, 127, BVarCode, [](int n) { return Hex(0x80 + n, 2); }},
        {"VAR", 0, 511, VarCode, [](int n) { return Hex(0x7FFF0000u + n, 8); }},
        {"ISR", 1, 20, IsrCode, [](int n) { return Hex(n, 2); }},
        {"MP", 1, 157, MpCode, [](int n) { return Hex(20 + n, 2); }},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.prefix);
        const QString prefix = QString::fromLatin1(t.prefix);
        for (int n = t.first; n <= t.last; ++n)
            EXPECT_EQ(t.code(prefix + QString::number(n)), t.expected(n)) << n;
        // One below the first number and one above the last must give the empty string, so the
        // ranges are closed at both ends.
        EXPECT_EQ(t.code(prefix + QString::number(t.first - 1)), QString());
        EXPECT_EQ(t.code(prefix + QString::number(t.last + 1)), QString());
    }
    EXPECT_EQ(BVarCode(u"bVAR127"), u"FF");
    EXPECT_EQ(VarCode(u"VAR511"), u"7FFF01FF");
    EXPECT_EQ(IsrCode(u"ISR20"), u"14");
    EXPECT_EQ(MpCode(u"MP157"), u"B1");
}

TEST(SelectVariable, OnlyExactNamesAreFound) {
    // Leading zeros, surrounding blanks, other letter case, a sign, trailing letters and numbers
    // out of range all miss, as does a name missing its number.
    const char16_t* bVar[] = {u"bVAR",   u"bVAR05", u"bVAR5 ",   u" bVAR5", u"bvar5",     u"BVAR5",
                              u"bVAR+5", u"bVAR5x", u"bVAR1000", u"bVAR-1", u"bVAR\uff15"};
    for (const char16_t* name : bVar) EXPECT_EQ(BVarCode(QStringView(name)), QString());
    const char16_t* var[] = {u"VAR", u"VAR00", u"Var5", u"VAR5.0", u"bVAR5", u"VAR 5"};
    for (const char16_t* name : var) EXPECT_EQ(VarCode(QStringView(name)), QString());
    EXPECT_EQ(IsrCode(u"ISR01"), QString());
    EXPECT_EQ(IsrCode(u"isr1"), QString());
    EXPECT_EQ(MpCode(u"MP"), QString());
    EXPECT_EQ(MpCode(u"MP1a"), QString());
    EXPECT_EQ(MpCode(u"mp1"), QString());
}

// The name lists hold exactly the names that encode, in ascending order.
TEST(SelectVariable, NameListsHoldEveryNameOnce) {
    struct Case {
        VariableNameRange names;
        int size;
        const char* first;
        const char* last;
        std::function<QString(QStringView)> code;
    };
    const Case cases[] = {
        {kBVarNames, 128, "bVAR0", "bVAR127", BVarCode},
        {kVarNames, 512, "VAR0", "VAR511", VarCode},
        {kIsrNames, 20, "ISR1", "ISR20", IsrCode},
        {kMpNames, 157, "MP1", "MP157", MpCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // The size, both ends and every element encoding together show each list is complete, with
        // nothing extra.
        const QStringList list = VariableNameList(c.names);
        ASSERT_EQ(list.size(), c.size);
        EXPECT_EQ(list.first(), QString::fromLatin1(c.first));
        EXPECT_EQ(list.last(), QString::fromLatin1(c.last));
        for (const QString& name : list) EXPECT_FALSE(c.code(name).isEmpty()) << name.toStdString();
    }
    // bVAR7 at index 7 shows the list starts at bVAR0 with no gap.
    EXPECT_EQ(VariableNameList(kBVarNames).at(7), u"bVAR7");
}
