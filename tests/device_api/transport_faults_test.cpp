// Replies that arrive in pieces, together, too long, or not at all because
// the controller closed or reset the connection.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "connected_fixture.h"

using fake::Behaviour;
using fake::Bytes;

namespace {

// Read `count` holding registers from 100 (function code 3), transaction id `tid`.
Bytes ReadRequest(uint16_t tid, uint8_t count) {
    return fake::Frame(tid, 1, {3, 0, 100, 0, count});
}

struct Reply {
    int32_t result;
    Bytes bytes;
};

}  // namespace

class TransportFaults : public ConnectedTest {
  protected:
    Reply Raw(const Bytes& request) {
        unsigned char buffer[50] = {};
        int32_t length = 0;
        Reply r;
        r.result = NXK_MODBUS_CMD(sock, request.data(), int32_t(request.size()), buffer, &length);
        if (length > 0) r.bytes.assign(buffer, buffer + length);
        return r;
    }
};

TEST_F(TransportFaults, ReplyInThreePiecesIsReadWhole) {
    fc.SetHolding32(100, 0x0A0B0C0D);
    fc.Push(Behaviour::Split({4, 5}));  // 4 bytes, 5 bytes, the rest
    const Reply r = Raw(ReadRequest(1, 2));
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.bytes, (Bytes{0, 1, 0, 0, 0, 7, 1, 3, 4, 0x0A, 0x0B, 0x0C, 0x0D}));

    // An exception code in the last piece still counts.
    Behaviour b = Behaviour::Exception(3);
    b.splitAt = {4, 4};
    fc.Push(b);
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), 3);
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), 0);
}

TEST_F(TransportFaults, TwoRepliesArrivingTogetherAreTakenOneAtATime) {
    // The reply to the second request arrives early, in one piece with the
    // reply to the first.
    Bytes both = fake::Frame(1, 1, {16, 0x1F, 0x40, 0, 4});
    const Bytes second = fake::Frame(1, 1, {0x90, 6});
    both.insert(both.end(), second.begin(), second.end());
    fc.Push(Behaviour::Raw(both));
    fc.Push(Behaviour::NoReply());
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), 0);
    EXPECT_EQ(NXK_SET_A(sock, 1, 1, 10), 6);
    EXPECT_EQ(NXK_SET_D(sock, 1, 1, 10), 0);
    EXPECT_EQ(fc.Requests().size(), 3u);
}

TEST_F(TransportFaults, OverlongReplyIsCutAndDoesNotSpillIntoTheNext) {
    fc.SetHolding32(100, 0x11223344);
    fc.Push(Behaviour::PadTo(60));
    const Reply first = Raw(ReadRequest(1, 2));
    EXPECT_EQ(first.result, 0);
    ASSERT_EQ(first.bytes.size(), 50u);
    EXPECT_EQ(Bytes(first.bytes.begin(), first.bytes.begin() + 13),
              (Bytes{0, 1, 0, 0, 0, 54, 1, 3, 4, 0x11, 0x22, 0x33, 0x44}));

    const Reply second = Raw(ReadRequest(2, 1));
    EXPECT_EQ(second.result, 0);
    EXPECT_EQ(second.bytes, (Bytes{0, 2, 0, 0, 0, 5, 1, 3, 2, 0x11, 0x22}));
}

TEST_F(TransportFaults, ConnectionClosedByTheController) {
    fc.Push(Behaviour::Close());
    const Reply r = Raw(ReadRequest(1, 1));
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(NXK_Connection_State(sock), 0);
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), -1);
    EXPECT_EQ(fc.Requests().size(), 1u);
}

TEST_F(TransportFaults, ConnectionResetDoesNotKillTheProcess) {
    // The default action of SIGPIPE ends the process: no send on the reset
    // connection may raise it.
    std::signal(SIGPIPE, SIG_DFL);
    for (int round = 0; round < 3; ++round) {
        fc.Push(Behaviour::Reset());
        EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), -1);
        EXPECT_EQ(NXK_Connection_State(sock), 0);
        EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), -1);
        sock = NXK_Connect("127.0.0.1");
        ASSERT_GE(sock, 0);
    }
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), 0);
    EXPECT_EQ(fc.Requests().size(), 4u);
}

TEST_F(TransportFaults, SendOnAConnectionResetWhileIdleDoesNotKillTheProcess) {
    std::signal(SIGPIPE, SIG_DFL);
    // Two requests in one raw exchange: the first is answered, the second
    // makes the controller reset the connection while the library is idle.
    Bytes two = ReadRequest(1, 1);
    const Bytes second = ReadRequest(2, 1);
    two.insert(two.end(), second.begin(), second.end());
    fc.Push(Behaviour{});
    fc.Push(Behaviour::Reset());
    EXPECT_EQ(Raw(two).result, 0);
    ASSERT_TRUE(fc.WaitForRequests(2));
    for (int i = 0; i < 500 && fc.OpenConnections() > 0; ++i) ::usleep(2000);
    ASSERT_EQ(fc.OpenConnections(), 0);

    // The host has looked at its socket and taken the pending error, so the
    // next send meets a dead connection with no error left to report: it
    // fails with EPIPE, which raises SIGPIPE unless the send suppresses it.
    int error = 0;
    socklen_t size = sizeof error;
    for (int i = 0; i < 500 && error == 0; ++i) {
        ::getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error == 0) ::usleep(2000);
    }
    EXPECT_EQ(error, ECONNRESET);
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), -1);
    EXPECT_EQ(NXK_Connection_State(sock), 0);
}
