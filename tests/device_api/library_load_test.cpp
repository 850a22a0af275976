// The console loads the library by path from its own folder; the test
// programs share that folder.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <string>

TEST(LibraryLoad, VersionExportIsFoundFromTheProgramFolder) {
    char exe[PATH_MAX] = {};
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    std::string folder(exe);
    folder.resize(folder.rfind('/'));
    void* lib = ::dlopen((folder + "/libNX_K4720B_API.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    auto version = reinterpret_cast<uint16_t (*)()>(::dlsym(lib, "NXK_GET_DLL_VERSION"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), 0x0100);
    ::dlclose(lib);
}
