// Firmware download over a serial port: the controller's serial console is
// prepared with text commands, then each file goes as a header block and its
// data blocks, 260 bytes each with a CRC-16, every block acknowledged by one
// byte.
//
// Block layout: bytes 0-1 the count of payload bytes that carry data
// (little-endian), bytes 2-257 the payload, byte 258 the CRC's high byte,
// byte 259 its low byte; the CRC (CRC-16/XMODEM) covers bytes 0 to 257.
// A block is filled in place: payload bytes beyond the count keep what the
// previous block left there, and the CRC covers them as sent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace nxk {

class SerialPort;

constexpr size_t kBlockSize = 260;
constexpr size_t kPayloadOffset = 2;
constexpr size_t kPayloadSize = 256;
constexpr size_t kCrcOffset = kPayloadOffset + kPayloadSize;
constexpr uint16_t kHeaderCount = 29;
constexpr size_t kHeaderNameSize = 13;  // a name of up to 12 characters and its zero byte

constexpr uint8_t kAck = 0x06;
constexpr uint8_t kNak = 0x15;
constexpr int kMaxBlockWrites = 3;
constexpr int kReplyWaitMs = 2000;
constexpr size_t kDrainLimit = 64 * 1024;
constexpr int kDrainTimeMs = 1000;

// Results of the transfer of one file and of the whole download.
constexpr uint8_t kLoadDone = 0;
constexpr uint8_t kLoadPortNotOpened = 1;
constexpr uint8_t kLoadFileNotRead = 2;
constexpr uint8_t kLoadNotAcknowledged = 3;
constexpr uint8_t kLoadBadPortNumber = 4;

struct DownloadBlock {
    std::array<uint8_t, kBlockSize> bytes{};
};

struct DownloadProgress {
    int32_t total = 0;    // data blocks of the file being sent
    int32_t current = 0;  // number of the data block being sent (1 to total)
};

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, most significant bit
// first, no reflection, no final exclusive-or.
uint16_t Crc16Xmodem(std::span<const uint8_t> bytes);

// Number of data blocks of a file of `size` bytes: one per 256 bytes begun.
int32_t DataBlockCount(uint64_t size);

// The header block of a file: count 29; payload bytes 0-12 the name (up to
// 12 characters and a zero byte; of a longer name its first 13 characters
// without one; bytes after the zero keep their contents), 13-16 the size
// (little-endian), 17-28 the six date and time words, sent as zeros; CRC.
void FillHeaderBlock(DownloadBlock& block, std::string_view name, uint32_t size);

// A data block: count = data.size() (at most 256), the data at the start of
// the payload, the rest of the payload kept; CRC.
void FillDataBlock(DownloadBlock& block, std::span<const uint8_t> data);

// Reads and discards what is waiting in the input queue (the console's
// answers), until it is empty, but at most kDrainLimit bytes and for at most
// kDrainTimeMs, so that a chattering line cannot hold the download. Returns
// the number of bytes discarded.
size_t Drain(SerialPort& port);

// Writes the block and waits for its reply byte, up to kReplyWaitMs for
// each write: ACK ends it with success; NAK writes the block again, at most
// kMaxBlockWrites writes in all; any other byte, a third NAK or no byte in
// time is a failure. Only the reply byte is taken from the input queue.
bool SendBlock(SerialPort& port, const DownloadBlock& block);

// Sends the file open on `fd` under `name`: its header block, then its data
// blocks, keeping `progress` up to date and running the host's message
// steps between them. Result kLoadDone; kLoadNotAcknowledged when a block
// fails; kLoadFileNotRead when the file is no regular file, is larger than
// the size field holds, or yields fewer bytes than its size (it changed or a
// read failed; the block is not sent). Does not close fd.
uint8_t TransferFile(SerialPort& port, DownloadBlock& block, int fd, std::string_view name,
                     DownloadProgress& progress);

}  // namespace nxk
