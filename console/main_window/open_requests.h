// The requests the console has put on the wire and not closed yet, and the
// transaction ids they carry.
//
// Every request takes the next transaction id as it goes out: the ids run
// from 1 to 3001 and then start again at 1, and an id an open request still
// carries is passed over, so that no two open requests ever carry the same
// id. One request at a time therefore goes out as 1, 2, 3 ... 3001, 1, and a
// request sent while another waits (the emergency stop, a zeroing, a second
// Send) carries an id of its own.
//
// A reply answers the one open request that went out on the same connection
// with the reply's transaction id and function code (a normal or an
// exception reply of it), and has not been answered yet. A reply that
// answers no open request (a late one, a copy, a stray id, another function
// code, one to a request of an earlier connection) answers nothing.
//
// A request ends in one of three ways: its reply comes; it is given up (its
// sender stops waiting, or nobody waits for it and it stays unanswered for
// the response time-out); or the connection it went out on ends. The class
// only keeps the books: the engine takes each ended request out and hands it
// to the reply handler of its function code.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <list>
#include <optional>

#include "main_window/request_record.h"

class OpenRequests {
  public:
    // A request on the wire.
    struct Request {
        RequestRecord record;
        // Its transaction id.
        uint16_t id = 0;
        // The connection it went out on (a number the engine counts up with
        // each connect and close).
        uint64_t life = 0;
        // When it went out, or when the operator last chose to wait on.
        uint32_t sentTick = 0;
        // A sender waits for it and takes its reply when it comes.
        bool waited = false;
        // The reply, once it has come (waited requests only: a request
        // nobody waits for is closed as soon as its reply comes).
        std::optional<QByteArray> reply;
    };
    using Handle = std::list<Request>::iterator;

    // The transaction id the next request takes.
    uint16_t NextId() const;

    // A request that has just gone out with id (NextId() when it was built),
    // on connection life at tick now. The next request takes the id after it.
    Handle Open(RequestRecord record, uint16_t id, uint64_t life, uint32_t now, bool waited);

    // The open request a reply arrived on connection life answers (a normal
    // or an exception reply of its function code); End() when none. The
    // reply of a waited request is kept with it until its sender takes it.
    Handle Answer(const QByteArray& reply, uint64_t life);
    Handle End() { return open_.end(); }

    // Takes a request out of the books.
    Request Close(Handle request);

    // Takes out the oldest request nobody waits for that has stayed
    // unanswered for more than timeoutMs at tick now; nothing when none has.
    std::optional<HandedReply> TakeGivenUp(uint32_t now, int64_t timeoutMs);
    // Takes out the oldest request nobody waits for whose connection is not
    // life (the current one); nothing when none.
    std::optional<HandedReply> TakeLost(uint64_t life);
    // The milliseconds from now until the oldest request nobody waits for is
    // due to be given up (0 when one is due already); nothing when there is
    // none.
    std::optional<int64_t> NextGiveUpIn(uint32_t now, int64_t timeoutMs) const;

    // The innermost request a sender waits for that has no reply yet; nullptr
    // when none.
    const Request* InnermostWait() const;
    // No request is open.
    bool Empty() const { return open_.empty(); }
    // A position query is open.
    bool PollOpen() const;

    // The state at load: no request open, the next id 1.
    void Clear();

  private:
    // An open request carries id.
    bool Carries(uint16_t id) const;

    std::list<Request> open_;
    // The id after the last one taken.
    uint16_t next_ = 1;
};

// How an exchange that ended without its reply is handed over: the 10 zero
// bytes in place of the reply, with the record of its request.
HandedReply WithoutReply(RequestRecord record, modbus::ReplyWait wait);
