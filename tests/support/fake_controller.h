// A fake NX-K4720B for tests: a Modbus/TCP server on 127.0.0.1.
//
// It listens on a free port, or on the port it is given (port();
// UseAsController() also hands it to the code under test through
// NXK_MODBUS_PORT), accepts several connections at once, records every
// request byte for byte and answers from a register bank.
// Each request can be given a misbehaviour: push Behaviours before the
// requests arrive; the n-th request takes the n-th pushed Behaviour, later
// ones are answered normally.
//
// Function codes: 1 (coils), 2 (discrete inputs), 3 (holding registers),
// 4 (input registers), 5 (one coil), 15 (coils), 16 (holding registers).
// Anything else gets exception 1. Writes land in the bank.
//
// The axes stand still unless EnableMotion() is called: then the drive and
// stop commands written to the command register move the positions in the
// bank (see fake_motion.h).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "fake_motion.h"

namespace fake {

using Bytes = std::vector<uint8_t>;

struct Behaviour {
    std::optional<uint8_t> exceptionCode;   // reply with function code + 0x80 and this code
    std::optional<uint16_t> transactionId;  // reply carries this id instead of the request's
    int delayMs = 0;                        // reply this much later
    std::vector<size_t> splitAt;            // reply written in pieces of these sizes (rest last)
    int splitPauseMs = 30;                  // pause between the pieces
    bool joinWithNext = false;              // hold the reply; send it with the next one
    std::optional<size_t> truncateTo;       // send only the first n bytes of the reply
    std::optional<uint16_t> lengthField;    // overwrite the MBAP length field
    size_t padTo = 0;                       // append zero bytes up to this total size
    bool noReply = false;                   // send nothing
    bool closeConnection = false;           // close the connection instead of replying
    bool resetConnection = false;           // reset it (RST) instead of replying
    std::optional<Bytes> raw;               // send these bytes instead of the reply
    bool twice = false;                     // send the reply twice, one copy after the other
    bool gateLastPiece = false;             // the last piece (the whole reply when not split)
                                            // goes only once OpenGate() is called

    static Behaviour Exception(uint8_t code) {
        Behaviour b;
        b.exceptionCode = code;
        return b;
    }
    static Behaviour WrongTransactionId(uint16_t id) {
        Behaviour b;
        b.transactionId = id;
        return b;
    }
    static Behaviour Delay(int ms) {
        Behaviour b;
        b.delayMs = ms;
        return b;
    }
    static Behaviour Split(std::vector<size_t> sizes) {
        Behaviour b;
        b.splitAt = std::move(sizes);
        return b;
    }
    static Behaviour JoinWithNext() {
        Behaviour b;
        b.joinWithNext = true;
        return b;
    }
    static Behaviour Short(size_t n) {
        Behaviour b;
        b.truncateTo = n;
        return b;
    }
    static Behaviour OversizedLength(uint16_t field) {
        Behaviour b;
        b.lengthField = field;
        return b;
    }
    static Behaviour PadTo(size_t total) {
        // A well-formed frame of `total` bytes: the length field matches the padding.
        Behaviour b;
        b.padTo = total;
        b.lengthField = uint16_t(total - 6);
        return b;
    }
    static Behaviour NoReply() {
        Behaviour b;
        b.noReply = true;
        return b;
    }
    static Behaviour Close() {
        Behaviour b;
        b.closeConnection = true;
        return b;
    }
    static Behaviour Reset() {
        Behaviour b;
        b.closeConnection = b.resetConnection = true;
        return b;
    }
    static Behaviour Twice() {
        Behaviour b;
        b.twice = true;
        return b;
    }
    static Behaviour Gated() {
        Behaviour b;
        b.gateLastPiece = true;
        return b;
    }
    static Behaviour Raw(Bytes bytes) {
        Behaviour b;
        b.raw = std::move(bytes);
        return b;
    }
};

struct Request {
    int connection;  // 1 for the first accepted connection, 2 for the next ...
    Bytes bytes;     // the whole frame as received
    uint8_t functionCode() const { return bytes.size() > 7 ? bytes[7] : 0; }
    uint8_t unitId() const { return bytes.size() > 6 ? bytes[6] : 0; }
};

class FakeController {
  public:
    // Listens on 127.0.0.1:port (0: a free port) and serves at once; throws
    // std::system_error when it cannot listen there (the port is taken).
    explicit FakeController(uint16_t port = 0);
    ~FakeController();
    FakeController(const FakeController&) = delete;
    FakeController& operator=(const FakeController&) = delete;

    uint16_t port() const { return port_; }
    // Sets NXK_MODBUS_PORT to this controller's port.
    void UseAsController() const;

    void Push(Behaviour behaviour);

    // Lets the gated pieces go: each at its time, or at once when that has
    // passed. A piece gated later waits for the next call.
    void OpenGate();
    // The reply pieces written so far (a reply not split is one piece).
    // Counted once the piece has been handed to the socket.
    std::size_t PiecesSent() const;
    // Waits until at least n pieces have been sent; false on time-out.
    bool WaitForPiecesSent(std::size_t n,
                           std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // Lets the axes move from now on, with time read from `clock` (an empty
    // one: the steady clock). The clock is called on the serving thread.
    void EnableMotion(MotionClock clock = {});

    // Register bank (all 65536 addresses of each table).
    void SetHolding(uint16_t address, uint16_t value);
    void SetHolding32(uint16_t address, uint32_t value);  // high word first
    uint16_t Holding(uint16_t address) const;
    void SetInput(uint16_t address, uint16_t value);
    void SetInput32(uint16_t address, uint32_t value);
    void SetCoil(uint16_t address, bool on);
    bool Coil(uint16_t address) const;
    void SetDiscreteInput(uint16_t address, bool on);

    std::vector<Request> Requests() const;
    void ClearRequests();
    // Waits until at least n requests have been recorded; false on time-out.
    bool WaitForRequests(size_t n,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    int AcceptedConnections() const;
    // Waits until at least n connections have been accepted; false on time-out.
    bool WaitForAccepted(int n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    int OpenConnections() const;
    // Closes every open connection from the controller's side.
    void DropConnections();

  private:
    struct Pending;
    struct Connection;
    void Serve();
    void OnRequest(Connection& c, Bytes frame);
    Bytes Answer(const Bytes& request);
    void Transmit(Connection& c, const Bytes& bytes, const Behaviour& b);

    int listenFd_ = -1;
    int wakeRead_ = -1, wakeWrite_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable requestArrived_;  // also told of connections and pieces sent
    std::vector<Behaviour> script_;
    size_t scriptUsed_ = 0;
    std::vector<Request> requests_;
    std::vector<uint16_t> holding_, input_;
    std::vector<uint8_t> coils_, discrete_;
    std::vector<Connection*> connections_;
    int accepted_ = 0;
    bool dropRequested_ = false;
    bool openGateRequested_ = false;
    std::size_t piecesSent_ = 0;
    MotionClock motionClock_;  // empty while the axes stand still
    AxisMotion motion_;
};

// A loopback port on which nothing listens (for refused connections).
uint16_t ClosedPort();

// Builds a Modbus/TCP frame: MBAP header (length computed) + pdu.
Bytes Frame(uint16_t transactionId, uint8_t unitId, const Bytes& pdu);

}  // namespace fake
