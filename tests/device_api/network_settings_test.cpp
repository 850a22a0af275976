// The network-settings and IP-filter exports on the wire: the frames of the
// writes, the dotted texts of the reads, and how odd address texts are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "connected_fixture.h"

using fake::Behaviour;
using fake::Bytes;

namespace {

// A function-code-16 write of unit 1: start, quantity, then the data bytes.
Bytes SettingsWrite(uint16_t start, uint8_t quantity, const Bytes& data) {
    // The PDU header is function code 16, the start register high byte first, the quantity as two
    // bytes, then the byte count. start 25 and quantity 6 give {16, 0, 25, 0, 6, 12}, followed by
    // the data.
    Bytes pdu(6 + data.size());
    const uint8_t head[] = {16,       uint8_t(start >> 8),  uint8_t(start), 0,
                            quantity, uint8_t(2 * quantity)};
    std::copy(std::begin(head), std::end(head), pdu.begin());
    std::copy(data.begin(), data.end(), pdu.begin() + 6);
    return fake::Frame(1, 1, pdu);
}

// An output text buffer of 16 characters with a guard byte behind it.
struct TextOut {
    // 16 text bytes and a guard byte. The '#' fill shows which bytes the library leaves alone.
    char text[17];
    TextOut() {
        std::memset(text, '#', sizeof text);
        text[16] = 'G';
    }
    // Reads up to the first zero byte, so the library must end the text within the first 16 bytes.
    std::string str() const { return text; }
    bool guardKept() const { return text[16] == 'G'; }
};

}  // namespace

class NetworkSettings : public ConnectedTest {
  protected:
    // Expects exactly one request since the last ClearRequests. If there is none, it returns empty
    // bytes, so the comparison fails rather than the test crashing.
    Bytes Sent() {
        const auto requests = fc.Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? Bytes{} : requests.back().bytes;
    }
};

TEST_F(NetworkSettings, WritesSendTheirFramesToUnitOne) {
    EXPECT_EQ(NXK_SetNET(sock, "192.168.0.10", "255.255.255.0", "192.168.0.1"), 0);
    // Registers 25 to 30 hold the address, the mask and the gateway, two octets per register, high
    // byte first: 192.168 is 0xC0A8.
    EXPECT_EQ(Sent(),
              SettingsWrite(
                  25, 6, {0xC0, 0xA8, 0x00, 0x0A, 0xFF, 0xFF, 0xFF, 0x00, 0xC0, 0xA8, 0x00, 0x01}));
    fc.ClearRequests();
    EXPECT_EQ(NXK_Lock_IP(sock, "10.0.0.1", "10.0.0.200"), 0);
    // The filter range is registers 20 to 23, and register 24 alone is written to 0 to unlock.
    EXPECT_EQ(Sent(), SettingsWrite(20, 4, {10, 0, 0, 1, 10, 0, 0, 200}));
    fc.ClearRequests();
    EXPECT_EQ(NXK_UnLock_IP(sock), 0);
    EXPECT_EQ(Sent(), SettingsWrite(24, 1, {0x00, 0x00}));
    fc.ClearRequests();
    // NXK_SetMask and NXK_SetGateway take the socket as uint32_t, and each writes one two-register
    // field, at 27 or 29.
    EXPECT_EQ(NXK_SetMask(uint32_t(sock), "255.255.0.0"), 0);
    EXPECT_EQ(Sent(), SettingsWrite(27, 2, {0xFF, 0xFF, 0x00, 0x00}));
    fc.ClearRequests();
    EXPECT_EQ(NXK_SetGateway(uint32_t(sock), "172.16.5.254"), 0);
    EXPECT_EQ(Sent(), SettingsWrite(29, 2, {172, 16, 5, 254}));
}

TEST_F(NetworkSettings, WritesReportTheResult) {
    // The next reply is exception 4, which NXK_SetNET returns as its result. The pushed behaviour
    // covers one request only, so the unlock after it succeeds.
    fc.Push(Behaviour::Exception(4));
    EXPECT_EQ(NXK_SetNET(sock, "1.2.3.4", "255.0.0.0", "1.2.3.1"), 4);
    EXPECT_EQ(NXK_UnLock_IP(sock), 0);
    // Once disconnected, the writes return -1 and send nothing.
    NXK_DisConnect(sock);
    fc.ClearRequests();
    EXPECT_EQ(NXK_Lock_IP(sock, "1.1.1.1", "1.1.1.9"), -1);
    EXPECT_EQ(NXK_SetMask(uint32_t(sock), "255.0.0.0"), -1);
    EXPECT_TRUE(fc.Requests().empty());
}

TEST_F(NetworkSettings, ReadsGiveDottedTexts) {
    // Each register holds two octets: 0x0A00 and 0x00FE read as 10.0.0.254.
    const uint16_t settings[] = {0xC0A8, 0x000A, 0xFFFF, 0xFF00, 0x0A00, 0x00FE};
    for (uint16_t i = 0; i < 6; ++i) fc.SetHolding(25 + i, settings[i]);
    TextOut ip, mask, gateway;
    EXPECT_EQ(NXK03_GetNET(sock, ip.text, mask.text, gateway.text), 0);
    // A function-code-3 read of six registers from 25.
    EXPECT_EQ(Sent(), fake::Frame(1, 1, {3, 0, 25, 0, 6}));
    EXPECT_EQ(ip.str(), "192.168.0.10");
    EXPECT_EQ(mask.str(), "255.255.255.0");
    EXPECT_EQ(gateway.str(), "10.0.0.254");

    fc.ClearRequests();
    const uint16_t filter[] = {0xFFFF, 0xFFFF, 0x0000, 0x0000};
    for (uint16_t i = 0; i < 4; ++i) fc.SetHolding(20 + i, filter[i]);
    TextOut first, last;
    EXPECT_EQ(NXK03_Read_LockIP(sock, first.text, last.text), 0);
    EXPECT_EQ(Sent(), fake::Frame(1, 1, {3, 0, 20, 0, 4}));
    EXPECT_EQ(first.str(), "255.255.255.255");  // the longest text fills the 16 characters
    EXPECT_EQ(last.str(), "0.0.0.0");
    EXPECT_TRUE(first.guardKept());
    EXPECT_TRUE(last.guardKept());
}

TEST_F(NetworkSettings, FailedReadsGiveZeroAddresses) {
    for (uint16_t i = 20; i <= 30; ++i) fc.SetHolding(i, 0x0101);
    TextOut ip, mask, gateway, first, last;
    fc.Push(Behaviour::Exception(2));
    EXPECT_EQ(NXK03_GetNET(sock, ip.text, mask.text, gateway.text), 2);
    EXPECT_EQ(ip.str(), "0.0.0.0");
    EXPECT_EQ(mask.str(), "0.0.0.0");
    EXPECT_EQ(gateway.str(), "0.0.0.0");

    fc.Push(Behaviour::Close());
    EXPECT_EQ(NXK03_Read_LockIP(sock, first.text, last.text), -1);
    EXPECT_EQ(first.str(), "0.0.0.0");
    EXPECT_EQ(last.str(), "0.0.0.0");

    // On a connection already closed, the read gives -1. The null mask and gateway buffers are
    // accepted, and the address buffer is still filled with zeros.
    TextOut again;
    EXPECT_EQ(NXK03_GetNET(sock, again.text, nullptr, nullptr), -1);
    EXPECT_EQ(again.str(), "0.0.0.0");
}

TEST_F(NetworkSettings, OddAddressTexts) {
    struct Case {
        const char* text;
        Bytes octets;
    };
    const std::vector<Case> cases = {
        {"192.168.000.010", {192, 168, 0, 10}},  // leading zeros are decimal
        {" 10.1.2.3", {10, 1, 2, 3}},
        {" 1. 2.\t3.\n4", {1, 2, 3, 4}},
        {"300.-1.+7.08", {44, 255, 7, 8}},  // the low byte of the number
        {"1..2...3.4", {1, 2, 3, 4}},       // empty tokens are skipped
        {".1.2.3.4.", {1, 2, 3, 4}},
        {"1.2", {1, 2, 0, 0}},           // missing octets are 0
        {"1.2.3.4.5.6", {1, 2, 3, 4}},   // tokens after the fourth are ignored
        {"abc.12x.-.7", {0, 12, 0, 7}},  // no digits: 0; digits up to the first other character
        {"4294967296.-99999999999.99999999999.256", {255, 0, 255, 0}},  // beyond 32 bits: clamped
        {"", {0, 0, 0, 0}},
        {"...", {0, 0, 0, 0}},
        {nullptr, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // A separate copy lets the test check afterwards that the library did not change the
        // caller's text.
        std::string copy = c.text ? c.text : "";
        fc.ClearRequests();
        // A null text is accepted: the write is still sent, with four zero octets.
        EXPECT_EQ(NXK_SetMask(uint32_t(sock), c.text ? copy.c_str() : nullptr), 0);
        EXPECT_EQ(Sent(), SettingsWrite(27, 2, c.octets));
        if (c.text) {
            EXPECT_EQ(copy, c.text);  // the caller's text is left as it was
        }
    }
}
