// A stand-in for the device library that lacks the machine-data exports: it
// has the connect and disconnect functions but neither NXK03_READ_MD nor
// NXK_WRITE_MD. Built as libNX_K4720B_API.so in a folder of its own, for the
// tests of a library whose function is missing. It opens no connection; it
// only counts the calls made to it.
#include <cstdint>

namespace {
int32_t g_calls = 0;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t NXK_Connect(const char*) {
    ++g_calls;
    return -1;
}

__attribute__((visibility("default"))) int32_t NXK_DisConnect(int32_t) {
    ++g_calls;
    return 0;
}

// How many calls the library has had.
__attribute__((visibility("default"))) int32_t PartialLibrary_Calls() {
    return g_calls;
}
}
