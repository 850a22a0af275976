// The console loads the library by path from its own folder; the test
// programs share that folder.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <string>

#include "library_path.h"

TEST(LibraryLoad, VersionExportIsFoundFromTheProgramFolder) {
    const std::string path = SharedLibraryPath();
    ASSERT_FALSE(path.empty());
    void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    auto version = reinterpret_cast<uint16_t (*)()>(::dlsym(lib, "NXK_GET_DLL_VERSION"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), 0x0100);
    ::dlclose(lib);
}
