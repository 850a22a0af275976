// Param.log records for tests: the 15-byte address text followed by the six
// graph ranges as 32-bit little-endian integers.
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

inline QByteArray Int32LE(int32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return b;
}

inline QByteArray Record(const QByteArray& address15, std::array<int32_t, 6> ranges) {
    QByteArray bytes = address15;
    for (int32_t v : ranges) bytes += Int32LE(v);
    return bytes;
}

// The record written when nothing was read: the default address and ranges.
inline const QByteArray kDefaultRecord = Record("192.168.0.16   ", {0, 3000, 0, 3000, 0, 2000});
