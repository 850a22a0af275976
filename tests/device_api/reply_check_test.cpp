// Replies that do not answer the request (protocol id not 0, length field
// below 2, another function code) fail like a failed receive: -1, the
// connection closed and no descriptor left open. Well-formed exception
// replies still give their code.
#include <dirent.h>
#include <gtest/gtest.h>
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

// Open descriptors of this process.
int OpenDescriptors() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') ++n;
        ::closedir(d);
        // While listing, opendir holds its own descriptor on /proc/self/fd, so one is taken off.
        // The result then equals what the process holds outside this call. If the directory cannot
        // be opened the count is 0.
        --n;  // the directory's own descriptor
    }
    return n;
}

// Polls `condition` every 2 ms and returns true as soon as it holds. It returns false once a check
// made after the 5-second deadline still finds it false. Used where the controller's side catches
// up only after the library call has returned.
bool WaitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

using Box = std::pair<std::string, std::string>;
// Every (title, text) pair given to RecordBox, in arrival order. TearDown empties it so one test's
// messages never reach the next.
std::vector<Box> g_boxes;
// A free function with the sink's two-string signature. It has no state of its own, so it appends
// to the global.
void RecordBox(const char* title, const char* text) {
    g_boxes.emplace_back(title, text);
}

// One export per function code the library sends; each returns its result.
struct Call {
    const char* name;
    std::function<int32_t(int32_t sock)> run;
};

const Call kCommand{"command, function code 16", [](int32_t s) { return NXK_SET_V(s, 1, 1, 10); }};
const Call kHolding{"holding read, 3", [](int32_t s) {
                        int32_t position = 0;
                        return NXK03_GET_LP(s, 1, 1, &position);
                    }};
const Call kInput{"input read, 4", [](int32_t s) {
                      uint16_t version = 0;
                      return NXK04_GET_FIRMWARE_VERSION(s, &version);
                  }};
const Call kCoils{"coil read, 1", [](int32_t s) {
                      unsigned char bitmap[2] = {};
                      int32_t count = 0;
                      return NXK01_READ_TORVO_MultiDO(s, 1, 0, 8, bitmap, &count);
                  }};
const Call kDiscrete{"discrete read, 2", [](int32_t s) {
                         unsigned char value = 0;
                         return NXK02_READ_TORVO_SingleDI(s, 1, 0, &value);
                     }};
const Call kCoil{"coil write, 5", [](int32_t s) { return NXK05_WRITE_TORVO_SingleDO(s, 1, 3, 1); }};
const Call kMultiCoil{"coils write, 15", [](int32_t s) {
                          const unsigned char bitmap[] = {0x5A};
                          return NXK15_WRITE_TORVO_MultiDO(s, 1, 0, 8, bitmap);
                      }};
// Sends a hand-built read of one holding register at 100 (transaction 1, unit 1, function code 3)
// through NXK_MODBUS_CMD. On a -1 result it also requires the reported reply length to be -1, so a
// failed raw exchange reports no bytes.
const Call kRaw{"raw exchange, 3", [](int32_t s) {
                    const Bytes request = fake::Frame(1, 1, {3, 0, 100, 0, 1});
                    unsigned char reply[50] = {};
                    int32_t length = 0;
                    const int32_t result =
                        NXK_MODBUS_CMD(s, request.data(), int32_t(request.size()), reply, &length);
                    if (result == -1) {
                        EXPECT_EQ(length, -1);
                    }
                    return result;
                }};

}  // namespace

class ReplyCheck : public ConnectedTest {
  protected:
    // g_boxes is cleared before the base teardown, so messages recorded by one test never carry
    // into the next.
    void TearDown() override {
        g_boxes.clear();
        ConnectedTest::TearDown();
    }
    // Connected again, with the controller's side accepted.
    void Reconnect() {
        // Disconnects and waits until the controller sees no open connection. It then notes the
        // accepted count, connects again, and waits for that count to grow by one. This ensures
        // the next request goes to a connection the controller has already accepted.
        NXK_DisConnect(sock);
        ASSERT_TRUE(WaitFor([&] { return fc.OpenConnections() == 0; }));
        const int accepted = fc.AcceptedConnections();
        sock = NXK_Connect("127.0.0.1");
        ASSERT_GE(sock, 0);
        ASSERT_TRUE(fc.WaitForAccepted(accepted + 1));
    }
};

TEST_F(ReplyCheck, RepliesThatDoNotAnswerTheRequestFailAndCloseTheConnection) {
    struct Case {
        const char* name;
        const Call& call;
        Bytes reply;
    };
    // Each reply is a raw frame: transaction id (2 bytes), protocol id (2), length field (2),
    // unit, function code, data. In "protocol id 1", bytes 0,1 give transaction 1 and bytes 0,1
    // give protocol id 1. Its length 5 counts unit, function code, byte count and the two data
    // bytes.
    const Case cases[] = {
        {"protocol id 1", kHolding, {0, 1, 0, 1, 0, 5, 1, 3, 2, 0x12, 0x34}},
        {"protocol id 0x8000", kCommand, {0, 1, 0x80, 0, 0, 6, 1, 16, 0x1F, 0x40, 0, 3}},
        {"protocol id not 0 on an exception reply", kRaw, {0, 1, 0, 2, 0, 3, 1, 0x83, 2}},
        {"length field 0", kHolding, {0, 1, 0, 0, 0, 0}},
        {"length field 0 with bytes behind", kInput, {0, 1, 0, 0, 0, 0, 1, 4, 2, 0, 1}},
        {"length field 1", kCommand, {0, 1, 0, 0, 0, 1, 1}},
        {"length field 1 on a raw exchange", kRaw, {0, 1, 0, 0, 0, 1, 1, 3}},
        {"function code of another read", kHolding, {0, 1, 0, 0, 0, 5, 1, 4, 2, 0x12, 0x34}},
        {"exception of another function code", kInput, {0, 1, 0, 0, 0, 3, 1, 0x83, 2}},
        {"function code 0", kCommand, {0, 1, 0, 0, 0, 6, 1, 0, 0x1F, 0x40, 0, 3}},
        {"function code 0x80", kRaw, {0, 1, 0, 0, 0, 3, 1, 0x80, 4}},
        {"coil read answered as a discrete read", kCoils, {0, 1, 0, 0, 0, 4, 1, 2, 1, 0xFF}},
        {"discrete read answered as a coil read", kDiscrete, {0, 1, 0, 0, 0, 4, 1, 1, 1, 0x01}},
        {"coil write answered as a coils write", kCoil, {0, 1, 0, 0, 0, 6, 1, 15, 0, 3, 0, 1}},
        {"coils write answered as a command", kMultiCoil, {0, 1, 0, 0, 0, 6, 1, 16, 0, 0, 0, 8}},
        {"command answered with the exception bit of 15", kCommand, {0, 1, 0, 0, 0, 3, 1, 0x8F, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.call.name);
        // Each case begins with nothing open, so the descriptor count taken here is the baseline.
        // After the failure the count must return to it, which shows the library closed the socket
        // it opened on reconnect.
        NXK_DisConnect(sock);
        ASSERT_TRUE(WaitFor([&] { return fc.OpenConnections() == 0; }));
        const int descriptors = OpenDescriptors();
        Reconnect();
        fc.Push(Behaviour::Raw(c.reply));
        // Requests left over from reconnecting or earlier cases are dropped, so the counts below
        // see only this case's traffic.
        fc.ClearRequests();

        EXPECT_EQ(c.call.run(sock), -1);
        // Exactly one request went out, so the call did not resend after the bad reply.
        EXPECT_EQ(fc.Requests().size(), 1u);
        EXPECT_EQ(NXK_Connection_State(sock), 0);
        // Connection state 0 makes the export fail before sending, which the unchanged request
        // count confirms.
        EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), -1);  // not connected: nothing sent
        EXPECT_EQ(fc.Requests().size(), 1u);
        // The library closed its socket; the controller's side goes too.
        EXPECT_TRUE(WaitFor([&] { return fc.OpenConnections() == 0; }));
        EXPECT_EQ(OpenDescriptors(), descriptors);
    }
}

// These replies keep the connection open (state 1), so no reconnect is needed between cases. The
// last case shows that transaction id 0x1234 and unit 9 are not compared with the request's 1 and
// 1. A length field of 2, covering only unit and function code, gives 0.
TEST_F(ReplyCheck, RepliesThatAnswerTheRequestCount) {
    struct Case {
        const char* name;
        const Call& call;
        Bytes reply;
        int32_t result;
    };
    const Case cases[] = {
        {"exception reply", kCommand, {0, 1, 0, 0, 0, 3, 1, 0x90, 6}, 6},
        {"exception reply to a read", kHolding, {0, 1, 0, 0, 0, 3, 1, 0x83, 2}, 2},
        {"exception reply to an input read", kInput, {0, 1, 0, 0, 0, 3, 1, 0x84, 4}, 4},
        {"exception reply to a coil read", kCoils, {0, 1, 0, 0, 0, 3, 1, 0x81, 1}, 1},
        {"exception reply to a discrete read", kDiscrete, {0, 1, 0, 0, 0, 3, 1, 0x82, 2}, 2},
        {"exception reply to a coil write", kCoil, {0, 1, 0, 0, 0, 3, 1, 0x85, 3}, 3},
        {"exception reply to a coils write", kMultiCoil, {0, 1, 0, 0, 0, 3, 1, 0x8F, 255}, 255},
        {"exception reply to a raw exchange", kRaw, {0, 1, 0, 0, 0, 3, 1, 0x83, 11}, 11},
        {"length field 2: function code only", kHolding, {0, 1, 0, 0, 0, 2, 1, 3}, 0},
        {"exception bit without a code", kCommand, {0, 1, 0, 0, 0, 2, 1, 0x90}, 0},
        {"other transaction id and unit id",
         kHolding,
         {0x12, 0x34, 0, 0, 0, 7, 9, 3, 4, 0, 0, 0, 5},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.call.name);
        fc.Push(Behaviour::Raw(c.reply));
        EXPECT_EQ(c.call.run(sock), c.result);
        EXPECT_EQ(NXK_Connection_State(sock), 1);
    }
}

// The reply is a well-formed exception for function code 4. NXK_RESET_CARD treats it as not
// answering its request. It returns -1 with a receive-failure message after the send message,
// rather than returning code 2.
TEST_F(ReplyCheck, DebugModeShowsAReplyThatDoesNotFitAsAFailedReceive) {
    NXKHost_SetMessageSink(RecordBox);
    NXK_Set_DebugMode(1);
    fc.Push(Behaviour::Raw({0, 1, 0, 0, 0, 3, 1, 0x84, 2}));
    EXPECT_EQ(NXK_RESET_CARD(sock, 1), -1);
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[0].first, "Send_Data");
    EXPECT_EQ(g_boxes[1], Box("SOCKET ERROR", "Failed Recv !! Please Reconnect."));
}
