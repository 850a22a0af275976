// Network-settings and IP-filter frames: the requests of the network-settings
// dialog, addressed to unit 1 and the settings registers 20 to 30 of the
// controller. Pure builders (see frame_buffer.h).
//
// The send module records a frame's start register (20, 24 or 25) in
// SettingStartAddress when it sends the frame, so that the reply handlers know
// which boxes or labels the reply fills.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <string_view>

#include "encoding/frame_buffer.h"

// Where the data bytes of a settings write come from.
enum class SettingsData {
    None,     // a read: no data
    Filter,   // the eight IP-filter boxes: first address, then second address or mask
    Unlock,   // the value 1 in register 24: the console's unlock value
    Network,  // the twelve network boxes: address, mask, gateway
};

struct SettingsFrameLayout {
    std::string_view name;
    uint8_t functionCode;
    uint16_t startRegister;
    uint16_t registerCount;
    SettingsData data;
};

// The five settings frames. "GetConnectSetting" names both a write and a read.
inline constexpr std::array<SettingsFrameLayout, 5> kSettingsFrames{{
    {"IP_Filter_Lock", kWriteMultipleRegisters, 20, 4, SettingsData::Filter},
    {"IP_Filter_UnLock", kWriteMultipleRegisters, 24, 1, SettingsData::Unlock},
    {"GetConnectSetting", kWriteMultipleRegisters, 25, 6, SettingsData::Network},
    {"IP_Filter_State", kReadHoldingRegisters, 20, 4, SettingsData::None},
    {"GetConnectSetting", kReadHoldingRegisters, 25, 6, SettingsData::None},
}};

// The texts of the dialog's octet boxes, octet 1 first.
struct NetworkSettingsTexts {
    std::array<QString, 4> filterFrom;  // txt_FrmIP1 to txt_FrmIP4
    std::array<QString, 4> filterTo;    // txt_ToIP1 to txt_ToIP4
    std::array<QString, 4> address;     // txtSetIP1 to txtSetIP4
    std::array<QString, 4> mask;        // txtSetMask1 to txtSetMask4
    std::array<QString, 4> gateway;     // txtSetGate1 to txtSetGate4
};

struct SettingsFrame : FrameBuild {
    // The frame's start register, for SettingStartAddress; 0 when refused.
    uint16_t startAddress = 0;
};

// The names the two builders know (compared exactly, case-sensitive).
bool IsSettingsWriteName(
    QStringView name);  // "IP_Filter_Lock", "IP_Filter_UnLock", "GetConnectSetting"
bool IsSettingsReadName(QStringView name);  // "IP_Filter_State", "GetConnectSetting"

// The function-code-16 write of a settings name, one data byte per box:
//  - "IP_Filter_Lock": the IP-filter boxes, each read as the number it begins
//    with (0 when none: an empty box or letters give 0, "7ab" gives 7),
//    rounded with halves to even;
//  - "IP_Filter_UnLock": 00 01, no box read;
//  - "GetConnectSetting": address, mask and gateway boxes, each converted as a
//    whole (blanks around it allowed; a fraction rounded, halves to even).
// Refused, with nothing to send and no message: any box whose value is not 0
// to 255, or a network box that is empty or no number: BadOctet; a name that
// is none of the three: UnknownName.
SettingsFrame BuildSettingsWriteFrame(QStringView name, const NetworkSettingsTexts& boxes,
                                      uint16_t transactionId);

// The function-code-3 read of a settings name: "IP_Filter_State" four
// registers from 20, "GetConnectSetting" six from 25. Refused (UnknownName)
// for any other name.
SettingsFrame BuildSettingsReadFrame(QStringView name, uint16_t transactionId);
