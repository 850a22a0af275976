/*
 * Collects socket bytes in pending_ and cuts whole frames off its front. Append first drops a
 * partial frame that has waited too long, then adds the new bytes. Next yields one frame per call,
 * so several frames that arrive together need repeated calls.
 */
#include "main_window/reply_framer.h"

#include <algorithm>

#include "main_window/modbus_frame.h"
#include "platform/tick_count.h"

void ReplyFramer::Append(const QByteArray& bytes, uint32_t now, int32_t timeoutMs) {
    if (!pending_.isEmpty()) {
        const int64_t waited = TicksBetween(pendingSince_, now);
        // A negative time-out counts as zero. Example: pendingSince_ 1000, now 1600 and timeoutMs
        // 500 give 600 > 500, so the partial frame is dropped.
        if (waited > std::max<int32_t>(timeoutMs, 0)) pending_.clear();
    }
    if (pending_.isEmpty()) pendingSince_ = now;
    lastArrival_ = now;
    pending_.append(bytes);
}

std::optional<QByteArray> ReplyFramer::Next() {
    // The protocol id is known from four bytes on, the length from six.
    if (const auto protocolId = modbus::Word(pending_, 2); protocolId && *protocolId != 0) {
        pending_.clear();
        return std::nullopt;
    }
    const auto length = modbus::Word(pending_, 4);
    if (!length) return std::nullopt;
    if (*length < modbus::kMinLengthField || *length > modbus::kMaxLengthField) {
        pending_.clear();
        return std::nullopt;
    }
    // A length field of 6 makes a 12-byte frame.
    const qsizetype total = modbus::kHeaderSize + *length;
    if (pending_.size() < total) return std::nullopt;
    QByteArray frame = pending_.left(total);
    pending_.remove(0, total);
    // What follows began to arrive with the latest bytes.
    pendingSince_ = lastArrival_;
    return frame;
}

void ReplyFramer::Clear() {
    pending_.clear();
}
