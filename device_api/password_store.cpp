#include "password_store.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace nxk {

namespace {

constexpr const char* kDefaultFolder = "/etc/nxk4720b";
constexpr const char* kFileName = "Passwd";
constexpr mode_t kFolderMode = 0755;
// Passwd and its temporary copies are their owner's alone, from the moment
// each exists: they are created with this mode and set to it whatever the
// umask. A rewrite replaces the file, so a Passwd with wider rights gets
// this mode on the next write.
constexpr mode_t kFileMode = 0600;

// A file descriptor closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now; false when close reports an error (a late write failure).
    bool Close() {
        if (fd_ < 0) return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

  private:
    int fd_;
};

bool SodiumReady() {
    static const bool ready = ::sodium_init() >= 0;
    return ready;
}

// The parts of the hash string crypto_pwhash_str writes with the library's
// limits: "$argon2id$v=19$m=<memory in KiB>,t=<passes>,p=1$", then the salt
// and the hash, each in base64 without padding, separated by '$'.
constexpr std::size_t kSaltBytes = crypto_pwhash_SALTBYTES;  // 16
constexpr std::size_t kHashBytes = 32;  // the hash length crypto_pwhash_str writes

// Characters of the base64 text of n bytes, without padding.
constexpr std::size_t Base64Chars(std::size_t n) {
    return (4 * n + 2) / 3;
}

const std::string& ExpectedPrefix() {
    static const std::string prefix =
        std::string(crypto_pwhash_argon2id_STRPREFIX) +
        "v=19$m=" + std::to_string(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024) +
        ",t=" + std::to_string(crypto_pwhash_OPSLIMIT_INTERACTIVE) + ",p=1$";
    return prefix;
}

bool Base64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// True when `text` is exactly the canonical base64 text (original alphabet,
// no padding) of `bytes` bytes. The alphabet is checked here: libsodium's
// decoder takes some bytes above 0x7F for base64 digits. Encoding the
// decoded bytes again must give the same text, so that unused trailing bits
// are zero.
bool CanonicalBase64(std::string_view text, std::size_t bytes) {
    if (text.size() != Base64Chars(bytes)) return false;
    for (char c : text)
        if (!Base64Character(c)) return false;
    unsigned char decoded[kHashBytes];
    std::size_t length = 0;
    if (::sodium_base642bin(decoded, sizeof decoded, text.data(), text.size(), nullptr, &length,
                            nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        length != bytes)
        return false;
    char encoded[Base64Chars(kHashBytes) + 1];
    ::sodium_bin2base64(encoded, sizeof encoded, decoded, length,
                        sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    return text == encoded;
}

}  // namespace

bool ValidStoreContent(std::string_view content) {
    if (content.empty()) return true;
    if (!SodiumReady()) return false;
    const std::string& prefix = ExpectedPrefix();
    const std::size_t saltChars = Base64Chars(kSaltBytes);
    if (content.size() != prefix.size() + saltChars + 1 + Base64Chars(kHashBytes) ||
        !content.starts_with(prefix) || content[prefix.size() + saltChars] != '$')
        return false;
    const std::string_view salt = content.substr(prefix.size(), saltChars);
    const std::string_view hash = content.substr(prefix.size() + saltChars + 1);
    if (!CanonicalBase64(salt, kSaltBytes) || !CanonicalBase64(hash, kHashBytes)) return false;
    // libsodium's own reading of the string agrees: its kind and costs are
    // the ones the library writes.
    const std::string text(content);
    return ::crypto_pwhash_str_needs_rehash(text.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                            crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0;
}

namespace {

// Creates the folder when it does not exist yet. A folder created here gets
// mode 0755 whatever the process's umask: every user's processes can look
// into it, while Passwd itself is its owner's alone.
bool EnsureFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), kFolderMode) == 0) {
        ::chmod(folder.c_str(), kFolderMode);
        return true;
    }
    return errno == EEXIST;
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

// A fresh name for the temporary file next to Passwd.
std::string TemporaryName() {
    unsigned char bytes[8];
    ::randombytes_buf(bytes, sizeof bytes);
    char hex[2 * sizeof bytes + 1];
    ::sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return std::string(".") + kFileName + "." + hex;
}

// Replaces Passwd with `content`: a new file in the same folder, written and
// flushed, then renamed over Passwd, so that a reader sees either the old or
// the new content, never a part of it.
int ReplaceStoreFile(const std::string& content) {
    if (!SodiumReady()) return kStoreWriteFailed;
    const std::string folder = PasswordStoreFolder();
    if (!EnsureFolder(folder)) return kStoreFolderFailed;
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return kStoreFolderFailed;

    const std::string temp = TemporaryName();
    Fd file(::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     kFileMode));
    if (!file) return kStoreWriteFailed;
    bool ok = ::fchmod(file.get(), kFileMode) == 0 && WriteAll(file.get(), content) &&
              ::fsync(file.get()) == 0;
    ok = file.Close() && ok;
    if (!ok || ::renameat(dir.get(), temp.c_str(), dir.get(), kFileName) != 0) {
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return kStoreWriteFailed;
    }
    ::fsync(dir.get());  // the rename itself reaches the disk
    return kStoreWritten;
}

}  // namespace

std::string PasswordStoreFolder() {
    const char* folder = std::getenv("NXK_STORE_DIR");
    return folder && *folder ? folder : kDefaultFolder;
}

std::string PasswordStorePath() {
    return PasswordStoreFolder() + "/" + kFileName;
}

StoredPassword ReadStoredPassword() {
    StoredPassword stored;
    // O_NONBLOCK: a FIFO put in its place must not hang the caller; it is
    // refused below as no regular file.
    Fd file(::open(PasswordStorePath().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file) {
        stored.status = errno == ENOENT ? StoreStatus::Missing : StoreStatus::Unusable;
        return stored;
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return stored;

    // One byte more than the longest hash string tells a longer file apart.
    char buffer[crypto_pwhash_STRBYTES];
    std::size_t got = 0;
    while (got < sizeof buffer) {
        const ssize_t n = ::read(file.get(), buffer + got, sizeof buffer - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return stored;
        if (n == 0) break;
        got += std::size_t(n);
    }
    std::string content(buffer, got);
    if (got == sizeof buffer || !ValidStoreContent(content)) return stored;
    stored.status = StoreStatus::Read;
    stored.hash = std::move(content);
    return stored;
}

int CreatePasswordKey() {
    const std::string folder = PasswordStoreFolder();
    if (!EnsureFolder(folder)) return kStoreFolderFailed;
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return kStoreFolderFailed;
    // O_EXCL: a Passwd that appeared meanwhile is never truncated.
    Fd file(::openat(dir.get(), kFileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     kFileMode));
    if (!file) return errno == EEXIST ? kStoreWritten : kStoreWriteFailed;
    if (::fchmod(file.get(), kFileMode) != 0 || !file.Close()) return kStoreWriteFailed;
    ::fsync(dir.get());
    return kStoreWritten;
}

int WriteStoredPassword(const char* password) {
    if (!password || !*password) return ReplaceStoreFile(std::string());
    if (!SodiumReady()) return kStoreWriteFailed;
    char hash[crypto_pwhash_STRBYTES];
    if (::crypto_pwhash_str(hash, password, std::strlen(password),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return kStoreWriteFailed;
    return ReplaceStoreFile(hash);
}

bool PasswordMatches(const std::string& hash, const char* password) {
    if (!password) return false;
    if (hash.empty()) return *password == '\0';
    if (!SodiumReady()) return false;
    return ::crypto_pwhash_str_verify(hash.c_str(), password, std::strlen(password)) == 0;
}

}  // namespace nxk
