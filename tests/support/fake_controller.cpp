/*
 * Runs a loopback Modbus/TCP server on its own thread for tests. It answers each request from four
 * 65536-entry tables and can bend the reply according to a queue of pushed Behaviours. The serving
 * thread polls the listening socket, a wake-up pipe and every connection, and cuts received bytes
 * into frames by the MBAP length field. Each frame goes to OnRequest, which takes the next
 * Behaviour, logs the request and builds the reply with Answer; Transmit then turns the reply into
 * timed Pending pieces on that connection's queue. The test thread shares the tables, script, log
 * and counters under mutex_ and reaches the serving thread through single bytes on the pipe, and
 * requestArrived_ wakes the Wait methods.
 */
#include "fake_controller.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace fake {

using Clock = std::chrono::steady_clock;

// One timed unit of output on a connection. It is either bytes sent once when has passed, or, with
// closeAfter, the point at which the connection is closed. A gated unit stays queued until
// OpenGate clears the flag.
struct FakeController::Pending {
    Clock::time_point when;
    Bytes bytes;
    bool closeAfter = false;
    bool reset = false;  // close with RST instead of FIN
    bool gated = false;  // waits for OpenGate()
};

// Per-connection state touched only by the serving thread, apart from the pointer list in
// connections_. input holds received bytes until a whole frame is present. out stays in due-time
// order because Transmit never schedules earlier than its last entry. id is the value of accepted_
// once this connection was counted.
struct FakeController::Connection {
    int fd = -1;
    int id = 0;
    Bytes input;
    std::vector<Pending> out;  // in the order they are due
    Bytes held;                // a reply waiting to be joined with the next one
};

namespace {

// Start address of a function-16 write whose registers, with motion enabled, are also handed to
// motion_.Command.
constexpr uint16_t kCommandRegister = 8000;

// Reads a big-endian value from b[at] and b[at + 1]; both must exist. For example, bytes 0x1F and
// 0x40 give 8000.
uint16_t Get16(const Bytes& b, size_t at) {
    return uint16_t(b[at] << 8 | b[at + 1]);
}
// Appends v high byte first, the order Modbus/TCP uses for header fields and registers.
void Put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

}  // namespace

// Binds port 0 on loopback so the kernel picks a free port, reads that port back and closes
// without listening. Connections to the port are therefore refused until something else binds it.
uint16_t ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// The MBAP length counts the unit id plus the PDU. For example, a 5-byte PDU gives length 6 and a
// 12-byte frame.
Bytes Frame(uint16_t transactionId, uint8_t unitId, const Bytes& pdu) {
    Bytes f;
    Put16(f, transactionId);
    Put16(f, 0);
    Put16(f, uint16_t(pdu.size() + 1));
    f.push_back(unitId);
    f.insert(f.end(), pdu.begin(), pdu.end());
    return f;
}

// Each table has one entry per 16-bit address, so every uint16_t index is in range. Coils and
// discrete inputs use one byte per bit.
FakeController::FakeController(uint16_t port)
    : holding_(65536), input_(65536), coils_(65536), discrete_(65536) {
    // Non-blocking: the serving loop accepts until no connection is waiting.
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) throw std::runtime_error("fake controller: socket");
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only, never another address
    addr.sin_port = htons(port);
    // A port of 0 means any free port. A taken port makes bind fail, and the system_error carries
    // errno and the address to the caller.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, SOMAXCONN) != 0) {
        // errno is saved first because close may change it.
        const int error = errno;
        ::close(listenFd_);
        throw std::system_error(error, std::generic_category(),
                                "cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    // Reads back the bound port, which differs from port only when port was 0.
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // The pipe interrupts Serve's poll from other threads. It is non-blocking so neither the
    // writes here nor Serve's read can stall.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("fake controller: pipe");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    // The thread starts last, once every descriptor it polls exists.
    thread_ = std::thread([this] { Serve(); });
}

// Writes 'q' so Serve returns, joins it, and only then frees the connections it left open, so the
// serving thread never touches a deleted Connection.
FakeController::~FakeController() {
    const char quit = 'q';
    (void)!::write(wakeWrite_, &quit, 1);
    thread_.join();
    for (Connection* c : connections_) {
        ::close(c->fd);
        delete c;
    }
    ::close(listenFd_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

void FakeController::UseAsController() const {
    ::setenv("NXK_MODBUS_PORT", std::to_string(port_).c_str(), 1);
}

// Behaviours are used in push order by OnRequest, one per request across all connections. A
// Behaviour pushed after some requests applies to the next request, not to earlier ones.
void FakeController::Push(Behaviour behaviour) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(behaviour));
}

// The flag is set under the lock before the byte is written, so Serve, woken by the byte, always
// sees it. Only pieces queued when Serve handles the byte are ungated.
void FakeController::OpenGate() {
    {
        std::lock_guard lock(mutex_);
        openGateRequested_ = true;
    }
    const char open = 'g';
    (void)!::write(wakeWrite_, &open, 1);
}

std::size_t FakeController::PiecesSent() const {
    std::lock_guard lock(mutex_);
    return piecesSent_;
}

// Shares requestArrived_ with the other Wait methods; Serve notifies it after each piece handed to
// send.
bool FakeController::WaitForPiecesSent(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return requestArrived_.wait_for(lock, timeout, [&] { return piecesSent_ >= n; });
}

// An empty clock is replaced by one reading steady_clock. Motion is then applied inside OnRequest
// on every later request.
void FakeController::EnableMotion(MotionClock clock) {
    std::lock_guard lock(mutex_);
    motionClock_ = clock ? std::move(clock) : MotionClock([] { return Clock::now(); });
}

void FakeController::SetHolding(uint16_t address, uint16_t value) {
    std::lock_guard lock(mutex_);
    holding_[address] = value;
}
// The high word goes to address and the low word to address + 1, which wraps from 65535 to 0. For
// example, 0x00012345 at 10 sets 10 to 0x0001 and 11 to 0x2345.
void FakeController::SetHolding32(uint16_t address, uint32_t value) {
    std::lock_guard lock(mutex_);
    holding_[address] = uint16_t(value >> 16);
    holding_[uint16_t(address + 1)] = uint16_t(value);
}
uint16_t FakeController::Holding(uint16_t address) const {
    std::lock_guard lock(mutex_);
    return holding_[address];
}
void FakeController::SetInput(uint16_t address, uint16_t value) {
    std::lock_guard lock(mutex_);
    input_[address] = value;
}
// Same word order and wrap as SetHolding32.
void FakeController::SetInput32(uint16_t address, uint32_t value) {
    std::lock_guard lock(mutex_);
    input_[address] = uint16_t(value >> 16);
    input_[uint16_t(address + 1)] = uint16_t(value);
}
void FakeController::SetCoil(uint16_t address, bool on) {
    std::lock_guard lock(mutex_);
    coils_[address] = on;
}
bool FakeController::Coil(uint16_t address) const {
    std::lock_guard lock(mutex_);
    return coils_[address] != 0;
}
void FakeController::SetDiscreteInput(uint16_t address, bool on) {
    std::lock_guard lock(mutex_);
    discrete_[address] = on;
}

// Returns a copy, so the caller can inspect it while the serving thread keeps appending.
std::vector<Request> FakeController::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}
// Clears only the log. scriptUsed_ and accepted_ keep counting, so later requests still take later
// Behaviours.
void FakeController::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}
// Compares against the log's size, so n counts from the last ClearRequests.
bool FakeController::WaitForRequests(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return requestArrived_.wait_for(lock, timeout, [&] { return requests_.size() >= n; });
}
bool FakeController::WaitForAccepted(int n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return requestArrived_.wait_for(lock, timeout, [&] { return accepted_ >= n; });
}
int FakeController::AcceptedConnections() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}
int FakeController::OpenConnections() const {
    std::lock_guard lock(mutex_);
    return int(connections_.size());
}
// As in OpenGate, the flag is set before the wake byte, so Serve sees it when the byte wakes it.
void FakeController::DropConnections() {
    {
        std::lock_guard lock(mutex_);
        dropRequested_ = true;
    }
    const char drop = 'd';
    (void)!::write(wakeWrite_, &drop, 1);
}

// Answers one request from the bank, as a controller would.
Bytes FakeController::Answer(const Bytes& req) {
    // Called with mutex_ held. Transaction id, unit id and function code come from bytes 0–1, 6
    // and 7.
    const uint16_t tid = Get16(req, 0);
    const uint8_t unit = req[6];
    const uint8_t fc = req[7];
    // An exception echoes the function code with the high bit set (3 becomes 0x83), followed by
    // the code.
    auto exception = [&](uint8_t code) { return Frame(tid, unit, {uint8_t(fc | 0x80), code}); };
    // Every supported function keeps start and count (or value) in bytes 8–11, so a shorter frame
    // gets exception 3.
    if (req.size() < 12) return exception(3);
    const uint16_t start = Get16(req, 8);
    const uint16_t count = Get16(req, 10);
    Bytes pdu{fc};
    switch (fc) {
        case 1:
        case 2: {
            // start + count is computed in int and cannot wrap. For example, start 65530 with
            // count 10 gives 65540 and exception 2.
            if (count < 1 || count > 2000 || start + count > 65536) return exception(2);
            const auto& bits = fc == 1 ? coils_ : discrete_;
            // Bit i lands in byte i / 8 at bit i % 8, least significant first. For example, count
            // 10 needs 2 bytes, and bit 9 is bit 1 of the second byte.
            Bytes map((count + 7) / 8);
            for (uint16_t i = 0; i < count; ++i)
                if (bits[start + i]) map[i / 8] |= uint8_t(1 << (i % 8));
            pdu.push_back(uint8_t(map.size()));
            pdu.insert(pdu.end(), map.begin(), map.end());
            break;
        }
        case 3:
        case 4: {
            if (count < 1 || count > 125 || start + count > 65536) return exception(2);
            const auto& regs = fc == 3 ? holding_ : input_;
            // At most 125 registers, so the byte count of 250 fits in one byte.
            pdu.push_back(uint8_t(count * 2));
            for (uint16_t i = 0; i < count; ++i) Put16(pdu, regs[start + i]);
            break;
        }
        case 5:
            // For function 5 the second field is the value: 0xFF00 sets the coil, 0 clears it, and
            // anything else gets exception 3.
            if (count != 0xFF00 && count != 0) return exception(3);
            coils_[start] = count == 0xFF00;
            // The reply echoes function code, address and value, which are request bytes 7–11.
            pdu.assign(req.begin() + 7, req.begin() + 12);
            break;
        case 15:
        case 16: {
            if (req.size() < 13) return exception(3);
            const size_t bc = req[12];
            // The frame must hold all bc data bytes. Quantities beyond the byte count are not
            // rejected; the loop below skips them.
            if (req.size() < 13 + bc || start + count > 65536) return exception(2);
            for (uint16_t i = 0; i < count; ++i) {
                // Coil bits are unpacked least significant first, and registers take two bytes
                // each, high first. For example, with bc 4 registers 0 and 1 are written, and
                // register 2 is skipped since 2 * 2 + 1 = 5 is not below 4.
                if (fc == 15 && i / 8 < bc)
                    coils_[start + i] = (req[13 + i / 8] >> (i % 8)) & 1;
                else if (fc == 16 && size_t(i) * 2 + 1 < bc)
                    holding_[start + i] = Get16(req, 13 + size_t(i) * 2);
            }
            // The reply to a multiple write echoes function code, start and quantity.
            pdu.assign(req.begin() + 7, req.begin() + 12);
            break;
        }
        default:
            return exception(1);
    }
    return Frame(tid, unit, pdu);
}

// Runs on the serving thread for each frame of at least 8 bytes. Under the lock it takes the next
// Behaviour (a default one once the script is used up), logs the request and builds the reply. The
// Behaviour then reshapes the reply outside the lock before Transmit queues it.
void FakeController::OnRequest(Connection& c, Bytes frame) {
    Behaviour b;
    Bytes reply;
    {
        std::lock_guard lock(mutex_);
        if (scriptUsed_ < script_.size()) b = script_[scriptUsed_++];
        requests_.push_back(Request{c.id, frame});
        if (motionClock_) {
            const MotionTime now = motionClock_();
            // Positions are advanced to now before Answer reads the bank, so reads see the current
            // motion state.
            motion_.Advance(now, holding_);
            reply = Answer(frame);
            // A command the bank took (a write to the command register).
            if (frame[7] == 16 && reply.size() > 7 && reply[7] == 16 &&
                Get16(frame, 8) == kCommandRegister) {
                // Runs only when the write succeeded, which means reply[7] is still 16 rather than
                // an exception. The registers are collected within both the quantity and the byte
                // count, as in Answer, and applied after Answer has stored them.
                std::vector<uint16_t> registers;
                const size_t byteCount = frame[12];
                for (size_t i = 0; i < Get16(frame, 10) && 2 * i + 1 < byteCount; ++i)
                    registers.push_back(Get16(frame, 13 + 2 * i));
                motion_.Command(registers, now, holding_);
            }
        } else {
            reply = Answer(frame);
        }
    }
    // Notified outside the lock so woken waiters can take it at once.
    requestArrived_.notify_all();

    // The steps run in a fixed order: exception and id first, then padding, length override and
    // truncation. For example, PadTo(20) appends zeros and then sets the length field to 14. raw
    // replaces all of that, and twice doubles whatever results, raw bytes included.
    if (b.exceptionCode)
        reply = Frame(Get16(frame, 0), frame[6], {uint8_t(frame[7] | 0x80), *b.exceptionCode});
    if (b.transactionId) {
        reply[0] = uint8_t(*b.transactionId >> 8);
        reply[1] = uint8_t(*b.transactionId);
    }
    // Appends zero bytes; a padTo at or below the size does nothing.
    if (reply.size() < b.padTo) reply.resize(b.padTo, 0);
    if (b.lengthField) {
        reply[4] = uint8_t(*b.lengthField >> 8);
        reply[5] = uint8_t(*b.lengthField);
    }
    if (b.truncateTo && *b.truncateTo < reply.size()) reply.resize(*b.truncateTo);
    if (b.raw) reply = *b.raw;
    if (b.twice) {
        const Bytes copy = reply;
        reply.insert(reply.end(), copy.begin(), copy.end());
    }
    Transmit(c, reply, b);
}

// Turns a reply into Pending pieces due no earlier than the last queued entry, so output keeps
// request order. For example, after Delay(100), a plain reply to the next request is due no sooner
// than that delayed reply.
void FakeController::Transmit(Connection& c, const Bytes& reply, const Behaviour& b) {
    auto due = Clock::now() + std::chrono::milliseconds(b.delayMs);
    if (!c.out.empty()) due = std::max(due, c.out.back().when);
    // A close is queued as its own entry at the due time, so pieces before it are still sent
    // first; held bytes are not sent.
    if (b.closeConnection) {
        c.out.push_back(Pending{due, {}, true, b.resetConnection});
        return;
    }
    // The reply is dropped and held is left as it is.
    if (b.noReply) return;
    // Joined replies accumulate in held and go out ahead of the next reply that is sent, as one
    // buffer.
    if (b.joinWithNext) {
        c.held.insert(c.held.end(), reply.begin(), reply.end());
        return;
    }
    // Clearing puts the moved-from held into a known empty state.
    Bytes all = std::move(c.held);
    c.held.clear();
    all.insert(all.end(), reply.begin(), reply.end());
    size_t at = 0;
    // Each size takes that many bytes, cut short when bytes run out, and each later piece is due
    // splitPauseMs after the previous one. For example, 13 bytes with splitAt {4, 4} give pieces
    // of 4, 4 and 5 at due, due + 30 ms and due + 60 ms.
    for (size_t piece : b.splitAt) {
        if (at >= all.size()) break;
        const size_t n = std::min(piece, all.size() - at);
        c.out.push_back(Pending{due, Bytes(all.begin() + at, all.begin() + at + n)});
        at += n;
        due += std::chrono::milliseconds(b.splitPauseMs);
    }
    if (at < all.size()) c.out.push_back(Pending{due, Bytes(all.begin() + at, all.end())});
    // Serve stops at a gated front, so everything queued after this piece also waits until
    // OpenGate.
    if (b.gateLastPiece && !c.out.empty()) c.out.back().gated = true;
}

// Loops until a 'q' byte arrives. Each round polls the listener at index 0, the pipe at 1 and
// connection i at i + 2. The timeout is the time until the earliest due ungated piece, or no limit
// when there is none.
void FakeController::Serve() {
    // Removal happens under the lock because other threads read connections_.
    auto closeConnection = [this](Connection* c) {
        ::close(c->fd);
        std::lock_guard lock(mutex_);
        connections_.erase(std::find(connections_.begin(), connections_.end(), c));
        delete c;
    };
    for (;;) {
        std::vector<pollfd> fds{{listenFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        std::vector<Connection*> polled;
        int timeout = -1;
        const auto now = Clock::now();
        {
            std::lock_guard lock(mutex_);
            // A snapshot: connections accepted during this round are first polled next round,
            // which keeps fds and polled aligned.
            polled = connections_;
        }
        for (Connection* c : polled) {
            fds.push_back({c->fd, POLLIN, 0});
            // A gated front adds no timeout, so poll waits for OpenGate's wake byte instead of
            // spinning.
            if (!c->out.empty() && !c->out.front().gated) {
                auto ms =
                    std::chrono::ceil<std::chrono::milliseconds>(c->out.front().when - now).count();
                ms = std::max<long long>(ms, 0);
                if (timeout < 0 || ms < timeout) timeout = int(ms);
            }
        }
        ::poll(fds.data(), fds.size(), timeout);

        if (fds[1].revents & POLLIN) {
            char cmd[16];
            // Up to 16 wake bytes are drained at once. The flags, not the byte count, decide what
            // happens, so repeated 'd' or 'g' bytes act once.
            const ssize_t n = ::read(wakeRead_, cmd, sizeof cmd);
            if (std::find(cmd, cmd + std::max<ssize_t>(n, 0), 'q') != cmd + std::max<ssize_t>(n, 0))
                return;
            bool drop;
            bool openGate;
            {
                std::lock_guard lock(mutex_);
                // Each flag is read and cleared in one step under the lock.
                drop = std::exchange(dropRequested_, false);
                openGate = std::exchange(openGateRequested_, false);
            }
            if (openGate)
                for (Connection* c : polled)
                    for (Pending& p : c->out) p.gated = false;
            if (drop) {
                // polled now holds deleted pointers, so the round ends before their revents are
                // read.
                for (Connection* c : polled) closeConnection(c);
                continue;
            }
        }
        if (fds[0].revents & POLLIN) {
            // Every waiting connection at once: clients that connect and close
            // in quick succession must never find the accept queue full (the
            // system would drop their connection request and retry it only a
            // second later).
            bool acceptedAny = false;
            for (;;) {
                const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0) {
                    if (errno == EINTR || errno == ECONNABORTED) continue;
                    break;  // EAGAIN: none left (or out of descriptors: next round)
                }
                // Disables Nagle, so small pieces are not held back to be merged with later ones.
                int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                auto* c = new Connection;
                c->fd = fd;
                std::lock_guard lock(mutex_);
                // Ids start at 1 and count every accepted connection, closed ones included.
                c->id = ++accepted_;
                connections_.push_back(c);
                acceptedAny = true;
            }
            if (acceptedAny) requestArrived_.notify_all();
        }
        for (size_t i = 0; i < polled.size(); ++i) {
            Connection* c = polled[i];
            bool closed = false;
            // On POLLHUP or POLLERR, recv returns 0 or an error, which marks the connection
            // closed.
            if (fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR)) {
                uint8_t buf[4096];
                const ssize_t n = ::recv(c->fd, buf, sizeof buf, 0);
                if (n <= 0) {
                    closed = true;
                } else {
                    c->input.insert(c->input.end(), buf, buf + n);
                    while (c->input.size() >= 6) {
                        // The MBAP length counts the bytes after the 6-byte header. For example,
                        // length 6 means a 12-byte frame; a partial frame waits in input for more
                        // bytes.
                        const size_t total = 6 + Get16(c->input, 4);
                        if (c->input.size() < total) break;
                        Bytes frame(c->input.begin(), c->input.begin() + total);
                        c->input.erase(c->input.begin(), c->input.begin() + total);
                        // A frame too short to hold a function code is dropped with no log entry
                        // and no reply.
                        if (frame.size() >= 8) OnRequest(*c, std::move(frame));
                    }
                }
            }
            // Sends due pieces in queue order and stops at the first gated or not-yet-due one.
            while (!closed && !c->out.empty() && !c->out.front().gated &&
                   c->out.front().when <= Clock::now()) {
                Pending p = std::move(c->out.front());
                c->out.erase(c->out.begin());
                // Pieces queued after a close entry are discarded along with the connection.
                if (p.closeAfter) {
                    if (p.reset) {
                        const linger abort{1, 0};  // no lingering: the close sends RST
                        ::setsockopt(c->fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                    }
                    closed = true;
                    break;
                }
                ::send(c->fd, p.bytes.data(), p.bytes.size(), MSG_NOSIGNAL);
                {
                    std::lock_guard lock(mutex_);
                    // Counted after send, under the lock, then announced through requestArrived_.
                    ++piecesSent_;
                }
                requestArrived_.notify_all();
            }
            if (closed) closeConnection(c);
        }
    }
}

}  // namespace fake
