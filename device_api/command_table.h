// The device commands of the library: one entry per NXK_<name> export, with
// its command code and the layout of its parameters after the unit id.
//
// Every device command goes to the controller as a function-code-16 write to
// the command register 8000: the command code as the first register, then
// the parameters in argument order, nothing between them.
//
// This header is plain constexpr data and depends on nothing else of the
// library, so other code (and tests) can include it on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nxk {

// How one parameter of an export is passed and laid into registers.
enum class Param : uint8_t {
    None = 0,    // unused place in the list
    Byte,        // unsigned char; one register 00 vv
    Word,        // uint16_t; one register, high byte first
    Long,        // int32_t; two registers, high word first
    Float,       // float; its IEEE-754 single-precision bits as two registers, high word first
    OffsetList,  // uint16_t count and a pointer to that many bytes; one register 00 bb per byte
};

inline constexpr std::size_t kMaxCommandParams = 12;

struct DeviceCommand {
    const char* name;                             // the command name; the export is "NXK_" + name
    uint16_t code;                                // the command code, first register of the frame
    std::array<Param, kMaxCommandParams> params;  // in argument order, then None
};

// Number of parameters (after the unit id) of a command.
constexpr std::size_t ParamCount(const DeviceCommand& c) {
    std::size_t n = 0;
    while (n < c.params.size() && c.params[n] != Param::None) ++n;
    return n;
}

// Registers one parameter occupies (an offset list: none of its own; each
// of its bytes takes one).
constexpr std::size_t ParamRegisters(Param p) {
    switch (p) {
        case Param::Byte:
        case Param::Word:
            return 1;
        case Param::Long:
        case Param::Float:
            return 2;
        default:
            return 0;
    }
}

namespace command_table_detail {
using P = Param;
inline constexpr P B = P::Byte, W = P::Word, L = P::Long, F = P::Float, O = P::OffsetList;
}  // namespace command_table_detail

// The 115 device commands, in the order of the console's command-name list.
inline constexpr auto kDeviceCommands = [] {
    using namespace command_table_detail;
    return std::array<DeviceCommand, 115>{{
        {"RESET_CARD", 0x0A0A, {}},
        {"CLEAR_CARD_BUFFER", 0x0A0B, {}},
        {"SET_PULSE_MODE", 0x0A0C, {B, B}},
        {"SET_MAX_V", 0x0A0D, {B, L}},
        {"SET_HLMT", 0x0A0E, {B, B, B}},
        {"LIMITSTOP_MODE", 0x0A0F, {B, B}},
        {"SET_NHOME", 0x0A10, {B, B}},
        {"SET_HOME_EDGE", 0x0A11, {B, B}},
        {"SET_SLMT", 0x0A12, {B, L, L, B}},
        {"CLEAR_SLMT", 0x0A13, {B}},
        {"SET_ENCODER", 0x0A14, {B, B, B, B}},
        {"SERVO_ON", 0x0A15, {B}},
        {"SERVO_OFF", 0x0A16, {B}},
        {"SET_ALARM", 0x0A17, {B, B, B}},
        {"SET_INPOS", 0x0A18, {B, B, B}},
        {"SET_FILTER", 0x0A19, {B, B, B}},
        {"VRING_ENABLE", 0x0A1A, {B, L}},
        {"VRING_DISABLE", 0x0A1B, {B}},
        {"AVTRI_ENABLE", 0x0A1C, {B}},
        {"AVTRI_DISABLE", 0x0A1D, {B}},
        {"EXD_MP", 0x0A1E, {B, L}},
        {"EXD_FP", 0x0A1F, {B, L}},
        {"EXD_CP", 0x0A20, {B, L}},
        {"EXD_DISABLE", 0x0A21, {B}},
        {"WRITE_MD", 0x0A27, {L, L, F}},
        {"SET_LP", 0x0A28, {B, L}},
        {"GET_LP", 0x0A29, {B}},
        {"SET_EP", 0x0A2A, {B, L}},
        {"GET_EP", 0x0A2B, {B}},
        {"GET_DI", 0x0A2E, {B, B}},
        {"GET_DI_ALL", 0x0A31, {B}},
        {"GET_ERROR", 0x0A2F, {}},
        {"GET_ERROR_CODE", 0x0A30, {B}},
        {"TORVO_IN", 0x0A32, {B}},
        {"TORVO_OUT", 0x0A33, {B, L}},
        {"SET_HV", 0x0A3C, {B, L}},
        {"HOME_LIMIT", 0x0A3D, {B, B}},
        {"SET_HOME_MODE", 0x0A3E, {B, B, B, B, B, L}},
        {"HOME_START", 0x0A3F, {B}},
        {"NORMAL_SPEED", 0x0A46, {B, B}},
        {"SET_SV", 0x0A47, {B, L}},
        {"SET_V", 0x0A48, {B, L}},
        {"SET_A", 0x0A49, {B, L}},
        {"SET_D", 0x0A4A, {B, L}},
        {"SET_K", 0x0A4B, {B, L}},
        {"SET_L", 0x0A4C, {B, L}},
        {"SET_AO", 0x0A4D, {B, L}},
        {"FIXED_MOVE", 0x0A4E, {B, L}},
        {"SET_PULSE", 0x0A4F, {B, L}},
        {"CONTINUE_MOVE", 0x0A50, {B, L}},
        {"AXIS_ASSIGN", 0x0A5A, {B, B, B}},
        {"VECTOR_SPEED", 0x0A5B, {B}},
        {"SET_VSV", 0x0A5C, {L}},
        {"SET_VV", 0x0A5D, {L}},
        {"SET_VA", 0x0A5E, {L}},
        {"SET_VD", 0x0A5F, {L}},
        {"SET_VK", 0x0A60, {L}},
        {"SET_VL", 0x0A61, {L}},
        {"SET_VAO", 0x0A62, {L}},
        {"LINE_2D", 0x0A63, {L, L}},
        {"LINE_3D", 0x0A64, {L, L, L}},
        {"ARC_CW", 0x0A65, {L, L, L, L}},
        {"ARC_CCW", 0x0A67, {L, L, L, L}},
        {"CIRCLE_CW", 0x0A69, {L, L}},
        {"CIRCLE_CCW", 0x0A6A, {L, L}},
        {"SYNC_ACTION", 0x0A6E, {B, B, L, B, B, B, B, B, B, B, B, B}},
        {"SET_COMPARE", 0x0A70, {B, B, B, L}},
        {"GET_LATCH", 0x0A71, {B}},
        {"SET_PRESET", 0x0A72, {B, L}},
        {"SET_OUT", 0x0A73, {B, B, B}},
        {"RECTANGLE", 0x0A78, {B, B, B, B, B, L, L, L, L, L, L, L}},
        {"LINE_2D_INITIAL", 0x0A7C, {B, B, L, L, L}},
        {"LINE_2D_CONTINUE", 0x0A7E, {B, L, L}},
        {"LINE_3D_INITIAL", 0x0A7F, {B, B, B, L, L, L}},
        {"LINE_3D_CONTINUE", 0x0A81, {B, L, L, L}},
        {"MIX_2D_INITIAL", 0x0A82, {B, B, B, L, L, L}},
        {"MIX_2D_CONTINUE", 0x0A84, {B, B, L, L, L, L}},
        {"CONTINUE_INTP", 0x0A86, {B, B, B, B, L, L, L, L}},
        {"HELIX_3D", 0x0A88, {B, B, B, B, L, L, L, L, L}},
        {"RATIO_INITIAL", 0x0A8B, {B, B, L, L, L, B, B}},
        {"RATIO_2D", 0x0A8D, {B, L, B}},
        {"LINE_SCAN", 0x0A90, {B, B, B, B, L}},
        {"LINE_SCAN_START", 0x0A91, {B, B, L}},
        {"LINE_SCAN_OFFSET2", 0x0A93, {L, O}},
        {"ENABLE_INT", 0x0AAA, {}},
        {"DISABLE_INT", 0x0AAB, {}},
        {"INTFACTOR_ENABLE", 0x0AAC, {B, B, B}},
        {"INTFACTOR_DISABLE", 0x0AAD, {B, B}},
        {"ENABLE_RINT", 0x0AAE, {}},
        {"DISABLE_RINT", 0x0AAF, {}},
        {"DRV_HOLD", 0x0AB4, {B}},
        {"DRV_START", 0x0AB5, {B}},
        {"STOP_SLOWLY", 0x0AB7, {B}},
        {"STOP_SUDDENLY", 0x0AB8, {B}},
        {"VSTOP_SLOWLY", 0x0AB9, {}},
        {"VSTOP_SUDDENLY", 0x0ABA, {}},
        {"CLEAR_STOP", 0x0ABB, {}},
        {"INTP_END", 0x0ABC, {B}},
        {"LOAD_INITIAL", 0x0AC8, {}},
        {"WRITE_bVAR", 0x0A23, {B, B}},
        {"WRITE_VAR", 0x0A25, {L, L}},
        {"MP_CREATE", 0x0AC9, {B}},
        {"MP_CLOSE", 0x0ACA, {}},
        {"MP_CALL", 0x0ACB, {B}},
        {"MP_SET_VAR", 0x0AD2, {L, L}},
        {"MP_SET_RVAR", 0x0AD3, {L}},
        {"MP_VAR_CALCULATE", 0x0AD4, {L, B, L, L}},
        {"MP_FOR", 0x0AD5, {L}},
        {"MP_NEXT", 0x0AD6, {}},
        {"MP_IF", 0x0AD7, {L, W, L}},
        {"MP_ELSE", 0x0AD8, {}},
        {"MP_IF_END", 0x0AD9, {}},
        {"MP_TIMER", 0x0ADA, {L}},
        {"MP_STOP_WAIT", 0x0ADB, {B}},
        {"MP_SET_RINT", 0x0ADC, {}},
    }};
}();

// Index of a command in kDeviceCommands by its exact name; kDeviceCommands.size()
// when there is none.
constexpr std::size_t FindDeviceCommand(std::string_view name) {
    for (std::size_t i = 0; i < kDeviceCommands.size(); ++i)
        if (name == kDeviceCommands[i].name) return i;
    return kDeviceCommands.size();
}

}  // namespace nxk
