// A fake controller on loopback and a library connection to it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "NX_K4720B_API.h"
#include "fake_controller.h"

class ConnectedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fc.UseAsController();
        sock = NXK_Connect("127.0.0.1");
        ASSERT_GE(sock, 0);
        // The controller's side of the connection exists before the test
        // starts, so no descriptor appears behind the test's back.
        ASSERT_TRUE(fc.WaitForAccepted(1));
    }
    void TearDown() override {
        NXK_Set_DebugMode(0);
        NXKHost_SetMessageSink(nullptr);
        NXK_DisConnect(sock);
    }

    fake::FakeController fc;
    int32_t sock = -1;
};

// The function-code-16 frame of a device command as the library sends it:
// transaction id 1, unit, register 8000, the given registers (code first).
inline fake::Bytes CommandFrame(uint8_t unit, std::initializer_list<uint16_t> registers) {
    fake::Bytes pdu{16, 0x1F, 0x40, 0, uint8_t(registers.size()), uint8_t(2 * registers.size())};
    for (uint16_t r : registers) {
        pdu.push_back(uint8_t(r >> 8));
        pdu.push_back(uint8_t(r));
    }
    return fake::Frame(1, unit, pdu);
}
