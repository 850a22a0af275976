// The password store reader over arbitrary Passwd contents.
//
// Input: the file's bytes. Properties:
//  - the content check accepts nothing but the empty text and the one shape
//    of hash string the library writes: its exact prefix (Argon2id, version
//    19, 64 MiB, 2 passes, 1 lane), then a salt and a hash whose base64 text
//    decodes to 16 and 32 bytes and encodes back to the same text; libsodium
//    agrees that the costs need no rehash;
//  - the reader, given a file of these bytes, reads exactly what the check
//    accepts (and its text unchanged), and calls everything else unusable.
#include <sodium.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "password_store.h"

namespace {

constexpr std::string_view kPrefix = "$argon2id$v=19$m=65536,t=2,p=1$";

// The base64 text (no padding) decodes to `bytes` bytes and encodes back to
// itself.
bool RoundTrips(std::string_view text, std::size_t bytes) {
    unsigned char decoded[64];
    std::size_t length = 0;
    if (::sodium_base642bin(decoded, sizeof decoded, text.data(), text.size(), nullptr, &length,
                            nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        length != bytes)
        return false;
    char encoded[128];
    ::sodium_bin2base64(encoded, sizeof encoded, decoded, length,
                        sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    return text == encoded;
}

void CheckAccepted(std::string_view content) {
    if (content.empty()) return;
    FUZZ_CHECK(content.size() == kPrefix.size() + 22 + 1 + 43);
    FUZZ_CHECK(content.starts_with(kPrefix));
    FUZZ_CHECK(content[kPrefix.size() + 22] == '$');
    FUZZ_CHECK(RoundTrips(content.substr(kPrefix.size(), 22), 16));
    FUZZ_CHECK(RoundTrips(content.substr(kPrefix.size() + 23), 32));
    const std::string text(content);
    FUZZ_CHECK(::crypto_pwhash_str_needs_rehash(text.c_str(), 2, 64u << 20) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A store folder of this run's own.
    static char folder[] = "/tmp/password_store_fuzz.XXXXXX";
    FUZZ_CHECK(::mkdtemp(folder) != nullptr);
    ::setenv("NXK_STORE_DIR", folder, 1);
    FUZZ_CHECK(::sodium_init() >= 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    const bool valid = nxk::ValidStoreContent(content);
    if (valid) CheckAccepted(content);

    std::ofstream(nxk::PasswordStorePath(), std::ios::binary | std::ios::trunc) << content;
    const nxk::StoredPassword stored = nxk::ReadStoredPassword();
    if (valid) {
        FUZZ_CHECK(stored.status == nxk::StoreStatus::Read);
        FUZZ_CHECK(stored.hash == content);
    } else {
        FUZZ_CHECK(stored.status == nxk::StoreStatus::Unusable);
        FUZZ_CHECK(stored.hash.empty());
    }
    return 0;
}
