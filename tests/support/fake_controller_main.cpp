// The fake controller as a program, to try the console or the library without
// hardware:  fake_controller   (prints its port; stop it with Ctrl-C)
// then start the console with NXK_MODBUS_PORT set to that port and connect to
// 127.0.0.1.
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "fake_controller.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void Stop(int) { g_stop = 1; }
}  // namespace

int main() {
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    fake::FakeController controller;
    std::printf("fake controller listening on 127.0.0.1:%u\n", controller.port());
    std::printf("start the console with NXK_MODBUS_PORT=%u and connect to 127.0.0.1\n", controller.port());
    std::fflush(stdout);
    while (!g_stop) pause();
    return 0;
}
