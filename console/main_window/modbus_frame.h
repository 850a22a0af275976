// Modbus/TCP frames as the console's request engine sees them: field access
// that never reads past a frame, the routing of a reply by its function-code
// byte, and the counters that advance with every exchange. Plain values only.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace modbus {

// Header: transaction id (2), protocol id (2), length of the rest (2), unit id.
inline constexpr int kHeaderSize = 6;
// Byte offset of the function code.
inline constexpr int kFunctionCodeAt = 7;
// The length field of a frame that can be handled: unit id and function code
// at least, and no more than a Modbus/TCP frame may carry.
inline constexpr int kMinLengthField = 2;
inline constexpr int kMaxLengthField = 253;

// Transaction ids run from 1 to 3001, then start again at 1.
inline constexpr int16_t kLastTransactionId = 3001;
// The frame logs use rows 1 to 1000 in turn.
inline constexpr int32_t kLastLogRow = 1000;

// Byte i of a frame; nullopt when the frame is shorter.
inline std::optional<uint8_t> Byte(const QByteArray& frame, qsizetype i) {
    if (i < 0 || i >= frame.size()) return std::nullopt;
    return static_cast<uint8_t>(frame.at(i));
}

// The 16-bit field at bytes i and i + 1, high byte first; nullopt when the
// frame is shorter.
inline std::optional<uint16_t> Word(const QByteArray& frame, qsizetype i) {
    const auto high = Byte(frame, i);
    const auto low = Byte(frame, i + 1);
    if (!high || !low) return std::nullopt;
    return static_cast<uint16_t>(*high << 8 | *low);
}

// The signed 32-bit value at bytes i to i + 3, high register first, each
// register high byte first; nullopt when the frame is shorter.
inline std::optional<int32_t> Int32(const QByteArray& frame, qsizetype i) {
    const auto high = Word(frame, i);
    const auto low = Word(frame, i + 2);
    if (!high || !low) return std::nullopt;
    return static_cast<int32_t>(uint32_t{*high} << 16 | uint32_t{*low});
}

inline std::optional<uint16_t> TransactionId(const QByteArray& frame) {
    return Word(frame, 0);
}

inline std::optional<uint8_t> FunctionCode(const QByteArray& frame) {
    return Byte(frame, kFunctionCodeAt);
}

// The function code of the requests a reply answers, by its function-code
// byte.
enum class ReplyRoute { None, FC16, FC3, FC4 };

constexpr ReplyRoute RouteOf(uint8_t functionCode) {
    struct Entry {
        uint8_t functionCode;
        ReplyRoute route;
    };
    // A normal reply and an exception reply (function code + 0x80) answer
    // the same request.
    constexpr Entry kRoutes[] = {
        {3, ReplyRoute::FC3},    {0x83, ReplyRoute::FC3}, {4, ReplyRoute::FC4},
        {0x84, ReplyRoute::FC4}, {16, ReplyRoute::FC16},  {0x90, ReplyRoute::FC16},
    };
    for (const Entry& e : kRoutes)
        if (e.functionCode == functionCode) return e.route;
    return ReplyRoute::None;
}

// How a request's exchange ended: its reply came; it was given up (the
// operator's Abort or Yes to the time-out question, or a request nobody waits
// for left unanswered for the response time-out); or the connection ended
// before the reply came. An exchange that ended without its reply is handled
// with 10 zero bytes in place of the reply.
enum class ReplyWait { Answered, Unanswered, ConnectionLost };

// The transaction id after id: id + 1 while below 3001, else 1.
constexpr int16_t NextTransactionId(int16_t id) {
    return id < kLastTransactionId ? static_cast<int16_t>(id + 1) : int16_t{1};
}

// The log row after counter: counter + 1 while below 1000, else 1.
constexpr int32_t NextLogRow(int32_t counter) {
    return counter < kLastLogRow ? counter + 1 : 1;
}

// A byte as exactly two upper-case hexadecimal digits ("05", "AB"), as the
// frame logs and the position display show bytes.
inline QString ByteToHex(uint8_t value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace modbus
