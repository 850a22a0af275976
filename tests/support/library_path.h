// Where the shared device library lies for a test: beside the test program,
// as it lies beside the console.
#pragma once

#include <unistd.h>

#include <climits>
#include <string>

// The path of libNX_K4720B_API.so in the running program's folder; empty when
// the program's own path cannot be read.
inline std::string SharedLibraryPath() {
    char exe[PATH_MAX] = {};
    if (::readlink("/proc/self/exe", exe, sizeof exe - 1) <= 0) return {};
    std::string folder(exe);
    folder.resize(folder.rfind('/'));
    return folder + "/libNX_K4720B_API.so";
}
