#include "platform/number_text.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Blanks, tabs and line feeds are skipped inside a leading number; nothing
// else is (a carriage return ends the number).
bool IsSkipped(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Scans a number from the start of text. With skipBlanks, blanks, tabs and
// line feeds are passed over anywhere. Collects the accepted characters in
// `number` (exponent letters as 'e') and returns how many characters of text
// were used; `digits` tells whether the mantissa had any digit at all.
qsizetype Scan(QStringView text, bool skipBlanks, std::string& number, bool& digits) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skip = [&] {
        if (!skipBlanks) return;
        while (i < n && IsSkipped(text[i])) ++i;
    };
    digits = false;
    skip();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-') number += '-';
        ++i;
        skip();
    }
    while (i < n && IsDigit(text[i])) {
        number += char(text[i].unicode());
        digits = true;
        ++i;
        skip();
    }
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        skip();
        while (i < n && IsDigit(text[i])) {
            number += char(text[i].unicode());
            digits = true;
            ++i;
            skip();
        }
    }
    if (!digits) return 0;
    qsizetype used = i;
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        std::string exponent = "e";
        ++i;
        skip();
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            exponent += char(text[i].unicode());
            ++i;
            skip();
        }
        bool expDigits = false;
        while (i < n && IsDigit(text[i])) {
            exponent += char(text[i].unicode());
            expDigits = true;
            ++i;
            skip();
        }
        // An exponent letter without digits is not part of the number.
        if (expDigits) {
            number += exponent;
            used = i;
        }
    }
    return used;
}

// Power of ten of the first significant digit of a scanned number ("120" is
// 2, "0.05" is -2, "1e-10" is -10), saturated far beyond the range of a
// double. Only asked about numbers that a double cannot hold, so there is a
// significant digit.
long long DecimalMagnitude(const std::string& number) {
    constexpr long long kLimit = 1'000'000'000;
    const std::size_t e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        std::size_t i = e + 1;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
        for (; i < number.size(); ++i)
            exponent = std::min(kLimit, exponent * 10 + (number[i] - '0'));
        if (negative) exponent = -exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos) return -kLimit;  // zero: never out of range
    const long long position = first < point ? static_cast<long long>(point - first - 1)
                                             : -static_cast<long long>(first - point);
    return position + exponent;
}

double Parse(const std::string& number) {
    const char* first = number.data();
    const char* last = first + number.size();
    // from_chars takes no plus sign (Scan drops it) and reads a leading point.
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // Too large in magnitude for a double, or too small: say which.
        if (DecimalMagnitude(number) < 0) return number[0] == '-' ? -0.0 : 0.0;
        return number[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return ec == std::errc() ? value : 0.0;
}

}  // namespace

double LeadingNumber(QStringView text) {
    std::string number;
    bool digits = false;
    Scan(text, true, number, digits);
    return digits ? Parse(number) : 0.0;
}

double LeadingNumberOrRadix(QStringView text) {
    QString compact;
    for (QChar c : text)
        if (!IsSkipped(c)) compact.append(c);
    int radix = 0;
    if (compact.startsWith(u"&H", Qt::CaseInsensitive)) radix = 16;
    if (compact.startsWith(u"&O", Qt::CaseInsensitive)) radix = 8;
    if (radix == 0) return LeadingNumber(text);
    double value = 0;
    for (QChar c : QStringView(compact).mid(2)) {
        const char16_t u = c.toUpper().unicode();
        const int digit = u >= u'0' && u <= u'9'   ? u - u'0'
                          : u >= u'A' && u <= u'F' ? u - u'A' + 10
                                                   : 16;
        if (digit >= radix) break;
        value = value * radix + digit;
    }
    return value;
}

std::optional<double> WholeNumber(QStringView text) {
    // Blanks and tabs around the number are allowed, nothing else.
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t')) text = text.mid(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t')) text.chop(1);
    if (text.isEmpty()) return std::nullopt;
    std::string number;
    bool digits = false;
    const qsizetype used = Scan(text, false, number, digits);
    if (!digits || used != text.size()) return std::nullopt;
    return Parse(number);
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    double whole = std::floor(value);
    const double diff = value - whole;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return whole;
}

std::optional<int32_t> ToInt32(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
    return static_cast<int32_t>(r);
}

std::optional<int16_t> ToInt16(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
    return static_cast<int16_t>(r);
}

int32_t NearestInt32(double value) {
    if (std::isnan(value)) return 0;
    if (const std::optional<int32_t> whole = ToInt32(value)) return *whole;
    return value > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}
