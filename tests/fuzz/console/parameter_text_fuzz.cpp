// The number reader and the parameter encoding over arbitrary texts.
//
// Input: one byte that picks the width, then the text (UTF-8). Properties:
//  - FitHexWidth gives exactly `width` characters: the text's right-most
//    ones, or the text padded on the left with "0";
//  - ParameterToHex gives hexadecimal digits only, never more than its width
//    and exactly its width except for the comparison codes (four digits) and
//    the empty text after a lone "=" or "!"; it shows at most one message,
//    and after a message the result is the zero text (or that empty text);
//  - a plain decimal integer encodes as its 32-bit two's complement, fitted
//    to the width, and one outside the 32-bit range is refused with the zero
//    text and one message;
//  - the whole-text reading agrees with the leading-number reading, the
//    radix reading with the plain one when there is no "&", and the integer
//    conversions with each other.
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "encoding/hex_conversion.h"
#include "fuzz_check.h"
#include "platform/message_service.h"
#include "platform/number_text.h"

namespace {

class CountingMessages final : public MessageService {
  public:
    MsgAnswer show(const MessageRequest&) override {
        ++shown;
        return MsgAnswer::Ok;
    }
    int shown = 0;
};

bool AllHexDigits(const QString& text) {
    for (QChar c : text)
        if (!std::isxdigit(c.unicode() < 128 ? c.unicode() : 'g')) return false;
    return true;
}

// A plain decimal integer: an optional "-", then 1 to 18 digits, nothing else.
std::optional<int64_t> PlainInteger(const QString& text) {
    const int start = text.startsWith(u'-') ? 1 : 0;
    const int digits = int(text.size()) - start;
    if (digits < 1 || digits > 18) return std::nullopt;
    int64_t value = 0;
    for (int i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return start ? -value : value;
}

QString FittedHex(uint32_t value, int width) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%X", value);
    QString text = QString::fromLatin1(digits);
    if (text.size() > width) return text.right(width);
    return QString(width - text.size(), u'0') + text;
}

void CheckFit(const QString& text, uint8_t width) {
    const QString fitted = FitHexWidth(text, width);
    FUZZ_CHECK(fitted.size() == width);
    if (text.size() >= width)
        FUZZ_CHECK(fitted == text.right(width));
    else
        FUZZ_CHECK(fitted == QString(width - text.size(), u'0') + text);
}

void CheckEncoding(const QString& text, uint8_t width, CountingMessages& messages) {
    messages.shown = 0;
    const QString hex = ParameterToHex(text, width);
    FUZZ_CHECK(messages.shown <= 1);
    FUZZ_CHECK(AllHexDigits(hex));
    FUZZ_CHECK(hex.size() <= std::max<int>(width, 4));
    const QChar first = text.isEmpty() ? u'0' : text[0];
    const bool comparison = first == u'<' || first == u'>' || first == u'=' || first == u'!';
    if (comparison) {
        static const QStringList kCodes{"003c", "3c3d", "3d3d", "003e", "3e3d", "213d"};
        FUZZ_CHECK(kCodes.contains(hex) || hex == QString(width, u'0') ||
                   (hex.isEmpty() && text.size() == 1 && (first == u'=' || first == u'!')));
    } else {
        FUZZ_CHECK(hex.size() == width);
    }
    if (messages.shown == 1) FUZZ_CHECK(hex.isEmpty() || hex == QString(width, u'0'));

    if (const std::optional<int64_t> value = PlainInteger(text)) {
        if (*value >= std::numeric_limits<int32_t>::min() &&
            *value <= std::numeric_limits<int32_t>::max()) {
            FUZZ_CHECK(messages.shown == 0);
            FUZZ_CHECK(hex == FittedHex(uint32_t(int32_t(*value)), width));
        } else {
            FUZZ_CHECK(messages.shown == 1);
            FUZZ_CHECK(hex == QString(width, u'0'));
        }
    }
}

bool SameNumber(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

void CheckNumberReader(const QString& text) {
    const double leading = LeadingNumber(text);
    if (const std::optional<double> whole = WholeNumber(text))
        FUZZ_CHECK(SameNumber(*whole, leading));
    if (!text.contains(u'&')) FUZZ_CHECK(SameNumber(LeadingNumberOrRadix(text), leading));

    const std::optional<int32_t> i32 = ToInt32(leading);
    const int32_t nearest = NearestInt32(leading);
    if (i32) {
        FUZZ_CHECK(std::fabs(double(*i32) - leading) <= 0.5);
        FUZZ_CHECK(nearest == *i32);
    } else if (std::isnan(leading)) {
        FUZZ_CHECK(nearest == 0);
    } else {
        FUZZ_CHECK(nearest == std::numeric_limits<int32_t>::min() ||
                   nearest == std::numeric_limits<int32_t>::max());
    }
    if (const std::optional<int16_t> i16 = ToInt16(leading)) {
        FUZZ_CHECK(i32 && *i32 == *i16);
    }
    const double rounded = RoundHalfEven(leading);
    if (std::isfinite(leading)) {
        FUZZ_CHECK(std::fabs(rounded - leading) <= 0.5);
        FUZZ_CHECK(rounded == std::floor(rounded));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static CountingMessages messages;
    SetMessageService(&messages);
    const uint8_t choice = data[0];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    static constexpr uint8_t kWidths[] = {2, 4, 8};
    const uint8_t width = kWidths[choice % 3];
    CheckFit(text, choice);  // any width, 0 and 255 included
    CheckEncoding(text, width, messages);
    CheckNumberReader(text);
    return 0;
}
