// Reading numbers from texts, the same way everywhere in the console and
// independent of the locale (the decimal separator is always a point).
//
// Two readings are used:
//  - LeadingNumber: the longest leading part of the text that forms a number.
//    Blanks, tabs and line feeds are skipped wherever they stand ("1 000" is
//    1000); then an optional sign, digits, an optional point with a fraction
//    and an optional exponent (E or D in either case, optional sign, digits).
//    A carriage return or any other character ends the number; a text
//    without a number reads as 0. No "&H" or other radix prefix is read
//    (LeadingNumberOrRadix reads them).
//  - WholeNumber: the whole text must be such a number; only blanks and tabs
//    around it are allowed.
// A number too large for a double reads as an infinity (which no integer
// conversion below accepts), one too small as 0.
// Conversions to integers take the nearest integer, halves to the even
// neighbour (2.5 gives 2, 3.5 gives 4).
#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

double LeadingNumber(QStringView text);
// As LeadingNumber, and a text that starts with an ampersand and H or O
// (either case; blanks, tabs and line feeds skipped as above) reads the
// hexadecimal or octal digits that follow as a non-negative integer ("&H1F"
// is 31, "&O17" is 15, "&H" alone 0). Only where a reading says so.
double LeadingNumberOrRadix(QStringView text);
std::optional<double> WholeNumber(QStringView text);

// Nearest whole number, an exact half to the even neighbour.
double RoundHalfEven(double value);

// value rounded as above; nullopt when the result is outside the type's range
// (or not a number at all).
std::optional<int32_t> ToInt32(double value);
std::optional<int16_t> ToInt16(double value);

// The nearest value a 32-bit integer can store: value rounded as above and
// limited to the type's range; not a number gives 0.
int32_t NearestInt32(double value);
