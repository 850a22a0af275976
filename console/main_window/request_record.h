// The engine's record of one request it sent, and a reply as the engine
// hands it to the reply handler of its request. Plain values only.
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

// A reply as the engine hands it to its handler.
struct HandedReply {
    // The reply as the data-arrival handler took it in, or 10 zero bytes for
    // an exchange that ended without it.
    QByteArray bytes;
    // The request it answers: its log row, its settings start register,
    // whether it is a position query.
    RequestRecord request;
    // How the exchange ended.
    modbus::ReplyWait wait = modbus::ReplyWait::Answered;

    // The connection the request went out on still stands, so closing the
    // exchange re-arms the poll and releases the command buttons. After a
    // lost connection the disconnected state has the say over both.
    bool ConnectionStands() const { return wait != modbus::ReplyWait::ConnectionLost; }
};
