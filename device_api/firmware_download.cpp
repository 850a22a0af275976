#include "firmware_download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "NX_K4720B_API.h"
#include "host.h"
#include "serial_port.h"

namespace nxk {

namespace {

constexpr std::array<uint16_t, 256> MakeCrcTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        table[i] = uint16_t(crc);
    }
    return table;
}

// The CRC table is fixed: built once, at compile time.
constexpr std::array<uint16_t, 256> kCrcTable = MakeCrcTable();

constexpr int kPortCount = 15;
constexpr int kBaud = 115200;

void PutLittle16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void StoreCrc(DownloadBlock& block) {
    const uint16_t crc = Crc16Xmodem(std::span(block.bytes).first(kCrcOffset));
    block.bytes[kCrcOffset] = uint8_t(crc >> 8);
    block.bytes[kCrcOffset + 1] = uint8_t(crc);
}

void Steps(int n) {
    for (int i = 0; i < n; ++i) HostMessageStep();
}

// A plain sleep of the calling thread (nanosleep underneath, resumed after
// signals); messages wait until the next step.
void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SendConsoleCommand(SerialPort& port, std::string_view command) {
    const std::string line = std::string(command) + '\r';
    port.Write(line.data(), line.size());
}

// Reads up to n bytes, fewer only at the end of the file or on a read error.
size_t ReadFull(int fd, uint8_t* buffer, size_t n) {
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, buffer + got, n - got);
        if (r > 0) {
            got += size_t(r);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return got;
}

// Size of the regular file open on fd, if it fits the header's size field.
bool SendableSize(int fd, uint32_t& size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        uint64_t(st.st_size) > UINT32_MAX) {
        return false;
    }
    size = uint32_t(st.st_size);
    return true;
}

class FileHandle {
  public:
    // Opens a firmware file for reading, exactly by the name given. It must
    // be a regular file whose size fits the header (opened without waiting,
    // so a pipe or a device cannot hold the call).
    explicit FileHandle(const char* name) {
        if (!name) return;
        fd_ = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        uint32_t size = 0;
        if (fd_ >= 0 && !SendableSize(fd_, size)) Close();
    }
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

  private:
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

// The download's process-global state: one block buffer for every download
// of the process (never cleared), the progress counters, and the flag that
// keeps a download from starting inside another one's message steps.
DownloadBlock g_block;
DownloadProgress g_progress;
bool g_downloading = false;

}  // namespace

uint16_t Crc16Xmodem(std::span<const uint8_t> bytes) {
    uint16_t crc = 0;
    for (const uint8_t b : bytes) crc = uint16_t(crc << 8) ^ kCrcTable[((crc >> 8) ^ b) & 0xFF];
    return crc;
}

int32_t DataBlockCount(uint64_t size) {
    return int32_t((size + kPayloadSize - 1) / kPayloadSize);
}

void FillHeaderBlock(DownloadBlock& block, std::string_view name, uint32_t size) {
    uint8_t* payload = block.bytes.data() + kPayloadOffset;
    PutLittle16(block.bytes.data(), kHeaderCount);
    const size_t copied = std::min(name.size(), kHeaderNameSize);
    if (copied > 0) std::memcpy(payload, name.data(), copied);
    if (copied < kHeaderNameSize) payload[copied] = 0;
    PutLittle16(payload + 13, uint16_t(size));
    PutLittle16(payload + 15, uint16_t(size >> 16));
    std::memset(payload + 17, 0, 12);  // date and time words: no defined value
    StoreCrc(block);
}

void FillDataBlock(DownloadBlock& block, std::span<const uint8_t> data) {
    const size_t count = std::min(data.size(), kPayloadSize);
    PutLittle16(block.bytes.data(), uint16_t(count));
    if (count > 0) std::memcpy(block.bytes.data() + kPayloadOffset, data.data(), count);
    StoreCrc(block);
}

size_t Drain(SerialPort& port) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainTimeMs);
    uint8_t buffer[1024];
    size_t drained = 0;
    while (drained < kDrainLimit && std::chrono::steady_clock::now() < deadline) {
        const size_t got =
            port.ReadIfAvailable(buffer, std::min(sizeof buffer, kDrainLimit - drained));
        if (got == 0) break;
        drained += got;
    }
    return drained;
}

bool SendBlock(SerialPort& port, const DownloadBlock& block) {
    for (int write = 1; write <= kMaxBlockWrites; ++write) {
        port.Write(block.bytes.data(), block.bytes.size());
        uint8_t reply = 0;
        if (!port.WaitForInput(kReplyWaitMs) || port.ReadIfAvailable(&reply, 1) != 1) return false;
        if (reply == kAck) return true;
        if (reply != kNak) return false;
    }
    return false;
}

uint8_t TransferFile(SerialPort& port, DownloadBlock& block, int fd, std::string_view name,
                     DownloadProgress& progress) {
    uint32_t size = 0;
    if (!SendableSize(fd, size)) return kLoadFileNotRead;

    FillHeaderBlock(block, name, size);
    Steps(1);
    const int32_t total = DataBlockCount(size);
    progress.total = total;
    Steps(3);
    if (!SendBlock(port, block)) return kLoadNotAcknowledged;

    Steps(2);
    uint8_t data[kPayloadSize];
    for (int32_t i = 1; i <= total; ++i) {
        Steps(3);
        const size_t expected =
            std::min<uint64_t>(kPayloadSize, size - uint64_t(i - 1) * kPayloadSize);
        if (ReadFull(fd, data, expected) != expected) return kLoadFileNotRead;
        FillDataBlock(block, std::span(data, expected));
        Steps(3);
        progress.current = i;
        Steps(3);
        if (!SendBlock(port, block)) {
            Steps(2);
            return kLoadNotAcknowledged;
        }
        Steps(3);
        Pause(10);
    }
    Steps(3);
    return kLoadDone;
}

namespace {

// The whole download: console commands, pauses, drains, message steps and
// the transfer of both files.
uint8_t Download(uint8_t portNumber, const char* firstFile, const char* secondFile) {
    Steps(1);
    g_progress = {};
    Steps(1);

    SerialPort serial;
    const std::string portName = "COM" + std::to_string(portNumber);
    if (serial.Open(portName.c_str(), kBaud, SerialPort::kParityNone) != SerialPort::kOpened) {
        return kLoadPortNotOpened;
    }
    // Both files must be readable before the controller is told to delete
    // its files: a missing file must not leave it without firmware.
    const FileHandle first(firstFile);
    const FileHandle second(secondFile);
    if (!first.IsOpen() || !second.IsOpen()) return kLoadFileNotRead;

    Steps(1);
    SendConsoleCommand(serial, "del /y");
    Steps(1);
    Pause(1000);
    Drain(serial);
    Steps(1);

    Pause(2500);
    SendConsoleCommand(serial, "LOAD");
    Steps(1);
    Pause(1000);
    Drain(serial);
    Steps(1);

    uint8_t result = TransferFile(serial, g_block, first.fd(), firstFile, g_progress);
    if (result != kLoadDone) return result;

    Steps(1);
    Pause(2500);
    Steps(1);
    SendConsoleCommand(serial, "LOAD");
    Steps(1);
    Pause(1000);
    Drain(serial);
    Steps(1);

    result = TransferFile(serial, g_block, second.fd(), secondFile, g_progress);
    if (result != kLoadDone) return result;

    Steps(1);
    Pause(1000);
    Steps(1);
    serial.Close();
    Steps(1);
    return kLoadDone;
}

}  // namespace

}  // namespace nxk

// Every way out of a download closes the port (the SerialPort's destructor)
// and the files.
extern "C" unsigned char NXK_LoadFile(unsigned char port, const char* firstFile,
                                      const char* secondFile) {
    // Called from a message step of a running download: refused at once.
    if (nxk::g_downloading) return nxk::kLoadPortNotOpened;
    if (port < 1 || port > nxk::kPortCount) return nxk::kLoadBadPortNumber;
    nxk::g_downloading = true;
    const uint8_t result = nxk::Download(port, firstFile, secondFile);
    nxk::g_downloading = false;
    return result;
}

extern "C" unsigned char NXK_LoadInfo(int32_t* total, int32_t* current) {
    if (total) *total = nxk::g_progress.total;
    if (current) *current = nxk::g_progress.current;
    return 0;
}
