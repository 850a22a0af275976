// The name tables of the variables and routines that parameters can name.
//
// Each function compares the whole text exactly (case-sensitive, no trimming)
// with the names of its table and returns the code digits of the equal name,
// or the empty text when no name is equal. A name is its prefix followed by
// its number in decimal without leading zeros ("bVAR5"; "bVAR05", "bVAR5 "
// and "bvar5" are no names).
#pragma once

#include <QString>
#include <QStringView>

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
