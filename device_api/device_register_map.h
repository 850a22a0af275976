// DeviceRegisterMap: the controller's holding and input registers that the
// library reads and writes. Register numbers are decimal. A 32-bit value
// occupies two consecutive registers, high word first; an IPv4 address two
// registers, first octet first. Per-axis registers are indexed by the axis
// number X 0, Y 1, Z 2, U 3.
//
// Plain constexpr data: other code (and tests) can include it on its own.
#pragma once

#include <cstdint>

namespace nxk {

struct DeviceRegisterMap {
    // ---- Holding registers (function codes 3 and 16) ----

    // IP filter: the range of client addresses the controller accepts.
    static constexpr uint16_t kIpFilterFirst = 20;   // 20-21
    static constexpr uint16_t kIpFilterLast = 22;    // 22-23
    static constexpr uint16_t kIpFilterUnlock = 24;  // writing here removes the filter
    // Network settings.
    static constexpr uint16_t kIpAddress = 25;       // 25-26
    static constexpr uint16_t kSubnetMask = 27;      // 27-28
    static constexpr uint16_t kDefaultGateway = 29;  // 29-30

    // Torvo general-purpose outputs: the register is the group number.
    static constexpr uint16_t kTorvoOutputGroup = 0;

    // Per axis, 32-bit: base + 2 * axis.
    static constexpr uint16_t kLogicalPosition = 90;
    static constexpr uint16_t kEncoderPosition = 98;
    static constexpr uint16_t kCurrentVelocity = 106;
    static constexpr uint16_t kCurrentAcceleration = 114;

    // bVAR n (0 to 127) at 128 + n, the value in the low byte.
    static constexpr uint16_t kByteVariables = 128;
    // VAR n (0 to 511) at 300 + 2n, 32-bit.
    static constexpr uint16_t kVariables = 300;
    // Machine data i at 3000 + 2i, 32-bit; from i = 1024 on the bits of a float.
    static constexpr uint16_t kMachineData = 3000;
    static constexpr int32_t kFirstFloatMachineData = 1024;

    // Device commands are written here with function code 16.
    static constexpr uint16_t kCommandRegister = 8000;

    // ---- Input registers (function code 4) ----

    static constexpr uint16_t kDigitalInputsOfAxis = 0;  // + axis, 16-bit bitmap
    static constexpr uint16_t kInterruptReturnBits = 4;  // all of them, low byte
    static constexpr uint16_t kErrorState = 5;           // bit 0
    static constexpr uint16_t kFreeBuffer = 6;           // low byte
    // Torvo general-purpose inputs: the register is the group number.
    static constexpr uint16_t kTorvoInputGroup = 0;
    static constexpr uint16_t kErrorCodeOfAxis = 16;   // + axis, 16-bit
    static constexpr uint16_t kDigitalInput = 20;      // + 10 * axis + n, bit 0
    static constexpr uint16_t kLineScanDone = 60;      // bit 0
    static constexpr uint16_t kMacroProgramDone = 61;  // bit 0
    static constexpr uint16_t kUserInterrupt = 62;     // bit 0
    static constexpr uint16_t kModuleId = 68;          // 16-bit
    static constexpr uint16_t kFirmwareVersion = 69;   // 16-bit
    static constexpr uint16_t kStopStatusOfAxis = 70;  // + axis, bit 0
    static constexpr uint16_t kLatchOfAxis = 80;       // + 2 * axis, 32-bit
    static constexpr uint16_t kTcn = 90;               // low byte
};

}  // namespace nxk
