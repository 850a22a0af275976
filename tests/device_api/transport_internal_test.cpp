// The transport's internal interface (namespace nxk), as the read, coil,
// network-settings and password code of the library use it: the write-access
// gate, the senders' frames and the last result.
#include <gtest/gtest.h>

#include "connected_fixture.h"
#include "transport.h"

using fake::Behaviour;
using fake::Bytes;

// Each test works on the connected socket `sock` and the fake controller `fc` that ConnectedTest
// provides; this fixture adds two things: a reset of the access state, and a way to plant a known
// last result.
class Transport : public ConnectedTest {
  protected:
    void TearDown() override {
        // Restores access state 1 before the base tear-down, so a locked state set by one test
        // does not reach the tests after it.
        nxk::SetAccessState(1);
        ConnectedTest::TearDown();
    }
    // Leaves `code` as the last result through an exception reply.
    void SetLastResult(uint8_t code) {
        fc.Push(Behaviour::Exception(code));
        // NXK_RESET_CARD is a gated write, so this only works while access is open. The queued
        // exception reply makes it return the exception code, which also becomes LastResult.
        ASSERT_EQ(NXK_RESET_CARD(sock, 1), code);
        ASSERT_EQ(nxk::LastResult(), code);
        // Drops the reset frame so the test body can check what it sends itself.
        fc.ClearRequests();
    }
};

TEST_F(Transport, AccessStateStartsOpen) {
    EXPECT_EQ(nxk::AccessState(), 1);
    EXPECT_TRUE(nxk::WriteAccessOpen());
}

TEST_F(Transport, LockedWritesSendNothingAndKeepTheLastResult) {
    SetLastResult(4);
    // Every state other than 1 locks, not only 0; 2 and 255 show that.
    for (uint8_t state : {0, 2, 255}) {
        SCOPED_TRACE(int(state));
        nxk::SetAccessState(state);
        EXPECT_FALSE(nxk::WriteAccessOpen());
        // -2 is the refusal of a gated write; no frame reaches the controller.
        EXPECT_EQ(NXK_SET_V(sock, 1, 1, 100), -2);
        EXPECT_EQ(NXK_RESET_CARD(sock, 1), -2);
        const unsigned char offsets[] = {1};
        EXPECT_EQ(NXK_LINE_SCAN_OFFSET2(sock, 1, 0, 1, offsets), -2);

        // The raw senders are gated as well, not only the exports. 0xFF00 in the quantity field is
        // the coil value SendWriteCoil sends, as SendersFinishTheirFrames shows.
        nxk::ResetFrame(sock);
        nxk::SetRequestHeader(1, 3, 0xFF00);
        EXPECT_EQ(nxk::SendWriteCoil(), -2);
        nxk::ResetFrame(sock);
        nxk::SetRequestHeader(1, 0, 8);
        // Byte count 1 covers 8 coils, so the frame would be complete if it went out.
        nxk::Request()[nxk::kReqByteCount] = 1;
        EXPECT_EQ(nxk::SendWriteCoils(), -2);

        // Still 4 from SetLastResult: a refused write does not overwrite the last result.
        EXPECT_EQ(nxk::LastResult(), 4);
        EXPECT_TRUE(fc.Requests().empty());
    }
    // Reopening lets the same write through as exactly one frame.
    nxk::SetAccessState(1);
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 100), 0);
    EXPECT_EQ(fc.Requests().size(), 1u);
}

TEST_F(Transport, ReadsAndDirectFramesAreNotLocked) {
    nxk::SetAccessState(0);
    // Even with access 0, the connection check still reports 1.
    EXPECT_EQ(NXK_Connection_State(sock), 1);

    struct Read {
        const char* name;
        int32_t (*send)();
        uint8_t functionCode;
    };
    const Read reads[] = {{"holding", nxk::SendReadHolding, 3},
                          {"input", nxk::SendReadInput, 4},
                          {"coils", nxk::SendReadCoils, 1},
                          {"discrete", nxk::SendReadDiscrete, 2}};
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        fc.ClearRequests();
        nxk::ResetFrame(sock);
        // Unit 5, start 0x0102, quantity 2. The expected frame carries these after the function
        // code as start high, start low, quantity high, quantity low: 1, 2, 0, 2.
        nxk::SetRequestHeader(5, 0x0102, 2);
        EXPECT_EQ(r.send(), 0);
        ASSERT_EQ(fc.Requests().size(), 1u);
        EXPECT_EQ(fc.Requests()[0].bytes, fake::Frame(1, 5, {r.functionCode, 1, 2, 0, 2}));
        // ReplyBufferAndDecoding shows that four data bytes give a length of 13. The length
        // therefore counts the 9 bytes before the data, and any reply carrying data is longer than
        // 8.
        EXPECT_GT(nxk::ReplyLength(), 8);
    }

    // A network-settings style write: function code 16 to its own register
    // through SendFrame, never gated.
    fc.ClearRequests();
    nxk::ResetFrame(sock);
    nxk::SetRequestHeader(1, 25, 2);
    // SendFrame sends the function code the caller placed in the request; here that is 16.
    nxk::Request()[nxk::kReqFunctionCode] = 16;
    // Two registers written big-endian. The byte count 4 in the expected frame is not written by
    // this test.
    nxk::PutRequest16(nxk::kReqData, 0xC0A8);
    nxk::PutRequest16(nxk::kReqData + 2, 0x0001);
    EXPECT_EQ(nxk::SendFrame(), 0);
    EXPECT_EQ(fc.Requests().at(0).bytes, fake::Frame(1, 1, {16, 0, 25, 0, 2, 4, 0xC0, 0xA8, 0, 1}));
}

TEST_F(Transport, SendersFinishTheirFrames) {
    // Function code 15: the caller's byte count decides the length.
    nxk::ResetFrame(sock);
    // Ten coils fit in two data bytes, so byte count 2.
    nxk::SetRequestHeader(1, 0, 10);
    auto f = nxk::Request();
    f[nxk::kReqByteCount] = 2;
    f[nxk::kReqData] = 0xA5;
    f[nxk::kReqData + 1] = 0x03;
    EXPECT_EQ(nxk::SendWriteCoils(), 0);
    // Exactly the two data bytes named by the byte count follow it.
    EXPECT_EQ(fc.Requests().at(0).bytes, fake::Frame(1, 1, {15, 0, 0, 0, 10, 2, 0xA5, 0x03}));

    // Function code 5: twelve bytes, the value in the quantity field.
    fc.ClearRequests();
    nxk::ResetFrame(sock);
    // For function code 5, the quantity slot holds the coil value; 0xFF00 switches coil 7 on in
    // the fake controller.
    nxk::SetRequestHeader(1, 7, 0xFF00);
    EXPECT_EQ(nxk::SendWriteCoil(), 0);
    EXPECT_EQ(fc.Requests().at(0).bytes, fake::Frame(1, 1, {5, 0, 7, 0xFF, 0x00}));
    EXPECT_TRUE(fc.Coil(7));
}

TEST_F(Transport, ReplyBufferAndDecoding) {
    // -1000 as a 32-bit two's-complement value is 0xFFFFFC18, held across registers 300 and 301.
    fc.SetHolding32(300, 0xFFFFFC18);
    nxk::ResetFrame(sock);
    nxk::SetRequestHeader(1, 300, 2);
    ASSERT_EQ(nxk::SendReadHolding(), 0);
    EXPECT_EQ(nxk::ReplyLength(), 13);
    EXPECT_EQ(nxk::Reply()[nxk::kRepByteCount], 4);
    // Registers come high word first: Reply16 sees 0xFFFF, and Reply32 joins 0xFFFF with 0xFC18 to
    // give -1000.
    EXPECT_EQ(nxk::Reply16(nxk::kRepData), 0xFFFF);
    EXPECT_EQ(int32_t(nxk::Reply32(nxk::kRepData)), -1000);
    EXPECT_EQ(nxk::Reply()[13], 0);  // cleared beyond the reply

    // ResetFrame clears request and reply but keeps the last result.
    fc.Push(Behaviour::Exception(2));
    nxk::ResetFrame(sock);
    nxk::SetRequestHeader(1, 300, 2);
    // With an exception reply, the sender returns the exception code itself.
    ASSERT_EQ(nxk::SendReadHolding(), 2);
    nxk::ResetFrame(sock);
    // Bytes that held the previous request and reply read zero after ResetFrame.
    EXPECT_EQ(nxk::Reply()[7], 0);
    EXPECT_EQ(nxk::Request()[6], 0);
    EXPECT_EQ(nxk::LastResult(), 2);
}

TEST_F(Transport, RefusedCallsKeepTheLastResult) {
    SetLastResult(3);
    // Each of these calls is rejected from its arguments alone: it returns before sending, leaves
    // LastResult at 3 and keeps the connection.
    EXPECT_EQ(NXK_GET_LP(sock, 1, 3), 1);
    unsigned char offsets[41] = {};
    EXPECT_EQ(NXK_LINE_SCAN_OFFSET2(sock, 1, 0, 41, offsets), 1);
    unsigned char reply[50];
    int32_t length = 0;
    EXPECT_EQ(NXK_MODBUS_CMD(sock, nullptr, 12, reply, &length), -1);
    EXPECT_EQ(nxk::LastResult(), 3);
    EXPECT_TRUE(nxk::Connected());
    EXPECT_TRUE(fc.Requests().empty());
}

TEST_F(Transport, NotConnectedSetsTheLastResult) {
    // After a disconnect, the sender returns -1 and, unlike a refused call, stores -1 as the last
    // result.
    NXK_DisConnect(sock);
    nxk::ResetFrame(sock);
    nxk::SetRequestHeader(1, 0, 1);
    EXPECT_EQ(nxk::SendReadInput(), -1);
    EXPECT_EQ(nxk::LastResult(), -1);
    EXPECT_FALSE(nxk::Connected());
    EXPECT_TRUE(fc.Requests().empty());
}
