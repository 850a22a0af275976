// The 23 status and value reads: fifteen NXK04_ exports read input registers
// (function code 4), eight NXK03_ exports read holding registers (function
// code 3). One table row per export says where the read starts, how many
// registers it takes, how the reply is decoded and what the output gets when
// the read fails; the exports are thin C functions that hand their arguments
// to one generic read. Reads are never held back by the write-access gate.
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "NX_K4720B_API.h"
#include "device_register_map.h"
#include "transport.h"

namespace nxk {
namespace {

using Map = DeviceRegisterMap;

// Where a read starts.
enum class Start : uint8_t {
    Fixed,      // the base register
    Argument,   // the register (group) number the caller passes, a byte
    Axis,       // base + axis offset of the caller's axis mask, modulo 256
    AxisInput,  // base + axis offset + the caller's input number n, modulo 256
    Indexed,    // base + 2 * the caller's 32-bit index, modulo 65536
};

// How the output is taken from the reply (the values start at byte 9).
enum class Decode : uint8_t {
    Word,  // bytes 9 and 10, high byte first; a uint16_t output
    Byte,  // byte 10, the low byte of the first register; an unsigned char output
    Bit,   // byte 10 AND 1; an unsigned char output
    Long,  // bytes 9 to 12, most significant first; an int32_t output
};

struct ValueRead {
    const char* name;      // the export's name
    uint8_t functionCode;  // 4 input registers, 3 holding registers
    bool unitOne;          // the export takes no unit and always addresses unit 1
    Start start;
    uint16_t base;
    uint8_t axisScale;  // k of the axis offset: the integer part of k * log2(mask)
    uint8_t quantity;   // registers read
    Decode decode;
    uint32_t failure;  // the output when the read fails
};

using enum Start;
using enum Decode;

// clang-format off
constexpr std::array<ValueRead, 23> kValueReads{{
    // name                           fc  unit 1  start      base                          k  qty  decode failure
    {"NXK04_GET_DI_ALL",              4,  false,  Axis,      Map::kDigitalInputsOfAxis,    1,  1,  Word,  0},
    {"NXK04_GET_RINT_STATE_ALL",      4,  false,  Fixed,     Map::kInterruptReturnBits,    0,  1,  Byte,  0},
    {"NXK04_GET_ERROR_STATE",         4,  false,  Fixed,     Map::kErrorState,             0,  1,  Bit,   0},
    {"NXK04_GET_FREE_BUFFER",         4,  false,  Fixed,     Map::kFreeBuffer,             0,  1,  Byte,  0},
    {"NXK04_GET_TORVO_GPDI",          4,  false,  Argument,  Map::kTorvoInputGroup,        0,  1,  Word,  0},
    {"NXK04_GET_ERROR_CODE",          4,  false,  Axis,      Map::kErrorCodeOfAxis,        1,  1,  Word,  0},
    {"NXK04_GET_DI",                  4,  false,  AxisInput, Map::kDigitalInput,           10, 1,  Bit,   0},
    {"NXK04_GET_LINE_SCAN_DONE",      4,  false,  Fixed,     Map::kLineScanDone,           0,  1,  Bit,   0},
    {"NXK04_GET_MP_DONE",             4,  false,  Fixed,     Map::kMacroProgramDone,       0,  1,  Bit,   0},
    {"NXK04_GET_USER_RINT",           4,  false,  Fixed,     Map::kUserInterrupt,          0,  1,  Bit,   0},
    {"NXK04_GET_MODULE_ID",           4,  false,  Fixed,     Map::kModuleId,               0,  1,  Word,  0},
    {"NXK04_GET_FIRMWARE_VERSION",    4,  true,   Fixed,     Map::kFirmwareVersion,        0,  1,  Word,  0},
    {"NXK04_GET_STOP_STATUS",         4,  false,  Axis,      Map::kStopStatusOfAxis,       1,  1,  Bit,   1},
    {"NXK04_GET_LATCH",               4,  false,  Axis,      Map::kLatchOfAxis,            2,  2,  Long,  0},
    {"NXK04_GET_TCN",                 4,  true,   Fixed,     Map::kTcn,                    0,  1,  Byte,  0},
    {"NXK03_GET_TORVO_GPDO",          3,  false,  Argument,  Map::kTorvoOutputGroup,       0,  1,  Word,  0},
    {"NXK03_GET_LP",                  3,  false,  Axis,      Map::kLogicalPosition,        2,  2,  Long,  0},
    {"NXK03_GET_EP",                  3,  false,  Axis,      Map::kEncoderPosition,        2,  2,  Long,  0},
    {"NXK03_GET_CV",                  3,  false,  Axis,      Map::kCurrentVelocity,        2,  2,  Long,  0},
    {"NXK03_GET_CA",                  3,  false,  Axis,      Map::kCurrentAcceleration,    2,  2,  Long,  0},
    // The caller passes the register number itself (128 + n for bVAR n).
    {"NXK03_READ_bVAR",               3,  false,  Argument,  0,                            0,  1,  Byte,  0},
    {"NXK03_READ_VAR",                3,  false,  Indexed,   Map::kVariables,              0,  2,  Long,  0},
    // The value goes to the integer or the float output by the address.
    {"NXK03_READ_MD",                 3,  false,  Indexed,   Map::kMachineData,            0,  2,  Long,  0},
}};
// clang-format on

// Index of an export in kValueReads by its name; kValueReads.size() when none.
constexpr std::size_t FindValueRead(std::string_view name) {
    for (std::size_t i = 0; i < kValueReads.size(); ++i)
        if (name == kValueReads[i].name) return i;
    return kValueReads.size();
}

// The function code in the name (NXK04_, NXK03_) is the table's.
constexpr bool NamesMatchFunctionCodes() {
    for (const ValueRead& r : kValueReads) {
        const std::string_view name = r.name;
        if (name.substr(0, 6) != (r.functionCode == 4 ? "NXK04_" : "NXK03_")) return false;
    }
    return true;
}
static_assert(NamesMatchFunctionCodes());

// The axis offset: the integer part of k * log2(mask), in floating point. The
// masks 1, 2, 4, 8 give k * 0, 1, 2, 3; other masks follow the same rule.
uint32_t AxisOffset(uint8_t k, uint8_t mask) {
    return uint32_t(double(k) * std::log2(double(mask)));
}

uint16_t StartRegister(const ValueRead& r, uint32_t arg, uint32_t n) {
    switch (r.start) {
        case Fixed:
            return r.base;
        case Argument:
            return uint8_t(r.base + arg);
        case Axis:
        case AxisInput: {
            const uint8_t mask = uint8_t(arg);
            // No axis at all: register 0, whatever the base and n.
            if (mask == 0) return 0;
            const uint32_t input = r.start == AxisInput ? uint8_t(n) : 0;
            return uint8_t(r.base + AxisOffset(r.axisScale, mask) + input);
        }
        case Indexed:
            return uint16_t(r.base + 2u * arg);
    }
    return 0;
}

uint32_t Decoded(Decode d) {
    switch (d) {
        case Word:
            return Reply16(kRepData);
        case Byte:
            return Reply()[kRepData + 1];
        case Bit:
            return Reply()[kRepData + 1] & 1u;
        case Long:
            return Reply32(kRepData);
    }
    return 0;
}

// Sends the read and gives the decoded value, or the row's failure value
// when the result is not 0. Returns the result.
int32_t RunRead(const ValueRead& r, int32_t sock, uint8_t unit, uint32_t arg, uint32_t n,
                uint32_t& value) {
    ResetFrame(sock);
    SetRequestHeader(r.unitOne ? 1 : unit, StartRegister(r, arg, n), r.quantity);
    const int32_t result = r.functionCode == 4 ? SendReadInput() : SendReadHolding();
    value = result == kResultDone ? Decoded(r.decode) : r.failure;
    return result;
}

// The output type of each decoding, as the public header declares it.
template <Decode D>
struct OutType {
    using type = unsigned char;
};
template <>
struct OutType<Word> {
    using type = uint16_t;
};
template <>
struct OutType<Long> {
    using type = int32_t;
};
template <std::size_t R>
using Out = typename OutType<kValueReads[R].decode>::type;

// Arguments each start rule takes from the caller.
constexpr std::size_t ArgumentCount(Start s) {
    switch (s) {
        case Fixed:
            return 0;
        case AxisInput:
            return 2;
        default:
            return 1;
    }
}

// Runs read number R of the table with the export's arguments and writes its
// output (unless the pointer is null).
template <std::size_t R, typename... Args>
int32_t Read(int32_t sock, uint8_t unit, Out<R>* out, Args... args) {
    static_assert(R < kValueReads.size(), "not in the read table");
    static_assert(sizeof...(Args) == ArgumentCount(kValueReads[R].start),
                  "the export's arguments differ from the read table");
    const std::array<uint32_t, 2> a{uint32_t(args)...};
    uint32_t value = 0;
    const int32_t result = RunRead(kValueReads[R], sock, unit, a[0], a[1], value);
    if (out) *out = Out<R>(value);
    return result;
}

}  // namespace
}  // namespace nxk

// NXK_READ(NAME, args...) defines the export NAME from its row of the read
// table: the socket, the unit (for a row that takes one), the arguments
// given, then the output typed by the row's decoding. The public header
// declares the same function, so a type that differs does not compile.
#define NXK_READ_INDEX(N) ::nxk::FindValueRead(#N)
#define NXK_OUT(N) ::nxk::Out<NXK_READ_INDEX(N)>*

#define NXK_READ(N)                                                          \
    extern "C" int32_t N(int32_t sock, unsigned char unit, NXK_OUT(N) out) { \
        static_assert(!::nxk::kValueReads[NXK_READ_INDEX(N)].unitOne);       \
        return ::nxk::Read<NXK_READ_INDEX(N)>(sock, unit, out);              \
    }
#define NXK_READ_UNIT_ONE(N)                                          \
    extern "C" int32_t N(int32_t sock, NXK_OUT(N) out) {              \
        static_assert(::nxk::kValueReads[NXK_READ_INDEX(N)].unitOne); \
        return ::nxk::Read<NXK_READ_INDEX(N)>(sock, 1, out);          \
    }
#define NXK_READ_1(N, T)                                                          \
    extern "C" int32_t N(int32_t sock, unsigned char unit, T a, NXK_OUT(N) out) { \
        static_assert(!::nxk::kValueReads[NXK_READ_INDEX(N)].unitOne);            \
        return ::nxk::Read<NXK_READ_INDEX(N)>(sock, unit, out, a);                \
    }
#define NXK_READ_2(N, T1, T2)                                                            \
    extern "C" int32_t N(int32_t sock, unsigned char unit, T1 a, T2 b, NXK_OUT(N) out) { \
        static_assert(!::nxk::kValueReads[NXK_READ_INDEX(N)].unitOne);                   \
        return ::nxk::Read<NXK_READ_INDEX(N)>(sock, unit, out, a, b);                    \
    }

// In the order of the read table.
NXK_READ_1(NXK04_GET_DI_ALL, unsigned char)
NXK_READ(NXK04_GET_RINT_STATE_ALL)
NXK_READ(NXK04_GET_ERROR_STATE)
NXK_READ(NXK04_GET_FREE_BUFFER)
NXK_READ_1(NXK04_GET_TORVO_GPDI, unsigned char)
NXK_READ_1(NXK04_GET_ERROR_CODE, unsigned char)
NXK_READ_2(NXK04_GET_DI, unsigned char, unsigned char)
NXK_READ(NXK04_GET_LINE_SCAN_DONE)
NXK_READ(NXK04_GET_MP_DONE)
NXK_READ(NXK04_GET_USER_RINT)
NXK_READ(NXK04_GET_MODULE_ID)
NXK_READ_UNIT_ONE(NXK04_GET_FIRMWARE_VERSION)
NXK_READ_1(NXK04_GET_STOP_STATUS, unsigned char)
NXK_READ_1(NXK04_GET_LATCH, unsigned char)
NXK_READ_UNIT_ONE(NXK04_GET_TCN)
NXK_READ_1(NXK03_GET_TORVO_GPDO, unsigned char)
NXK_READ_1(NXK03_GET_LP, unsigned char)
NXK_READ_1(NXK03_GET_EP, unsigned char)
NXK_READ_1(NXK03_GET_CV, unsigned char)
NXK_READ_1(NXK03_GET_CA, unsigned char)
NXK_READ_1(NXK03_READ_bVAR, unsigned char)
NXK_READ_1(NXK03_READ_VAR, int32_t)

// Machine data up to address 1023 is an integer, from 1024 on the bits of a
// float: the value goes to that output only, the other is left as it was.
// A failed read sets both to 0.
extern "C" int32_t NXK03_READ_MD(int32_t sock, unsigned char unit, int32_t address,
                                 int32_t* integerValue, float* floatValue) {
    using namespace nxk;
    constexpr std::size_t R = FindValueRead("NXK03_READ_MD");
    static_assert(R < kValueReads.size() && kValueReads[R].decode == Long);
    uint32_t value = 0;
    const int32_t result = RunRead(kValueReads[R], sock, unit, uint32_t(address), 0, value);
    if (result != kResultDone) {
        if (integerValue) *integerValue = 0;
        if (floatValue) *floatValue = 0.0f;
    } else if (address < DeviceRegisterMap::kFirstFloatMachineData) {
        if (integerValue) *integerValue = int32_t(value);
    } else if (floatValue) {
        *floatValue = std::bit_cast<float>(value);
    }
    return result;
}
