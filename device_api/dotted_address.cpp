/*
 * Converts between dotted IPv4 text and four octets: ParseDottedAddress splits the text at dots
 * and hands each non-empty token to TokenByte, which reduces it to its low byte, while
 * FormatDottedAddress writes octets back as text.
 */
#include "dotted_address.h"

#include <algorithm>
#include <cstdio>

namespace nxk {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

uint8_t TokenByte(std::string_view token) {
    std::size_t i = 0;
    while (i < token.size() && IsSpace(token[i])) ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    // Accumulate up to just past the 32-bit range; anything further clamps.
    constexpr int64_t kCap = int64_t(1) << 31;
    int64_t value = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (token[i] - '0'), kCap);
    // Positive values stop at 2^31-1 but negative ones may reach -2^31, as with a 32-bit long:
    // "9999999999" gives 2147483647, low byte 255, while "-9999999999" gives -2147483648, low byte
    // 0.
    const int64_t number = negative ? -value : std::min<int64_t>(value, kCap - 1);
    return uint8_t(uint64_t(number));
}

Octets ParseDottedAddress(const char* text) {
    Octets octets{};
    if (!text) return octets;
    const std::string_view all(text);
    std::size_t filled = 0;
    std::size_t at = 0;
    while (filled < octets.size() && at < all.size()) {
        std::size_t end = all.find('.', at);
        if (end == std::string_view::npos) end = all.size();
        // An empty token fills no octet, so "1..2" gives 1.2.0.0.
        if (end > at) octets[filled++] = TokenByte(all.substr(at, end - at));
        // After the last token this steps one past the end, which ends the loop.
        at = end + 1;
    }
    return octets;
}

void FormatDottedAddress(const Octets& octets, char* out) {
    std::snprintf(out, kDottedTextSize, "%u.%u.%u.%u", unsigned(octets[0]), unsigned(octets[1]),
                  unsigned(octets[2]), unsigned(octets[3]));
}

}  // namespace nxk
