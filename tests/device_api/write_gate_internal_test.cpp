// The write-access gate and the read, network-settings and coil exports:
// while write access is locked, only the two coil writes are held back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "connected_fixture.h"
#include "transport.h"

using fake::Behaviour;

namespace {

// Pairs a label for SCOPED_TRACE with a call on the connected socket, so each test can run one
// list of exports in a loop.
struct Export {
    const char* name;
    std::function<int32_t(int32_t sock)> call;
};

}  // namespace

class WriteGate : public ConnectedTest {
  protected:
    void TearDown() override {
        // Access state 1 is restored before the base teardown, so a test that fails while the gate
        // is locked does not leave writes locked for the next test.
        nxk::SetAccessState(1);
        ConnectedTest::TearDown();
    }
};

TEST_F(WriteGate, CoilWritesSendNothingWhileLocked) {
    const unsigned char bitmap[] = {0xFF, 0xFF};
    const std::vector<Export> writes = {
        {"NXK15_WRITE_TORVO_MultiDO",
         [&](int32_t s) { return NXK15_WRITE_TORVO_MultiDO(s, 1, 0, 16, bitmap); }},
        {"NXK05_WRITE_TORVO_SingleDO",
         [](int32_t s) { return NXK05_WRITE_TORVO_SingleDO(s, 1, 3, 1); }},
    };
    // The fake answers the reset with exception 4, so LastResult holds 4 before the gate locks and
    // the writes' results can be checked against it.
    fc.Push(Behaviour::Exception(4));
    ASSERT_EQ(NXK_RESET_CARD(sock, 1), 4);
    // The request log is emptied so that only requests sent while locked are counted below.
    fc.ClearRequests();
    nxk::SetAccessState(0);
    for (const Export& e : writes) {
        SCOPED_TRACE(e.name);
        // While locked, each write returns -2, and LastResult still reads 4 from the reset.
        EXPECT_EQ(e.call(sock), -2);
        EXPECT_EQ(nxk::LastResult(), 4);
    }
    // No request reached the fake, so coil 3 is still off.
    EXPECT_TRUE(fc.Requests().empty());
    EXPECT_FALSE(fc.Coil(3));

    nxk::SetAccessState(1);
    for (const Export& e : writes) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.call(sock), 0);
    }
    // Once unlocked, each write sends one request, two in all, and the single-coil write turns
    // coil 3 on.
    EXPECT_EQ(fc.Requests().size(), 2u);
    EXPECT_TRUE(fc.Coil(3));
}

TEST_F(WriteGate, ReadsAndNetworkSettingsAreNeverLocked) {
    unsigned char byte = 0, bitmap[2] = {};
    uint16_t word = 0;
    int32_t value = 0, count = 0;
    char a[16], b[16], c[16];
    const std::vector<Export> exports = {
        {"NXK_SetNET",
         [](int32_t s) { return NXK_SetNET(s, "10.0.0.2", "255.0.0.0", "10.0.0.1"); }},
        {"NXK_Lock_IP", [](int32_t s) { return NXK_Lock_IP(s, "10.0.0.1", "10.0.0.9"); }},
        {"NXK_UnLock_IP", [](int32_t s) { return NXK_UnLock_IP(s); }},
        {"NXK_SetMask", [](int32_t s) { return NXK_SetMask(uint32_t(s), "255.255.0.0"); }},
        {"NXK_SetGateway", [](int32_t s) { return NXK_SetGateway(uint32_t(s), "10.0.0.1"); }},
        {"NXK03_GetNET", [&](int32_t s) { return NXK03_GetNET(s, a, b, c); }},
        {"NXK03_Read_LockIP", [&](int32_t s) { return NXK03_Read_LockIP(s, a, b); }},
        {"NXK04_GET_MODULE_ID", [&](int32_t s) { return NXK04_GET_MODULE_ID(s, 1, &word); }},
        {"NXK03_GET_LP", [&](int32_t s) { return NXK03_GET_LP(s, 1, 1, &value); }},
        {"NXK01_READ_TORVO_MultiDO",
         [&](int32_t s) { return NXK01_READ_TORVO_MultiDO(s, 1, 0, 16, bitmap, &count); }},
        {"NXK02_READ_TORVO_MultiDI",
         [&](int32_t s) { return NXK02_READ_TORVO_MultiDI(s, 1, 0, 16, bitmap, &count); }},
        {"NXK02_READ_TORVO_SingleDI",
         [&](int32_t s) { return NXK02_READ_TORVO_SingleDI(s, 1, 0, &byte); }},
    };
    // States 0 and 2 are both values other than 1; every export must still send exactly one
    // request under each of them.
    for (uint8_t state : {0, 2}) {
        nxk::SetAccessState(state);
        for (const Export& e : exports) {
            SCOPED_TRACE(e.name);
            // The log is cleared for each export, so the count of one applies to that export
            // alone.
            fc.ClearRequests();
            EXPECT_EQ(e.call(sock), 0);
            EXPECT_EQ(fc.Requests().size(), 1u);
        }
    }
}
