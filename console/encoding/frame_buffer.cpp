/*
 * Builds request frames in a fixed-size buffer and supplies the small converters the frame
 * builders share. A write request starts with BeginWriteRequest, which leaves the length, register
 * count and byte count at zero. The builder then appends the register bytes, and
 * FinishWriteRequest derives those three fields from the final size, so it has to come last. Every
 * append checks the capacity of kMaxFrameBytes first and writes nothing when the bytes do not all
 * fit. The Set calls only overwrite bytes already appended.
 */
#include "encoding/frame_buffer.h"

#include "platform/number_text.h"

namespace {

// Offsets of the header fields.
constexpr int kLengthAt = 4;
constexpr int kRegisterCountAt = 10;
constexpr int kByteCountAt = 12;

}  // namespace

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

// frame is taken by value, so the caller's array is left as it was and the altered copy is
// returned.
QByteArray WithTransactionId(QByteArray frame, uint16_t id) {
    if (frame.size() < 2) return frame;
    frame[0] = static_cast<char>(id >> 8);
    frame[1] = static_cast<char>(id & 0xFF);
    return frame;
}

std::optional<uint8_t> CardUnitId(QStringView cardText) {
    const std::optional<int32_t> card = ToInt32(LeadingNumber(cardText));
    if (!card || *card < 0 || *card > 255) return std::nullopt;
    return static_cast<uint8_t>(*card);
}

uint8_t HexPairByte(QStringView hex, int i) {
    // An odd-length text gives a last pair of one digit, so "abc" has byte 1 equal to 0xC. Reading
    // stops at the first non-hex character, so "1g" gives 1 and "g1" gives 0.
    if (i < 0 || 2 * static_cast<qsizetype>(i) >= hex.size()) return 0;
    const QStringView pair = hex.mid(2 * static_cast<qsizetype>(i), 2);
    int value = 0;
    for (QChar c : pair) {
        const int digit = HexDigit(c);
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return static_cast<uint8_t>(value);
}

bool FrameBuffer::Append(uint8_t byte) {
    if (size_ >= kMaxFrameBytes) return false;
    data_[size_++] = byte;
    return true;
}

bool FrameBuffer::AppendWord(uint16_t word) {
    // Both bytes are checked before either is written, so a refused word never leaves half of
    // itself in the frame.
    if (size_ + 2 > kMaxFrameBytes) return false;
    Append(static_cast<uint8_t>(word >> 8));
    Append(static_cast<uint8_t>(word & 0xFF));
    return true;
}

bool FrameBuffer::AppendHex(QStringView hex, int count) {
    // The whole count is checked up front, so AppendHex appends either all count bytes or none.
    if (count < 0 || size_ + count > kMaxFrameBytes) return false;
    for (int i = 0; i < count; ++i) Append(HexPairByte(hex, i));
    return true;
}

bool FrameBuffer::SetByte(int at, uint8_t byte) {
    if (at < 0 || at >= size_) return false;
    data_[at] = byte;
    return true;
}

bool FrameBuffer::SetWord(int at, uint16_t word) {
    // at + 1 must also lie inside the written bytes, so a word cannot straddle the end of the
    // frame.
    if (at < 0 || at + 1 >= size_) return false;
    data_[at] = static_cast<uint8_t>(word >> 8);
    data_[at + 1] = static_cast<uint8_t>(word & 0xFF);
    return true;
}

QByteArray FrameBuffer::bytes() const {
    return QByteArray(reinterpret_cast<const char*>(data_.data()), size_);
}

void BeginWriteRequest(FrameBuffer& frame, uint16_t transactionId, uint8_t unit,
                       uint16_t startRegister) {
    frame.AppendWord(transactionId);
    frame.AppendWord(0);  // protocol id
    frame.AppendWord(0);  // length, set when finished
    frame.Append(unit);
    frame.Append(kWriteMultipleRegisters);
    frame.AppendWord(startRegister);
    frame.AppendWord(0);  // register count, set when finished
    frame.Append(0);      // byte count, set when finished
}

QByteArray FinishWriteRequest(FrameBuffer& frame) {
    // N counts the registers after the 13 header bytes. For example, a command code plus one
    // choice parameter makes 17 bytes, so N = 2, the length is 11 and the byte count is 4.
    const int registers = (frame.size() - kWriteHeaderBytes) / 2;
    frame.SetWord(kLengthAt, static_cast<uint16_t>(2 * registers + 7));
    frame.SetWord(kRegisterCountAt, static_cast<uint16_t>(registers));
    frame.SetByte(kByteCountAt, static_cast<uint8_t>(2 * registers));
    return frame.bytes();
}

QByteArray ReadRequestFrame(uint16_t transactionId, uint8_t unit, uint8_t functionCode,
                            uint16_t firstRegister, uint16_t count) {
    FrameBuffer frame;
    frame.AppendWord(transactionId);
    frame.AppendWord(0);  // protocol id
    frame.AppendWord(6);  // unit id, function code and the four bytes after them
    frame.Append(unit);
    frame.Append(functionCode);
    frame.AppendWord(firstRegister);
    frame.AppendWord(count);
    return frame.bytes();
}
