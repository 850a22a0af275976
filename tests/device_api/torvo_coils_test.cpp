// The Torvo coil exports on the wire: the frames of the writes, the bitmaps
// and byte counts of the reads, and a reply that claims more bitmap bytes
// than the caller's buffer holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "connected_fixture.h"

using fake::Behaviour;
using fake::Bytes;

namespace {

// Fills buffer bytes the library must not write; any other value there shows a write past what was
// reported.
constexpr uint8_t kGuard = 0x77;

// A read reply of unit `unit`: function code, byte count, then `bitmap`.
Bytes BitReply(uint8_t unit, uint8_t fc, uint8_t byteCount, const Bytes& bitmap) {
    // The byte count is given separately from the bitmap, so a reply can claim more or fewer bytes
    // than it carries. Frame wraps the PDU with transaction id 1.
    Bytes pdu(2 + bitmap.size());
    pdu[0] = fc;
    pdu[1] = byteCount;
    std::copy(bitmap.begin(), bitmap.end(), pdu.begin() + 2);
    return fake::Frame(1, unit, pdu);
}

}  // namespace

class TorvoCoils : public ConnectedTest {};

// A function code 15 frame holds the start address (0,4), the count, the byte count (count+7)/8,
// and then that many bitmap bytes. For example, count 17 gives 3 bytes (0xA5, 0x03, 0xEE) and
// count 10 gives 2.
TEST_F(TorvoCoils, MultiOutputWriteFrames) {
    struct Case {
        uint8_t count;
        Bytes frame;
    };
    const unsigned char bitmap[] = {0xA5, 0x03, 0xEE, 0xEE};
    const std::vector<Case> cases = {
        {10, fake::Frame(1, 2, {15, 0, 4, 0, 10, 2, 0xA5, 0x03})},
        {8, fake::Frame(1, 2, {15, 0, 4, 0, 8, 1, 0xA5})},
        {1, fake::Frame(1, 2, {15, 0, 4, 0, 1, 1, 0xA5})},
        {17, fake::Frame(1, 2, {15, 0, 4, 0, 17, 3, 0xA5, 0x03, 0xEE})},
        {0, fake::Frame(1, 2, {15, 0, 4, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.count));
        fc.ClearRequests();
        NXK15_WRITE_TORVO_MultiDO(sock, 2, 4, c.count, bitmap);
        ASSERT_EQ(fc.Requests().size(), 1u);
        EXPECT_EQ(fc.Requests()[0].bytes, c.frame);
    }
    // Count 0 is a 13-byte frame and needs no bitmap.
    EXPECT_EQ(fc.Requests()[0].bytes.size(), 13u);
    fc.ClearRequests();
    // With a count of 0, a null bitmap is still sent.
    NXK15_WRITE_TORVO_MultiDO(sock, 2, 4, 0, nullptr);
    EXPECT_EQ(fc.Requests().size(), 1u);
}

TEST_F(TorvoCoils, MultiOutputWriteLandsInTheCoils) {
    const unsigned char bitmap[] = {0x05, 0x02};
    // Bits go least significant first: 0x05 sets coils 20 and 22, and bit 1 of the second byte
    // sets coil 29.
    EXPECT_EQ(NXK15_WRITE_TORVO_MultiDO(sock, 1, 20, 10, bitmap), 0);
    const bool expected[] = {true, false, true, false, false, false, false, false, false, true};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(fc.Coil(uint16_t(20 + i)), expected[i]) << i;
}

TEST_F(TorvoCoils, MultiOutputWriteWithoutBitmapIsRefused) {
    // A missing bitmap with a nonzero count returns 1 before anything is sent.
    EXPECT_EQ(NXK15_WRITE_TORVO_MultiDO(sock, 1, 0, 1, nullptr), 1);
    EXPECT_TRUE(fc.Requests().empty());
}

TEST_F(TorvoCoils, SingleOutputWrite) {
    struct Case {
        unsigned char on;
        uint8_t high, low;
    };
    // Any nonzero value, even 2 or 255, is sent as 0xFF00; zero is sent as 0x0000.
    for (const Case c :
         {Case{1, 0xFF, 0x00}, Case{2, 0xFF, 0x00}, Case{255, 0xFF, 0x00}, Case{0, 0x00, 0x00}}) {
        SCOPED_TRACE(int(c.on));
        fc.ClearRequests();
        EXPECT_EQ(NXK05_WRITE_TORVO_SingleDO(sock, 3, 9, c.on), 0);
        ASSERT_EQ(fc.Requests().size(), 1u);
        EXPECT_EQ(fc.Requests()[0].bytes, fake::Frame(1, 3, {5, 0, 9, c.high, c.low}));
        EXPECT_EQ(fc.Coil(9), c.on != 0);
    }
}

TEST_F(TorvoCoils, MultiReadsGiveTheBitmapAndItsByteCount) {
    for (int i : {3, 5, 12}) fc.SetCoil(uint16_t(i), true);
    for (int i : {40, 47, 48}) fc.SetDiscreteInput(uint16_t(i), true);

    unsigned char bitmap[3] = {kGuard, kGuard, kGuard};
    int32_t bytes = -1;
    // Reading 10 coils from 3 puts coil 3 at bit 0 and coil 12 at bit 9. Ten bits need 2 bytes, so
    // the third byte keeps the guard.
    EXPECT_EQ(NXK01_READ_TORVO_MultiDO(sock, 6, 3, 10, bitmap, &bytes), 0);
    EXPECT_EQ(fc.Requests().at(0).bytes, fake::Frame(1, 6, {1, 0, 3, 0, 10}));
    EXPECT_EQ(bytes, 2);
    EXPECT_EQ(bitmap[0], 0x05);  // coils 3 and 5: bits 0 and 2
    EXPECT_EQ(bitmap[1], 0x02);  // coil 12: bit 9
    EXPECT_EQ(bitmap[2], kGuard);

    fc.ClearRequests();
    unsigned char inputs[2] = {kGuard, kGuard};
    EXPECT_EQ(NXK02_READ_TORVO_MultiDI(sock, 6, 40, 9, inputs, &bytes), 0);
    EXPECT_EQ(fc.Requests().at(0).bytes, fake::Frame(1, 6, {2, 0, 40, 0, 9}));
    EXPECT_EQ(bytes, 2);
    EXPECT_EQ(inputs[0], 0x81);  // inputs 40 and 47
    EXPECT_EQ(inputs[1], 0x01);  // input 48
}

TEST_F(TorvoCoils, SingleInputRead) {
    fc.SetDiscreteInput(7, true);
    unsigned char value = kGuard;
    EXPECT_EQ(NXK02_READ_TORVO_SingleDI(sock, 2, 7, &value), 0);
    // A single-input read sends a count of 1.
    EXPECT_EQ(fc.Requests().at(0).bytes, fake::Frame(1, 2, {2, 0, 7, 0, 1}));
    EXPECT_EQ(value, 1);

    fc.SetDiscreteInput(7, false);
    EXPECT_EQ(NXK02_READ_TORVO_SingleDI(sock, 2, 7, &value), 0);
    EXPECT_EQ(value, 0);

    // The whole first bitmap byte is reported.
    fc.Push(Behaviour::Raw(BitReply(2, 2, 1, {0xFE})));
    // Here the reply claims more inputs are on than the one asked for.
    EXPECT_EQ(NXK02_READ_TORVO_SingleDI(sock, 2, 7, &value), 0);
    EXPECT_EQ(value, 0xFE);

    fc.Push(Behaviour::Exception(2));
    value = kGuard;
    // An exception returns its code and clears the value to 0.
    EXPECT_EQ(NXK02_READ_TORVO_SingleDI(sock, 2, 7, &value), 2);
    EXPECT_EQ(value, 0);
}

// Across these cases, the number copied is the smallest of three values: the byte count the reply
// claims, the bitmap bytes it actually carries, and (count+7)/8. For example, claims 255, holds 2,
// with 24 coils gives 2.
TEST_F(TorvoCoils, ReplyNeverOverrunsTheCallersBitmap) {
    struct Case {
        const char* label;
        uint8_t count;
        Bytes reply;     // the controller's answer (function code 1)
        int32_t copied;  // bytes copied and reported
    };
    const Bytes ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<Case> cases = {
        {"claims 10 bytes, holds 10, 8 coils asked", 8, BitReply(1, 1, 10, ten), 1},
        {"claims 10 bytes, holds 10, 9 coils asked", 9, BitReply(1, 1, 10, ten), 2},
        {"claims 5 bytes, holds 1", 16, BitReply(1, 1, 5, {1}), 1},
        {"claims 255 bytes, holds 2", 24, BitReply(1, 1, 255, {1, 2}), 2},
        {"claims 1 byte, holds 2", 16, BitReply(1, 1, 1, {1, 2}), 1},
        {"claims 0 bytes", 8, BitReply(1, 1, 0, {1}), 0},
        {"no byte count at all", 8, fake::Frame(1, 1, {1}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // room is the number of bytes the requested count needs, and one guard byte is placed
        // after it.
        const std::size_t room = (c.count + 7) / 8;
        std::vector<unsigned char> buffer(room + 1, kGuard);
        int32_t bytes = -1;
        fc.Push(Behaviour::Raw(c.reply));
        EXPECT_EQ(NXK01_READ_TORVO_MultiDO(sock, 1, 0, c.count, buffer.data(), &bytes), 0);
        EXPECT_EQ(bytes, c.copied);
        // The bitmap bytes in the replies are 1, 2, 3, so byte i must equal i+1.
        for (int32_t i = 0; i < c.copied; ++i) EXPECT_EQ(buffer[i], i + 1) << i;
        for (std::size_t i = std::size_t(c.copied); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], kGuard) << i;
    }
}

TEST_F(TorvoCoils, FailedReadsGiveZeroes) {
    unsigned char bitmap[2] = {kGuard, kGuard};
    int32_t bytes = -1;
    fc.Push(Behaviour::Exception(3));
    // Sixteen inputs span two bytes, yet only the first is cleared on an exception.
    EXPECT_EQ(NXK02_READ_TORVO_MultiDI(sock, 1, 0, 16, bitmap, &bytes), 3);
    EXPECT_EQ(bitmap[0], 0);
    EXPECT_EQ(bitmap[1], kGuard);
    EXPECT_EQ(bytes, 0);

    // With a count of 0 the caller's bitmap has no byte to clear.
    unsigned char none = kGuard;
    bytes = -1;
    fc.Push(Behaviour::Exception(2));
    EXPECT_EQ(NXK01_READ_TORVO_MultiDO(sock, 1, 0, 0, &none, &bytes), 2);
    EXPECT_EQ(none, kGuard);
    EXPECT_EQ(bytes, 0);

    NXK_DisConnect(sock);
    fc.ClearRequests();
    bitmap[0] = kGuard;
    bytes = -1;
    // When not connected, the read returns -1, clears the first byte, reports 0 bytes and sends
    // nothing.
    EXPECT_EQ(NXK01_READ_TORVO_MultiDO(sock, 1, 0, 8, bitmap, &bytes), -1);
    EXPECT_EQ(bitmap[0], 0);
    EXPECT_EQ(bytes, 0);
    const unsigned char on[] = {1};
    EXPECT_EQ(NXK15_WRITE_TORVO_MultiDO(sock, 1, 0, 1, on), -1);
    EXPECT_EQ(NXK05_WRITE_TORVO_SingleDO(sock, 1, 0, 1), -1);
    EXPECT_TRUE(fc.Requests().empty());
}
