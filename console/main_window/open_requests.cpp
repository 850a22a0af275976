/*
 * Keeps the requests on the wire in a list in the order they went out, and hands out their
 * transaction ids. Open appends a request and moves the next id past the one it took, while NextId
 * passes over ids an open request still carries. Answer matches a reply to a request by id,
 * request function code, connection and the lack of a reply. TakeGivenUp and TakeLost close one
 * request nobody waits for per call, oldest first, and hand it on with ten zero bytes.
 */
#include "main_window/open_requests.h"

#include <algorithm>
#include <utility>

#include "platform/tick_count.h"

namespace {

// What an exchange that ended without its reply leaves: function code 0,
// which the reply handlers take for an invalid reply.
constexpr int kMissingReplySize = 10;

// The casts keep the value, because ids stay within 1 to 3001. For example, 3001 gives 1.
uint16_t After(uint16_t id) {
    return static_cast<uint16_t>(modbus::NextTransactionId(static_cast<int16_t>(id)));
}

// The function code whose requests a reply of the function-code byte answers.
std::optional<FunctionCode> RequestCodeOf(uint8_t functionCode) {
    // A normal and an exception code give the same request code: 3 and 0x83 both give FC3.
    switch (modbus::RouteOf(functionCode)) {
        case modbus::ReplyRoute::FC16:
            return FunctionCode::FC16;
        case modbus::ReplyRoute::FC3:
            return FunctionCode::FC3;
        case modbus::ReplyRoute::FC4:
            return FunctionCode::FC4;
        case modbus::ReplyRoute::None:
            break;
    }
    return std::nullopt;
}

}  // namespace

HandedReply WithoutReply(RequestRecord record, modbus::ReplyWait wait) {
    // The zero bytes put 0 at the function-code offset, which RouteOf sends nowhere.
    return HandedReply{QByteArray(kMissingReplySize, '\0'), std::move(record), wait};
}

uint16_t OpenRequests::NextId() const {
    uint16_t id = next_;
    // At most one round of the ids: were every id open, the next would do.
    for (int i = 0; i < modbus::kLastTransactionId && Carries(id); ++i) id = After(id);
    return id;
}

bool OpenRequests::Carries(uint16_t id) const {
    return std::any_of(open_.begin(), open_.end(), [id](const Request& r) { return r.id == id; });
}

OpenRequests::Handle OpenRequests::Open(RequestRecord record, uint16_t id, uint64_t life,
                                        uint32_t now, bool waited) {
    // next_ follows the id used, not NextId's own search. Opening with 3001 sets it to 1.
    next_ = After(id);
    Request request;
    request.record = std::move(record);
    request.id = id;
    request.life = life;
    request.sentTick = now;
    request.waited = waited;
    return open_.insert(open_.end(), std::move(request));
}

OpenRequests::Handle OpenRequests::Answer(const QByteArray& reply, uint64_t life) {
    const std::optional<uint16_t> id = modbus::TransactionId(reply);
    const std::optional<uint8_t> functionCode = modbus::FunctionCode(reply);
    const std::optional<FunctionCode> code =
        functionCode ? RequestCodeOf(*functionCode) : std::nullopt;
    // A reply shorter than eight bytes has no function code and answers nothing.
    if (!id || !code) return open_.end();
    const Handle found = std::find_if(open_.begin(), open_.end(), [&](const Request& r) {
        // The !r.reply test stops a second copy of a reply from answering a waited request that
        // already holds one.
        return r.id == *id && r.record.code == *code && r.life == life && !r.reply;
    });
    // Only a waited request stores the reply. A match nobody waits for is returned as it is.
    if (found != open_.end() && found->waited) found->reply = reply;
    return found;
}

OpenRequests::Request OpenRequests::Close(Handle request) {
    Request closed = std::move(*request);
    open_.erase(request);
    return closed;
}

std::optional<HandedReply> OpenRequests::TakeGivenUp(uint32_t now, int64_t timeoutMs) {
    const Handle due = std::find_if(open_.begin(), open_.end(), [&](const Request& r) {
        return !r.waited && int64_t{TicksBetween(r.sentTick, now)} > timeoutMs;
    });
    if (due == open_.end()) return std::nullopt;
    return WithoutReply(Close(due).record, modbus::ReplyWait::Unanswered);
}

std::optional<HandedReply> OpenRequests::TakeLost(uint64_t life) {
    const Handle lost = std::find_if(open_.begin(), open_.end(),
                                     [&](const Request& r) { return !r.waited && r.life != life; });
    if (lost == open_.end()) return std::nullopt;
    return WithoutReply(Close(lost).record, modbus::ReplyWait::ConnectionLost);
}

std::optional<int64_t> OpenRequests::NextGiveUpIn(uint32_t now, int64_t timeoutMs) const {
    std::optional<int64_t> soonest;
    for (const Request& r : open_) {
        if (r.waited) continue;
        // The result is clamped at 0: with a time-out of 500 and 620 ms gone, it gives 0, not
        // -120.
        const int64_t due = std::max<int64_t>(timeoutMs - TicksBetween(r.sentTick, now), 0);
        if (!soonest || due < *soonest) soonest = due;
    }
    return soonest;
}

const OpenRequests::Request* OpenRequests::InnermostWait() const {
    // The search starts from the newest, so the latest unanswered wait is found first.
    for (auto r = open_.rbegin(); r != open_.rend(); ++r)
        if (r->waited && !r->reply) return &*r;
    return nullptr;
}

bool OpenRequests::PollOpen() const {
    return std::any_of(open_.begin(), open_.end(), [](const Request& r) { return r.record.poll; });
}

void OpenRequests::Clear() {
    open_.clear();
    next_ = 1;
}
