// What the password store accepts as its content: nothing, or exactly the
// Argon2id string the library writes.
#include <gtest/gtest.h>

#include <string>

#include "password_store.h"

namespace {

// A hash the library wrote (of "Admin-7").
const std::string kOwn =
    "$argon2id$v=19$m=65536,t=2,p=1$cIaHXPwHBu90lgCWUQT65Q$6D+"
    "OaEGlozaZOpkYgbDJvQ3pucPMXkb0cYl8WcDjCNY";

std::string With(std::size_t at, const std::string& bytes) {
    std::string text = kOwn;
    return text.replace(at, bytes.size(), bytes);
}

std::string Replaced(const std::string& from, const std::string& to) {
    std::string text = kOwn;
    return text.replace(text.find(from), from.size(), to);
}

}  // namespace

TEST(PasswordStoreContent, OnlyNothingOrTheLibrarysOwnHashString) {
    struct Case {
        const char* name;
        std::string content;
        bool valid;
    };
    const Case cases[] = {
        {"nothing", "", true},
        {"the library's own hash", kOwn, true},
        {"another salt and hash",
         "$argon2id$v=19$m=65536,t=2,p=1$vaPmbbB/sIMzkokXUF0dNw$"
         "Gb53db0ihydPODRyugKeiweD4wnerIWB9aor1aPbv1o",
         true},
        {"a password in the clear", "Secret-1", false},
        {"one character short", kOwn.substr(0, kOwn.size() - 1), false},
        {"one character more", kOwn + "A", false},
        {"line break after", kOwn + "\n", false},
        {"zero byte after", kOwn + std::string(1, '\0'), false},
        {"1 GiB of memory",
         "$argon2id$v=19$m=1048576,t=2,p=1$hQy2yhJPKqflA4f4CfsSWQ$U+"
         "DAPLaW4Yw58dg/YPt9fkN4zteg5XOC6wPdZcFBCFw",
         false},
        {"lower costs",
         "$argon2id$v=19$m=8,t=1,p=1$nMvaGT3uB6U4NFDjo96m0g$"
         "ZxuD143hYXjMqiToX7TP+GLXyRlSWJitkNSMFagwXto",
         false},
        {"largest time cost", Replaced("t=2,", "t=4294967295,"), false},
        {"leading zero", Replaced("m=65536", "m=065536"), false},
        {"Argon2i",
         "$argon2i$v=19$m=65536,t=3,p=1$5NS79/XoGwLzgrYzkLs8Nw$x1LFieN3o/"
         "xLd02XRICVsaB9+akn91xC+jNOB3KZvGE",
         false},
        {"Argon2d", "$argon2d" + kOwn.substr(9), false},
        {"version 16", With(12, "16"), false},
        {"two lanes", With(29, "2"), false},
        {"'!' in the salt", With(35, "!"), false},
        {"'-' and '_' of the URL alphabet", With(40, "-_"), false},
        {"8-bit bytes libsodium decodes", With(66, "\xB1\x8F\x94\xA6\x98\x9D\xBB\xAB"), false},
        {"8-bit byte in the salt", With(31, "\xE9"), false},
        {"padding", With(96, "="), false},
        {"unused trailing bits of the hash", With(96, "Z"), false},
        {"unused trailing bits of the salt", With(52, "R"), false},
        {"'$' missing between salt and hash", With(53, "A"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nxk::ValidStoreContent(c.content), c.valid);
    }
}
