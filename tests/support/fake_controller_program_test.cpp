// The fake_controller program, started as a child process from the folder of
// this test, talked to on 127.0.0.1 only.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "fake_controller.h"

// The test's environment, passed to the child unchanged.
extern char** environ;

using fake::Bytes;

namespace {

// Looks for the program in the test binary's own folder. readlink writes no terminator, so the
// zeroed buffer and size - 1 keep one.
std::string ProgramPath() {
    char exe[PATH_MAX] = {};
    if (::readlink("/proc/self/exe", exe, sizeof exe - 1) <= 0) return {};
    std::string folder(exe);
    folder.resize(folder.rfind('/'));
    return folder + "/fake_controller";
}

// One run of the program with its output on a pipe (stdout and stderr
// together).
class ProgramRun {
  public:
    // The child's stdout and stderr both go to the pipe, and the child closes the pipe's original
    // ends. The parent closes the write end, so reads see end of file once the child is gone.
    explicit ProgramRun(std::vector<std::string> args) {
        int fds[2];
        if (::pipe(fds) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        output_ = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::string path = ProgramPath();
        std::vector<char*> argv{path.data()};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            ADD_FAILURE() << "not started: " << path;
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    // A child still running, for example after a failed assertion, is killed and reaped so no
    // process keeps the port.
    ~ProgramRun() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) ::close(output_);
    }

    // Reads the output until it holds `text` or 10 s have passed.
    bool WaitForOutput(const std::string& text) {
        // Output accumulates in text_ across calls, so a later call also matches text read
        // earlier.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (text_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{output_, POLLIN, 0};
            // A time-out, end of output or a read error ends the wait with false.
            if (::poll(&p, 1, int(left.count())) <= 0) return false;
            char buf[512];
            const ssize_t n = ::read(output_, buf, sizeof buf);
            if (n <= 0) return false;
            text_.append(buf, size_t(n));
        }
        return true;
    }
    // The exit code once the program has ended (within 10 s), -1 otherwise.
    int ExitCode() {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Checks without blocking every 10 ms. exited_ stops the destructor from killing an
        // already reaped pid.
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        exited_ = true;
        // A death by signal gives -1, the same as a time-out.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    const std::string& text() const { return text_; }

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    bool exited_ = false;
    std::string text_;
};

// A client connection to 127.0.0.1:port.
class Client {
  public:
    // Connects in the constructor; on failure connected_ stays false and Read returns empty.
    explicit Client(uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Client() { ::close(fd_); }
    // The reply to a read of two holding registers from 100; empty when
    // there is none.
    Bytes Read() {
        Bytes reply;
        if (!connected_) return reply;
        // Transaction 4, unit 1, function 3, start 100, count 2.
        const Bytes request = fake::Frame(4, 1, {3, 0, 100, 0, 2});
        ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL);
        pollfd p{fd_, POLLIN, 0};
        uint8_t buf[64];
        // Returns what a single recv yields within 5 s, so a reply that arrives in pieces may come
        // back short.
        if (::poll(&p, 1, 5000) > 0) {
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n > 0) reply.assign(buf, buf + n);
        }
        return reply;
    }

  private:
    int fd_;
    bool connected_ = false;
};

// Transaction 4, protocol 0, length 7 (unit id plus a 6-byte PDU), unit 1, function 3, byte count
// 4, and two zero registers from an untouched bank.
const Bytes kReply{0, 4, 0, 0, 0, 7, 1, 3, 4, 0, 0, 0, 0};

}  // namespace

TEST(FakeControllerProgram, ListensOnTheGivenPortAgainAfterARestart) {
    // The same port number is given to both runs, so the second run shows it can be bound again
    // right after the first stops.
    const uint16_t port = fake::ClosedPort();
    const std::string listening = "fake controller listening on 127.0.0.1:" + std::to_string(port);
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ProgramRun run({"--port", std::to_string(port)});
        ASSERT_TRUE(run.WaitForOutput("Press Ctrl+C to stop it")) << run.text();
        EXPECT_NE(run.text().find(listening + "\n"), std::string::npos) << run.text();
        EXPECT_NE(run.text().find("NXK_MODBUS_PORT=" + std::to_string(port)), std::string::npos);
        // A client still connected when it stops (the controller's side
        // closes first): the port is free to listen on at once all the same.
        Client client(port);
        EXPECT_EQ(client.Read(), kReply);
        // Each run is stopped with a different signal, and both must give exit code 0.
        run.Signal(start == 1 ? SIGTERM : SIGINT);
        EXPECT_EQ(run.ExitCode(), 0);
        EXPECT_TRUE(run.WaitForOutput("fake controller stopped")) << run.text();
    }
}

TEST(FakeControllerProgram, WithoutAPortItPicksAFreeOne) {
    ProgramRun run({});
    ASSERT_TRUE(run.WaitForOutput("Press Ctrl+C to stop it")) << run.text();
    const std::string prefix = "fake controller listening on 127.0.0.1:";
    const size_t at = run.text().find(prefix);
    ASSERT_NE(at, std::string::npos) << run.text();
    // stoi stops at the newline after the digits.
    const int port = std::stoi(run.text().substr(at + prefix.size()));
    EXPECT_EQ(Client(uint16_t(port)).Read(), kReply);
    run.Signal(SIGTERM);
    EXPECT_EQ(run.ExitCode(), 0);
}

TEST(FakeControllerProgram, ATakenPortIsAnError) {
    // This controller keeps the port taken, so the program's bind fails and it exits with 1 and
    // the system_error text.
    fake::FakeController taken;
    const std::string port = std::to_string(taken.port());
    ProgramRun run({"--port", port});
    EXPECT_EQ(run.ExitCode(), 1);
    // Reads output already in the pipe from the exited program.
    run.WaitForOutput("\n");
    EXPECT_EQ(run.text(),
              "fake_controller: cannot listen on 127.0.0.1:" + port + ": Address already in use\n");
}

TEST(FakeControllerProgram, WrongArgumentsShowTheUsage) {
    // Each case fails ReadArguments: a missing value, a non-digit, 0 or 65536, a sign, a second
    // --port, or a bare number. Each must give exit code 2 and the usage on stderr.
    const std::vector<std::string> cases[] = {
        {"--port"},       {"--port", "x"},
        {"--port", "0"},  {"--port", "65536"},
        {"--port", "-5"}, {"--port", "80", "--port", "81"},
        {"5020"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        ProgramRun run(args);
        EXPECT_EQ(run.ExitCode(), 2);
        run.WaitForOutput("\n");
        EXPECT_EQ(run.text(), "usage: fake_controller [--port N]   (N from 1 to 65535)\n");
    }
    // --help alone prints the same usage to stdout and exits with 0.
    ProgramRun help({"--help"});
    EXPECT_EQ(help.ExitCode(), 0);
    help.WaitForOutput("\n");
    EXPECT_EQ(help.text(), "usage: fake_controller [--port N]   (N from 1 to 65535)\n");
}
