// The digital outputs and inputs of the controller's Torvo I/O bus as Modbus
// coils (outputs) and discrete inputs: bitmaps in the Modbus order, the first
// coil or input in bit 0 of the first byte, passed through unchanged. The two
// writes are held back by the write-access gate like the device commands;
// the reads are not.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "NX_K4720B_API.h"
#include "transport.h"

namespace nxk {
namespace {

constexpr uint16_t kCoilOn = 0xFF00;
constexpr uint16_t kCoilOff = 0x0000;

// Bitmap bytes of `count` coils or inputs.
constexpr std::size_t BitmapBytes(uint8_t count) {
    return (std::size_t(count) + 7) / 8;
}

// Reads `count` coils (or discrete inputs) from `start`. On success the
// bitmap gets at most BitmapBytes(count) bytes: no more than the reply's byte
// count says and no more than the reply really holds after that count, and
// *byteCount the number copied. On failure the first bitmap byte (when the
// bitmap has one) and *byteCount are 0.
int32_t ReadBits(int32_t sock, uint8_t unit, uint8_t start, uint8_t count, bool inputs,
                 uint8_t* bitmap, int32_t* byteCount) {
    ResetFrame(sock);
    SetRequestHeader(unit, start, count);
    const int32_t result = inputs ? SendReadDiscrete() : SendReadCoils();
    const std::size_t room = BitmapBytes(count);
    std::size_t copied = 0;
    if (result == kResultDone) {
        const std::size_t length = std::size_t(std::max(ReplyLength(), 0));
        const std::size_t received = length > kRepData ? length - kRepData : 0;
        copied = std::min({std::size_t(Reply()[kRepByteCount]), received, room});
        if (bitmap) std::copy_n(Reply().begin() + kRepData, copied, bitmap);
    } else if (bitmap && room > 0) {
        bitmap[0] = 0;
    }
    if (byteCount) *byteCount = int32_t(copied);
    return result;
}

}  // namespace
}  // namespace nxk

using namespace nxk;

extern "C" int32_t NXK01_READ_TORVO_MultiDO(int32_t sock, unsigned char unit, unsigned char start,
                                            unsigned char count, unsigned char* bitmap,
                                            int32_t* byteCount) {
    return ReadBits(sock, unit, start, count, false, bitmap, byteCount);
}

extern "C" int32_t NXK02_READ_TORVO_MultiDI(int32_t sock, unsigned char unit, unsigned char start,
                                            unsigned char count, unsigned char* bitmap,
                                            int32_t* byteCount) {
    return ReadBits(sock, unit, start, count, true, bitmap, byteCount);
}

extern "C" int32_t NXK02_READ_TORVO_SingleDI(int32_t sock, unsigned char unit,
                                             unsigned char address, unsigned char* value) {
    uint8_t bits = 0;
    int32_t bytes = 0;
    const int32_t result = ReadBits(sock, unit, address, 1, true, &bits, &bytes);
    if (value) *value = bits;
    return result;
}

extern "C" int32_t NXK15_WRITE_TORVO_MultiDO(int32_t sock, unsigned char unit, unsigned char start,
                                             unsigned char count, const unsigned char* bitmap) {
    const std::size_t bytes = BitmapBytes(count);
    if (bytes > 0 && !bitmap) return 1;
    ResetFrame(sock);
    SetRequestHeader(unit, start, count);
    Request()[kReqByteCount] = uint8_t(bytes);
    std::copy_n(bitmap, bytes, Request().begin() + kReqData);
    return SendWriteCoils();
}

extern "C" int32_t NXK05_WRITE_TORVO_SingleDO(int32_t sock, unsigned char unit,
                                              unsigned char address, unsigned char on) {
    ResetFrame(sock);
    SetRequestHeader(unit, address, on ? kCoilOn : kCoilOff);
    return SendWriteCoil();
}
