// What the password store accepts as its content: nothing, or exactly the
// Argon2id string the library writes; and who may read the file it writes.
//
// This program takes the place of the C library's openat(), to see the mode
// of each file the store creates at the moment it exists. Without fortified
// wrappers, so that the definition below is the only one.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "password_store.h"

namespace fs = std::filesystem;

namespace {

// While set, every file created through openat() is noted with the mode it
// had when openat() returned: "Passwd 0600", or "temporary 0600" for the
// store's temporary files (".Passwd.<random>").
bool g_noteCreated = false;

// A mode as four octal digits ("0600").
std::string Octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777);
    return text;
}

std::vector<std::string>& CreatedFiles() {
    static std::vector<std::string> files;
    return files;
}

}  // namespace

extern "C" int openat(int dirfd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    using OpenAt = int (*)(int, const char*, int, ...);
    static const auto real = reinterpret_cast<OpenAt>(::dlsym(RTLD_NEXT, "openat"));
    const int fd = real(dirfd, path, flags, mode);
    const int savedErrno = errno;
    struct stat st {};
    if (fd >= 0 && (flags & O_CREAT) && g_noteCreated && ::fstat(fd, &st) == 0) {
        const std::string name(path);
        CreatedFiles().push_back((name.starts_with(".Passwd.") ? "temporary" : name) + " " +
                                 Octal(st.st_mode));
    }
    errno = savedErrno;
    return fd;
}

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

namespace {

std::string Mode(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? Octal(st.st_mode) : "none";
}

// Each case in a store folder of its own, under a given umask, with the
// files the store creates noted.
class StoreFileMode : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* store = std::getenv("NXK_STORE_DIR");
        ASSERT_NE(store, nullptr) << "NXK_STORE_DIR must name a test folder";
        saved_ = store;
        root_ = fs::path(saved_).parent_path() / "store-modes";
        fs::remove_all(root_);
        fs::create_directories(root_);
        CreatedFiles().clear();
        g_noteCreated = true;
    }
    void TearDown() override {
        g_noteCreated = false;
        ::umask(savedUmask_);
        ::setenv("NXK_STORE_DIR", saved_.c_str(), 1);
        fs::remove_all(root_);
    }

    // A fresh (not yet existing) store folder, named for the case, used
    // from now on under `mask`.
    fs::path UseStore(const std::string& name, mode_t mask) {
        const fs::path folder = root_ / name;
        ::setenv("NXK_STORE_DIR", folder.c_str(), 1);
        ::umask(mask);
        return folder;
    }
    // The files created since the last call.
    static std::vector<std::string> Created() {
        std::vector<std::string> files;
        files.swap(CreatedFiles());
        return files;
    }

    static constexpr mode_t kMasks[] = {022, 0};

  private:
    std::string saved_;
    fs::path root_;
    mode_t savedUmask_ = ::umask(022);
};

}  // namespace

TEST_F(StoreFileMode, ANewStoreIsItsOwnersAloneFromTheMomentItExists) {
    using Files = std::vector<std::string>;
    for (mode_t mask : kMasks) {
        SCOPED_TRACE("umask " + Octal(mask));
        const fs::path created = UseStore("created-" + Octal(mask), mask);
        ASSERT_EQ(nxk::CreatePasswordKey(), nxk::kStoreWritten);
        EXPECT_EQ(Created(), Files{"Passwd 0600"});
        EXPECT_EQ(Mode(created / "Passwd"), "0600");

        const fs::path written = UseStore("written-" + Octal(mask), mask);
        ASSERT_EQ(nxk::WriteStoredPassword("Secret-1"), nxk::kStoreWritten);
        EXPECT_EQ(Created(), Files{"temporary 0600"});
        EXPECT_EQ(Mode(written / "Passwd"), "0600");

        // A rewrite, to the empty password and back to one.
        for (const char* password : {"", "Other-2"}) {
            SCOPED_TRACE(password);
            ASSERT_EQ(nxk::WriteStoredPassword(password), nxk::kStoreWritten);
            EXPECT_EQ(Created(), Files{"temporary 0600"});
            EXPECT_EQ(Mode(written / "Passwd"), "0600");
        }
    }
}

TEST_F(StoreFileMode, AStoreOthersCanReadIsTightenedOnTheNextWrite) {
    for (mode_t mask : kMasks) {
        for (const char* password : {"", "Secret-1"}) {
            SCOPED_TRACE("umask " + Octal(mask) + ", password \"" + password + "\"");
            const fs::path folder = UseStore("wide-" + Octal(mask) + "-" + password, mask);
            fs::create_directory(folder);
            std::ofstream(folder / "Passwd", std::ios::binary);
            fs::permissions(folder / "Passwd", fs::perms(0644));
            ASSERT_EQ(Mode(folder / "Passwd"), "0644");

            ASSERT_EQ(nxk::WriteStoredPassword(password), nxk::kStoreWritten);
            EXPECT_EQ(Mode(folder / "Passwd"), "0600");
        }
    }
}
