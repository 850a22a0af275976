// The name tables of the variables and routines that parameters can name.
//
// Each function compares the whole text exactly (case-sensitive, no trimming)
// with the names of its table and returns the code digits of the equal name,
// or the empty text when no name is equal. A name is its prefix followed by
// its number in decimal without leading zeros ("bVAR5"; "bVAR05", "bVAR5 "
// and "bvar5" are no names).
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <string_view>

// One name table: the names are prefix followed by first, first + 1, ...,
// last in decimal. The panels' and the cells' name lists are generated from
// these, so a list offers exactly the names that encode.
struct VariableNameRange {
    std::string_view prefix;
    int first;
    int last;

    constexpr int count() const { return last - first + 1; }
};

inline constexpr VariableNameRange kBVarNames{"bVAR", 0, 127};
inline constexpr VariableNameRange kVarNames{"VAR", 0, 511};
inline constexpr VariableNameRange kIsrNames{"ISR", 1, 20};
inline constexpr VariableNameRange kMpNames{"MP", 1, 157};

// The names of a table in ascending order ("bVAR0", "bVAR1", ... "bVAR127").
QStringList VariableNameList(const VariableNameRange& names);

// "bVAR0" to "bVAR127": 0x80 + n as two upper-case digits ("80" to "FF"), which
// is also the holding register of that 8-bit variable.
QString BVarCode(QStringView name);

// "VAR0" to "VAR511": 0x7FFF0000 + n as eight upper-case digits ("7FFF0000" to
// "7FFF01FF").
QString VarCode(QStringView name);

// "ISR1" to "ISR20": the routine number n as two digits ("01" to "14").
QString IsrCode(QStringView name);

// "MP1" to "MP157": the routine number 20 + n as two upper-case digits ("15"
// to "B1"); interrupt routines and macro programs share one numbering.
QString MpCode(QStringView name);
