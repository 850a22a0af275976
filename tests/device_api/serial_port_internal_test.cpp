// The firmware download's serial port, on a pseudo-terminal pair.
#include "serial_port.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "pty_pair.h"

using nxk::SerialPort;

namespace {

using Bytes = std::vector<uint8_t>;

// Port n maps to /dev/ttyS(n-1); for example, 3 gives /dev/ttyS2. Numbers outside 1 to 15 give an
// empty path.
TEST(SerialDevice, EveryPortNumberMapsToItsDeviceAndTheEnvironmentOverridesIt) {
    for (int n = 1; n <= 15; ++n) {
        EXPECT_EQ(nxk::SerialDevicePath(n), "/dev/ttyS" + std::to_string(n - 1)) << n;
    }
    EXPECT_EQ(nxk::SerialDevicePath(0), "");
    EXPECT_EQ(nxk::SerialDevicePath(16), "");

    ::setenv("NXK_COM3", "/dev/ttyUSB0", 1);
    ::setenv("NXK_COM4", "", 1);  // empty: the default stays
    // A non-empty NXK_COM3 replaces the default path, while the empty NXK_COM4 leaves /dev/ttyS3
    // in place.
    EXPECT_EQ(nxk::SerialDevicePath(3), "/dev/ttyUSB0");
    EXPECT_EQ(nxk::SerialDevicePath(4), "/dev/ttyS3");
    // Name lookup goes through the same environment override as the port number.
    EXPECT_EQ(nxk::SerialDeviceForName("COM3"), "/dev/ttyUSB0");
    ::unsetenv("NXK_COM3");
    ::unsetenv("NXK_COM4");

    EXPECT_EQ(nxk::SerialDeviceForName("COM1"), "/dev/ttyS0");
    EXPECT_EQ(nxk::SerialDeviceForName("COM15"), "/dev/ttyS14");
    // Rejected names include out-of-range numbers, a leading zero, a missing or trailing
    // character, a lowercase prefix, another prefix, and the empty string.
    for (const char* name : {"COM0", "COM16", "COM01", "COM", "COM1x", "LPT1", "com1", ""}) {
        EXPECT_EQ(nxk::SerialDeviceForName(name), "") << name;
    }
    EXPECT_EQ(nxk::SerialDeviceForName(nullptr), "");
}

TEST(SerialPort, OpenResultsForNamesAndDevicesThatDoNotServe) {
    // DRIVIX_HOME must name a writable directory. The file created there is a regular file, so it
    // opens but is not a terminal.
    const std::string regularFile = std::string(std::getenv("DRIVIX_HOME")) + "/not-a-port";
    std::fclose(std::fopen(regularFile.c_str(), "w"));
    ::setenv("NXK_COM5", "/nonexistent/ttyS99", 1);
    ::setenv("NXK_COM6", regularFile.c_str(), 1);
    fake::PtyPair pty;
    // Makes COM7 name the pseudo-terminal, which the cases from COM7 on rely on.
    pty.UseAsPort(7);

    // Null or empty names give kNoName. A name that maps to nothing, or a device that cannot be
    // opened as a terminal, gives kNotOpened. A baud rate of 12345 or parity 3 gives
    // kLineSettingsRefused.
    const struct {
        const char* name;
        int baud;
        int parity;
        int result;
    } cases[] = {
        {nullptr, 115200, 0, SerialPort::kNoName},
        {"", 115200, 0, SerialPort::kNoName},
        {"LPT1", 115200, 0, SerialPort::kNotOpened},
        {"COM5", 115200, 0, SerialPort::kNotOpened},  // no such device
        {"COM6", 115200, 0, SerialPort::kNotOpened},  // not a terminal
        {"COM7", 12345, 0, SerialPort::kLineSettingsRefused},
        {"COM7", 115200, 3, SerialPort::kLineSettingsRefused},
        {"COM7", 115200, 0, SerialPort::kOpened},
    };
    for (const auto& c : cases) {
        SerialPort port;
        EXPECT_EQ(port.Open(c.name, c.baud, c.parity), c.result) << (c.name ? c.name : "null");
        EXPECT_EQ(port.IsOpen(), c.result == SerialPort::kOpened);
        port.Close();
        // No extra slave descriptor may survive Close in any case. This includes refused line
        // settings, where the device had been opened first.
        EXPECT_EQ(pty.OtherSlaveDescriptors(), 0);
    }
    ::unsetenv("NXK_COM5");
    ::unsetenv("NXK_COM6");
}

TEST(SerialPort, OpensRaw115200EightNoneOneWithoutFlowControlAndExclusively) {
    fake::PtyPair pty;
    pty.UseAsPort(1);
    SerialPort port;
    ASSERT_EQ(port.Open("COM1", 115200, SerialPort::kParityNone), SerialPort::kOpened);

    termios t{};
    ASSERT_EQ(::tcgetattr(pty.slave(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B115200));
    EXPECT_EQ(::cfgetispeed(&t), speed_t(B115200));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (CSTOPB | PARENB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | INPCK | ICRNL | ISTRIP), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // TIOCGEXCL reports whether exclusive mode is set on the terminal; a value of 1 means the port
    // set it.
    int exclusive = 0;
    ASSERT_EQ(::ioctl(pty.slave(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);

    // Opening again closes the first descriptor. (Pseudo-terminals have no
    // parity, so only the baud rate can be seen to change here.)
    ASSERT_EQ(port.Open("COM1", 9600, SerialPort::kParityNone), SerialPort::kOpened);
    // One descriptor is left: the reopened one.
    EXPECT_EQ(pty.OtherSlaveDescriptors(), 1);
    ASSERT_EQ(::tcgetattr(pty.slave(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B9600));

    port.Close();
    // A second Close on an already closed port is accepted.
    port.Close();
    EXPECT_EQ(pty.OtherSlaveDescriptors(), 0);
    ASSERT_EQ(::ioctl(pty.slave(), TIOCGEXCL, &exclusive), 0);
    // Closing also clears exclusive mode, so the device can be opened again.
    EXPECT_EQ(exclusive, 0);
}

TEST(SerialPort, WritesAndReadsOnlyWhatIsWaiting) {
    fake::PtyPair pty;
    pty.UseAsPort(2);
    SerialPort port;
    uint8_t buffer[16] = {};

    // Not open: nothing happens.
    port.Write("x", 1);
    // On a port that was never opened, Write sends nothing, every read gives 0, and WaitForInput
    // reports no input.
    EXPECT_EQ(port.BytesAvailable(), 0u);
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(port.ReadIfAvailable(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(port.WaitForInput(10));

    ASSERT_EQ(port.Open("COM2", 115200, 0), SerialPort::kOpened);
    port.Write("LOAD\r", 5);
    EXPECT_EQ(pty.Receive(5), Bytes({'L', 'O', 'A', 'D', '\r'}));

    // Nothing waiting: reads return at once with nothing.
    EXPECT_EQ(port.BytesAvailable(), 0u);
    EXPECT_EQ(port.ReadIfAvailable(buffer, sizeof buffer), 0u);
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(port.WaitForInput(50));

    // Raw bytes come through untranslated.
    pty.Send({0x06, '\r', 0x15, 0x00, 0xFF});
    // The bytes include CR, NUL and 0xFF, which a non-raw terminal could translate or act on.
    // WaitForInput may return once the first byte is in, so the loop below allows up to 2 s for
    // all five.
    ASSERT_TRUE(port.WaitForInput(2000));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (port.BytesAvailable() < 5 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(port.BytesAvailable(), 5u);
    // Reading one byte leaves the other four waiting, and a larger Read then returns only those
    // four.
    EXPECT_EQ(port.ReadIfAvailable(buffer, 1), 1u);
    EXPECT_EQ(buffer[0], 0x06);
    EXPECT_EQ(port.BytesAvailable(), 4u);
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 4u);
    EXPECT_EQ(Bytes(buffer, buffer + 4), Bytes({'\r', 0x15, 0x00, 0xFF}));
}

}  // namespace
