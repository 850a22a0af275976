// The console's reply framer over arbitrary byte streams.
//
// The first input byte picks the mode:
//  - even: the rest is cut into pieces that arrive at advancing tick counts
//    (each piece: one control byte, then up to 63 bytes). Every frame that
//    comes out is one whole Modbus/TCP frame: protocol id 0, a length field
//    of 2 to 253, exactly as long as its length field says; the frames never
//    hold more bytes than went in, and what stays pending is less than one
//    frame.
//  - odd: the rest describes well-formed frames, which are sent as one stream
//    cut at points the input chooses, all within the time-out. The framer
//    gives back exactly these frames, in order, and keeps nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "main_window/reply_framer.h"

namespace {

constexpr int32_t kTimeoutMs = 5000;
constexpr qsizetype kLongestFrame = 6 + 253;

uint16_t Field(const QByteArray& frame, int at) {
    return uint16_t(uint8_t(frame[at]) << 8 | uint8_t(frame[at + 1]));
}

void CheckFrame(const QByteArray& frame) {
    FUZZ_CHECK(frame.size() >= 8);
    FUZZ_CHECK(frame.size() <= kLongestFrame);
    FUZZ_CHECK(Field(frame, 2) == 0);
    const uint16_t length = Field(frame, 4);
    FUZZ_CHECK(length >= 2 && length <= 253);
    FUZZ_CHECK(frame.size() == 6 + length);
}

// Arbitrary pieces at arbitrary times.
void AnyStream(const uint8_t* data, size_t size) {
    ReplyFramer framer;
    uint32_t now = 0xFFFFF000u;  // the tick count wraps during the run
    qsizetype in = 0, out = 0;
    size_t at = 0;
    while (at < size) {
        const uint8_t control = data[at++];
        const size_t n = std::min<size_t>(control & 0x3F, size - at);
        // Top bits: no time passes, half the time-out, just over it, or long.
        static constexpr uint32_t kSteps[] = {0, kTimeoutMs / 2, kTimeoutMs + 1, 0x80000000u};
        now += kSteps[control >> 6];
        const QByteArray piece(reinterpret_cast<const char*>(data + at), qsizetype(n));
        at += n;
        framer.Append(piece, now, kTimeoutMs);
        in += piece.size();
        while (const std::optional<QByteArray> frame = framer.Next()) {
            CheckFrame(*frame);
            out += frame->size();
        }
        FUZZ_CHECK(out <= in);
        FUZZ_CHECK(framer.PendingBytes() < kLongestFrame);
    }
}

// Well-formed frames, cut anywhere, come back whole and in order.
void WellFormedStream(const uint8_t* data, size_t size) {
    std::vector<QByteArray> frames;
    QByteArray stream;
    size_t at = 0;
    while (at + 2 <= size && frames.size() < 16) {
        const uint16_t length = uint16_t(2 + data[at] % 252);  // 2 to 253
        const uint8_t tid = data[at + 1];
        at += 2;
        QByteArray frame;
        frame.append(char(0)).append(char(tid)).append(char(0)).append(char(0));
        frame.append(char(length >> 8)).append(char(length & 0xFF));
        for (int i = 0; i < length; ++i) frame.append(char(at < size ? data[at++] : 0));
        frames.push_back(frame);
        stream += frame;
    }
    ReplyFramer framer;
    std::vector<QByteArray> got;
    const uint32_t now = 1000;
    for (qsizetype sent = 0; sent < stream.size();) {
        const qsizetype n =
            std::min<qsizetype>(stream.size() - sent, 1 + (at < size ? data[at++] : 64));
        framer.Append(stream.mid(sent, n), now, kTimeoutMs);
        sent += n;
        while (const std::optional<QByteArray> frame = framer.Next()) got.push_back(*frame);
    }
    FUZZ_CHECK(got == frames);
    FUZZ_CHECK(framer.PendingBytes() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0)
        AnyStream(data + 1, size - 1);
    else
        WellFormedStream(data + 1, size - 1);
    return 0;
}
