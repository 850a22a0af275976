// MSComm1's control: the COM-port mapping, opening and its errors, text in
// both directions and the input count, on a pseudo-terminal as "COM3".
#include "platform/ms_comm.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "pty_pair.h"

namespace {

// Fixture with an MSComm on COM3 at 115200 baud, no parity, 8 data bits, 1 stop bit, and COM3
// pointed at a fresh pseudo-terminal; the port starts closed.
class MSCommTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pty.UseAsPort(3);
        port.setCommPort(3);
        port.setSettings(QStringLiteral("115200,N,8,1"));
    }
    // Closing a closed port does nothing, so this also runs cleanly after tests that never opened
    // the port; unsetting NXK_COM3 keeps the mapping out of later tests.
    void TearDown() override {
        port.Close();
        ::unsetenv("NXK_COM3");
    }
    fake::PtyPair pty;
    MSComm port;
};

}  // namespace

// Port n maps to /dev/ttyS(n-1) unless NXK_COMn names a device; an empty NXK_COMn is ignored, so 8
// still gives /dev/ttyS7, and numbers outside 1 to 15 give an empty string.
TEST(ComPortDevice, MapsPortNumbersLikeTheDeviceLibrary) {
    ::setenv("NXK_COM7", "/dev/ttyUSB4", 1);
    ::setenv("NXK_COM8", "", 1);
    struct Case {
        int number;
        const char* device;
    };
    const Case cases[] = {{1, "/dev/ttyS0"},
                          {2, "/dev/ttyS1"},
                          {7, "/dev/ttyUSB4"},
                          {8, "/dev/ttyS7"},
                          {15, "/dev/ttyS14"},
                          {0, ""},
                          {16, ""},
                          {-1, ""}};
    for (const Case& c : cases) EXPECT_EQ(ComPortDevice(c.number), c.device) << c.number;
    ::unsetenv("NXK_COM7");
    ::unsetenv("NXK_COM8");
}

TEST_F(MSCommTest, TextGoesOutByteForByte) {
    ASSERT_TRUE(port.Open()) << port.ErrorDescription().toStdString();
    EXPECT_TRUE(port.PortOpen());
    EXPECT_TRUE(port.Output(QStringLiteral("ip\rmask\r\u00e9")));
    // Each character goes out as one byte: é (U+00E9) becomes the single byte 0xE9, not a UTF-8
    // pair.
    const std::vector<uint8_t> expected = {'i', 'p', 0x0D, 'm', 'a', 's', 'k', 0x0D, 0xE9};
    EXPECT_EQ(pty.Receive(expected.size()), expected);
}

// No event loop runs between the send and the count, so the port itself must produce the count.
TEST_F(MSCommTest, InputIsCountedWithoutEventsAndReadingEmptiesIt) {
    ASSERT_TRUE(port.Open());
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_EQ(port.Input(), "");
    ASSERT_TRUE(pty.SendDelivered(std::vector<uint8_t>{'i', 'p', '=', '1', 0x0D, 0x0A, 0xFF}));
    EXPECT_EQ(port.InBufferCount(), 7);
    // Each byte comes back as the character with the same code, so 0xFF reads as U+00FF; one read
    // takes all seven bytes.
    EXPECT_EQ(port.Input(), QStringLiteral("ip=1\r\n\u00ff"));
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_EQ(port.Input(), "");
}

TEST_F(MSCommTest, ClosingLetsTheDeviceGoAndDropsUnreadInput) {
    ASSERT_TRUE(port.Open());
    // The open port holds one descriptor on the slave side, and closing must give it back.
    EXPECT_EQ(pty.OtherSlaveDescriptors(), 1);
    ASSERT_TRUE(pty.SendDelivered("gone"));
    port.Close();
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(pty.OtherSlaveDescriptors(), 0);
    // The four bytes sent before closing are dropped, not kept for a later read.
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_EQ(port.Input(), "");
    EXPECT_FALSE(port.Output(QStringLiteral("x")));
    port.Close();  // closing a closed port does nothing
}

TEST_F(MSCommTest, AFailedOpenLeavesThePortClosedWithADescription) {
    struct Case {
        const char* what;
        int number;
        const char* settings;
        const char* device;       // NXK_COM3; nullptr keeps the pseudo-terminal
        const char* description;  // nullptr: the serial layer's own text
    };
    const Case cases[] = {
        {"no such device", 3, "115200,N,8,1", "/nonexistent/ttyX", nullptr},
        {"port 0", 0, "115200,N,8,1", nullptr, "Invalid port number"},
        {"port 16", 16, "115200,N,8,1", nullptr, "Invalid port number"},
        {"settings without stop bits", 3, "115200,N,8", nullptr, "Invalid port property value"},
        {"unknown parity", 3, "115200,X,8,1", nullptr, "Invalid port property value"},
        {"no baud rate", 3, ",N,8,1", nullptr, "Invalid port property value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.device) ::setenv("NXK_COM3", c.device, 1);
        port.setCommPort(c.number);
        port.setSettings(QString::fromLatin1(c.settings));
        EXPECT_FALSE(port.Open());
        EXPECT_FALSE(port.PortOpen());
        if (c.description) {
            EXPECT_EQ(port.ErrorDescription(), c.description);
        } else {
            EXPECT_FALSE(port.ErrorDescription().isEmpty());
        }
        // Points COM3 back at the pseudo-terminal so the next case fails only for its own reason.
        pty.UseAsPort(3);
    }
}

// The failed second Open leaves the first opening in place.
TEST_F(MSCommTest, OpeningAnOpenPortFails) {
    ASSERT_TRUE(port.Open());
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(port.ErrorDescription(), "Port already open");
    EXPECT_TRUE(port.PortOpen());
}

// Claiming needs no open port; a second Claim fails until Release.
TEST_F(MSCommTest, OneClaimAtATime) {
    EXPECT_FALSE(port.Claimed());
    EXPECT_TRUE(port.Claim());
    EXPECT_FALSE(port.Claim());
    EXPECT_TRUE(port.Claimed());
    port.Release();
    EXPECT_TRUE(port.Claim());
}
