// Small exports that belong to no family, and the exported placeholder class.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "NX_K4720B_API.h"
#include "host.h"

namespace {

constexpr std::size_t kMaxTokens = 50;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A token read as a decimal long of 32 bits: leading white space, an
// optional sign, then digits up to the first other character (0 when there
// are none); values beyond the range stop at its ends.
int32_t TokenValue(const char* p, const char* end) {
    while (p < end && IsSpace(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) return int32_t(-value);
    return value > INT32_MAX ? INT32_MAX : int32_t(value);
}

}  // namespace

extern "C" unsigned char NXK_DoEvents(void) {
    nxk::HostMessageStep();
    return 0;
}

extern "C" unsigned char NXK_Strtok(const char* text, const char* delimiters,
                                    unsigned char* output) {
    if (!text || !delimiters || !output) return 0;
    // The text is only read: tokens are found by their lengths, never by
    // writing terminators into it.
    std::size_t written = 0;
    for (const char* p = text + std::strspn(text, delimiters); *p && written < kMaxTokens;
         p += std::strspn(p, delimiters)) {
        const std::size_t length = std::strcspn(p, delimiters);
        output[written++] = uint8_t(TokenValue(p, p + length));
        p += length;
    }
    return 0;
}

extern "C" uint16_t NXK_GET_DLL_VERSION(void) {
    return 0x0100;
}

CNX_K4720B_API_2::CNX_K4720B_API_2() = default;

CNX_K4720B_API_2& CNX_K4720B_API_2::operator=(const CNX_K4720B_API_2&) = default;
