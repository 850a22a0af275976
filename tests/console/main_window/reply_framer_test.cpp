// Cutting the socket's byte stream into replies, and the frame helpers of the
// request engine.
#include "main_window/reply_framer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "main_window/modbus_frame.h"

namespace {

// Each int is cast to char, so only its low byte is kept; the frames below are spelled out byte by
// byte with the length field at bytes 4 and 5.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b.append(static_cast<char>(v));
    return b;
}

// A function-code-16 reply (12 bytes) and a function-code-3 reply of two
// registers (13 bytes).
const QByteArray kFc16 = Bytes({0, 7, 0, 0, 0, 6, 1, 16, 0x1F, 0x40, 0, 3});
// Length field 7 counts the unit id, the function code, the byte count and the four data bytes, so
// the frame is 6 + 7 = 13 bytes.
const QByteArray kFc3 = Bytes({0, 8, 0, 0, 0, 7, 1, 3, 4, 0, 1, 0, 2});
// Function code 0x90 is 16 with the high bit set, followed by exception code 4; the length field
// of 3 gives 9 bytes in all.
const QByteArray kException = Bytes({0, 9, 0, 0, 0, 3, 1, 0x90, 4});

// One chunk handed to the framer, stamped with the tick count at which it arrived.
struct Arrival {
    QByteArray bytes;
    uint32_t tick = 0;
};

// A case succeeds when the frames drained over all arrivals equal frames, in order, and
// pendingAfter bytes are still held at the end; pendingAfter defaults to 0, so garbage cases also
// check that nothing is kept.
struct FramerCase {
    const char* name;
    std::vector<Arrival> arrivals;
    std::vector<QByteArray> frames;  // in order
    qsizetype pendingAfter = 0;
};

// Passed unchanged as the time-out on every Append in the table-driven test.
const int32_t kTimeout = 5000;

}  // namespace

TEST(ReplyFramer, CutsTheStreamByTheLengthField) {
    // The largest legal length field (253) and the first illegal one, with
    // every byte of the frame there.
    const QByteArray longest = Bytes({0, 7, 0, 0, 0, 253, 1, 3, 250}) + QByteArray(250, '\x5A');
    // 254 is one past the largest accepted length field; even with all 251 data bytes present,
    // this frame and the kFc16 after it yield nothing.
    const QByteArray tooLong = Bytes({0, 7, 0, 0, 0, 254, 1, 3, 251}) + QByteArray(251, '\x5A');
    // Five bytes end between the two bytes of the length field, so the framer must wait before it
    // can read the length.
    const QByteArray fc16Head = kFc16.left(5);
    const QByteArray fc16Tail = kFc16.mid(5);
    // In the wrap cases the tick difference is taken modulo 2^32: 0xFFFFFF00 + 5001 is stale,
    // while 0x200 is only 0x300 (768) ticks later. In the last case the three kFc3 bytes left
    // after the first frame are dated 4000, so at 9000 they are exactly 5000 old and not yet
    // stale.
    const std::vector<FramerCase> cases = {
        {"a whole reply", {{kFc16}}, {kFc16}},
        {"an exception reply", {{kException}}, {kException}},
        {"in pieces", {{kFc16.left(3)}, {kFc16.mid(3, 4)}, {kFc16.mid(7)}}, {kFc16}},
        {"header cut inside the length", {{fc16Head}, {fc16Tail}}, {kFc16}},
        {"two together", {{kFc16 + kFc3}}, {kFc16, kFc3}},
        {"one and a half, then the rest", {{kFc16 + kFc3.left(4)}, {kFc3.mid(4)}}, {kFc16, kFc3}},
        {"shortest frame (length 2)",
         {{Bytes({0, 1, 0, 0, 0, 2, 1, 16})}},
         {Bytes({0, 1, 0, 0, 0, 2, 1, 16})}},
        {"incomplete stays pending", {{kFc3.left(10)}}, {}, 10},
        {"only four bytes of a good header", {{kFc16.left(4)}}, {}, 4},
        // Garbage: dropped with everything behind it.
        {"protocol id not 0", {{Bytes({0, 7, 0, 1, 0, 6, 1, 16, 0, 0, 0, 1})}}, {}},
        {"protocol id not 0, seen from four bytes", {{Bytes({0, 7, 0x12, 0x34})}}, {}},
        {"length field 0", {{Bytes({0, 7, 0, 0, 0, 0, 1, 16})}}, {}},
        {"length field 1", {{Bytes({0, 7, 0, 0, 0, 1, 1, 16})}}, {}},
        {"longest frame (length 253)", {{longest}}, {longest}},
        {"longest frame, then the next", {{longest + kFc16}}, {longest, kFc16}},
        {"length field 254", {{Bytes({0, 7, 0, 0, 0, 254, 1, 3})}}, {}},
        {"length field 254, all bytes there", {{tooLong + kFc16}}, {}},
        {"length field 300", {{Bytes({0, 7, 0, 0, 1, 44, 1, 3}) + QByteArray(300, '\0')}}, {}},
        {"garbage swallows what follows it",
         {{Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) + kFc16}},
         {}},
        {"a reply, then garbage", {{kFc16 + Bytes({1, 2, 3, 4, 5, 6, 7, 8})}}, {kFc16}},
        {"after garbage, the next arrival starts afresh",
         {{Bytes({0xFF, 0xFF, 0xFF, 0xFF})}, {kFc16}},
         {kFc16}},
        // An incomplete frame waits at most the reply time-out.
        {"rest within the time-out",
         {{kFc16.left(9), 100}, {kFc16.mid(9), 100 + kTimeout}},
         {kFc16}},
        {"stale fragment dropped", {{kFc16.left(9), 100}, {kFc3, 101 + kTimeout}}, {kFc3}},
        {"stale across the tick count's wrap",
         {{kFc16.left(9), 0xFFFFFF00u}, {kFc3, 0xFFFFFF00u + kTimeout + 1}},
         {kFc3}},
        {"not stale across the wrap",
         {{kFc16.left(9), 0xFFFFFF00u}, {kFc16.mid(9), 0x200}},
         {kFc16}},
        {"the rest after a frame ages from its own arrival",
         {{kFc16.left(9), 100},
          {kFc16.mid(9) + kFc3.left(3), 4000},
          {kFc3.mid(3), 4000 + kTimeout}},
         {kFc16, kFc3}},
    };
    // Each case gets a fresh framer, so no pending bytes carry over from the case before.
    for (const FramerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyFramer framer;
        std::vector<QByteArray> frames;
        for (const Arrival& a : c.arrivals) {
            // After every Append, Next is drained until it returns nothing, so every frame
            // completed by one chunk is collected before the next chunk arrives.
            framer.Append(a.bytes, a.tick, kTimeout);
            while (auto f = framer.Next()) frames.push_back(*f);
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(framer.PendingBytes(), c.pendingAfter);
    }
}

// With a time-out of 0 or below, a fragment from tick 10 is already stale at tick 11 and gets
// dropped, while the whole frame arriving then is still returned.
TEST(ReplyFramer, AZeroOrNegativeTimeOutDropsAFragmentAtTheNextLaterArrival) {
    for (int32_t timeout : {0, -5}) {
        ReplyFramer framer;
        framer.Append(kFc16.left(9), 10, timeout);
        EXPECT_FALSE(framer.Next());
        framer.Append(kFc3, 11, timeout);
        EXPECT_EQ(framer.Next(), kFc3);
    }
}

TEST(ReplyFramer, ClearForgetsAFragment) {
    ReplyFramer framer;
    framer.Append(kFc16.left(9), 0, kTimeout);
    // Clear drops the pending nine bytes, so kFc3 is framed from its own first byte.
    framer.Clear();
    framer.Append(kFc3, 1, kTimeout);
    EXPECT_EQ(framer.Next(), kFc3);
    EXPECT_FALSE(framer.Next());
}

// Every read is bounds-checked against the frame. Word at 11 needs byte 12 of a 12-byte frame, and
// Int32 at 8 reads bytes 8 to 11 (1F 40 00 03). FunctionCode needs byte 7, so seven bytes are not
// enough. Values are big-endian: 0x0BB9 is 3001.
TEST(ModbusFrame, FieldsAreReadOnlyInsideTheFrame) {
    EXPECT_EQ(modbus::TransactionId(kFc16), 7);
    EXPECT_EQ(modbus::TransactionId(Bytes({0x0B, 0xB9})), 3001);
    EXPECT_EQ(modbus::TransactionId(Bytes({1})), std::nullopt);
    EXPECT_EQ(modbus::TransactionId(QByteArray()), std::nullopt);
    EXPECT_EQ(modbus::FunctionCode(kException), 0x90);
    EXPECT_EQ(modbus::FunctionCode(kFc16.left(7)), std::nullopt);
    EXPECT_EQ(modbus::Byte(kFc16, -1), std::nullopt);
    EXPECT_EQ(modbus::Word(kFc16, 11), std::nullopt);
    EXPECT_EQ(modbus::Word(kFc16, 8), 0x1F40);
    EXPECT_EQ(modbus::Int32(Bytes({0x00, 0x01, 0x86, 0xA0}), 0), 100000);
    EXPECT_EQ(modbus::Int32(Bytes({0xFF, 0xFF, 0xFF, 0xFE}), 0), -2);
    EXPECT_EQ(modbus::Int32(kFc16, 8), 0x1F400003);
    EXPECT_EQ(modbus::Int32(kFc16, 9), std::nullopt);
}

TEST(ModbusFrame, RepliesAreRoutedByTheirFunctionCode) {
    using modbus::ReplyRoute;
    // An exception code (code | 0x80) routes like the code it answers. Codes 1, 6, 15 and 17, and
    // their exceptions, route nowhere.
    const std::pair<uint8_t, ReplyRoute> cases[] = {
        {3, ReplyRoute::FC3},
        {0x83, ReplyRoute::FC3},
        {4, ReplyRoute::FC4},
        {0x84, ReplyRoute::FC4},
        {16, ReplyRoute::FC16},
        {0x90, ReplyRoute::FC16},
        {0, ReplyRoute::None},
        {1, ReplyRoute::None},
        {6, ReplyRoute::None},
        {17, ReplyRoute::None},
        {0x81, ReplyRoute::None},
        {255, ReplyRoute::None},
        // Write multiple coils and its exception: no function-code-16 reply.
        {15, ReplyRoute::None},
        {0x8F, ReplyRoute::None},
    };
    for (const auto& [code, route] : cases) EXPECT_EQ(modbus::RouteOf(code), route) << int(code);
}

TEST(ModbusFrame, TransactionIdsAndLogRowsCycle) {
    // Transaction ids run from 1 to 3001 and then wrap to 1. Log rows run from 1 to 1000, and
    // NextLogRow(0) starts at row 1.
    EXPECT_EQ(modbus::NextTransactionId(1), 2);
    EXPECT_EQ(modbus::NextTransactionId(3000), 3001);
    EXPECT_EQ(modbus::NextTransactionId(3001), 1);
    EXPECT_EQ(modbus::NextLogRow(0), 1);
    EXPECT_EQ(modbus::NextLogRow(999), 1000);
    EXPECT_EQ(modbus::NextLogRow(1000), 1);
}
