// Small exports that belong to no family, and the exported placeholder class.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "NX_K4720B_API.h"
#include "dotted_address.h"
#include "host.h"

namespace {

constexpr std::size_t kMaxTokens = 50;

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
        output[written++] = nxk::TokenByte(std::string_view(p, length));
        p += length;
    }
    return 0;
}

extern "C" uint16_t NXK_GET_DLL_VERSION(void) {
    return 0x0100;
}

CNX_K4720B_API_2::CNX_K4720B_API_2() = default;

CNX_K4720B_API_2& CNX_K4720B_API_2::operator=(const CNX_K4720B_API_2&) = default;
