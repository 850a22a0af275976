/*
 * Turns a port name such as "COM3" into a terminal device path, taken from the NXK_COMn
 * environment variable or else /dev/ttyS(n-1), and drives that device through one non-blocking
 * descriptor. Open first closes any descriptor held, then opens the device exclusively, applies
 * the raw line settings and drops DTR and RTS. Write loops over partial writes and waits with poll
 * against one deadline. Read takes only bytes already queued, and WaitForInput polls until
 * FIONREAD reports data. The descriptor fd_ is the only state the calls share, and -1 means
 * closed.
 */
#include "serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace nxk {

namespace {

constexpr int kPortCount = 15;
// One bound for the whole Write call, not for each chunk written.
constexpr int kWriteTimeoutMs = 2000;

// An unlisted rate, such as 300, returns false, and Open then reports kLineSettingsRefused.
bool ToSpeed(int baud, speed_t& speed) {
    static constexpr struct {
        int baud;
        speed_t speed;
    } kSpeeds[] = {{1200, B1200},   {2400, B2400},     {4800, B4800},
                   {9600, B9600},   {19200, B19200},   {38400, B38400},
                   {57600, B57600}, {115200, B115200}, {230400, B230400}};
    for (const auto& s : kSpeeds) {
        if (s.baud == baud) {
            speed = s.speed;
            return true;
        }
    }
    return false;
}

// Raw 8N1 (or 8O1 / 8E1) without flow control, reads never waiting.
bool ApplyLineSettings(int fd, speed_t speed, int parity) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return false;
    ::cfmakeraw(&t);
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    if (parity != SerialPort::kParityNone) {
        t.c_cflag |= PARENB;
        if (parity == SerialPort::kParityOdd) t.c_cflag |= PARODD;
        t.c_iflag |= INPCK;
    }
    // With both zero, read returns at once with whatever is queued, or 0 when nothing is.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0) return false;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) return false;
    // tcsetattr succeeds when any of the settings took; check the ones that matter.
    termios now{};
    if (::tcgetattr(fd, &now) != 0) return false;
    // Only the output speed is compared back; the input speed is not rechecked.
    constexpr tcflag_t kChecked = CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS;
    return (now.c_cflag & kChecked) == (t.c_cflag & kChecked) && ::cfgetospeed(&now) == speed;
}

// For example, 0.3 ms left gives 1, so poll is never handed 0 while time remains; a passed
// deadline gives 0.
int RemainingMs(std::chrono::steady_clock::time_point deadline) {
    // Rounded up: a wait never ends before its deadline.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

}  // namespace

std::string SerialDevicePath(int number) {
    if (number < 1 || number > kPortCount) return {};
    const std::string variable = "NXK_COM" + std::to_string(number);
    const char* device = std::getenv(variable.c_str());
    if (device && *device) return device;
    // For example, number 3 gives /dev/ttyS2 when NXK_COM3 is unset or empty.
    return "/dev/ttyS" + std::to_string(number - 1);
}

std::string SerialDeviceForName(const char* name) {
    if (!name || std::strncmp(name, "COM", 3) != 0) return {};
    const char* digits = name + 3;
    const size_t length = std::strlen(digits);
    // Rejects "COM", three or more digits and a leading zero ("COM0", "COM05"); "COM16" passes
    // here, but SerialDevicePath then returns empty.
    if (length < 1 || length > 2 || digits[0] == '0') return {};
    int number = 0;
    for (size_t i = 0; i < length; ++i) {
        if (digits[i] < '0' || digits[i] > '9') return {};
        number = number * 10 + (digits[i] - '0');
    }
    return SerialDevicePath(number);
}

int SerialPort::Open(const char* name, int baud, int parity) {
    Close();
    if (!name || !*name) return kNoName;
    // Stored before any check, so Name, Baud and ParityMode report the last request even when Open
    // fails.
    name_ = name;
    baud_ = baud;
    parity_ = parity;

    const std::string device = SerialDeviceForName(name);
    if (device.empty()) return kNotOpened;
    // Non-blocking: the open does not wait for a carrier, and reads only ever
    // take what is waiting.
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return kNotOpened;
    // Exclusive mode makes further opens of the device fail while this descriptor holds it.
    if (!::isatty(fd_) || ::ioctl(fd_, TIOCEXCL) != 0) {
        Close();
        return kNotOpened;
    }
    speed_t speed{};
    if (!ToSpeed(baud, speed) || parity < kParityNone || parity > kParityEven ||
        !ApplyLineSettings(fd_, speed, parity)) {
        Close();
        return kLineSettingsRefused;
    }
    // DTR and RTS off. Devices without modem lines (pseudo-terminals) refuse
    // this; that is no reason to fail.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd_, TIOCMBIC, &lines);
    return kOpened;
}

void SerialPort::Close() {
    if (fd_ < 0) return;
    // Give up the exclusive hold at once, even if another descriptor keeps
    // the device open.
    (void)::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    // Resetting fd_ makes a second Close, including the destructor's, return at once.
    fd_ = -1;
}

void SerialPort::Write(const void* bytes, size_t n) {
    if (fd_ < 0 || !bytes) return;
    const auto* p = static_cast<const unsigned char*>(bytes);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    while (n > 0) {
        const ssize_t written = ::write(fd_, p, n);
        if (written > 0) {
            p += written;
            n -= size_t(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        // A write of 0 bytes also falls through to the poll wait below.
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return;
        // The output queue is full: wait until it takes more, within the bound.
        const int left = RemainingMs(deadline);
        if (left == 0) return;
        pollfd p_out{fd_, POLLOUT, 0};
        // A poll time-out or EINTR loops back to write, and the deadline is checked again before
        // the next wait.
        if (::poll(&p_out, 1, left) < 0 && errno != EINTR) return;
        if (p_out.revents & (POLLERR | POLLHUP | POLLNVAL)) return;
    }
}

size_t SerialPort::Read(void* buffer, size_t n) {
    if (fd_ < 0 || !buffer || n == 0) return 0;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, n);
        if (got > 0) return size_t(got);
        if (got < 0 && errno == EINTR) continue;
        // Covers both 0 bytes and EAGAIN, since the descriptor never blocks.
        return 0;
    }
}

size_t SerialPort::BytesAvailable() const {
    if (fd_ < 0) return 0;
    int waiting = 0;
    // A failed query counts as an empty queue.
    if (::ioctl(fd_, FIONREAD, &waiting) != 0 || waiting < 0) return 0;
    return size_t(waiting);
}

size_t SerialPort::ReadIfAvailable(void* buffer, size_t n) {
    if (BytesAvailable() == 0) return 0;
    return Read(buffer, n);
}

bool SerialPort::WaitForInput(int timeoutMs) const {
    if (fd_ < 0) return false;
    // A zero or negative timeoutMs leaves one availability check, then false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (BytesAvailable() > 0) return true;
        const int left = RemainingMs(deadline);
        if (left == 0) return false;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, left);
        if (ready < 0 && errno != EINTR) return false;
        // An error or hang-up with bytes still queued keeps looping, so the next check returns
        // true.
        if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && BytesAvailable() == 0) {
            return false;
        }
    }
}

}  // namespace nxk
