// The fake controller, driven through a raw client socket.
#include "fake_controller.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

using fake::Behaviour;
using fake::Bytes;
using fake::FakeController;

namespace {

class Client {
  public:
    explicit Client(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        EXPECT_EQ(0, ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a));
    }
    ~Client() { ::close(fd_); }
    void Send(const Bytes& b) {
        ASSERT_EQ(ssize_t(b.size()), ::send(fd_, b.data(), b.size(), MSG_NOSIGNAL));
    }
    // One recv call: what has arrived so far (empty on time-out, and on close).
    Bytes ReceiveOnce(int timeoutMs = 2000) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return {};
        uint8_t buf[512];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        closed = n == 0;
        return n > 0 ? Bytes(buf, buf + n) : Bytes{};
    }
    bool closed = false;

  private:
    int fd_ = -1;
};

// Read 2 holding registers from 100, transaction id `tid`, unit 1.
Bytes ReadRequest(uint16_t tid) {
    return fake::Frame(tid, 1, {3, 0, 100, 0, 2});
}

}  // namespace

TEST(FakeController, RecordsRequestsAndAnswersFromTheBank) {
    FakeController fc;
    fc.SetHolding32(100, 0xFFFFFC18);
    Client c(fc.port());
    c.Send(ReadRequest(7));
    const Bytes reply = c.ReceiveOnce();
    EXPECT_EQ(reply, (Bytes{0, 7, 0, 0, 0, 7, 1, 3, 4, 0xFF, 0xFF, 0xFC, 0x18}));
    ASSERT_EQ(fc.Requests().size(), 1u);
    EXPECT_EQ(fc.Requests()[0].bytes, ReadRequest(7));
    EXPECT_EQ(fc.Requests()[0].connection, 1);
}

TEST(FakeController, WritesLandInTheBank) {
    FakeController fc;
    Client c(fc.port());
    c.Send(fake::Frame(1, 2, {16, 0x1F, 0x40, 0, 2, 4, 0x0A, 0x48, 0x00, 0x05}));
    EXPECT_EQ(c.ReceiveOnce(), (Bytes{0, 1, 0, 0, 0, 6, 2, 16, 0x1F, 0x40, 0, 2}));
    EXPECT_EQ(fc.Holding(8000), 0x0A48);
    EXPECT_EQ(fc.Holding(8001), 0x0005);
    c.Send(fake::Frame(2, 1, {5, 0, 3, 0xFF, 0}));
    c.ReceiveOnce();
    EXPECT_TRUE(fc.Coil(3));
}

TEST(FakeController, ServesSeveralConnectionsAtOnce) {
    FakeController fc;
    Client a(fc.port()), b(fc.port());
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
    const Bytes normal{0, 5, 0, 0, 0, 7, 1, 3, 4, 0, 0, 0, 0};
    const Case cases[] = {
        {"exception", Behaviour::Exception(2), {0, 5, 0, 0, 0, 3, 1, 0x83, 2}},
        {"wrong id", Behaviour::WrongTransactionId(9), {0, 9, 0, 0, 0, 7, 1, 3, 4, 0, 0, 0, 0}},
        {"short", Behaviour::Short(8), {0, 5, 0, 0, 0, 7, 1, 3}},
        {"oversized length",
         Behaviour::OversizedLength(300),
         {0, 5, 0, 0, 1, 44, 1, 3, 4, 0, 0, 0, 0}},
        {"raw", Behaviour::Raw({1, 2, 3}), {1, 2, 3}},
        {"delay", Behaviour::Delay(150), normal},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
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
    EXPECT_EQ(r[5], 54);
}

TEST(FakeController, SplitReplyArrivesInPieces) {
    FakeController fc;
    fc.Push(Behaviour::Split({4, 5}));
    Client c(fc.port());
    c.Send(ReadRequest(1));
    EXPECT_EQ(c.ReceiveOnce().size(), 4u);
    EXPECT_EQ(c.ReceiveOnce().size(), 5u);
    EXPECT_EQ(c.ReceiveOnce().size(), 4u);
}

TEST(FakeController, JoinedRepliesArriveTogether) {
    FakeController fc;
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
    fc.Push(Behaviour::NoReply());
    fc.Push(Behaviour::Close());
    Client c(fc.port());
    c.Send(ReadRequest(1));
    EXPECT_TRUE(c.ReceiveOnce(300).empty());
    EXPECT_FALSE(c.closed);
    c.Send(ReadRequest(2));
    EXPECT_TRUE(c.ReceiveOnce().empty());
    EXPECT_TRUE(c.closed);
    EXPECT_EQ(fc.Requests().size(), 2u);
}

TEST(FakeController, DropConnectionsClosesFromTheControllerSide) {
    FakeController fc;
    Client c(fc.port());
    c.Send(ReadRequest(1));
    c.ReceiveOnce();
    fc.DropConnections();
    c.ReceiveOnce();
    EXPECT_TRUE(c.closed);
}

TEST(FakeController, UnknownFunctionCodeGetsException1) {
    FakeController fc;
    Client c(fc.port());
    c.Send(fake::Frame(1, 1, {0x2B, 0, 0, 0, 0}));
    EXPECT_EQ(c.ReceiveOnce(), (Bytes{0, 1, 0, 0, 0, 3, 1, 0xAB, 1}));
}

TEST(FakeController, FastConnectAndCloseCyclesNeedNoRetriedConnect) {
    // Connections that open and close at once, with no request between:
    // each must be taken at the first try. A retried connection request
    // (a dropped SYN, waited for a second) shows as a retransmission.
    FakeController fc;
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
        ASSERT_EQ(0, ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size));
        if (info.tcpi_total_retrans > 0) ++retried;
        ::close(fd);
    }
    EXPECT_EQ(retried, 0);
    EXPECT_TRUE(fc.WaitForAccepted(kCycles));
    for (int i = 0; i < 2500 && fc.OpenConnections() > 0; ++i) ::usleep(2000);
    EXPECT_EQ(fc.OpenConnections(), 0);
}
