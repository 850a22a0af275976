// Cuts the byte stream of the console's socket into Modbus/TCP replies by
// their length field.
//
// Bytes are collected until a whole frame (six header bytes plus the length
// field's count) has arrived; several frames that arrive together come out
// one after the other. Bytes whose header cannot start a frame (protocol id
// not 0, length field below 2 or above 253) are dropped together with
// everything collected behind them, since the stream offers no way to find
// the next frame start inside them. An incomplete frame that is still
// waiting for its rest after the reply time-out is dropped when the next
// bytes arrive, so that it cannot swallow a later reply.
//
// Window-free: the caller hands in the bytes and the tick count of their
// arrival and takes the frames out.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

class ReplyFramer {
  public:
    // Adds bytes that arrived at tick count now. Bytes still waiting from
    // more than timeoutMs milliseconds before are dropped first.
    void Append(const QByteArray& bytes, uint32_t now, int32_t timeoutMs);

    // The next whole frame, or nullopt while none is complete.
    std::optional<QByteArray> Next();

    // Forgets everything collected (a new or closed connection).
    void Clear();

    // Bytes collected that do not form a whole frame yet.
    qsizetype PendingBytes() const { return pending_.size(); }

  private:
    QByteArray pending_;
    // Tick count at which the oldest collected byte arrived.
    uint32_t pendingSince_ = 0;
    // Tick count of the latest Append.
    uint32_t lastArrival_ = 0;
};
