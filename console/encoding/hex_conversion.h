// Parameter texts to hexadecimal digits.
//
// Every parameter the console sends starts as a text (a panel combo or a
// command-table cell). ParameterToHex turns it into hex digits, most
// significant first; the frame builders take them two at a time from the
// left, one byte per pair, a register high byte first, a 32-bit value high
// register first, and read missing pairs at the end as 0.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// Messages the encoder shows (text only, OK button, no icon, no title of its own).
inline const QString kMsgMinusNeedsNumber =
    QStringLiteral("A Number should follow the Minus Sign!");
inline const QString kMsgWrongLess = QStringLiteral("Wrong conditional operator (<)");
inline const QString kMsgWrongEqual = QStringLiteral("Wrong conditional operator (==)");
inline const QString kMsgWrongGreater = QStringLiteral("Wrong conditional operator (>)");
inline const QString kMsgWrongNotEqual = QStringLiteral("Wrong conditional operator (!=)");
inline const QString kMsgWrongParameter = QStringLiteral("A wrong parameter has been entered!");

// Encodes one parameter text at width hex digits (2 = one byte, 4 = one
// register, 8 = two registers). The first test that fits decides:
//  - empty text: as "0";
//  - one of the fifteen axis sets "X" ... "XYZU" (exactly): the axis mask
//    (X=1, Y=2, Z=4, U=8), lower-case digits;
//  - prefix "bVAR", "VAR", "ISR", "MP" (case-sensitive): the code of the name
//    table; a text with the prefix that is no name of the table gives the
//    zero text, without a message;
//  - a decimal digit first, or "-" followed by one: the leading number,
//    rounded half to even, as its 32-bit two's complement; a number outside
//    the 32-bit range is refused with "A wrong parameter has been entered!";
//  - a letter A-Z or a-z, "*", "+", "/", or "-" alone: the character code of
//    the first character (so "+5" is the plus sign, 2B);
//  - a comparison operator "<", "<=", "==", ">", ">=", "!=" (the first one or
//    two characters decide): its four-digit code ("003c", "3c3d", "3d3d",
//    "003e", "3e3d", "213d"), returned unfitted whatever the width;
//  - anything else: a message and the zero text ("=" and "!" alone: a message
//    and the empty text).
// The result is fitted to width digits (see FitHexWidth) except for the
// comparison codes and the empty text. At most one message box is shown and
// the call returns once it is closed. A text that draws a message is never
// sent: the frame builders refuse the whole request (see EncodeParameter).
QString ParameterToHex(QStringView text, uint8_t width);

// The same encoding without showing anything: the hex text ParameterToHex
// returns, and the message it would show (empty when none). The frame
// builders use it so that they stay free of message boxes and hand the
// messages to their callers; a message means the text is refused and the
// request it belongs to is not built.
struct ParameterHex {
    QString hex;
    QString message;
};
ParameterHex EncodeParameter(QStringView text, uint8_t width);

// The two lower-case hex digits of an axis set's mask ("X" "01", "XZ" "05",
// "XYZU" "0f"), or nullopt for any other text (letter case counts).
std::optional<QString> AxisMaskHex(QStringView axes);

// hexText fitted to exactly width characters: a longer text keeps its
// right-most width characters, a shorter one is padded on the left with "0".
QString FitHexWidth(QStringView hexText, uint8_t width);
