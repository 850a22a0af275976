// The engine's record of one request it sent: what a reply handler is told
// about the request a reply answers. Plain values only.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

#include "main_window/modbus_frame.h"
#include "sending/frame_sender.h"

struct RequestRecord {
    // The frame as it went out.
    QByteArray frame;
    FunctionCode code = FunctionCode::FC16;
    // The row of the request in its frame log (0: not logged, as for function
    // code 4).
    int32_t logRow = 0;
    // The start register of a network-settings or IP-filter frame (20, 24 or
    // 25), whose reply is shown in the network-settings window; 0 for any
    // other frame.
    int16_t settingStart = 0;
    // A position query of the poll.
    bool poll = false;

    // The low byte of the request's first register, as a read of one axis
    // names its axis (GET_CV of Z reads from register 0x6E); nothing for a
    // frame too short to hold it.
    std::optional<uint8_t> FirstRegisterLowByte() const { return modbus::Byte(frame, 9); }
};
