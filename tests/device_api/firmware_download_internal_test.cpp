// Firmware download over a serial port: the block format, the block
// exchange and the transfer of one file against a scripted controller on a
// pseudo-terminal pair, and the whole NXK_LoadFile sequence.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "NX_K4720B_API.h"
#include "firmware_download.h"
#include "library_path.h"
#include "pty_pair.h"
#include "serial_port.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Reply = std::optional<uint8_t>;  // nullopt: the controller stays silent
using nxk::kAck;
using nxk::kNak;

// What the controller received: a console line (without its carriage
// return) or a 260-byte block.
struct Received {
    // True for a console line, which holds the text before its carriage return. False for a block,
    // whose first two bytes are its count, low byte first.
    bool isLine = false;
    Bytes bytes;
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
    // The count of a block, low byte first: {0x2C, 0x00} gives 44. Only meaningful for blocks.
    uint16_t count() const { return uint16_t(bytes[0] | bytes[1] << 8); }
    // The 256 payload bytes begin after the two count bytes and end before the two CRC bytes at
    // 258 and 259, the bytes CrcMatches checks.
    const uint8_t* payload() const { return bytes.data() + 2; }
};

// The controller's side of the serial line. It reads console lines until
// "LOAD", then a header block and as many data blocks as the header's size
// asks for, then lines again. Each block is answered with the next scripted
// reply (ACK once the script is used up); only an ACK moves it on. Console
// lines are answered with some chatter, which the download must discard.
// With blocksOnly it takes every 260 bytes as a block and never reads lines.
class SerialController {
  public:
    // thread_ is the last member declared, so every other member is constructed before Run starts
    // on the new thread.
    SerialController(const fake::PtyPair& pty, std::deque<Reply> replies, bool blocksOnly)
        : pty_(pty),
          replies_(std::move(replies)),
          blocksOnly_(blocksOnly),
          thread_([this] { Run(); }) {}
    // Run checks stop_ at least once per 20 ms poll, so the join returns soon after. Anything sent
    // after that is never recorded.
    ~SerialController() {
        stop_ = true;
        thread_.join();
    }

    // Returns a copy made under the lock, so a test can read it while the thread is still
    // appending.
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::vector<Received> blocks() const {
        std::vector<Received> out;
        for (auto& r : received()) {
            if (!r.isLine) out.push_back(r);
        }
        return out;
    }

  private:
    enum class Expect { Line, Header, Data };

    void Run() {
        Bytes in;
        // In blocksOnly mode expect starts at Header and never changes, because the code that
        // moves it on is skipped.
        Expect expect = blocksOnly_ ? Expect::Header : Expect::Line;
        int dataLeft = 0;
        while (!stop_) {
            pollfd p{pty_.master(), POLLIN, 0};
            // The 20 ms timeout keeps the loop checking stop_ even while the line is silent.
            if (::poll(&p, 1, 20) > 0) {
                uint8_t buffer[1024];
                const ssize_t n = ::read(pty_.master(), buffer, sizeof buffer);
                if (n > 0) in.insert(in.end(), buffer, buffer + n);
            }
            // Parses as many complete items as are buffered. A partial line or block stays in `in`
            // until the next read completes it.
            for (;;) {
                if (expect == Expect::Line) {
                    auto cr = std::find(in.begin(), in.end(), '\r');
                    if (cr == in.end()) break;
                    Received line{true, Bytes(in.begin(), cr)};
                    in.erase(in.begin(), cr + 1);
                    Record(line);
                    // Every line gets this chatter, "LOAD" included, so the download has to
                    // discard it before its next exchange.
                    pty_.Send({'\r', '\n', 'O', 'K', '\r', '\n', '>'});
                    if (line.text() == "LOAD") expect = Expect::Header;
                    continue;
                }
                // A block is taken only once kBlockSize bytes are buffered. A shorter write is
                // held back, not recorded.
                if (in.size() < nxk::kBlockSize) break;
                Received block{false, Bytes(in.begin(), in.begin() + nxk::kBlockSize)};
                in.erase(in.begin(), in.begin() + nxk::kBlockSize);
                Record(block);
                // When the script is used up, every further block is acknowledged.
                Reply reply = kAck;
                if (!replies_.empty()) {
                    reply = replies_.front();
                    replies_.pop_front();
                }
                // A nullopt reply still uses up its script entry but sends nothing, which models a
                // silent controller.
                if (reply) pty_.Send({*reply});
                // Any reply other than ACK leaves expect as it is, so a block the download repeats
                // is read as the same kind of block again.
                if (reply != kAck || blocksOnly_) continue;
                if (expect == Expect::Header) {
                    // The file size sits at payload offset 13, which is block bytes 15 to 18, low
                    // byte first, as the header format test checks.
                    const uint8_t* size = block.payload() + 13;
                    const uint32_t bytes =
                        size[0] | size[1] << 8 | size[2] << 16 | uint32_t(size[3]) << 24;
                    // Rounds up to whole blocks: 600 bytes gives (600 + 255) / 256 = 3. A size of
                    // 0 gives 0, so the controller goes back to lines right after the header.
                    dataLeft = int((bytes + 255) / 256);
                } else {
                    --dataLeft;
                }
                // After the last acknowledged data block it reads console lines again, for the
                // next command.
                expect = dataLeft > 0 ? Expect::Data : Expect::Line;
            }
        }
    }
    void Record(const Received& r) {
        std::lock_guard lock(mutex_);
        received_.push_back(r);
    }

    // A reference only. Each test declares its PtyPair before the controller, so the pair outlives
    // the thread.
    const fake::PtyPair& pty_;
    // Once the constructor returns, only the controller thread touches the script.
    std::deque<Reply> replies_;
    const bool blocksOnly_;
    // Atomic because the destructor sets it on the test's thread while Run reads it on its own.
    std::atomic<bool> stop_{false};
    // Mutable so the const received() can lock it.
    mutable std::mutex mutex_;
    std::vector<Received> received_;
    std::thread thread_;
};

// The CRC covers the count and the payload, bytes 0 to 257, and is stored high byte first. The
// block must hold at least 260 bytes.
bool CrcMatches(const Bytes& block) {
    const uint16_t crc = nxk::Crc16Xmodem(std::span(block).first(258));
    return block[258] == uint8_t(crc >> 8) && block[259] == uint8_t(crc);
}

// The i / 256 term makes each 256-byte chunk differ from the one before. 7 * 256 is a multiple of
// 256, so without it every chunk would repeat. With seed 1, byte 0 is 1 and byte 256 is 1 + 1792 +
// 1 = 2 mod 256, so a block that resends stale payload shows up.
Bytes Pattern(size_t size, uint8_t seed) {
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = uint8_t(seed + i * 7 + i / 256);
    return b;
}

// A folder of its own for the test's files, made the current folder so that
// files go by short names, as the console passes them.
class FilesFolder {
  public:
    // Needs DRIVIX_HOME to be set. mkdtemp replaces the XXXXXX with a unique suffix, so each test
    // gets a new folder.
    FilesFolder() {
        char here[PATH_MAX];
        old_ = ::getcwd(here, sizeof here);
        std::string tmpl = std::string(std::getenv("DRIVIX_HOME")) + "/dlXXXXXX";
        path_ = ::mkdtemp(tmpl.data());
        EXPECT_EQ(::chdir(path_.c_str()), 0);
    }
    // Only the working folder is restored. The temporary folder and its files are left where they
    // are.
    ~FilesFolder() { EXPECT_EQ(::chdir(old_.c_str()), 0); }
    // Overwrites any earlier file of the same name, so one name can be reused across cases.
    void Write(const std::string& name, const Bytes& content) const {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
    }

  private:
    std::string old_;
    std::string path_;
};

// The host's message step used by a test: counts the steps and runs the
// test's action in each.
int g_steps = 0;
// A plain function pointer, so a test can store only a lambda without captures. State reaches it
// through statics.
void (*g_stepAction)() = nullptr;
// Installed as the host's message step in SetUp. g_steps lets a test check whether the library
// took any step at all.
void CountingStep() {
    ++g_steps;
    if (g_stepAction) g_stepAction();
}

class FirmwareDownload : public ::testing::Test {
  protected:
    // Each test starts with a zero count and no action. TearDown removes the step, so later tests
    // never call a stale action.
    void SetUp() override {
        g_steps = 0;
        g_stepAction = nullptr;
        NXKHost_SetMessageStep(CountingStep);
    }
    void TearDown() override { NXKHost_SetMessageStep(nullptr); }
};

// ---- Block format ----------------------------------------------------------

TEST(DownloadBlockFormat, CrcIsXmodem) {
    // "123456789" is the standard check input; 0x31C3 is the published CRC-16/XMODEM check value.
    const std::string check = "123456789";
    EXPECT_EQ(
        nxk::Crc16Xmodem(std::span(reinterpret_cast<const uint8_t*>(check.data()), check.size())),
        0x31C3);
    // No input leaves the initial value 0. A single 0x01 byte yields the polynomial 0x1021 itself.
    EXPECT_EQ(nxk::Crc16Xmodem({}), 0x0000);
    const uint8_t one = 0x01;
    EXPECT_EQ(nxk::Crc16Xmodem(std::span(&one, 1)), 0x1021);
}

TEST(DownloadBlockFormat, HeaderHoldsCountNameZeroAndSize) {
    nxk::DownloadBlock block;
    // Filling with 0xAA shows which bytes FillHeaderBlock leaves untouched.
    block.bytes.fill(0xAA);
    nxk::FillHeaderBlock(block, "boot.bat", 0x01020304);
    const uint8_t* b = block.bytes.data();
    // A count of 29 is 13 name bytes, plus 4 size bytes, plus 12 zero bytes.
    EXPECT_EQ(b[0], 29);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 2)), "boot.bat");
    EXPECT_EQ(b[2 + 8], 0);
    // Only the terminating zero is written after a short name. The rest of the 13-byte name field
    // keeps its old bytes.
    for (int i = 9; i <= 12; ++i) EXPECT_EQ(b[2 + i], 0xAA) << "name byte " << i << " is kept";
    // The size is stored low byte first.
    EXPECT_EQ(Bytes(b + 15, b + 19), Bytes({0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(Bytes(b + 19, b + 31), Bytes(12, 0x00));
    // 258 - 31 = 227 payload bytes beyond the header fields.
    EXPECT_EQ(Bytes(b + 31, b + 258), Bytes(227, 0xAA)) << "payload after the header is kept";
    EXPECT_TRUE(CrcMatches(Bytes(block.bytes.begin(), block.bytes.end())));

    // Twelve characters fit with their zero byte; of a longer name the first
    // thirteen go in without one.
    nxk::FillHeaderBlock(block, "autoexec.bat", 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 2), 13),
              std::string("autoexec.bat\0", 13));
    nxk::FillHeaderBlock(block, "firmware_long.exe", 0);
    // The long name is cut to its first 13 characters. The size of 0 also overwrites the earlier
    // 0x01020304.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 2), 13), "firmware_long");
    EXPECT_EQ(Bytes(b + 15, b + 19), Bytes(4, 0x00));
}

TEST(DownloadBlockFormat, ShortBlockKeepsThePayloadThePreviousBlockLeft) {
    // 300 bytes split into a full block of 256 and a short block of 44.
    const Bytes data = Pattern(300, 1);
    nxk::DownloadBlock block;
    nxk::FillDataBlock(block, std::span(data).first(256));
    const Bytes first(block.bytes.begin(), block.bytes.end());
    nxk::FillDataBlock(block, std::span(data).subspan(256));
    const Bytes second(block.bytes.begin(), block.bytes.end());

    EXPECT_EQ(first[0], 0x00);
    // A count of 256 is 0x0100, so low byte 0x00 then high byte 0x01.
    EXPECT_EQ(first[1], 0x01);
    EXPECT_EQ(Bytes(first.begin() + 2, first.begin() + 258),
              Bytes(data.begin(), data.begin() + 256));
    EXPECT_EQ(second[0], 44);
    EXPECT_EQ(second[1], 0);
    EXPECT_EQ(Bytes(second.begin() + 2, second.begin() + 46),
              Bytes(data.begin() + 256, data.end()));
    // The same DownloadBlock is reused, so the bytes beyond the short count still hold the first
    // block's payload.
    EXPECT_EQ(Bytes(second.begin() + 46, second.begin() + 258),
              Bytes(first.begin() + 46, first.begin() + 258));
    EXPECT_TRUE(CrcMatches(first));
    EXPECT_TRUE(CrcMatches(second));
    // The CRCs differ because the count and the first 44 payload bytes changed.
    EXPECT_NE(Bytes(first.begin() + 258, first.end()), Bytes(second.begin() + 258, second.end()));
}

// ---- Block exchange ----------------------------------------------------------

TEST(BlockExchange, RepliesDecideTheBlock) {
    // The controller uses the replies in order. `writes` is how many copies of the block it
    // received.
    const struct {
        const char* what;
        std::deque<Reply> replies;
        bool acknowledged;
        size_t writes;
    } cases[] = {
        {"ACK", {kAck}, true, 1},
        {"NAK then ACK", {kNak, kAck}, true, 2},
        {"two NAKs then ACK", {kNak, kNak, kAck}, true, 3},
        {"three NAKs", {kNak, kNak, kNak}, false, 3},
        {"another byte", {uint8_t('C')}, false, 1},
        {"NAK then another byte", {kNak, uint8_t(0x00)}, false, 2},
    };
    // Three NAKs end the exchange after three writes with failure. Any byte other than ACK or NAK
    // ends it at once, with no further write.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake::PtyPair pty;
        // After this, the port opens as COM9 on the pair.
        pty.UseAsPort(9);
        nxk::SerialPort port;
        ASSERT_EQ(port.Open("COM9", 115200, 0), nxk::SerialPort::kOpened);
        nxk::DownloadBlock block;
        nxk::FillHeaderBlock(block, "x.bin", 5);
        bool acknowledged = false;
        {
            SerialController controller(pty, c.replies, true);
            acknowledged = nxk::SendBlock(port, block);
            // SendBlock returns only after a reply or its wait, and the controller records each
            // block before replying, so every write is already counted here.
            const auto blocks = controller.blocks();
            EXPECT_EQ(blocks.size(), c.writes);
            for (const auto& b : blocks)
                EXPECT_EQ(b.bytes, Bytes(block.bytes.begin(), block.bytes.end()));
        }
        EXPECT_EQ(acknowledged, c.acknowledged);
    }
}

TEST(BlockExchange, TakesOnlyTheReplyByte) {
    fake::PtyPair pty;
    pty.UseAsPort(9);
    nxk::SerialPort port;
    ASSERT_EQ(port.Open("COM9", 115200, 0), nxk::SerialPort::kOpened);
    nxk::DownloadBlock block;
    // The device answers the block with ACK plus two extra bytes in a single write.
    std::thread device([&] {
        EXPECT_EQ(pty.Receive(260).size(), 260u);
        pty.Send({kAck, 'o', 'k'});
    });
    // SendBlock must take only the reply byte and leave the other two waiting in the port.
    EXPECT_TRUE(nxk::SendBlock(port, block));
    device.join();
    EXPECT_EQ(port.BytesAvailable(), 2u);  // the device wrote all three bytes at once
}

TEST(BlockExchange, SilenceFailsAfterTheReplyWait) {
    fake::PtyPair pty;
    pty.UseAsPort(9);
    nxk::SerialPort port;
    ASSERT_EQ(port.Open("COM9", 115200, 0), nxk::SerialPort::kOpened);
    nxk::DownloadBlock block;
    // The single nullopt makes the controller stay silent after the first block.
    SerialController controller(pty, {std::nullopt}, true);
    const auto start = std::chrono::steady_clock::now();
    // SendBlock waits at least kReplyWaitMs before it gives up, and it does not resend the block.
    EXPECT_FALSE(nxk::SendBlock(port, block));
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(nxk::kReplyWaitMs));
    EXPECT_EQ(controller.blocks().size(), 1u) << "silence does not repeat the block";
}

TEST(ConsoleAnswers, DrainDiscardsWhatIsWaiting) {
    fake::PtyPair pty;
    pty.UseAsPort(9);
    nxk::SerialPort port;
    ASSERT_EQ(port.Open("COM9", 115200, 0), nxk::SerialPort::kOpened);
    // Draining an empty port returns 0.
    EXPECT_EQ(nxk::Drain(port), 0u);
    pty.Send(Pattern(300, 9));
    // Waits up to 2 s for all 300 bytes to arrive, so a single Drain call finds them all.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (port.BytesAvailable() < 300 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(nxk::Drain(port), 300u);
    EXPECT_EQ(port.BytesAvailable(), 0u);
}

// ---- Transfer of one file ------------------------------------------------------

// Checks that the blocks after the header carry the file in order, each block
// keeping the payload the previous one left beyond its count.
void ExpectFileBlocks(const std::vector<Received>& blocks, const Bytes& file) {
    // blocks[0] is the header. Its payload seeds the expected buffer, because each data block
    // overwrites only its count of bytes and keeps the rest from the previous block.
    ASSERT_FALSE(blocks.empty());
    Bytes payload(blocks[0].payload(), blocks[0].payload() + 256);
    size_t offset = 0;
    for (size_t i = 1; i < blocks.size(); ++i) {
        SCOPED_TRACE("data block " + std::to_string(i));
        // Each block carries the next 256 bytes, or whatever remains of the file for the last one.
        const size_t count = std::min<size_t>(256, file.size() - offset);
        EXPECT_EQ(blocks[i].count(), count);
        std::copy(file.begin() + long(offset), file.begin() + long(offset + count),
                  payload.begin());
        EXPECT_EQ(Bytes(blocks[i].payload(), blocks[i].payload() + 256), payload);
        EXPECT_TRUE(CrcMatches(blocks[i].bytes));
        offset += count;
    }
    // Fails if blocks are missing and the file was not carried to its end.
    EXPECT_EQ(offset, file.size());
}

TEST_F(FirmwareDownload, TransferSendsHeaderThenOneBlockPer256Bytes) {
    const struct {
        size_t size;
        int32_t total;
    } cases[] = {{0, 0}, {100, 1}, {512, 2}, {513, 3}};
    FilesFolder folder;
    nxk::DownloadBlock block;  // one buffer for all transfers, as in the library
    // Starting from 0x5A and reusing the buffer means each transfer's header keeps leftovers from
    // the transfer before. ExpectFileBlocks allows for this by starting from the header's payload.
    block.bytes.fill(0x5A);
    for (const auto& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        const Bytes file = Pattern(c.size, uint8_t(c.size));
        folder.Write("QK72B_01.exe", file);
        fake::PtyPair pty;
        pty.UseAsPort(9);
        nxk::SerialPort port;
        ASSERT_EQ(port.Open("COM9", 115200, 0), nxk::SerialPort::kOpened);
        const int fd = ::open("QK72B_01.exe", O_RDONLY);
        // Starting at 99, 99 shows which fields TransferFile writes. total is always set, but
        // current stays 99 when there is no data block to send.
        nxk::DownloadProgress progress{99, 99};
        std::vector<Received> blocks;
        {
            SerialController controller(pty, {}, true);
            EXPECT_EQ(nxk::TransferFile(port, block, fd, "QK72B_01.exe", progress), nxk::kLoadDone);
            blocks = controller.blocks();
        }
        ::close(fd);
        ASSERT_EQ(blocks.size(), size_t(1 + c.total));
        EXPECT_EQ(blocks[0].count(), 29);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks[0].payload())), "QK72B_01.exe");
        // The size is stored low byte first. Files under 65536 bytes leave the two high bytes
        // zero.
        EXPECT_EQ(Bytes(blocks[0].payload() + 13, blocks[0].payload() + 17),
                  Bytes({uint8_t(c.size), uint8_t(c.size >> 8), 0, 0}));
        EXPECT_TRUE(CrcMatches(blocks[0].bytes));
        ExpectFileBlocks(blocks, file);
        EXPECT_EQ(progress.total, c.total);
        EXPECT_EQ(progress.current, c.total == 0 ? 99 : c.total);
    }
}

TEST_F(FirmwareDownload, TransferStopsAtABlockThatIsNotAcknowledged) {
    FilesFolder folder;
    // 700 bytes make three data blocks.
    folder.Write("fw.exe", Pattern(700, 3));
    fake::PtyPair pty;
    pty.UseAsPort(9);
    nxk::SerialPort port;
    ASSERT_EQ(port.Open("COM9", 115200, 0), nxk::SerialPort::kOpened);
    const int fd = ::open("fw.exe", O_RDONLY);
    nxk::DownloadBlock block;
    nxk::DownloadProgress progress;
    // Header and first block acknowledged, the second refused three times.
    SerialController controller(pty, {kAck, kNak, kAck, kNak, kNak, kNak}, true);
    // The transfer ends with kLoadNotAcknowledged, without trying the third data block.
    EXPECT_EQ(nxk::TransferFile(port, block, fd, "fw.exe", progress), nxk::kLoadNotAcknowledged);
    ::close(fd);
    const auto blocks = controller.blocks();
    ASSERT_EQ(blocks.size(), 6u);  // header, block 1 twice, block 2 three times
    EXPECT_EQ(blocks[1].bytes, blocks[2].bytes);
    EXPECT_EQ(blocks[3].bytes, blocks[5].bytes);
    EXPECT_EQ(progress.total, 3);
    // current is 2, the block that was refused, so it counts the block under way, not the blocks
    // finished.
    EXPECT_EQ(progress.current, 2);
}

TEST_F(FirmwareDownload, TransferOfAFileThatShrinksStopsBeforeTheShortBlock) {
    FilesFolder folder;
    // 600 bytes would need three data blocks.
    folder.Write("fw.exe", Pattern(600, 4));
    fake::PtyPair pty;
    pty.UseAsPort(9);
    nxk::SerialPort port;
    ASSERT_EQ(port.Open("COM9", 115200, 0), nxk::SerialPort::kOpened);
    const int fd = ::open("fw.exe", O_RDONLY);
    nxk::DownloadBlock block;
    nxk::DownloadProgress progress;
    // Static, because the lambda stored in g_stepAction cannot capture.
    static nxk::DownloadProgress* watched;
    watched = &progress;
    g_stepAction = [] {
        // Once the first data block is under way, the file loses its end.
        if (watched->current == 1) {
            EXPECT_EQ(::truncate("fw.exe", 300), 0);
        }
    };
    SerialController controller(pty, {}, true);
    EXPECT_EQ(nxk::TransferFile(port, block, fd, "fw.exe", progress), nxk::kLoadFileNotRead);
    ::close(fd);
    EXPECT_EQ(controller.blocks().size(), 2u);  // header and the first data block only
}

// ---- NXK_LoadFile ---------------------------------------------------------------

TEST_F(FirmwareDownload, PortNumberOutsideOneToFifteenDoesNothing) {
    // The -1 values show whether NXK_LoadInfo writes its outputs.
    int32_t totalBefore = -1, currentBefore = -1, total = -1, current = -1;
    EXPECT_EQ(NXK_LoadInfo(&totalBefore, &currentBefore), 0);
    // Port numbers 0, 16 and 255 all return 4 and leave the progress as it was.
    for (const unsigned char port : {0, 16, 255}) {
        EXPECT_EQ(NXK_LoadFile(port, "a", "b"), 4) << int(port);
    }
    EXPECT_EQ(g_steps, 0) << "not even a message step";
    EXPECT_EQ(NXK_LoadInfo(&total, &current), 0);
    EXPECT_EQ(total, totalBefore);
    EXPECT_EQ(current, currentBefore);
    // NXK_LoadInfo accepts null outputs and still returns 0.
    EXPECT_EQ(NXK_LoadInfo(nullptr, nullptr), 0);
}

TEST_F(FirmwareDownload, PortWhoseDeviceDoesNotExistGivesOne) {
    ::setenv("NXK_COM15", "/nonexistent/ttyS14", 1);
    // A device path that cannot be opened gives 1, and the progress reads 0, 0 afterwards.
    EXPECT_EQ(NXK_LoadFile(15, "a", "b"), 1);
    ::unsetenv("NXK_COM15");
    int32_t total = -1, current = -1;
    NXK_LoadInfo(&total, &current);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(current, 0);
}

TEST_F(FirmwareDownload, MissingFileGivesTwoWithNothingSent) {
    FilesFolder folder;
    folder.Write("autoexec.bat", Pattern(10, 0));
    folder.Write("QK72B_01.exe", Pattern(10, 0));
    ::mkdir("a_folder", 0700);
    fake::PtyPair pty;
    pty.UseAsPort(3);
    const struct {
        const char* first;
        const char* second;
    } cases[] = {{"missing.bat", "QK72B_01.exe"},
                 {"autoexec.bat", "missing.exe"},
                 {"autoexec.bat", nullptr},
                 {"a_folder", "QK72B_01.exe"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + (c.second ? c.second : "null"));
        EXPECT_EQ(NXK_LoadFile(3, c.first, c.second), 2);
        // With result 2 nothing was written to the line, and no descriptor is left open on the
        // pair's slave side.
        EXPECT_EQ(pty.Pending(), 0u);
        EXPECT_EQ(pty.OtherSlaveDescriptors(), 0);
    }
}

// One full download: console commands, both files, progress seen from the
// host's message step, a second download refused from inside a step.
std::vector<std::pair<int32_t, int32_t>> g_seen;
// -1 means the nested call has not run yet, so it runs only once.
int g_nestedResult = -1;
bool g_nestedChangedProgress = false;
void WatchProgress() {
    int32_t total = -1, current = -1;
    NXK_LoadInfo(&total, &current);
    // Only changes are recorded, so many steps with the same counters become one entry.
    if (g_seen.empty() || g_seen.back() != std::make_pair(total, current))
        g_seen.emplace_back(total, current);
    // A second NXK_LoadFile from inside a step of a running download must give 1 and leave the
    // counters untouched.
    if (g_nestedResult == -1 && current == 1) {
        g_nestedResult = NXK_LoadFile(3, "autoexec.bat", "QK72B_01.exe");
        int32_t t = -1, c = -1;
        NXK_LoadInfo(&t, &c);
        g_nestedChangedProgress = t != total || c != current;
    }
}

TEST_F(FirmwareDownload, FullDownloadSendsCommandsAndBothFilesInOrder) {
    FilesFolder folder;
    const Bytes boot = Pattern(300, 11);
    const Bytes firmware = Pattern(600, 22);
    folder.Write("autoexec.bat", boot);
    folder.Write("QK72B_01.exe", firmware);
    fake::PtyPair pty;
    pty.UseAsPort(3);
    g_stepAction = WatchProgress;

    std::vector<Received> received;
    {
        // The second file's first data block is refused once.
        SerialController controller(pty, {kAck, kAck, kAck, kAck, kNak}, false);
        EXPECT_EQ(NXK_LoadFile(3, "autoexec.bat", "QK72B_01.exe"), 0);
        EXPECT_EQ(pty.OtherSlaveDescriptors(), 0) << "the port is closed";
        received = controller.received();
    }

    // 11 items: "del /y", "LOAD", 3 boot blocks, "LOAD", the firmware header, its 3 data blocks
    // and 1 repeat.
    ASSERT_EQ(received.size(), 11u);
    EXPECT_TRUE(received[0].isLine && received[0].text() == "del /y");
    EXPECT_TRUE(received[1].isLine && received[1].text() == "LOAD");
    const std::vector<Received> bootBlocks(received.begin() + 2, received.begin() + 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bootBlocks[0].payload())), "autoexec.bat");
    ExpectFileBlocks(bootBlocks, boot);
    EXPECT_TRUE(received[5].isLine && received[5].text() == "LOAD");
    std::vector<Received> firmwareBlocks(received.begin() + 6, received.end());
    EXPECT_EQ(firmwareBlocks[1].bytes, firmwareBlocks[2].bytes);  // the refused block again
    // The repeat is removed, so ExpectFileBlocks sees each firmware block once.
    firmwareBlocks.erase(firmwareBlocks.begin() + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(firmwareBlocks[0].payload())),
              "QK72B_01.exe");
    ExpectFileBlocks(firmwareBlocks, firmware);

    // The boot file gives total 2. For the firmware, total becomes 3 while current still reads 2,
    // then current restarts at 1. The refused and resent first block adds no entry, because the
    // counters do not change.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {2, 0}, {2, 1}, {2, 2},
                                                               {3, 2}, {3, 1}, {3, 2}, {3, 3}};
    // The first step runs before the counters are reset; skip what it saw.
    ASSERT_GE(g_seen.size(), expected.size());
    EXPECT_EQ(std::vector(g_seen.end() - long(expected.size()), g_seen.end()), expected);
    EXPECT_EQ(g_nestedResult, 1);
    EXPECT_FALSE(g_nestedChangedProgress);
    int32_t total = -1, current = -1;
    NXK_LoadInfo(&total, &current);
    // After a successful download the counters keep their final values.
    EXPECT_EQ(total, 3);
    EXPECT_EQ(current, 3);
}

// ---- The shared library ------------------------------------------------------------

TEST(FirmwareDownloadExports, AreFoundByPlainNameInTheSharedLibrary) {
    const std::string path = SharedLibraryPath();
    ASSERT_FALSE(path.empty());
    // RTLD_LOCAL keeps the library's symbols out of the global scope. Finding the exports by their
    // plain names shows they have C linkage.
    void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    auto load = reinterpret_cast<unsigned char (*)(unsigned char, const char*, const char*)>(
        ::dlsym(lib, "NXK_LoadFile"));
    auto info =
        reinterpret_cast<unsigned char (*)(int32_t*, int32_t*)>(::dlsym(lib, "NXK_LoadInfo"));
    ASSERT_NE(load, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(load(0, "a", "b"), 4);
    int32_t total = -1, current = -1;
    EXPECT_EQ(info(&total, &current), 0);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(current, 0);
    ::dlclose(lib);
}

}  // namespace
