// IPv4 addresses as dotted decimal text, the way the network-settings
// exports take and give them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nxk {

using Octets = std::array<uint8_t, 4>;

// Room a dotted text needs: "255.255.255.255" and its terminating zero.
inline constexpr std::size_t kDottedTextSize = 16;

// The low byte of a decimal number text, converted as the standard
// text-to-long conversion does with a 32-bit long: leading white space
// skipped, an optional sign, the digits up to the first other character (0
// when there are none); a value beyond the 32-bit range is clamped to it.
// So "300" gives 44, "-1" gives 255, "010" gives 10 (decimal, never octal).
uint8_t TokenByte(std::string_view token);

// The four octets of a dotted text: the text is split at "." (empty tokens
// between adjacent dots are skipped) and the first four tokens, converted by
// TokenByte, give the octets in order. Missing octets are 0, tokens after the
// fourth are ignored, a null or empty text gives 0.0.0.0. The text is only
// read, never changed.
Octets ParseDottedAddress(const char* text);

// Writes the octets as "%u.%u.%u.%u" into `out`, which holds kDottedTextSize
// characters.
void FormatDottedAddress(const Octets& octets, char* out);

}  // namespace nxk
