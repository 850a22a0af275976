// A pseudo-terminal pair for serial tests: the code under test opens the
// slave side by its path (UseAsPort sets NXK_COMn to it), the test plays the
// device on the master side.
//
// The pair keeps its own slave descriptor open for its whole life, so the
// master never sees the line hang up while the code under test opens and
// closes the port.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace fake {

class PtyPair {
  public:
    PtyPair() {
        char name[256] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty failed");
        }
        path_ = name;
        termios t{};
        ::tcgetattr(slave_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave_, TCSANOW, &t);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair() {
        ::close(master_);
        ::close(slave_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& path() const { return path_; }
    int master() const { return master_; }
    int slave() const { return slave_; }  // the pair's own descriptor of the slave side

    // Makes serial port n open this pair's slave side.
    void UseAsPort(int n) const {
        ::setenv(("NXK_COM" + std::to_string(n)).c_str(), path_.c_str(), 1);
    }

    // Sends bytes as the device.
    void Send(const std::vector<uint8_t>& bytes) const {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += size_t(n);
            } else {
                pollfd p{master_, POLLOUT, 0};
                ::poll(&p, 1, 100);
            }
        }
    }

    // Sends bytes as the device and waits until the slave side can read them
    // all (the pseudo-terminal hands them over in the background), so that
    // code under test that looks without waiting finds them.
    bool SendDelivered(const std::vector<uint8_t>& bytes, int timeoutMs = 2000) const {
        const size_t before = SlaveReadable();
        Send(bytes);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (SlaveReadable() < before + bytes.size()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            ::usleep(200);
        }
        return true;
    }
    bool SendDelivered(const std::string& text, int timeoutMs = 2000) const {
        return SendDelivered(std::vector<uint8_t>(text.begin(), text.end()), timeoutMs);
    }

    // Bytes waiting to be read on the slave side.
    size_t SlaveReadable() const {
        int n = 0;
        return ::ioctl(slave_, FIONREAD, &n) == 0 && n > 0 ? size_t(n) : 0;
    }

    // Bytes the code under test has written and the device has not read yet.
    size_t Pending() const {
        int n = 0;
        return ::ioctl(master_, FIONREAD, &n) == 0 && n > 0 ? size_t(n) : 0;
    }

    // Reads what arrives until n bytes are in or timeoutMs have passed.
    std::vector<uint8_t> Receive(size_t n, int timeoutMs = 2000) const {
        std::vector<uint8_t> got;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got.size() < n) {
            uint8_t buffer[512];
            const ssize_t r = ::read(master_, buffer, std::min(sizeof buffer, n - got.size()));
            if (r > 0) {
                got.insert(got.end(), buffer, buffer + r);
                continue;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{master_, POLLIN, 0};
            ::poll(&p, 1, int(left.count()));
        }
        return got;
    }

    // Number of descriptors of this process, other than the pair's own, that
    // refer to the slave side (0 once the code under test has closed it).
    int OtherSlaveDescriptors() const {
        int count = 0;
        for (int fd = 0; fd < 1024; ++fd) {
            if (fd == slave_ || fd == master_) continue;
            char link[64];
            char target[256] = {};
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
            const ssize_t n = ::readlink(link, target, sizeof target - 1);
            if (n > 0 && path_ == std::string(target, size_t(n))) ++count;
        }
        return count;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

}  // namespace fake
