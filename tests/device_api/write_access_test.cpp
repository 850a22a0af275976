// Write access through the real password exports: the store is this test
// program's own NXK_STORE_DIR, the writes go to the fake controller, and what
// the library decides while it loads is seen in fresh processes (this
// program started again as a probe).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "connected_fixture.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Probe mode: when NXK_ACCESS_PROBE names a report file, this program was
// started by Probe() below. The library has decided write access while it
// was loaded, before this runs. The probe reports the access state and the
// result of a command write (-2 locked, -1 sent but not connected), and with
// NXK_PROBE_LOGIN also the result of that log-in and the access state after
// it; then it ends without running any test.
const bool kProbeMode = [] {
    const char* report = std::getenv("NXK_ACCESS_PROBE");
    if (!report) return false;
    FILE* out = std::fopen(report, "w");
    if (!out) std::_Exit(2);
    const int access = NXK_Access_State();
    std::fprintf(out, "%d %d", access, NXK_SET_V(-1, 1, 1, 100));
    if (const char* login = std::getenv("NXK_PROBE_LOGIN")) {
        const int loggedIn = NXK_LogIn(login);
        std::fprintf(out, " %d %d", loggedIn, NXK_Access_State());
    }
    std::_Exit(std::fclose(out) == 0 ? 0 : 2);
}();

constexpr const char* kPassword = "Secret-1";
// The hash of "Admin-7" as an administrator could put it into the store.
constexpr const char* kAdminHash =
    "$argon2id$v=19$m=65536,t=2,p=1$cIaHXPwHBu90lgCWUQT65Q$6D+"
    "OaEGlozaZOpkYgbDJvQ3pucPMXkb0cYl8WcDjCNY";

std::string StoreFolder() {
    const char* folder = std::getenv("NXK_STORE_DIR");
    return folder ? folder : "";
}
fs::path StoreFile() {
    return fs::path(StoreFolder()) / "Passwd";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}
mode_t Mode(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A folder's entries with what each is, links not followed: everything a
// refused call must leave as it was.
std::string Describe(const fs::path& folder) {
    std::set<std::string> entries;
    for (const auto& e : fs::directory_iterator(folder)) {
        const fs::path& p = e.path();
        std::string what;
        switch (fs::symlink_status(p).type()) {
            case fs::file_type::regular:
                what = "file[" + ReadFile(p) + "]";
                break;
            case fs::file_type::directory:
                what = "directory";
                break;
            case fs::file_type::symlink:
                what = "link to " + fs::read_symlink(p).string();
                break;
            case fs::file_type::fifo:
                what = "fifo";
                break;
            default:
                what = "other";
                break;
        }
        entries.insert(p.filename().string() + ": " + what);
    }
    std::string text;
    for (const auto& e : entries) text += e + "; ";
    return text;
}

// Hashes of kPassword written with other kinds or costs than the library's.
constexpr const char* kHash1GiB =
    "$argon2id$v=19$m=1048576,t=2,p=1$hQy2yhJPKqflA4f4CfsSWQ$U+"
    "DAPLaW4Yw58dg/YPt9fkN4zteg5XOC6wPdZcFBCFw";
constexpr const char* kHashLow =
    "$argon2id$v=19$m=8,t=1,p=1$nMvaGT3uB6U4NFDjo96m0g$ZxuD143hYXjMqiToX7TP+GLXyRlSWJitkNSMFagwXto";
constexpr const char* kHash3Passes =
    "$argon2id$v=19$m=65536,t=3,p=1$e3YHV41GPyViWzvUgdMSJw$AQYbbh6LVLn0Dd+"
    "BL1YA7UAGghlRHOWrroDtjv7KkBA";
constexpr const char* kHashArgon2i =
    "$argon2i$v=19$m=65536,t=3,p=1$5NS79/XoGwLzgrYzkLs8Nw$x1LFieN3o/"
    "xLd02XRICVsaB9+akn91xC+jNOB3KZvGE";

// kAdminHash with other cost parameters.
std::string WithCosts(const std::string& costs) {
    std::string hash(kAdminHash);
    return hash.replace(hash.find("m=65536,t=2,p=1"), 15, costs);
}
// kAdminHash with the bytes from `at` on replaced.
std::string WithBytes(std::size_t at, const std::string& bytes) {
    std::string hash(kAdminHash);
    return hash.replace(at, bytes.size(), bytes);
}

// A Passwd the library did not write, or cannot read.
struct BadStore {
    const char* name;
    std::function<void(const fs::path& folder)> make;
};
const std::vector<BadStore>& BadStores() {
    static const std::vector<BadStore> stores = {
        {"password in the clear", [](const fs::path& f) { WriteFile(f / "Passwd", kPassword); }},
        {"cut-off hash",
         [](const fs::path& f) {
             const std::string hash(kAdminHash);
             WriteFile(f / "Passwd", hash.substr(0, hash.size() - 4));
         }},
        {"hash one character short",
         [](const fs::path& f) {
             const std::string hash(kAdminHash);
             WriteFile(f / "Passwd", hash.substr(0, hash.size() - 1));
         }},
        {"line break after the hash",
         [](const fs::path& f) { WriteFile(f / "Passwd", std::string(kAdminHash) + "\n"); }},
        // Real hashes of kPassword, but not of the library's own kind and
        // costs: the password they stand for is refused all the same.
        {"hash with 1 GiB of memory",
         [](const fs::path& f) { WriteFile(f / "Passwd", kHash1GiB); }},
        {"hash with lower costs", [](const fs::path& f) { WriteFile(f / "Passwd", kHashLow); }},
        {"hash with 3 passes", [](const fs::path& f) { WriteFile(f / "Passwd", kHash3Passes); }},
        {"Argon2i hash", [](const fs::path& f) { WriteFile(f / "Passwd", kHashArgon2i); }},
        {"largest time cost",
         [](const fs::path& f) { WriteFile(f / "Passwd", WithCosts("m=65536,t=4294967295,p=1")); }},
        {"two lanes",
         [](const fs::path& f) { WriteFile(f / "Passwd", WithCosts("m=65536,t=2,p=2")); }},
        {"costs with a leading zero",
         [](const fs::path& f) { WriteFile(f / "Passwd", WithCosts("m=065536,t=2,p=1")); }},
        {"older Argon2 version",
         [](const fs::path& f) {
             WriteFile(f / "Passwd",
                       "$argon2id$v=16$m=65536,t=2,p=1$cIaHXPwHBu90lgCWUQT65Q$6D+"
                       "OaEGlozaZOpkYgbDJvQ3pucPMXkb0cYl8WcDjCNY");
         }},
        {"byte outside the alphabet in the salt",
         [](const fs::path& f) { WriteFile(f / "Passwd", WithBytes(35, "!")); }},
        {"8-bit byte in the hash",
         [](const fs::path& f) { WriteFile(f / "Passwd", WithBytes(70, "\xE9")); }},
        {"8-bit bytes libsodium's decoder takes for base64 digits",
         [](const fs::path& f) {
             WriteFile(f / "Passwd", WithBytes(66, "\xB1\x8F\x94\xA6\x98\x9D\xBB\xAB"));
         }},
        {"padding in the hash",
         [](const fs::path& f) { WriteFile(f / "Passwd", WithBytes(96, "=")); }},
        {"unused trailing bits set",
         [](const fs::path& f) { WriteFile(f / "Passwd", WithBytes(96, "Z")); }},
        {"oversized", [](const fs::path& f) { WriteFile(f / "Passwd", std::string(300, 'a')); }},
        {"directory", [](const fs::path& f) { fs::create_directory(f / "Passwd"); }},
        {"link to an empty file",
         [](const fs::path& f) {
             WriteFile(f / "target", "");
             fs::create_symlink("target", f / "Passwd");
         }},
        {"dangling link", [](const fs::path& f) { fs::create_symlink("nowhere", f / "Passwd"); }},
        {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo((f / "Passwd").c_str(), 0644), 0); }},
    };
    return stores;
}

// Folders for the probes' stores, next to this program's own store folder.
fs::path ProbeStore(const std::string& name) {
    const fs::path folder = fs::path(StoreFolder()).parent_path() / "probe-stores" / name;
    fs::create_directories(folder.parent_path());
    fs::remove_all(folder);
    return folder;
}

// Starts this program again as a probe with `store` as its store folder and
// returns the numbers it reported (see kProbeMode).
std::vector<int> Probe(const fs::path& store, const char* login = nullptr) {
    const fs::path report = fs::path(StoreFolder()).parent_path() / "probe-report";
    fs::remove(report);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        if (!v.starts_with("NXK_STORE_DIR=") && !v.starts_with("NXK_PROBE_LOGIN="))
            env.push_back(v);
    }
    env.push_back("NXK_STORE_DIR=" + store.string());
    env.push_back("NXK_ACCESS_PROBE=" + report.string());
    if (login) env.push_back(std::string("NXK_PROBE_LOGIN=") + login);
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    char exe[PATH_MAX] = {};
    if (::readlink("/proc/self/exe", exe, sizeof exe - 1) <= 0) {
        ADD_FAILURE() << "own path unknown";
        return {};
    }
    char* argv[] = {exe, nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, exe, nullptr, nullptr, argv, envp.data()) != 0) {
        ADD_FAILURE() << "probe not started";
        return {};
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "probe hung";
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "probe status " << status;
    std::vector<int> numbers;
    std::ifstream in(report);
    for (int n; in >> n;) numbers.push_back(n);
    return numbers;
}

using Numbers = std::vector<int>;
const Numbers kStartsOpen{1, -1};
const Numbers kStartsLocked{0, -2};

// Lowers the open-file limit so that exactly one more descriptor can be
// opened: the store is still read, but its replacement (the folder and the
// new file open together) fails, as a full or broken file system would make
// it fail for any user, root included.
class OneFreeDescriptor {
  public:
    OneFreeDescriptor() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowest = ::dup(0);
        ::close(lowest);
        rlimit one = saved_;
        one.rlim_cur = rlim_t(lowest) + 1;
        ::setrlimit(RLIMIT_NOFILE, &one);
    }
    ~OneFreeDescriptor() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

  private:
    rlimit saved_{};
};

class WriteAccess : public ConnectedTest {
  protected:
    void SetUp() override {
        // These tests set passwords: never in the machine's own store.
        ASSERT_FALSE(StoreFolder().empty()) << "NXK_STORE_DIR must name a test folder";
        ConnectedTest::SetUp();
    }
    void TearDown() override {
        if (!StoreFolder().empty()) {
            // Back to a store without a password and writes allowed.
            fs::remove_all(StoreFile());
            EXPECT_EQ(NXK_Reset_PWD(""), 0);
            EXPECT_EQ(NXK_Access_State(), 1);
        }
        ConnectedTest::TearDown();
    }

    // An export and the function code of the one frame it sends.
    struct Call {
        const char* name;
        std::function<int32_t(int32_t sock)> call;
        uint8_t functionCode;
    };
    // The gated writes, device commands and coil writes: each either goes
    // out as one frame and returns 0, or sends nothing and returns -2.
    static const std::vector<Call>& GatedWrites() {
        static const unsigned char offsets[] = {5, 0xFD};
        static const unsigned char bitmap[] = {0xA5, 0x01};
        static const std::vector<Call> writes = {
            {"NXK_SET_V", [](int32_t s) { return NXK_SET_V(s, 1, 2, 1000); }, 16},
            {"NXK_RESET_CARD", [](int32_t s) { return NXK_RESET_CARD(s, 1); }, 16},
            {"NXK_WRITE_MD", [](int32_t s) { return NXK_WRITE_MD(s, 1, 1024, 0, 1.5f); }, 16},
            {"NXK_LINE_SCAN_OFFSET2",
             [](int32_t s) { return NXK_LINE_SCAN_OFFSET2(s, 1, 7, 2, offsets); }, 16},
            {"NXK15_WRITE_TORVO_MultiDO",
             [](int32_t s) { return NXK15_WRITE_TORVO_MultiDO(s, 1, 0, 10, bitmap); }, 15},
            {"NXK05_WRITE_TORVO_SingleDO",
             [](int32_t s) { return NXK05_WRITE_TORVO_SingleDO(s, 1, 3, 1); }, 5},
        };
        return writes;
    }
    // Reads and network-settings writes, never locked.
    static const std::vector<Call>& UngatedCalls() {
        static const std::vector<Call> calls = {
            {"NXK_Connection_State",
             [](int32_t s) { return NXK_Connection_State(s) == 1 ? 0 : -9; }, 4},
            {"NXK04_GET_MODULE_ID",
             [](int32_t s) {
                 uint16_t id = 0;
                 return NXK04_GET_MODULE_ID(s, 1, &id);
             },
             4},
            {"NXK03_GET_LP",
             [](int32_t s) {
                 int32_t position = 0;
                 return NXK03_GET_LP(s, 1, 1, &position);
             },
             3},
            {"NXK01_READ_TORVO_MultiDO",
             [](int32_t s) {
                 unsigned char bits[2] = {};
                 int32_t count = 0;
                 return NXK01_READ_TORVO_MultiDO(s, 1, 0, 10, bits, &count);
             },
             1},
            {"NXK02_READ_TORVO_SingleDI",
             [](int32_t s) {
                 unsigned char value = 0;
                 return NXK02_READ_TORVO_SingleDI(s, 1, 2, &value);
             },
             2},
            {"NXK03_GetNET",
             [](int32_t s) {
                 char ip[16], mask[16], gateway[16];
                 return NXK03_GetNET(s, ip, mask, gateway);
             },
             3},
            {"NXK_SetNET",
             [](int32_t s) {
                 return NXK_SetNET(s, "192.168.0.10", "255.255.255.0", "192.168.0.1");
             },
             16},
            {"NXK_UnLock_IP", [](int32_t s) { return NXK_UnLock_IP(s); }, 16},
            {"NXK_Lock_IP", [](int32_t s) { return NXK_Lock_IP(s, "10.0.0.1", "10.0.0.9"); }, 16},
            {"NXK_SetMask", [](int32_t s) { return NXK_SetMask(uint32_t(s), "255.255.0.0"); }, 16},
            {"NXK_SetGateway", [](int32_t s) { return NXK_SetGateway(uint32_t(s), "10.0.0.254"); },
             16},
        };
        return calls;
    }

    void ExpectSent(const std::vector<Call>& calls) {
        for (const Call& c : calls) {
            SCOPED_TRACE(c.name);
            fc.ClearRequests();
            EXPECT_EQ(c.call(sock), 0);
            ASSERT_EQ(fc.Requests().size(), 1u);
            EXPECT_EQ(fc.Requests()[0].functionCode(), c.functionCode);
        }
    }
    void ExpectWritesSent() { ExpectSent(GatedWrites()); }
    void ExpectWritesLocked() {
        for (const Call& w : GatedWrites()) {
            SCOPED_TRACE(w.name);
            fc.ClearRequests();
            EXPECT_EQ(w.call(sock), -2);
            EXPECT_TRUE(fc.Requests().empty());
        }
    }
    void ExpectReadsSent() { ExpectSent(UngatedCalls()); }
};

TEST_F(WriteAccess, FreshStoreIsCreatedEmptyAndAllowsWrites) {
    // Created when the library was loaded into this program.
    EXPECT_TRUE(fs::is_directory(StoreFolder()));
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(StoreFile())));
    EXPECT_EQ(fs::file_size(StoreFile()), 0u);
    EXPECT_EQ(Mode(StoreFile()), 0600u);

    EXPECT_EQ(NXK_Access_State(), 1);
    ExpectWritesSent();
    EXPECT_EQ(NXK_LogIn(""), 0);
    EXPECT_EQ(NXK_LogOut(), 0);  // no password: writes stay allowed
    EXPECT_EQ(NXK_Access_State(), 1);
    ExpectWritesSent();

    // Refused: an empty new password, null texts, a wrong log-in.
    EXPECT_EQ(NXK_Set_PWD("", ""), 1);
    EXPECT_EQ(NXK_Set_PWD(nullptr, kPassword), 1);
    EXPECT_EQ(NXK_Set_PWD("", nullptr), 1);
    EXPECT_EQ(NXK_Reset_PWD(nullptr), 1);
    EXPECT_EQ(NXK_LogIn(nullptr), 1);
    EXPECT_EQ(NXK_LogIn("x"), 1);
    EXPECT_EQ(NXK_Access_State(), 1);
    EXPECT_EQ(fs::file_size(StoreFile()), 0u);
}

TEST_F(WriteAccess, PasswordLocksWritesUntilLogIn) {
    ASSERT_EQ(NXK_Set_PWD("", kPassword), 0);
    EXPECT_EQ(NXK_Access_State(), 0);
    ExpectWritesLocked();
    ExpectReadsSent();

    // Only the exact text unlocks: letter case, a prefix, a longer text and
    // the empty text are refused and change nothing.
    for (const char* wrong : {"secret-1", "SECRET-1", "Secret-", "Secret-1 ", ""}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(NXK_LogIn(wrong), 1);
        EXPECT_EQ(NXK_Access_State(), 0);
    }
    ExpectWritesLocked();

    EXPECT_EQ(NXK_LogIn(kPassword), 0);
    EXPECT_EQ(NXK_Access_State(), 1);
    ExpectWritesSent();

    EXPECT_EQ(NXK_LogOut(), 0);
    EXPECT_EQ(NXK_Access_State(), 0);
    ExpectWritesLocked();
    ExpectReadsSent();
}

TEST_F(WriteAccess, StoreHoldsOnlyAHashOfThePassword) {
    ASSERT_EQ(NXK_Set_PWD("", kPassword), 0);
    const std::string stored = ReadFile(StoreFile());
    EXPECT_TRUE(stored.starts_with("$argon2id$")) << stored;
    EXPECT_EQ(stored.find(kPassword), std::string::npos);
    EXPECT_EQ(Mode(StoreFile()), 0600u);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(StoreFile())));
    EXPECT_EQ(Describe(StoreFolder()), "Passwd: file[" + stored + "]; ");  // no temporary left
}

TEST_F(WriteAccess, AStoreOthersCanReadIsTightenedByTheNextChange) {
    fs::permissions(StoreFile(), fs::perms(0644));
    ASSERT_EQ(Mode(StoreFile()), 0644u);
    ASSERT_EQ(NXK_Set_PWD("", kPassword), 0);
    EXPECT_EQ(Mode(StoreFile()), 0600u);

    fs::permissions(StoreFile(), fs::perms(0666));
    ASSERT_EQ(NXK_Reset_PWD(kPassword), 0);
    EXPECT_EQ(Mode(StoreFile()), 0600u);
    EXPECT_EQ(fs::file_size(StoreFile()), 0u);
}

TEST_F(WriteAccess, ChangesNeedTheStoredPassword) {
    ASSERT_EQ(NXK_Set_PWD("", kPassword), 0);
    const std::string stored = ReadFile(StoreFile());

    EXPECT_EQ(NXK_Set_PWD("wrong", "Other-2"), 1);
    EXPECT_EQ(NXK_Set_PWD("", "Other-2"), 1);
    EXPECT_EQ(NXK_Set_PWD(kPassword, ""), 1);
    EXPECT_EQ(NXK_Reset_PWD("secret-1"), 1);
    EXPECT_EQ(NXK_Reset_PWD(""), 1);
    EXPECT_EQ(ReadFile(StoreFile()), stored);
    EXPECT_EQ(NXK_Access_State(), 0);

    ASSERT_EQ(NXK_Set_PWD(kPassword, "Other-2"), 0);
    EXPECT_EQ(NXK_Access_State(), 0);
    EXPECT_EQ(NXK_LogIn(kPassword), 1);
    EXPECT_EQ(NXK_LogIn("Other-2"), 0);
    ExpectWritesSent();

    // Reset: an empty store, writes allowed, and log-out no longer locks.
    EXPECT_EQ(NXK_LogOut(), 0);
    EXPECT_EQ(NXK_Reset_PWD("Other-2"), 0);
    EXPECT_EQ(NXK_Access_State(), 1);
    EXPECT_EQ(fs::file_size(StoreFile()), 0u);
    EXPECT_EQ(NXK_LogOut(), 0);
    EXPECT_EQ(NXK_Access_State(), 1);
    ExpectWritesSent();
}

TEST_F(WriteAccess, PasswordsOfMoreThan99BytesAreRefused) {
    const std::string longest(99, 'p');
    const std::string tooLong(100, 'p');
    EXPECT_EQ(NXK_Set_PWD("", tooLong.c_str()), 1);
    EXPECT_EQ(fs::file_size(StoreFile()), 0u);
    EXPECT_EQ(NXK_Access_State(), 1);

    ASSERT_EQ(NXK_Set_PWD("", longest.c_str()), 0);
    EXPECT_EQ(NXK_LogIn(tooLong.c_str()), 1);
    EXPECT_EQ(NXK_LogIn(longest.c_str()), 0);
    EXPECT_EQ(NXK_Reset_PWD(tooLong.c_str()), 1);
    EXPECT_EQ(NXK_Reset_PWD(longest.c_str()), 0);
}

TEST_F(WriteAccess, FailedStoreWriteChangesNothing) {
    {
        OneFreeDescriptor limit;
        ASSERT_EQ(NXK_LogIn(""), 0);  // the store is still read
        EXPECT_EQ(NXK_Set_PWD("", kPassword), 1);
    }
    EXPECT_EQ(fs::file_size(StoreFile()), 0u);
    EXPECT_EQ(NXK_Access_State(), 1);
    EXPECT_EQ(NXK_LogOut(), 0);  // the password-set flag stayed 0
    EXPECT_EQ(NXK_Access_State(), 1);

    ASSERT_EQ(NXK_Set_PWD("", kPassword), 0);
    ASSERT_EQ(NXK_LogIn(kPassword), 0);
    const std::string stored = ReadFile(StoreFile());
    {
        OneFreeDescriptor limit;
        ASSERT_EQ(NXK_LogIn(kPassword), 0);  // the store is still read
        EXPECT_EQ(NXK_Reset_PWD(kPassword), 1);
    }
    EXPECT_EQ(ReadFile(StoreFile()), stored);
    EXPECT_EQ(NXK_Access_State(), 1);
    EXPECT_EQ(NXK_LogOut(), 0);  // the password-set flag stayed 1
    EXPECT_EQ(NXK_Access_State(), 0);
    EXPECT_EQ(Describe(StoreFolder()), "Passwd: file[" + stored + "]; ");
}

TEST_F(WriteAccess, UnusableStoreIsNeverOverwritten) {
    for (const BadStore& bad : BadStores()) {
        SCOPED_TRACE(bad.name);
        fs::remove_all(StoreFile());
        bad.make(StoreFolder());
        const std::string before = Describe(StoreFolder());

        EXPECT_EQ(NXK_LogIn(""), 1);
        EXPECT_EQ(NXK_LogIn(kPassword), 1);
        EXPECT_EQ(NXK_Set_PWD("", "Other-2"), 1);
        EXPECT_EQ(NXK_Set_PWD(kPassword, "Other-2"), 1);
        EXPECT_EQ(NXK_Reset_PWD(""), 1);
        EXPECT_EQ(NXK_Reset_PWD(kPassword), 1);
        EXPECT_EQ(Describe(StoreFolder()), before);
        fs::remove(fs::path(StoreFolder()) / "target");
    }
}

TEST_F(WriteAccess, AnotherProcessStartsLockedWhileAPasswordIsStored) {
    ASSERT_EQ(NXK_Set_PWD("", kPassword), 0);
    EXPECT_EQ(Probe(StoreFolder()), kStartsLocked);
    EXPECT_EQ(Probe(StoreFolder(), "secret-1"), (Numbers{0, -2, 1, 0}));
    EXPECT_EQ(Probe(StoreFolder(), kPassword), (Numbers{0, -2, 0, 1}));
    // Write access is per process: this one stays locked.
    EXPECT_EQ(NXK_Access_State(), 0);

    ASSERT_EQ(NXK_Reset_PWD(kPassword), 0);
    EXPECT_EQ(Probe(StoreFolder()), kStartsOpen);
}

TEST_F(WriteAccess, LoadCreatesAMissingStoreWhateverTheUmask) {
    for (const mode_t mask : {077, 022, 0}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        const fs::path noFolder = ProbeStore("no-folder");
        const fs::path noFile = ProbeStore("no-file");
        fs::create_directory(noFile);
        const mode_t saved = ::umask(mask);
        const Numbers withoutFolder = Probe(noFolder);
        const Numbers withoutFile = Probe(noFile);
        ::umask(saved);

        EXPECT_EQ(withoutFolder, kStartsOpen);
        EXPECT_EQ(withoutFile, kStartsOpen);
        EXPECT_EQ(Mode(noFolder), 0755u);
        for (const fs::path& folder : {noFolder, noFile}) {
            SCOPED_TRACE(folder.string());
            EXPECT_EQ(Describe(folder), "Passwd: file[]; ");
            EXPECT_EQ(Mode(folder / "Passwd"), 0600u);
        }
    }
}

TEST_F(WriteAccess, LoadReadsAStoreWrittenByHand) {
    const fs::path empty = ProbeStore("empty");
    fs::create_directory(empty);
    WriteFile(empty / "Passwd", "");
    EXPECT_EQ(Probe(empty, ""), (Numbers{1, -1, 0, 1}));

    const fs::path hashed = ProbeStore("hashed");
    fs::create_directory(hashed);
    WriteFile(hashed / "Passwd", kAdminHash);
    EXPECT_EQ(Probe(hashed, "admin-7"), (Numbers{0, -2, 1, 0}));
    EXPECT_EQ(Probe(hashed, "Admin-7"), (Numbers{0, -2, 0, 1}));
    EXPECT_EQ(ReadFile(hashed / "Passwd"), kAdminHash);
}

TEST_F(WriteAccess, LoadLeavesAnUnusableStoreUntouchedAndLocked) {
    for (const BadStore& bad : BadStores()) {
        SCOPED_TRACE(bad.name);
        const fs::path store = ProbeStore("bad");
        fs::create_directory(store);
        bad.make(store);
        const std::string before = Describe(store);
        EXPECT_EQ(Probe(store, ""), (Numbers{0, -2, 1, 0}));
        EXPECT_EQ(Probe(store, kPassword), (Numbers{0, -2, 1, 0}));
        EXPECT_EQ(Describe(store), before);
    }

    // A store "folder" that is a file.
    const fs::path file = ProbeStore("file");
    WriteFile(file, "");
    EXPECT_EQ(Probe(file, ""), (Numbers{0, -2, 1, 0}));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::file_size(file), 0u);
}

}  // namespace
