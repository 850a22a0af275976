// Connecting, the connection probe, disconnecting, debug mode and the raw
// exchange, against the fake controller.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "connected_fixture.h"

using fake::Behaviour;
using fake::Bytes;

namespace {

using Box = std::pair<std::string, std::string>;
// Holds every title and text pair the library passes to the message sink, in order.
// Connection::SetUp clears it.
std::vector<Box> g_boxes;
void RecordBox(const char* title, const char* text) {
    g_boxes.emplace_back(title, text);
}

bool WaitFor(const std::function<bool()>& condition) {
    // Polls every 5 ms for up to 5 s. It returns false on timeout, so the caller chooses between
    // ASSERT and EXPECT.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The exact bytes the connected probe must send, compared byte for byte.
const Bytes kFirmwareProbe{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x04, 0x00, 0x45, 0x00, 0x01};

// Read two holding registers from 100 (function code 3), transaction id `tid`.
Bytes ReadRequest(uint16_t tid) {
    // A 12-byte frame: the 7-byte header with unit 1, then function 3 reading two registers at 100
    // (00 64). Later tests rely on the length 12.
    return fake::Frame(tid, 1, {3, 0, 100, 0, 2});
}

}  // namespace

class Connection : public ConnectedTest {
  protected:
    void SetUp() override {
        ConnectedTest::SetUp();
        g_boxes.clear();
    }
};

// ---- Connect, probe, disconnect -------------------------------------------

TEST_F(Connection, ConnectedProbeReadsTheFirmwareVersion) {
    EXPECT_EQ(NXK_Connection_State(sock), 1);
    // After the probe, exactly one request has been recorded, so NXK_Connect itself sent nothing.
    ASSERT_EQ(fc.Requests().size(), 1u);
    EXPECT_EQ(fc.Requests()[0].bytes, kFirmwareProbe);
}

TEST_F(Connection, DisconnectClosesTheSocket) {
    EXPECT_EQ(NXK_DisConnect(sock), 0);
    EXPECT_TRUE(WaitFor([&] { return fc.OpenConnections() == 0; }));
    // After disconnecting, the probe returns 0 without sending, and a second disconnect also
    // returns 0.
    EXPECT_EQ(NXK_Connection_State(sock), 0);
    EXPECT_TRUE(fc.Requests().empty());
    EXPECT_EQ(NXK_DisConnect(sock), 0);  // a second time: still 0
}

TEST_F(Connection, ProbeOfAConnectionTheControllerDroppedReturnsZero) {
    ASSERT_TRUE(WaitFor([&] { return fc.OpenConnections() == 1; }));
    fc.DropConnections();
    ASSERT_TRUE(WaitFor([&] { return fc.OpenConnections() == 0; }));
    EXPECT_EQ(NXK_Connection_State(sock), 0);
    // Once the controller has dropped the connection, the probe reports 0 and a command fails with
    // -1.
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), -1);
}

TEST_F(Connection, ConnectionClosedByTheControllerDuringAnExchange) {
    fc.Push(Behaviour::Close());
    // The controller closes on the SET_V. The command returns -1, and the probe that follows
    // reports 0 without sending a frame of its own.
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), -1);
    EXPECT_EQ(NXK_Connection_State(sock), 0);
    EXPECT_EQ(fc.Requests().size(), 1u);  // the probe sent nothing
}

TEST(Connect, RefusesTextsThatAreNotDottedAddresses) {
    fake::FakeController fc;
    fc.UseAsController();
    // Covers names, short forms, blanks at either end, out-of-range octets, five parts, hex and
    // IPv6. Each is refused without any connection reaching the controller.
    for (const char* ip : {"localhost", "127.1", "", " 127.0.0.1", "127.0.0.1 ", "256.0.0.1",
                           "1.2.3.4.5", "0x7f.0.0.1", "::1"}) {
        EXPECT_EQ(NXK_Connect(ip), -1) << '"' << ip << '"';
    }
    EXPECT_EQ(NXK_Connect(nullptr), -1);
    EXPECT_EQ(fc.AcceptedConnections(), 0);
}

TEST(Connect, RefusedConnectionFailsAtOnceAndLeavesTheLibraryNotConnected) {
    fake::FakeController fc;
    fc.UseAsController();
    const int32_t sock = NXK_Connect("127.0.0.1");
    ASSERT_GE(sock, 0);

    ::setenv("NXK_MODBUS_PORT", std::to_string(fake::ClosedPort()).c_str(), 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(NXK_Connect("127.0.0.1"), -1);
    // A refused connection returns -1 within a second instead of waiting for a timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    // The process-wide flag is down: the first connection sends nothing.
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), -1);
    EXPECT_TRUE(fc.Requests().empty());
    NXK_DisConnect(sock);
}

TEST(Connect, UsesThePortFromTheEnvironment) {
    fake::FakeController a, b;
    // Two fakes listen, but only b was made the controller. The RESET_CARD lands on b while a
    // never sees a connection.
    b.UseAsController();
    const int32_t sock = NXK_Connect("127.0.0.1");
    ASSERT_GE(sock, 0);
    EXPECT_EQ(NXK_RESET_CARD(sock, 1), 0);
    EXPECT_EQ(a.AcceptedConnections(), 0);
    EXPECT_EQ(b.Requests().size(), 1u);
    NXK_DisConnect(sock);
}

// ---- Debug mode -----------------------------------------------------------

TEST_F(Connection, DebugModeShowsRequestAndReply) {
    NXKHost_SetMessageSink(RecordBox);
    EXPECT_EQ(NXK_Set_DebugMode(1), 0);
    // Card 1, axis 2 and value 1000 give unit 01, 00 02 and 00 00 03 E8. The reply box shows the
    // function-16 answer echoing register 1F 40 and count 00 04.
    EXPECT_EQ(NXK_SET_V(sock, 1, 2, 1000), 0);
    const std::vector<Box> expected{
        {"Send_Data", "00_01_00_00_00_0F_01_10_1F_40_00_04_08_0A_48_00_02_00_00_03_E8"},
        {"Recv_Data", "00_01_00_00_00_06_01_10_1F_40_00_04"},
    };
    EXPECT_EQ(g_boxes, expected);
}

TEST_F(Connection, DebugModeValues) {
    NXKHost_SetMessageSink(RecordBox);
    for (const auto& [mode, boxes] :
         std::vector<std::pair<unsigned char, size_t>>{{2, 2}, {0, 0}, {255, 2}, {0, 0}}) {
        g_boxes.clear();
        EXPECT_EQ(NXK_Set_DebugMode(mode), 0);
        EXPECT_EQ(NXK_RESET_CARD(sock, 1), 0);
        EXPECT_EQ(g_boxes.size(), boxes) << "mode " << int(mode);
    }
}

TEST_F(Connection, DebugModeShowsAFailedReceive) {
    NXKHost_SetMessageSink(RecordBox);
    NXK_Set_DebugMode(1);
    fc.Push(Behaviour::Close());
    // The send box appears before the receive fails. The failure then shows the socket-error box
    // in place of a reply box.
    EXPECT_EQ(NXK_RESET_CARD(sock, 1), -1);
    const std::vector<Box> expected{
        {"Send_Data", "00_01_00_00_00_09_01_10_1F_40_00_01_02_0A_0A"},
        {"SOCKET ERROR", "Failed Recv !! Please Reconnect."},
    };
    EXPECT_EQ(g_boxes, expected);
    g_boxes.clear();
    // After the failed receive the library counts as not connected. The next call neither
    // exchanges nor shows anything.
    EXPECT_EQ(NXK_RESET_CARD(sock, 1), -1);  // not connected: no exchange, no box
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(Connection, DebugExchangeShowsAFailedSend) {
    NXKHost_SetMessageSink(RecordBox);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const Bytes request = ReadRequest(9);
    unsigned char reply[50];
    int32_t length = 0;
    // A pipe's write end is not a socket, so the send step fails. The call returns -1, sets length
    // to -1 and shows the request box before the error.
    EXPECT_EQ(
        NXK_MODBUS_CMD_DEBUG(pipeFds[1], request.data(), int32_t(request.size()), reply, &length),
        -1);
    EXPECT_EQ(length, -1);
    const std::vector<Box> expected{
        {"Send_Data", "00_09_00_00_00_06_01_03_00_64_00_02"},
        {"SOCKET ERROR", "Failed Send !! Please Reconnect."},
    };
    EXPECT_EQ(g_boxes, expected);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

TEST_F(Connection, RawDebugExchangeShowsBothFramesOnlyThePlainOneShowsNone) {
    NXKHost_SetMessageSink(RecordBox);
    fc.SetHolding32(100, 0x01020304);
    const Bytes request = ReadRequest(5);
    unsigned char reply[50];
    int32_t length = 0;
    // NXK_MODBUS_CMD_DEBUG shows both frames even though debug mode is still 0. The reply is 07
    // bytes after unit 01, with byte count 04 and data 01 02 03 04.
    EXPECT_EQ(NXK_MODBUS_CMD_DEBUG(sock, request.data(), int32_t(request.size()), reply, &length),
              0);
    const std::vector<Box> expected{
        {"Send_Data", "00_05_00_00_00_06_01_03_00_64_00_02"},
        {"Recv_Data", "00_05_00_00_00_07_01_03_04_01_02_03_04"},
    };
    EXPECT_EQ(g_boxes, expected);

    g_boxes.clear();
    NXK_Set_DebugMode(1);  // the plain raw exchange ignores debug mode
    EXPECT_EQ(NXK_MODBUS_CMD(sock, request.data(), int32_t(request.size()), reply, &length), 0);
    EXPECT_TRUE(g_boxes.empty());
}

// ---- Raw exchange ---------------------------------------------------------

TEST_F(Connection, RawExchangeReturnsTheReply) {
    // 0xFFFFFC18 is -1000 as a 32-bit two's-complement value. The reply carries it unchanged.
    fc.SetHolding32(100, 0xFFFFFC18);
    const Bytes request = ReadRequest(0x1234);
    unsigned char reply[50] = {};
    int32_t length = 0;
    EXPECT_EQ(NXK_MODBUS_CMD(sock, request.data(), int32_t(request.size()), reply, &length), 0);
    // 13 bytes = the 7-byte header with echoed id 12 34, then function 03, byte count 04 and four
    // data bytes.
    ASSERT_EQ(length, 13);
    EXPECT_EQ(Bytes(reply, reply + 13),
              (Bytes{0x12, 0x34, 0, 0, 0, 7, 1, 3, 4, 0xFF, 0xFF, 0xFC, 0x18}));
    EXPECT_EQ(fc.Requests().at(0).bytes, request);
}

TEST_F(Connection, RawExchangeReturnsTheExceptionCode) {
    fc.Push(Behaviour::Exception(2));
    const Bytes request = ReadRequest(1);
    unsigned char reply[50] = {};
    int32_t length = 0;
    // An exception reply returns its code (2) instead of 0. The 9-byte reply is still copied, with
    // function 0x83 = 3 plus the exception bit 0x80.
    EXPECT_EQ(NXK_MODBUS_CMD(sock, request.data(), int32_t(request.size()), reply, &length), 2);
    EXPECT_EQ(length, 9);
    EXPECT_EQ(Bytes(reply, reply + 9), (Bytes{0, 1, 0, 0, 0, 3, 1, 0x83, 2}));
}

TEST_F(Connection, RawExchangeRefusesBadArgumentsWithoutSending) {
    const Bytes request = ReadRequest(1);
    Bytes big(101, 0);
    unsigned char reply[50];
    int32_t length = 0;
    struct Case {
        const char* what;
        const unsigned char* request;
        int32_t requestLength;
        unsigned char* reply;
    };
    // Refused are: null pointers, lengths of 0 or below, 7 (the header without a function code),
    // and 101 (over the 100-byte limit). Each sets length to -1.
    const Case cases[] = {
        {"null request", nullptr, 12, reply},
        {"null reply", request.data(), 12, nullptr},
        {"length 0", request.data(), 0, reply},
        {"negative length", request.data(), -3, reply},
        {"length 7: no function code", request.data(), 7, reply},
        {"length 101", big.data(), 101, reply},
    };
    for (const Case& c : cases) {
        length = 0;
        EXPECT_EQ(NXK_MODBUS_CMD(sock, c.request, c.requestLength, c.reply, &length), -1) << c.what;
        EXPECT_EQ(length, -1) << c.what;
        EXPECT_EQ(NXK_MODBUS_CMD_DEBUG(sock, c.request, c.requestLength, c.reply, &length), -1)
            << c.what;
    }
    EXPECT_EQ(NXK_MODBUS_CMD(sock, request.data(), 12, reply, nullptr), -1);
    // None of the refused calls reached the controller, including the one with a null length
    // pointer.
    EXPECT_TRUE(fc.Requests().empty());
    // The connection is still open.
    EXPECT_EQ(NXK_MODBUS_CMD(sock, request.data(), 12, reply, &length), 0);
    EXPECT_EQ(NXK_Connection_State(sock), 1);
}

// ---- Descriptors the library did not open ---------------------------------

TEST_F(Connection, APipePassedAsTheSocketIsNeitherWrittenNorClosed) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int readEnd = pipeFds[0], writeEnd = pipeFds[1];
    const unsigned char marker = 0x5A;
    // One marker byte is written first. Reading it back at the end shows the library neither wrote
    // to the pipe nor read from it.
    ASSERT_EQ(::write(writeEnd, &marker, 1), 1);

    const Bytes request = ReadRequest(1);
    unsigned char reply[50];
    int32_t length = 0;
    // Each call is made while the library is connected, so only the
    // descriptor check stands between the call and the pipe.
    auto reconnect = [&] {
        NXK_DisConnect(sock);
        sock = NXK_Connect("127.0.0.1");
        ASSERT_GE(sock, 0);
    };
    for (int fd : {writeEnd, readEnd}) {
        SCOPED_TRACE(fd == writeEnd ? "write end" : "read end");
        EXPECT_EQ(NXK_SET_V(fd, 1, 1, 10), -1);
        reconnect();
        EXPECT_EQ(NXK_Connection_State(fd), 0);
        reconnect();
        EXPECT_EQ(NXK_MODBUS_CMD(fd, request.data(), 12, reply, &length), -1);
        EXPECT_EQ(length, -1);
        reconnect();
        // DisConnect returns 0 for a descriptor it did not open but leaves it open, as the fcntl
        // checks below confirm.
        EXPECT_EQ(NXK_DisConnect(fd), 0);
        reconnect();
    }
    // Still open, and holding exactly the one byte written above.
    EXPECT_NE(::fcntl(readEnd, F_GETFD), -1);
    EXPECT_NE(::fcntl(writeEnd, F_GETFD), -1);
    ::close(writeEnd);
    unsigned char got[4];
    EXPECT_EQ(::read(readEnd, got, sizeof got), 1);
    EXPECT_EQ(got[0], marker);
    ::close(readEnd);
    EXPECT_TRUE(fc.Requests().empty());
}
