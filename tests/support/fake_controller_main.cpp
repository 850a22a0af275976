// The fake controller as a program, to try the console or the library without
// hardware:
//   fake_controller             listens on a free port of 127.0.0.1
//   fake_controller --port N    listens on port N (the same port after a
//                               restart, so a running console can connect
//                               again)
// It prints its port, the console's start line and how to stop it, and runs
// until SIGINT (Ctrl+C), SIGTERM or SIGHUP. Its axes move: the drive
// commands move the positions that polling reads.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "fake_controller.h"

namespace {

constexpr const char* kUsage = "usage: fake_controller [--port N]   (N from 1 to 65535)\n";

// The port of "--port N" (nullopt: none given); false on anything else.
bool ReadArguments(int argc, char** argv, std::optional<uint16_t>& port) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") != 0 || i + 1 >= argc || port) return false;
        const std::string text = argv[++i];
        if (text.empty() || text.size() > 5 ||
            text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const long value = std::strtol(text.c_str(), nullptr, 10);
        if (value < 1 || value > 65535) return false;
        port = uint16_t(value);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::optional<uint16_t> port;
    if (!ReadArguments(argc, argv, port)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The stop signals are taken by sigwait below; blocked before the serving
    // thread starts, so that none of them lands on that thread.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    std::optional<fake::FakeController> controller;
    try {
        controller.emplace(port.value_or(0));
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "fake_controller: %s\n", e.what());
        return 1;
    }
    controller->EnableMotion();
    const unsigned listening = controller->port();
    std::printf("fake controller listening on 127.0.0.1:%u\n", listening);
    std::printf("start the console with NXK_MODBUS_PORT=%u and connect to 127.0.0.1\n", listening);
    std::printf("Press Ctrl+C to stop it (or: kill %ld)\n", long(::getpid()));
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stops, &signal);
    controller.reset();
    std::printf("fake controller stopped\n");
    return 0;
}
