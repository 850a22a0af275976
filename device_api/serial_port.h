// The serial port that the firmware download uses: a terminal device opened
// by its port name "COM1" to "COM15", raw bytes, 8 data bits, 1 stop bit, no
// flow control, held exclusively while open.
//
// Port n is the device /dev/ttyS(n-1); the environment variable NXK_COMn
// names another device for it (for example NXK_COM3=/dev/ttyUSB0).
#pragma once

#include <cstddef>
#include <string>

namespace nxk {

// Device of serial port `number` (1 to 15); empty for any other number.
std::string SerialDevicePath(int number);

// Device of the port name "COM1" to "COM15"; empty for any other name.
std::string SerialDeviceForName(const char* name);

class SerialPort {
  public:
    // Results of Open. The platform has no separate event mask or time-out
    // settings (the device is read without blocking), so Open never refuses
    // those: their results 1 and 2 do not occur here.
    static constexpr int kOpened = 0;
    static constexpr int kLineSettingsRefused = 4;
    static constexpr int kNotOpened = 8;
    static constexpr int kNoName = 16;

    // Parity modes.
    static constexpr int kParityNone = 0;
    static constexpr int kParityOdd = 1;
    static constexpr int kParityEven = 2;

    SerialPort() = default;
    ~SerialPort() { Close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Closes the port if open, then opens the named port for reading and
    // writing, exclusively, as an existing device: raw bytes, the baud rate,
    // 8 data bits, 1 stop bit, parity as the mode says (none: parity check
    // off; odd or even: parity check on), no hardware or software flow
    // control, DTR and RTS held off (devices that have no modem lines are
    // accepted). Result kOpened, or kNoName (null or empty name), kNotOpened
    // (not a port name, or the device does not open exclusively as a
    // terminal), kLineSettingsRefused (the device refuses the settings, an
    // unknown baud rate or parity mode); on any other result than kOpened the
    // port is closed.
    int Open(const char* name, int baud, int parity);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Writes n bytes; nothing when not open. A write that the device does not
    // take within two seconds is abandoned (the outcome is not reported).
    void Write(const void* bytes, size_t n);
    // Reads up to n bytes that are already waiting; returns the number read,
    // 0 when none are waiting or the port is not open. Never blocks.
    size_t Read(void* buffer, size_t n);
    // Number of bytes waiting in the input queue; 0 when not open.
    size_t BytesAvailable() const;
    // Reads up to n bytes only when some are waiting; returns the number read.
    size_t ReadIfAvailable(void* buffer, size_t n);
    // Sleeps until a byte is waiting or timeoutMs have passed; true when a
    // byte is waiting. False at once when not open or the line has hung up.
    bool WaitForInput(int timeoutMs) const;

    const std::string& Name() const { return name_; }
    int Baud() const { return baud_; }
    int ParityMode() const { return parity_; }

  private:
    std::string name_;
    int baud_ = 0;
    int parity_ = kParityNone;
    int fd_ = -1;
};

}  // namespace nxk
