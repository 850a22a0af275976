// The exchange's own reads and writes on a connected socket's descriptor,
// against a peer on loopback: all or part of a frame written without
// blocking, waits that end on bytes, on the peer's close or after their
// time, and reads that take everything that came.
#include "platform/socket_io.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace {

// A console-side socket connected to a peer socket on 127.0.0.1.
struct Connected : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        console.connectToHost(QHostAddress::LocalHost, server.serverPort());
        ASSERT_TRUE(console.waitForConnected(3000));
        ASSERT_TRUE(server.waitForNewConnection(3000));
        peer.reset(server.nextPendingConnection());
        ASSERT_NE(peer, nullptr);
    }
    // Everything the peer has received within ms milliseconds, up to `want`
    // bytes.
    QByteArray PeerReads(qsizetype want, int ms = 3000) {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (got.size() < want && t.elapsed() < ms) {
            if (peer->bytesAvailable() == 0) peer->waitForReadyRead(50);
            got += peer->readAll();
        }
        return got;
    }
    void PeerWrites(const QByteArray& bytes) {
        peer->write(bytes);
        ASSERT_TRUE(peer->waitForBytesWritten(3000));
    }

    QTcpServer server;
    QTcpSocket console;
    std::unique_ptr<QTcpSocket> peer;
};

}  // namespace

TEST_F(Connected, AFrameGoesOutWholeAtOnceAndItsReplyIsTakenWhole) {
    const QByteArray frame = QByteArray::fromHex("000100000006011000640001");
    EXPECT_EQ(socket_io::SendNow(console, frame), 12);
    EXPECT_EQ(PeerReads(12), frame);
    // Nothing went through the socket's own buffer.
    EXPECT_EQ(console.bytesToWrite(), 0);

    // More than one read's chunk comes back whole.
    QByteArray reply(10000, '\0');
    for (int i = 0; i < reply.size(); ++i) reply[i] = char(i % 251);
    PeerWrites(reply);
    QByteArray taken;
    QElapsedTimer t;
    t.start();
    while (taken.size() < reply.size() && t.elapsed() < 3000) {
        if (socket_io::WaitReadable(console, 5) == socket_io::Readiness::Readable)
            taken += socket_io::ReceiveNow(console);
    }
    EXPECT_EQ(taken, reply);
    // The socket itself saw none of it.
    EXPECT_EQ(console.bytesAvailable(), 0);
}

TEST_F(Connected, AWaitEndsAfterItsTimeWhenNothingComesAndAReadTakesNothing) {
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(socket_io::WaitReadable(console, 30), socket_io::Readiness::Nothing);
    EXPECT_GE(t.elapsed(), 25);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(socket_io::ReceiveNow(console), QByteArray());
    // No wait at all when asked for none.
    t.restart();
    EXPECT_EQ(socket_io::WaitReadable(console, 0), socket_io::Readiness::Nothing);
    EXPECT_LT(t.elapsed(), 20);
    EXPECT_EQ(console.state(), QAbstractSocket::ConnectedState);
}

TEST_F(Connected, ThePeerClosingEndsAWaitAndLeavesTheEndForTheSocketToFind) {
    PeerWrites(QByteArray::fromHex("0a0b0c"));
    peer->close();
    ASSERT_EQ(socket_io::WaitReadable(console, 3000), socket_io::Readiness::Readable);
    // The bytes before the end are taken; the end itself is not.
    QByteArray taken = socket_io::ReceiveNow(console);
    if (taken.size() < 3) {
        socket_io::WaitReadable(console, 3000);
        taken += socket_io::ReceiveNow(console);
    }
    EXPECT_EQ(taken, QByteArray::fromHex("0a0b0c"));
    EXPECT_EQ(socket_io::WaitReadable(console, 3000), socket_io::Readiness::Readable);
    EXPECT_EQ(socket_io::ReceiveNow(console), QByteArray());
    // The socket reads once more and finds the connection ended.
    console.waitForReadyRead(0);
    EXPECT_NE(console.state(), QAbstractSocket::ConnectedState);
}

TEST_F(Connected, APeerThatStopsReadingGetsWhatFitsAndTheWriterIsNeverBlocked) {
    const QByteArray big(64 * 1024 * 1024, 'x');
    QElapsedTimer t;
    t.start();
    const qsizetype sent = socket_io::SendNow(console, big);
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, big.size());
    EXPECT_LT(t.elapsed(), 2000);
}

TEST(SocketIo, ASocketWithoutConnectionIsLeftToItself) {
    QTcpSocket none;
    EXPECT_EQ(socket_io::SendNow(none, QByteArray("abc")), 0);
    EXPECT_EQ(socket_io::WaitReadable(none, 1000), socket_io::Readiness::Readable);
    EXPECT_EQ(socket_io::ReceiveNow(none), QByteArray());
}
