// What the console's request-frame builders share: the outcome a builder
// hands to its send module, the card number as unit id, hex digits to bytes,
// and a frame buffer that refuses to grow past the largest request instead
// of writing beyond it.
//
// The builders are pure: they read plain texts and numbers, show nothing and
// send nothing. A send module reads the controls, calls a builder, shows the
// builder's messages in order and hands the frame, if any, to its sender.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

// The message for a card number that is no unit id.
inline const QString kMsgWrongCardNumber = QStringLiteral("Wrong Card Number!");

// The command register every device command is written to.
inline constexpr uint16_t kCommandRegister = 8000;
// Function codes of the console's requests.
inline constexpr uint8_t kReadHoldingRegisters = 0x03;
inline constexpr uint8_t kReadInputRegisters = 0x04;
inline constexpr uint8_t kWriteMultipleRegisters = 0x10;

// The largest request: the 13 header bytes of a function-code-16 write and
// 27 registers (the command code and 26 parameter registers).
inline constexpr int kWriteHeaderBytes = 13;
inline constexpr int kMaxFrameRegisters = 27;
inline constexpr int kMaxFrameBytes = kWriteHeaderBytes + 2 * kMaxFrameRegisters;

// Why a builder made no frame.
enum class FrameRefusal {
    None,              // built
    NoCommandPanel,    // no command panel is shown: nothing is sent or shown
    WrongCard,         // the card number is no unit id 0 to 255 ("Wrong Card Number!")
    TooManyRegisters,  // the parameters need more registers than a frame carries
    NoCommandCode,     // the command is a read and has no command frame
    WrongParameter,    // a parameter text the console refuses (with its message); a batch
                       // run stops at such a row
    UnknownName,       // the name is none of those the builder knows
    BadOctet,          // a network-settings or IP-filter box cannot become a byte
};

// The outcome of a builder.
struct FrameBuild {
    // The finished request, ready for the sender; empty when refused.
    QByteArray frame;
    // Message boxes to show, in this order, before the frame is sent (or
    // instead of it): the text alone, an OK button, no icon, no title of its
    // own. A build with a message about a parameter is refused
    // (WrongParameter): nothing is sent.
    QStringList messages;
    FrameRefusal refusal = FrameRefusal::None;

    bool ok() const { return refusal == FrameRefusal::None; }
};

// frame with its transaction id (bytes 0 and 1, high byte first) replaced by
// id. A send module that shows messages before sending writes the id it reads
// after the last box has closed, since a reply handled meanwhile advances it.
// A frame shorter than two bytes is returned unchanged.
QByteArray WithTransactionId(QByteArray frame, uint16_t id);

// The unit id a card-number text gives: the number the text begins with (0
// when it begins with none; blanks skipped), rounded to the nearest whole
// number with halves to even; nullopt when that lies outside 0 to 255.
// "1" is 1, "" and "abc" are 0, "254.5" is 254, "255.5" and "-1" are refused,
// "-0.5" is 0.
std::optional<uint8_t> CardUnitId(QStringView cardText);

// Byte i of a hex text taken two digits at a time from the left: the pair at
// 2i, 2i + 1 read as a hexadecimal number (upper or lower case; the digits
// up to the first that is not one), 0 when the text ends before the pair.
uint8_t HexPairByte(QStringView hex, int i);

// Value of a hex digit (either letter case), or -1.
int HexDigit(QChar c);

// A request under construction: at most kMaxFrameBytes bytes, zero-filled.
// A write that would go past the end writes nothing and reports false; the
// builder then refuses the frame.
class FrameBuffer {
  public:
    bool Append(uint8_t byte);
    bool AppendWord(uint16_t word);  // high byte first
    // count bytes from the hex text, by HexPairByte.
    bool AppendHex(QStringView hex, int count);
    // Overwrite bytes already written; false when `at` lies beyond them.
    bool SetByte(int at, uint8_t byte);
    bool SetWord(int at, uint16_t word);

    int size() const { return size_; }
    QByteArray bytes() const;

  private:
    std::array<uint8_t, kMaxFrameBytes> data_{};
    int size_ = 0;
};

// The header of a function-code-16 write: transaction id, protocol id 0,
// unit, function code 0x10 and the start register, with the length, register
// count and byte count left 0 for FinishWriteRequest.
void BeginWriteRequest(FrameBuffer& frame, uint16_t transactionId, uint8_t unit,
                       uint16_t startRegister);
// Fills in the length (2N + 7), the register count N and the byte count 2N
// of a write whose registers follow byte 12, and returns the frame.
QByteArray FinishWriteRequest(FrameBuffer& frame);

// A 12-byte read request: transaction id, protocol id 0, length 6, unit,
// function code, first register, register count.
QByteArray ReadRequestFrame(uint16_t transactionId, uint8_t unit, uint8_t functionCode,
                            uint16_t firstRegister, uint16_t count);
