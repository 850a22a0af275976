// The status reads (function code 4) and value reads (function code 3) on
// the wire, against the fake controller: the request each export sends, the
// value it decodes from the reply, and the value it leaves when it fails.
//
// Each case calls its export through a lambda whose output pointer has the
// type the case names, so an export declared with another output type does
// not compile.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "connected_fixture.h"

using fake::Behaviour;
using fake::Bytes;

namespace {

using Call = std::function<int32_t(int32_t sock, uint8_t unit, int64_t& out)>;

// Calls `read` with an output pre-filled with `poison` and reports the
// output's value afterwards.
template <typename T, typename F>
Call Output(F read) {
    // Every output starts at 0x5A, so a case's failure value of 0 or 1 shows the export wrote it
    // rather than leaving the output alone.
    return [read](int32_t sock, uint8_t unit, int64_t& out) {
        T value = T(0x5A);
        const int32_t result = read(sock, unit, &value);
        // Widened to int64_t so one Call type serves byte, 16-bit and 32-bit outputs; a signed
        // int32 output stays negative.
        out = value;
        return result;
    };
}

// Wraps an export shaped (sock, unit, extra arguments..., output). __VA_OPT__ drops the comma when
// a case has no extra arguments, as for NXK04_GET_RINT_STATE_ALL.
#define READ(T, FN, ...) \
    Output<T>([](int32_t s, uint8_t u, T* o) { return FN(s, u __VA_OPT__(, ) __VA_ARGS__, o); })
// For exports without a unit parameter: the caller's unit is dropped, and the request must go to
// unit 1 (unitOne).
#define READ_UNIT_ONE(T, FN) Output<T>([](int32_t s, uint8_t, T* o) { return FN(s, o); })

struct ReadCase {
    std::string label;
    uint8_t functionCode;
    bool unitOne;    // sent to unit 1 whatever the caller's unit
    uint16_t start;  // the start register the request must carry
    uint8_t quantity;
    std::vector<uint16_t> registers;  // the controller's registers from `start`
    int64_t expected;                 // the decoded output
    int64_t failure;                  // the output after a failed read
    Call call;
};

// -123 in 32-bit two's complement is 0xFFFFFF85, split here into its high and low words.
constexpr uint16_t kMinus123High = 0xFFFF, kMinus123Low = 0xFF85;  // -123

std::vector<ReadCase> Cases() {
    using uc = unsigned char;
    // The expected values give each export's decoding. Some keep the low byte: 0x12A5 gives 0xA5.
    // Some keep bit 0: 0x0303 gives 1, and 0x0100 gives 0. Two registers join high word first:
    // 0xFFFE, 0x7960 gives -100000. A failed read leaves 0, except NXK04_GET_STOP_STATUS, which
    // leaves 1. NXK03_READ_VAR n reads 300 + 2n: 511 gives 1322, and 32767 gives 65834, which
    // wraps to 298 in 16 bits.
    return {
        // Input registers.
        {"DI_ALL axis 2", 4, false, 1, 1, {0xBEEF}, 0xBEEF, 0, READ(uint16_t, NXK04_GET_DI_ALL, 2)},
        {"DI_ALL axis 8", 4, false, 3, 1, {0x8001}, 0x8001, 0, READ(uint16_t, NXK04_GET_DI_ALL, 8)},
        {"DI_ALL axis 3", 4, false, 1, 1, {0x0102}, 0x0102, 0, READ(uint16_t, NXK04_GET_DI_ALL, 3)},
        {"DI_ALL axis 0", 4, false, 0, 1, {0x0042}, 0x0042, 0, READ(uint16_t, NXK04_GET_DI_ALL, 0)},
        {"RINT_STATE_ALL", 4, false, 4, 1, {0x12A5}, 0xA5, 0, READ(uc, NXK04_GET_RINT_STATE_ALL)},
        {"ERROR_STATE set", 4, false, 5, 1, {0x0303}, 1, 0, READ(uc, NXK04_GET_ERROR_STATE)},
        {"ERROR_STATE clear", 4, false, 5, 1, {0x0302}, 0, 0, READ(uc, NXK04_GET_ERROR_STATE)},
        {"FREE_BUFFER", 4, false, 6, 1, {0x0140}, 0x40, 0, READ(uc, NXK04_GET_FREE_BUFFER)},
        {"TORVO_GPDI group 12",
         4,
         false,
         12,
         1,
         {0xF00F},
         0xF00F,
         0,
         READ(uint16_t, NXK04_GET_TORVO_GPDI, 12)},
        {"ERROR_CODE axis 4",
         4,
         false,
         18,
         1,
         {0xFFFE},
         0xFFFE,
         0,
         READ(uint16_t, NXK04_GET_ERROR_CODE, 4)},
        {"ERROR_CODE axis 1",
         4,
         false,
         16,
         1,
         {0x0007},
         7,
         0,
         READ(uint16_t, NXK04_GET_ERROR_CODE, 1)},
        {"DI axis 2 n 5", 4, false, 35, 1, {0x00FF}, 1, 0, READ(uc, NXK04_GET_DI, 2, 5)},
        {"DI axis 8 n 9", 4, false, 59, 1, {0x0001}, 1, 0, READ(uc, NXK04_GET_DI, 8, 9)},
        {"DI axis 1 n 0", 4, false, 20, 1, {0x0002}, 0, 0, READ(uc, NXK04_GET_DI, 1, 0)},
        {"DI axis 15 n 1", 4, false, 60, 1, {0x0001}, 1, 0, READ(uc, NXK04_GET_DI, 15, 1)},
        {"DI axis 255 n 255", 4, false, 98, 1, {0x0001}, 1, 0, READ(uc, NXK04_GET_DI, 255, 255)},
        {"DI axis 0 n 5", 4, false, 0, 1, {0x0001}, 1, 0, READ(uc, NXK04_GET_DI, 0, 5)},
        {"LINE_SCAN_DONE", 4, false, 60, 1, {0x0001}, 1, 0, READ(uc, NXK04_GET_LINE_SCAN_DONE)},
        {"MP_DONE", 4, false, 61, 1, {0x0003}, 1, 0, READ(uc, NXK04_GET_MP_DONE)},
        {"USER_RINT", 4, false, 62, 1, {0x0002}, 0, 0, READ(uc, NXK04_GET_USER_RINT)},
        {"MODULE_ID", 4, false, 68, 1, {0x4720}, 0x4720, 0, READ(uint16_t, NXK04_GET_MODULE_ID)},
        {"FIRMWARE_VERSION",
         4,
         true,
         69,
         1,
         {0x0105},
         0x0105,
         0,
         READ_UNIT_ONE(uint16_t, NXK04_GET_FIRMWARE_VERSION)},
        {"STOP_STATUS axis 1 stopped",
         4,
         false,
         70,
         1,
         {0x0001},
         1,
         1,
         READ(uc, NXK04_GET_STOP_STATUS, 1)},
        {"STOP_STATUS axis 8 moving",
         4,
         false,
         73,
         1,
         {0x0100},
         0,
         1,
         READ(uc, NXK04_GET_STOP_STATUS, 8)},
        {"LATCH axis 4",
         4,
         false,
         84,
         2,
         {kMinus123High, kMinus123Low},
         -123,
         0,
         READ(int32_t, NXK04_GET_LATCH, 4)},
        {"LATCH axis 1",
         4,
         false,
         80,
         2,
         {0x7FFF, 0xFFFF},
         0x7FFFFFFF,
         0,
         READ(int32_t, NXK04_GET_LATCH, 1)},
        {"TCN", 4, true, 90, 1, {0x0733}, 0x33, 0, READ_UNIT_ONE(uc, NXK04_GET_TCN)},
        // Holding registers.
        {"TORVO_GPDO group 3",
         3,
         false,
         3,
         1,
         {0x8421},
         0x8421,
         0,
         READ(uint16_t, NXK03_GET_TORVO_GPDO, 3)},
        {"LP axis 8",
         3,
         false,
         96,
         2,
         {0xFFFE, 0x7960},
         -100000,
         0,
         READ(int32_t, NXK03_GET_LP, 8)},
        {"LP axis 3",
         3,
         false,
         93,
         2,
         {0x0001, 0x0002},
         0x00010002,
         0,
         READ(int32_t, NXK03_GET_LP, 3)},
        {"LP axis 0", 3, false, 0, 2, {0x0000, 0x0009}, 9, 0, READ(int32_t, NXK03_GET_LP, 0)},
        {"EP axis 1",
         3,
         false,
         98,
         2,
         {0x1234, 0x5678},
         0x12345678,
         0,
         READ(int32_t, NXK03_GET_EP, 1)},
        {"CV axis 2", 3, false, 108, 2, {0x0000, 0x2710}, 10000, 0, READ(int32_t, NXK03_GET_CV, 2)},
        {"CA axis 4",
         3,
         false,
         118,
         2,
         {0x8000, 0x0000},
         INT32_MIN,
         0,
         READ(int32_t, NXK03_GET_CA, 4)},
        {"bVAR register 130", 3, false, 130, 1, {0x01FE}, 0xFE, 0, READ(uc, NXK03_READ_bVAR, 130)},
        {"bVAR register 5", 3, false, 5, 1, {0x0007}, 7, 0, READ(uc, NXK03_READ_bVAR, 5)},
        {"VAR 0",
         3,
         false,
         300,
         2,
         {kMinus123High, kMinus123Low},
         -123,
         0,
         READ(int32_t, NXK03_READ_VAR, 0)},
        {"VAR 511",
         3,
         false,
         1322,
         2,
         {0x0000, 0x0200},
         512,
         0,
         READ(int32_t, NXK03_READ_VAR, 511)},
        {"VAR 32767 wraps",
         3,
         false,
         298,
         2,
         {0x0001, 0x0000},
         0x10000,
         0,
         READ(int32_t, NXK03_READ_VAR, 32767)},
    };
}

Bytes ReadRequest(uint8_t unit, uint8_t fc, uint16_t start, uint8_t quantity) {
    // Expected request: the function code, the start big-endian, then the quantity as a 16-bit
    // field whose high byte is 0; every case asks for at most 2 registers.
    return fake::Frame(1, unit, {fc, uint8_t(start >> 8), uint8_t(start), 0, quantity});
}

}  // namespace

class ValueReads : public ConnectedTest {
  protected:
    // Writes the case's registers, from its start, into the table its function code reads. Each
    // case loads everything it reads, so values left by earlier cases do not affect it.
    void Load(const ReadCase& c) {
        for (std::size_t i = 0; i < c.registers.size(); ++i) {
            // The register index is kept in 16 bits, like the start field of a request.
            const uint16_t at = uint16_t(c.start + i);
            if (c.functionCode == 4)
                fc.SetInput(at, c.registers[i]);
            else
                fc.SetHolding(at, c.registers[i]);
        }
    }
};

TEST_F(ValueReads, EveryExportSendsItsRequestAndDecodesTheReply) {
    // Unit 7 rather than 1 tells apart the exports that pass the caller's unit from those that
    // always send to unit 1.
    const uint8_t unit = 7;
    for (const ReadCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        Load(c);
        fc.ClearRequests();
        // -1 matches no expected value, so an export that never writes its output fails the check.
        int64_t out = -1;
        EXPECT_EQ(c.call(sock, unit, out), 0);
        EXPECT_EQ(out, c.expected);
        const auto requests = fc.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].bytes,
                  ReadRequest(c.unitOne ? 1 : unit, c.functionCode, c.start, c.quantity));
    }
}

TEST_F(ValueReads, ExceptionReplyGivesTheCodeAndTheFailureValue) {
    for (const ReadCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        Load(c);
        fc.Push(Behaviour::Exception(2));
        int64_t out = -1;
        // The exception code 2 is returned as the result, and the output takes the case's failure
        // value, not the loaded registers.
        EXPECT_EQ(c.call(sock, 1, out), 2);
        EXPECT_EQ(out, c.failure);
    }
}

TEST_F(ValueReads, LostConnectionGivesMinusOneAndTheFailureValue) {
    for (const ReadCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        Load(c);
        fc.Push(Behaviour::Close());
        int64_t out = -1;
        // A dropped connection gives -1 and the same failure value as an exception does.
        EXPECT_EQ(c.call(sock, 1, out), -1);
        EXPECT_EQ(out, c.failure);

        // From now on nothing is sent until the next connect.
        fc.ClearRequests();
        out = -1;
        EXPECT_EQ(c.call(sock, 1, out), -1);
        EXPECT_EQ(out, c.failure);
        EXPECT_TRUE(fc.Requests().empty());

        // Reconnects so the next case starts with a live socket; `sock` is replaced.
        NXK_DisConnect(sock);
        sock = NXK_Connect("127.0.0.1");
        ASSERT_GE(sock, 0);
    }
}

TEST_F(ValueReads, StopStatusReadsAsStoppedOnlyWhenTheReadFails) {
    unsigned char stopped = 0x5A;
    // Input 71 is the register NXK04_GET_STOP_STATUS reads for axis 2.
    fc.SetInput(71, 0);
    EXPECT_EQ(NXK04_GET_STOP_STATUS(sock, 1, 2, &stopped), 0);
    EXPECT_EQ(stopped, 0);
    NXK_DisConnect(sock);
    EXPECT_EQ(NXK04_GET_STOP_STATUS(sock, 1, 2, &stopped), -1);
    // A failed stop-status read leaves 1 ("stopped"), while the firmware read below leaves 0 on
    // the same failure.
    EXPECT_EQ(stopped, 1);
    uint16_t version = 0x5A;
    EXPECT_EQ(NXK04_GET_FIRMWARE_VERSION(sock, &version), -1);
    EXPECT_EQ(version, 0);
}

TEST_F(ValueReads, NullOutputIsNotWritten) {
    // A null output is skipped, but the request is still sent and the call returns 0; three calls
    // give three requests.
    EXPECT_EQ(NXK03_GET_LP(sock, 1, 1, nullptr), 0);
    EXPECT_EQ(NXK04_GET_DI(sock, 1, 1, 0, nullptr), 0);
    EXPECT_EQ(NXK03_READ_MD(sock, 1, 5, nullptr, nullptr), 0);
    EXPECT_EQ(fc.Requests().size(), 3u);
}

// ---- Machine data -------------------------------------------------------

class MachineData : public ConnectedTest {
  protected:
    // Starting values that no export under test writes, so a kept 77 or 7.0f shows which output a
    // call left alone.
    int32_t integer = 77;
    float real = 7.0f;
};

TEST_F(MachineData, UpTo1023OnlyTheIntegerOutput) {
    // Address 1023 reads holding register 3000 + 2 × 1023 = 5046 and fills only the integer
    // output.
    fc.SetHolding32(3000 + 2 * 1023, uint32_t(-5));
    EXPECT_EQ(NXK03_READ_MD(sock, 3, 1023, &integer, &real), 0);
    EXPECT_EQ(fc.Requests().at(0).bytes, ReadRequest(3, 3, 5046, 2));
    EXPECT_EQ(integer, -5);
    EXPECT_EQ(real, 7.0f);
}

TEST_F(MachineData, From1024OnlyTheFloatOutput) {
    // Address 1024 reads register 3000 + 2048 = 5048 and takes its bits as a float.
    fc.SetHolding32(5048, std::bit_cast<uint32_t>(-1.5f));
    EXPECT_EQ(NXK03_READ_MD(sock, 1, 1024, &integer, &real), 0);
    EXPECT_EQ(fc.Requests().at(0).bytes, ReadRequest(1, 3, 5048, 2));
    EXPECT_EQ(integer, 77);
    EXPECT_EQ(real, -1.5f);
}

// -1 counts as an integer address, and 3000 + 2 × (-1) gives register 2998.
TEST_F(MachineData, NegativeAddressIsAnIntegerAndWrapsTheRegister) {
    fc.SetHolding32(2998, 0x01020304);
    EXPECT_EQ(NXK03_READ_MD(sock, 1, -1, &integer, &real), 0);
    EXPECT_EQ(fc.Requests().at(0).bytes, ReadRequest(1, 3, 2998, 2));
    EXPECT_EQ(integer, 0x01020304);
    EXPECT_EQ(real, 7.0f);
}

TEST_F(MachineData, FailureClearsBothOutputs) {
    // On failure both outputs are zeroed, whichever type the address selects: 2000 lies on the
    // float side, and 10 on the integer side.
    fc.Push(Behaviour::Exception(3));
    EXPECT_EQ(NXK03_READ_MD(sock, 1, 2000, &integer, &real), 3);
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(real, 0.0f);

    integer = 77;
    real = 7.0f;
    NXK_DisConnect(sock);
    EXPECT_EQ(NXK03_READ_MD(sock, 1, 10, &integer, &real), -1);
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(real, 0.0f);
}
