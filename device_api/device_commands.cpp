// The 115 device-command exports. Each is a thin C function whose parameter
// types come from its entry in the command table; all of them hand their
// arguments to one encoder, which lays the command into the request frame,
// and send it with SendCommand.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "NX_K4720B_API.h"
#include "command_table.h"
#include "transport.h"

namespace nxk {
namespace {

// One parameter as it goes on the wire: Byte (00 vv), Word or Long.
struct Register {
    Param kind;
    uint32_t value;
};

// The most parameters one frame carries: the start and 40 offset bytes of
// LINE_SCAN_OFFSET2 (43 registers, 99 bytes).
constexpr std::size_t kMaxOffsets = 40;
constexpr std::size_t kMaxRegisters = kMaxOffsets + 1;

// Lays a device command into the request frame: unit id, quantity (the code
// register plus the parameters' registers) and the data from byte 13 on.
void LayCommand(std::span<uint8_t, kRequestSize> frame, uint8_t unit, uint16_t code,
                std::span<const Register> params) {
    std::size_t at = kReqData;
    auto put16 = [&](uint16_t v) {
        frame[at++] = uint8_t(v >> 8);
        frame[at++] = uint8_t(v);
    };
    put16(code);
    for (const Register& p : params) {
        switch (p.kind) {
            case Param::Byte:
                put16(uint8_t(p.value));
                break;
            case Param::Word:
                put16(uint16_t(p.value));
                break;
            default:
                put16(uint16_t(p.value >> 16));
                put16(uint16_t(p.value));
                break;
        }
    }
    frame[kReqUnitId] = unit;
    const std::size_t quantity = (at - kReqData) / 2;
    frame[kReqQuantity] = 0;
    frame[kReqQuantity + 1] = uint8_t(quantity);
}

int32_t SendDeviceCommand(int32_t sock, uint8_t unit, uint16_t code,
                          std::span<const Register> params) {
    ResetFrame(sock);
    LayCommand(Request(), unit, code, params);
    return SendCommand();
}

// The C type of each parameter kind, as the public header declares it.
template <Param P>
struct ArgType;
template <>
struct ArgType<Param::Byte> {
    using type = unsigned char;
};
template <>
struct ArgType<Param::Word> {
    using type = uint16_t;
};
template <>
struct ArgType<Param::Long> {
    using type = int32_t;
};
template <>
struct ArgType<Param::Float> {
    using type = float;
};

template <std::size_t Command, std::size_t I>
using Arg = typename ArgType<kDeviceCommands[Command].params[I]>::type;

template <Param P, typename T>
Register ToRegister(T value) {
    if constexpr (P == Param::Float)
        return {Param::Long, std::bit_cast<uint32_t>(value)};
    else
        return {P, uint32_t(value)};
}

template <std::size_t Command, typename... Args, std::size_t... I>
int32_t Run(std::index_sequence<I...>, int32_t sock, uint8_t unit, Args... args) {
    constexpr const DeviceCommand& c = kDeviceCommands[Command];
    const std::array<Register, sizeof...(Args)> params{ToRegister<c.params[I]>(args)...};
    return SendDeviceCommand(sock, unit, c.code, params);
}

// Sends command number `Command` of the table with the export's arguments.
template <std::size_t Command, typename... Args>
int32_t Run(int32_t sock, uint8_t unit, Args... args) {
    static_assert(Command < kDeviceCommands.size(), "not in the command table");
    static_assert(sizeof...(Args) == ParamCount(kDeviceCommands[Command]),
                  "the export's parameter count differs from the command table");
    return Run<Command>(std::index_sequence_for<Args...>{}, sock, unit, args...);
}

// GET_LP, GET_EP and GET_DI address exactly one axis.
bool IsOneAxis(unsigned char axis) {
    return axis == 1 || axis == 2 || axis == 4 || axis == 8;
}

}  // namespace
}  // namespace nxk

// NXK_COMMAND(NAME, n) defines the export NXK_NAME with n parameters after the
// unit id, typed from NAME's entry in the command table. The public header
// declares the same function, so a type that differs from the table does not
// compile.
#define NXK_INDEX(N) ::nxk::FindDeviceCommand(#N)
#define NXK_P1(N) ::nxk::Arg<NXK_INDEX(N), 0> a0
#define NXK_P2(N) NXK_P1(N), ::nxk::Arg<NXK_INDEX(N), 1> a1
#define NXK_P3(N) NXK_P2(N), ::nxk::Arg<NXK_INDEX(N), 2> a2
#define NXK_P4(N) NXK_P3(N), ::nxk::Arg<NXK_INDEX(N), 3> a3
#define NXK_P5(N) NXK_P4(N), ::nxk::Arg<NXK_INDEX(N), 4> a4
#define NXK_P6(N) NXK_P5(N), ::nxk::Arg<NXK_INDEX(N), 5> a5
#define NXK_P7(N) NXK_P6(N), ::nxk::Arg<NXK_INDEX(N), 6> a6
#define NXK_P8(N) NXK_P7(N), ::nxk::Arg<NXK_INDEX(N), 7> a7
#define NXK_P9(N) NXK_P8(N), ::nxk::Arg<NXK_INDEX(N), 8> a8
#define NXK_P10(N) NXK_P9(N), ::nxk::Arg<NXK_INDEX(N), 9> a9
#define NXK_P11(N) NXK_P10(N), ::nxk::Arg<NXK_INDEX(N), 10> a10
#define NXK_P12(N) NXK_P11(N), ::nxk::Arg<NXK_INDEX(N), 11> a11
#define NXK_A1 a0
#define NXK_A2 NXK_A1, a1
#define NXK_A3 NXK_A2, a2
#define NXK_A4 NXK_A3, a3
#define NXK_A5 NXK_A4, a4
#define NXK_A6 NXK_A5, a5
#define NXK_A7 NXK_A6, a6
#define NXK_A8 NXK_A7, a7
#define NXK_A9 NXK_A8, a8
#define NXK_A10 NXK_A9, a9
#define NXK_A11 NXK_A10, a10
#define NXK_A12 NXK_A11, a11

#define NXK_COMMAND_0(N)                                           \
    extern "C" int32_t NXK_##N(int32_t sock, unsigned char unit) { \
        return ::nxk::Run<NXK_INDEX(N)>(sock, unit);               \
    }
#define NXK_COMMAND(N, n)                                                       \
    extern "C" int32_t NXK_##N(int32_t sock, unsigned char unit, NXK_P##n(N)) { \
        return ::nxk::Run<NXK_INDEX(N)>(sock, unit, NXK_A##n);                  \
    }
// The same, refusing with 1 (nothing sent) unless the first parameter names
// exactly one axis.
#define NXK_ONE_AXIS_COMMAND(N, n)                                              \
    extern "C" int32_t NXK_##N(int32_t sock, unsigned char unit, NXK_P##n(N)) { \
        if (!::nxk::IsOneAxis(a0)) return 1;                                    \
        return ::nxk::Run<NXK_INDEX(N)>(sock, unit, NXK_A##n);                  \
    }

// In the order of the command table.
NXK_COMMAND_0(RESET_CARD)
NXK_COMMAND_0(CLEAR_CARD_BUFFER)
NXK_COMMAND(SET_PULSE_MODE, 2)
NXK_COMMAND(SET_MAX_V, 2)
NXK_COMMAND(SET_HLMT, 3)
NXK_COMMAND(LIMITSTOP_MODE, 2)
NXK_COMMAND(SET_NHOME, 2)
NXK_COMMAND(SET_HOME_EDGE, 2)
NXK_COMMAND(SET_SLMT, 4)
NXK_COMMAND(CLEAR_SLMT, 1)
NXK_COMMAND(SET_ENCODER, 4)
NXK_COMMAND(SERVO_ON, 1)
NXK_COMMAND(SERVO_OFF, 1)
NXK_COMMAND(SET_ALARM, 3)
NXK_COMMAND(SET_INPOS, 3)
NXK_COMMAND(SET_FILTER, 3)
NXK_COMMAND(VRING_ENABLE, 2)
NXK_COMMAND(VRING_DISABLE, 1)
NXK_COMMAND(AVTRI_ENABLE, 1)
NXK_COMMAND(AVTRI_DISABLE, 1)
NXK_COMMAND(EXD_MP, 2)
NXK_COMMAND(EXD_FP, 2)
NXK_COMMAND(EXD_CP, 2)
NXK_COMMAND(EXD_DISABLE, 1)
NXK_COMMAND(WRITE_MD, 3)
NXK_COMMAND(SET_LP, 2)
NXK_ONE_AXIS_COMMAND(GET_LP, 1)
NXK_COMMAND(SET_EP, 2)
NXK_ONE_AXIS_COMMAND(GET_EP, 1)
NXK_ONE_AXIS_COMMAND(GET_DI, 2)
NXK_COMMAND(GET_DI_ALL, 1)
NXK_COMMAND_0(GET_ERROR)
NXK_COMMAND(GET_ERROR_CODE, 1)
NXK_COMMAND(TORVO_IN, 1)
NXK_COMMAND(TORVO_OUT, 2)
NXK_COMMAND(SET_HV, 2)
NXK_COMMAND(HOME_LIMIT, 2)
NXK_COMMAND(SET_HOME_MODE, 6)
NXK_COMMAND(HOME_START, 1)
NXK_COMMAND(NORMAL_SPEED, 2)
NXK_COMMAND(SET_SV, 2)
NXK_COMMAND(SET_V, 2)
NXK_COMMAND(SET_A, 2)
NXK_COMMAND(SET_D, 2)
NXK_COMMAND(SET_K, 2)
NXK_COMMAND(SET_L, 2)
NXK_COMMAND(SET_AO, 2)
NXK_COMMAND(FIXED_MOVE, 2)
NXK_COMMAND(SET_PULSE, 2)
NXK_COMMAND(CONTINUE_MOVE, 2)
NXK_COMMAND(AXIS_ASSIGN, 3)
NXK_COMMAND(VECTOR_SPEED, 1)
NXK_COMMAND(SET_VSV, 1)
NXK_COMMAND(SET_VV, 1)
NXK_COMMAND(SET_VA, 1)
NXK_COMMAND(SET_VD, 1)
NXK_COMMAND(SET_VK, 1)
NXK_COMMAND(SET_VL, 1)
NXK_COMMAND(SET_VAO, 1)
NXK_COMMAND(LINE_2D, 2)
NXK_COMMAND(LINE_3D, 3)
NXK_COMMAND(ARC_CW, 4)
NXK_COMMAND(ARC_CCW, 4)
NXK_COMMAND(CIRCLE_CW, 2)
NXK_COMMAND(CIRCLE_CCW, 2)
NXK_COMMAND(SYNC_ACTION, 12)
NXK_COMMAND(SET_COMPARE, 4)
NXK_COMMAND(GET_LATCH, 1)
NXK_COMMAND(SET_PRESET, 2)
NXK_COMMAND(SET_OUT, 3)
NXK_COMMAND(RECTANGLE, 12)
NXK_COMMAND(LINE_2D_INITIAL, 5)
NXK_COMMAND(LINE_2D_CONTINUE, 3)
NXK_COMMAND(LINE_3D_INITIAL, 6)
NXK_COMMAND(LINE_3D_CONTINUE, 4)
NXK_COMMAND(MIX_2D_INITIAL, 6)
NXK_COMMAND(MIX_2D_CONTINUE, 6)
NXK_COMMAND(CONTINUE_INTP, 8)
NXK_COMMAND(HELIX_3D, 9)
NXK_COMMAND(RATIO_INITIAL, 7)
NXK_COMMAND(RATIO_2D, 3)
NXK_COMMAND(LINE_SCAN, 5)
NXK_COMMAND(LINE_SCAN_START, 3)
// LINE_SCAN_OFFSET2: below.
NXK_COMMAND_0(ENABLE_INT)
NXK_COMMAND_0(DISABLE_INT)
NXK_COMMAND(INTFACTOR_ENABLE, 3)
NXK_COMMAND(INTFACTOR_DISABLE, 2)
NXK_COMMAND_0(ENABLE_RINT)
NXK_COMMAND_0(DISABLE_RINT)
NXK_COMMAND(DRV_HOLD, 1)
NXK_COMMAND(DRV_START, 1)
NXK_COMMAND(STOP_SLOWLY, 1)
NXK_COMMAND(STOP_SUDDENLY, 1)
NXK_COMMAND_0(VSTOP_SLOWLY)
NXK_COMMAND_0(VSTOP_SUDDENLY)
NXK_COMMAND_0(CLEAR_STOP)
NXK_COMMAND(INTP_END, 1)
NXK_COMMAND_0(LOAD_INITIAL)
NXK_COMMAND(WRITE_bVAR, 2)
NXK_COMMAND(WRITE_VAR, 2)
NXK_COMMAND(MP_CREATE, 1)
NXK_COMMAND_0(MP_CLOSE)
NXK_COMMAND(MP_CALL, 1)
NXK_COMMAND(MP_SET_VAR, 2)
NXK_COMMAND(MP_SET_RVAR, 1)
NXK_COMMAND(MP_VAR_CALCULATE, 4)
NXK_COMMAND(MP_FOR, 1)
NXK_COMMAND_0(MP_NEXT)
NXK_COMMAND(MP_IF, 3)
NXK_COMMAND_0(MP_ELSE)
NXK_COMMAND_0(MP_IF_END)
NXK_COMMAND(MP_TIMER, 1)
NXK_COMMAND(MP_STOP_WAIT, 1)
NXK_COMMAND_0(MP_SET_RINT)

// The start position, then `count` offset bytes, one register 00 bb each. At
// most 40 offsets fit the request frame; more, or a missing offset list,
// returns 1 and sends nothing.
extern "C" int32_t NXK_LINE_SCAN_OFFSET2(int32_t sock, unsigned char unit, int32_t start,
                                         uint16_t count, const unsigned char* offsets) {
    using namespace nxk;
    constexpr const DeviceCommand& c = kDeviceCommands[FindDeviceCommand("LINE_SCAN_OFFSET2")];
    static_assert(c.params[0] == Param::Long && c.params[1] == Param::OffsetList &&
                  ParamCount(c) == 2);
    if (count > kMaxOffsets || (count > 0 && !offsets)) return 1;
    std::array<Register, kMaxRegisters> params;
    params[0] = {Param::Long, uint32_t(start)};
    for (std::size_t i = 0; i < count; ++i) params[i + 1] = {Param::Byte, offsets[i]};
    return SendDeviceCommand(sock, unit, c.code, std::span(params.data(), count + 1u));
}
