// The fake controller, driven through a raw client socket.
#include "fake_controller.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

using fake::Behaviour;
using fake::Bytes;
using fake::FakeController;

namespace {

// Blocking TCP client on the loopback to the fake's port. Each test builds its own, and the
// destructor closes the socket.
class Client {
  public:
    explicit Client(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        // A failed connect is recorded, but construction goes on with the descriptor as it is.
        EXPECT_EQ(0, ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a));
    }
    ~Client() { ::close(fd_); }
    void Send(const Bytes& b) {
        // MSG_NOSIGNAL makes a send to a peer that has closed return an error instead of raising
        // SIGPIPE. The assertion requires the whole frame to go out in a single call.
        ASSERT_EQ(ssize_t(b.size()), ::send(fd_, b.data(), b.size(), MSG_NOSIGNAL));
    }
    // One recv call: what has arrived so far (empty on time-out, and on close).
    Bytes ReceiveOnce(int timeoutMs = 2000) {
        pollfd p{fd_, POLLIN, 0};
        // A time-out or poll error returns empty and leaves `closed` as it was.
        if (::poll(&p, 1, timeoutMs) <= 0) return {};
        // A reply longer than 512 bytes arrives over several calls.
        uint8_t buf[512];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        // A recv of 0 is the peer's orderly close. `closed` is overwritten on every recv, so it
        // describes the last one only.
        closed = n == 0;
        return n > 0 ? Bytes(buf, buf + n) : Bytes{};
    }
    bool closed = false;

  private:
    int fd_ = -1;
};

// Read 2 holding registers from 100, transaction id `tid`, unit 1.
Bytes ReadRequest(uint16_t tid) {
    // PDU: function 3 (read holding registers), start 0x0064 = 100, count 2. The reply echoes
    // `tid` in its first two bytes.
    return fake::Frame(tid, 1, {3, 0, 100, 0, 2});
}

}  // namespace

TEST(FakeController, RecordsRequestsAndAnswersFromTheBank) {
    FakeController fc;
    // Stored high word first: register 100 = 0xFFFF, register 101 = 0xFC18. These are the four
    // data bytes the reply must carry.
    fc.SetHolding32(100, 0xFFFFFC18);
    Client c(fc.port());
    c.Send(ReadRequest(7));
    const Bytes reply = c.ReceiveOnce();
    // Layout: transaction id 0,7; protocol 0,0; length 7 (unit, function, byte count, 4 data
    // bytes); unit 1; function 3; byte count 4; the two registers high byte first.
    EXPECT_EQ(reply, (Bytes{0, 7, 0, 0, 0, 7, 1, 3, 4, 0xFF, 0xFF, 0xFC, 0x18}));
    ASSERT_EQ(fc.Requests().size(), 1u);
    EXPECT_EQ(fc.Requests()[0].bytes, ReadRequest(7));
    // The first connection accepted is numbered 1.
    EXPECT_EQ(fc.Requests()[0].connection, 1);
}

TEST(FakeController, WritesLandInTheBank) {
    FakeController fc;
    Client c(fc.port());
    // Function 16 writes 2 registers at 0x1F40 = 8000 (byte count 4) on unit 2. The reply echoes
    // unit, function, address and count, with length 6.
    c.Send(fake::Frame(1, 2, {16, 0x1F, 0x40, 0, 2, 4, 0x0A, 0x48, 0x00, 0x05}));
    EXPECT_EQ(c.ReceiveOnce(), (Bytes{0, 1, 0, 0, 0, 6, 2, 16, 0x1F, 0x40, 0, 2}));
    EXPECT_EQ(fc.Holding(8000), 0x0A48);
    EXPECT_EQ(fc.Holding(8001), 0x0005);
    // Function 5 sets coil 3, and 0xFF00 means on. The reply is awaited only so that the write has
    // been handled before the coil is checked.
    c.Send(fake::Frame(2, 1, {5, 0, 3, 0xFF, 0}));
    c.ReceiveOnce();
    EXPECT_TRUE(fc.Coil(3));
}

TEST(FakeController, ServesSeveralConnectionsAtOnce) {
    FakeController fc;
    Client a(fc.port()), b(fc.port());
    // `b` sends first, so the check below shows each reply returns on its own connection. Byte [1]
    // is the low byte of the transaction id.
    b.Send(ReadRequest(2));
    a.Send(ReadRequest(1));
    EXPECT_EQ(b.ReceiveOnce()[1], 2);
    EXPECT_EQ(a.ReceiveOnce()[1], 1);
    EXPECT_EQ(fc.AcceptedConnections(), 2);
}

TEST(FakeController, ScriptedMisbehaviour) {
    struct Case {
        const char* name;
        Behaviour behaviour;
        Bytes expected;  // what the first receive returns
    };
    // The reply to ReadRequest(5) when the bank holds zeros at 100 and 101.
    const Bytes normal{0, 5, 0, 0, 0, 7, 1, 3, 4, 0, 0, 0, 0};
    // Exception: function 3 | 0x80 = 0x83 with code 2 and length 3. Short(8): the first 8 of the
    // 13 bytes. OversizedLength(300): 300 = 1 * 256 + 44 in the length field, body unchanged.
    // Twice: both copies come in one recv. Delay(150) finishes well inside the 2000 ms receive.
    const Case cases[] = {
        {"exception", Behaviour::Exception(2), {0, 5, 0, 0, 0, 3, 1, 0x83, 2}},
        {"wrong id", Behaviour::WrongTransactionId(9), {0, 9, 0, 0, 0, 7, 1, 3, 4, 0, 0, 0, 0}},
        {"short", Behaviour::Short(8), {0, 5, 0, 0, 0, 7, 1, 3}},
        {"oversized length",
         Behaviour::OversizedLength(300),
         {0, 5, 0, 0, 1, 44, 1, 3, 4, 0, 0, 0, 0}},
        {"raw", Behaviour::Raw({1, 2, 3}), {1, 2, 3}},
        {"twice", Behaviour::Twice(), {0, 5, 0, 0, 0, 7, 1, 3, 4, 0, 0, 0, 0,
                                       0, 5, 0, 0, 0, 7, 1, 3, 4, 0, 0, 0, 0}},
        {"delay", Behaviour::Delay(150), normal},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh fake per case, so the pushed behaviour governs only this case's one request.
        FakeController fc;
        fc.Push(k.behaviour);
        Client c(fc.port());
        c.Send(ReadRequest(5));
        EXPECT_EQ(c.ReceiveOnce(), k.expected);
    }
}

TEST(FakeController, DelayHoldsTheReplyBack) {
    FakeController fc;
    fc.Push(Behaviour::Delay(300));
    Client c(fc.port());
    c.Send(ReadRequest(1));
    // 100 ms is short of the 300 ms delay. The second receive waits out the rest and gets the full
    // 13 bytes.
    EXPECT_TRUE(c.ReceiveOnce(100).empty());
    EXPECT_EQ(c.ReceiveOnce(1000).size(), 13u);
}

TEST(FakeController, PaddedReplyIsOneLongFrame) {
    FakeController fc;
    fc.Push(Behaviour::PadTo(60));
    Client c(fc.port());
    c.Send(ReadRequest(1));
    const Bytes r = c.ReceiveOnce();
    ASSERT_EQ(r.size(), 60u);
    // Byte 5 is the low length byte: 60 - 6 header bytes = 54. The padding is counted into one
    // frame's length.
    EXPECT_EQ(r[5], 54);
}

TEST(FakeController, SplitReplyArrivesInPieces) {
    FakeController fc;
    fc.Push(Behaviour::Split({4, 5}));
    Client c(fc.port());
    c.Send(ReadRequest(1));
    // Split({4, 5}) sends 4 bytes, then 5, then the remaining 13 - 9 = 4. Each recv sees one
    // piece.
    EXPECT_EQ(c.ReceiveOnce().size(), 4u);
    EXPECT_EQ(c.ReceiveOnce().size(), 5u);
    EXPECT_EQ(c.ReceiveOnce().size(), 4u);
}

// A gated reply goes only once the gate opens; split, its pieces before the
// last go at their time. Later replies queue behind it.
TEST(FakeController, AGatedPieceWaitsForTheGate) {
    FakeController fc;
    Behaviour split = Behaviour::Split({4});
    // No pause between pieces, and the last piece is held for the gate. Gated() is the behaviour
    // for the second request.
    split.splitPauseMs = 0;
    split.gateLastPiece = true;
    fc.Push(split);
    fc.Push(Behaviour::Gated());
    Client c(fc.port());
    c.Send(ReadRequest(1));
    EXPECT_EQ(c.ReceiveOnce().size(), 4u);
    // The first 4-byte piece has gone out, but the 9-byte last piece stays held.
    EXPECT_TRUE(fc.WaitForPiecesSent(1));
    EXPECT_TRUE(c.ReceiveOnce(200).empty());
    fc.OpenGate();
    // The rest of the 13-byte reply: 13 - 4 = 9.
    EXPECT_EQ(c.ReceiveOnce().size(), 9u);
    EXPECT_TRUE(fc.WaitForPiecesSent(2));

    // Opening the gate let out only what was gated then: this reply waits
    // for the next opening.
    c.Send(ReadRequest(2));
    EXPECT_TRUE(c.ReceiveOnce(200).empty());
    fc.OpenGate();
    const Bytes second = c.ReceiveOnce();
    ASSERT_EQ(second.size(), 13u);
    EXPECT_EQ(second[1], 2);
    EXPECT_TRUE(fc.WaitForPiecesSent(3));
    // Three pieces in all: 4 bytes, 9 bytes, then the 13-byte second reply.
    EXPECT_EQ(fc.PiecesSent(), 3u);
}

TEST(FakeController, JoinedRepliesArriveTogether) {
    FakeController fc;
    // Reply 1 is held until reply 2 exists, and both go out together: 26 = 2 * 13. Byte 14 = 13 +
    // 1 is the low byte of the second transaction id.
    fc.Push(Behaviour::JoinWithNext());
    Client c(fc.port());
    c.Send(ReadRequest(1));
    EXPECT_TRUE(c.ReceiveOnce(200).empty());
    c.Send(ReadRequest(2));
    const Bytes both = c.ReceiveOnce();
    ASSERT_EQ(both.size(), 26u);
    EXPECT_EQ(both[1], 1);
    EXPECT_EQ(both[14], 2);
}

TEST(FakeController, NoReplyAndClosedConnection) {
    FakeController fc;
    // Pushed behaviours are taken in order: request 1 gets no reply, request 2 closes the
    // connection.
    fc.Push(Behaviour::NoReply());
    fc.Push(Behaviour::Close());
    Client c(fc.port());
    c.Send(ReadRequest(1));
    EXPECT_TRUE(c.ReceiveOnce(300).empty());
    EXPECT_FALSE(c.closed);
    c.Send(ReadRequest(2));
    EXPECT_TRUE(c.ReceiveOnce().empty());
    EXPECT_TRUE(c.closed);
    // The closing request is still recorded.
    EXPECT_EQ(fc.Requests().size(), 2u);
}

TEST(FakeController, DropConnectionsClosesFromTheControllerSide) {
    FakeController fc;
    Client c(fc.port());
    c.Send(ReadRequest(1));
    c.ReceiveOnce();
    fc.DropConnections();
    // After the controller drops the connection, recv returns 0, which sets `closed`.
    c.ReceiveOnce();
    EXPECT_TRUE(c.closed);
}

TEST(FakeController, UnknownFunctionCodeGetsException1) {
    FakeController fc;
    Client c(fc.port());
    c.Send(fake::Frame(1, 1, {0x2B, 0, 0, 0, 0}));
    // 0x2B is not served: 0x2B | 0x80 = 0xAB with exception code 1.
    EXPECT_EQ(c.ReceiveOnce(), (Bytes{0, 1, 0, 0, 0, 3, 1, 0xAB, 1}));
}

TEST(FakeController, FastConnectAndCloseCyclesNeedNoRetriedConnect) {
    // Connections that open and close at once, with no request between:
    // each must be taken at the first try. A retried connection request
    // (a dropped SYN, waited for a second) shows as a retransmission.
    FakeController fc;
    // Raw sockets without Client keep each connect/close cycle tight.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(fc.port());
    constexpr int kCycles = 2000;
    int retried = 0;
    for (int i = 0; i < kCycles; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(0, ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a)) << "cycle " << i;
        tcp_info info{};
        socklen_t size = sizeof info;
        // TCP_INFO is Linux's per-socket TCP statistics. tcpi_total_retrans counts
        // retransmissions, including a resent SYN.
        ASSERT_EQ(0, ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size));
        if (info.tcpi_total_retrans > 0) ++retried;
        ::close(fd);
    }
    EXPECT_EQ(retried, 0);
    EXPECT_TRUE(fc.WaitForAccepted(kCycles));
    // Waits up to 2500 * 2 ms = 5 s for the fake to notice every close.
    for (int i = 0; i < 2500 && fc.OpenConnections() > 0; ++i) ::usleep(2000);
    EXPECT_EQ(fc.OpenConnections(), 0);
}

namespace {

// A clock the test moves by hand.
class HandClock {
  public:
    // The returned clock captures `this`, so the HandClock must outlive the fake that reads it.
    fake::MotionClock clock() {
        return [this] { return fake::MotionTime(std::chrono::milliseconds(now_.load())); };
    }
    void Pass(int ms) { now_ += ms; }

  private:
    // Atomic, so clock reads and Pass calls from different threads do not race. It starts at 1000
    // ms, not at zero.
    std::atomic<int64_t> now_{1000};
};

// A command written to the command register 8000, as the console sends it.
Bytes Command(std::vector<uint16_t> registers) {
    // Function 16 at 0x1F40 = 8000, with count and byte count taken from the register list.
    Bytes pdu{16, 0x1F, 0x40, 0, uint8_t(registers.size()), uint8_t(2 * registers.size())};
    for (uint16_t r : registers) {
        pdu.push_back(uint8_t(r >> 8));
        pdu.push_back(uint8_t(r));
    }
    return fake::Frame(1, 1, pdu);
}

// The logical positions X, Y, Z, U, then the encoder positions, as a poll
// reads them (16 registers from 90).
std::vector<int32_t> Positions(Client& c) {
    c.Send(fake::Frame(2, 1, {3, 0, 90, 0, 16}));
    const Bytes reply = c.ReceiveOnce();
    std::vector<int32_t> positions;
    // Data starts at byte 9 (7-byte header, function, byte count). A short or empty reply yields
    // fewer values.
    for (size_t at = 9; at + 3 < reply.size(); at += 4)
        positions.push_back(int32_t(uint32_t(reply[at]) << 24 | reply[at + 1] << 16 |
                                    reply[at + 2] << 8 | reply[at + 3]));
    return positions;
}

}  // namespace

TEST(FakeControllerMotion, DriveCommandsMoveThePositionsAndStopsStopThem) {
    // Each step: a command (none when empty), then the clock moves on, then
    // the positions are read.
    struct Step {
        std::vector<uint16_t> command;
        int passMs;
        std::vector<int32_t> positions;  // X Y Z U logical, X Y Z U encoder
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Worked: speed 1000 over 250 ms gives 250 pulses, 249 ms more gives 499, and the drive then
    // ends at its 500. 0xFFFFF830 = -2000 on mask 5 (X, Z) gives -1000 in 500 ms. Speed 3 gives
    // 0.6, then 1.2, then 3 pulses. Stop slowly halts at once at 8000 * 0.1 = 800. Mask 0x85 > 15.
    const Case cases[] = {
        {"a distance drive at the set speed ends at its target",
         {{{0x0A48, 0x0001, 0x0000, 0x03E8}, 0, {0, 0, 0, 0, 0, 0, 0, 0}},        // SET_V X 1000
          {{0x0A4E, 0x0001, 0x0000, 0x01F4}, 250, {250, 0, 0, 0, 250, 0, 0, 0}},  // 500 pulses
          {{}, 249, {499, 0, 0, 0, 499, 0, 0, 0}},
          {{}, 5000, {500, 0, 0, 0, 500, 0, 0, 0}}}},
        {"a backward drive at the speed the axes start with (8000)",
         {{{0x0A4E, 0x0002, 0xFFFF, 0xFED4}, 10, {0, -80, 0, 0, 0, -80, 0, 0}},  // Y -300
          {{}, 1000, {0, -300, 0, 0, 0, -300, 0, 0}}}},
        {"a drive without end at its own velocity, one axis stopped",
         {{{0x0A50, 0x0005, 0xFFFF, 0xF830}, 500, {-1000, 0, -1000, 0, -1000, 0, -1000, 0}},
          {{0x0AB8, 0x0001}, 500, {-1000, 0, -2000, 0, -1000, 0, -2000, 0}},  // STOP_SUDDENLY X
          {{0x0ABA}, 500, {-1000, 0, -2000, 0, -1000, 0, -2000, 0}}}},        // VSTOP_SUDDENLY
        {"fractions of a pulse add up over short reads",
         {{{0x0A48, 0x0008, 0x0000, 0x0003}, 0, {0, 0, 0, 0, 0, 0, 0, 0}},  // SET_V U 3
          {{0x0A4E, 0x0008, 0x0000, 0x0064}, 200, {0, 0, 0, 0, 0, 0, 0, 0}},
          {{}, 200, {0, 0, 0, 1, 0, 0, 0, 1}},
          {{}, 600, {0, 0, 0, 3, 0, 0, 0, 3}}}},
        {"a stop slowly on all four axes during a distance drive",
         {{{0x0A4E, 0x000F, 0x0000, 0x4E20}, 100, {800, 800, 800, 800, 800, 800, 800, 800}},
          {{0x0AB7, 0x000F}, 100, {800, 800, 800, 800, 800, 800, 800, 800}}}},
        {"a variable as axis moves nothing",
         {{{0x0A4E, 0x0085, 0x0000, 0x0064}, 100, {0, 0, 0, 0, 0, 0, 0, 0}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HandClock time;
        FakeController fc;
        fc.EnableMotion(time.clock());
        Client c(fc.port());
        for (size_t i = 0; i < k.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& s = k.steps[i];
            if (!s.command.empty()) {
                c.Send(Command(s.command));
                // 12 bytes is the echo reply to a function 16 write.
                EXPECT_EQ(c.ReceiveOnce().size(), 12u);
            }
            time.Pass(s.passMs);
            EXPECT_EQ(Positions(c), s.positions);
        }
        // The tests' fake, without EnableMotion, keeps the axes standing.
        FakeController still;
        Client d(still.port());
        for (const Step& s : k.steps) {
            if (s.command.empty()) continue;
            d.Send(Command(s.command));
            d.ReceiveOnce();
        }
        ::usleep(20000);
        EXPECT_EQ(Positions(d), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0}));
    }
}

TEST(FakeControllerMotion, ZeroedPositionsDriveOnFromZero) {
    HandClock time;
    FakeController fc;
    fc.EnableMotion(time.clock());
    fc.SetHolding32(90, 5000);
    fc.SetHolding32(98, 7000);
    Client c(fc.port());
    // 0x0FA0 = 4000 pulses at the starting speed of 8000/s. 250 ms covers 2000 pulses, giving X
    // 5000 + 2000 and encoder 7000 + 2000.
    c.Send(Command({0x0A4E, 0x0001, 0x0000, 0x0FA0}));  // X +4000 at 8000 pulses/s
    c.ReceiveOnce();
    time.Pass(250);
    EXPECT_EQ(Positions(c), (std::vector<int32_t>{7000, 0, 0, 0, 9000, 0, 0, 0}));
    // Zeroing: 8 registers of 0 at 90, then at 98.
    for (uint8_t start : {90, 98}) {
        // Function 16 at `start`, 8 registers, byte count 16, then 16 zero bytes.
        Bytes pdu{16, 0, start, 0, 8, 16};
        pdu.resize(pdu.size() + 16, 0);
        c.Send(fake::Frame(3, 1, pdu));
        c.ReceiveOnce();
    }
    time.Pass(1000);
    // The 2000 pulses still left are driven from zero, and the drive then ends.
    EXPECT_EQ(Positions(c), (std::vector<int32_t>{2000, 0, 0, 0, 2000, 0, 0, 0}));
}
