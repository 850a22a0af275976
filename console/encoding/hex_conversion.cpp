/*
 * Turns one parameter text into the hex digits a frame builder reads two at a time.
 * EncodeParameter tries the cases in a fixed order: axis sets, the bVAR, VAR, ISR and MP name
 * tables, numbers, single characters, then comparison operators. It returns the hex together with
 * any message, without showing it; ParameterToHex is the same call with the message shown. Numbers
 * and character codes are fitted to the requested width by FitHexWidth, while the comparison codes
 * and the empty text are returned as they are.
 */
#include "encoding/hex_conversion.h"

#include <array>
#include <utility>

#include "encoding/select_variable.h"
#include "platform/message_service.h"
#include "platform/number_text.h"

namespace {

// The fifteen axis sets in the order they are tested, with their mask digits.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 15> kAxisSets{{
    {u"X", u"01"},
    {u"Y", u"02"},
    {u"Z", u"04"},
    {u"U", u"08"},
    {u"XY", u"03"},
    {u"XU", u"09"},
    {u"YZ", u"06"},
    {u"YU", u"0a"},
    {u"ZU", u"0c"},
    {u"XZ", u"05"},
    {u"XYZ", u"07"},
    {u"XYU", u"0b"},
    {u"XZU", u"0d"},
    {u"YZU", u"0e"},
    {u"XYZU", u"0f"},
}};

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool IsLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString ZeroText(uint8_t width) {
    return QString(width, u'0');
}

// Upper-case hex digits without leading zeros ("0" for 0).
QString Hex(uint32_t value) {
    // QString::number gives lower-case digits, hence the toUpper. The axis masks stay lower case,
    // which HexDigit reads just the same.
    return QString::number(value, 16).toUpper();
}

// The zero text together with its message.
ParameterHex Refuse(const QString& message, uint8_t width) {
    return {ZeroText(width), message};
}

// The leading number of text, rounded half to even, as the hex digits of its
// 32-bit two's complement (every negative number has eight digits).
ParameterHex NumberToHex(QStringView text, uint8_t width) {
    const std::optional<int32_t> value = ToInt32(LeadingNumber(text));
    if (!value) return Refuse(kMsgWrongParameter, width);
    // The cast keeps the two's-complement bits. For example, -1 becomes FFFFFFFF, which width 4
    // cuts to FFFF, and 12 becomes C, which is padded to 000C.
    return {FitHexWidth(Hex(static_cast<uint32_t>(*value)), width), {}};
}

}  // namespace

std::optional<QString> AxisMaskHex(QStringView axes) {
    for (const auto& [name, mask] : kAxisSets)
        if (axes == QStringView(name)) return QString::fromUtf16(mask);
    return std::nullopt;
}

QString FitHexWidth(QStringView hexText, uint8_t width) {
    // A longer text keeps its low-order digits, so "12345" at width 4 is "2345".
    if (hexText.size() > width) return hexText.right(width).toString();
    QString fitted(width - hexText.size(), u'0');
    return fitted.append(hexText);
}

QString ParameterToHex(QStringView text, uint8_t width) {
    ParameterHex encoded = EncodeParameter(text, width);
    if (!encoded.message.isEmpty()) MsgBox(encoded.message);
    return encoded.hex;
}

ParameterHex EncodeParameter(QStringView text, uint8_t width) {
    // The empty text then follows the digit path below and encodes as zero, "0000" at width 4.
    if (text.isEmpty()) text = u"0";

    // Axis sets are tested before the letter case, so "X" gives the mask 01 rather than the
    // character code of X.
    if (const std::optional<QString> mask = AxisMaskHex(text))
        return {FitHexWidth(*mask, width), {}};

    if (text.startsWith(u"bVAR")) return {FitHexWidth(BVarCode(text), width), {}};
    if (text.startsWith(u"VAR")) return {FitHexWidth(VarCode(text), width), {}};
    if (text.startsWith(u"ISR")) return {FitHexWidth(IsrCode(text), width), {}};
    if (text.startsWith(u"MP")) return {FitHexWidth(MpCode(text), width), {}};

    const QChar first = text[0];
    const bool alone = text.size() == 1;
    // When the text is one character, second is the null character, which matches none of the
    // operator tests below.
    const QChar second = alone ? QChar() : text[1];

    if (IsDigit(first)) return NumberToHex(text, width);
    // Only the first character counts here, so "Ab" at width 4 is 0041.
    if (IsLetter(first) || first == u'*' || first == u'+' || first == u'/')
        return {FitHexWidth(Hex(first.unicode()), width), {}};

    switch (first.unicode()) {
        case u'-':
            if (alone) return {FitHexWidth(Hex(first.unicode()), width), {}};
            // "-5" goes to NumberToHex and becomes FFFFFFFB at width 8, while "-x" is refused.
            if (IsDigit(second)) return NumberToHex(text, width);
            return Refuse(kMsgMinusNeedsNumber, width);
        case u'<':
            if (alone) return {QStringLiteral("003c"), {}};
            if (second == u'=') return {QStringLiteral("3c3d"), {}};
            return Refuse(kMsgWrongLess, width);
        case u'=':
            if (second == u'=') return {QStringLiteral("3d3d"), {}};
            return {alone ? QString() : ZeroText(width), kMsgWrongEqual};
        case u'>':
            if (alone) return {QStringLiteral("003e"), {}};
            if (second == u'=') return {QStringLiteral("3e3d"), {}};
            return Refuse(kMsgWrongGreater, width);
        case u'!':
            if (second == u'=') return {QStringLiteral("213d"), {}};
            return {alone ? QString() : ZeroText(width), kMsgWrongNotEqual};
        default:
            return Refuse(kMsgWrongParameter, width);
    }
}
