// Machine data through the device library: the READ_MD and WRITE_MD roads of
// the parameter panel and of a command-table row.
//
// Reads, and writes above MD1023, go through the device library on a TCP
// connection of its own: NXK_Connect to the address in the connect dialog's
// ServeripText, one call, NXK_DisConnect. The console's own socket is left
// untouched and need not be connected; the library reaches the controller on
// the same port (502, or NXK_MODBUS_PORT). Writes up to MD1023 are a command
// frame 0x0A27 on the console's socket (see machine_data_split.h for how the
// texts become numbers, frames and library arguments).
//
// The library calls block the user-interface thread without delivering its
// events (up to 5 s for the connection and 5 s for the reply). No library
// result is examined: an unreachable controller reads as 0 in both outputs
// and a write to it is lost, without a message. All four functions of an
// operation are bound before the first call, so that a missing library or
// function shows one message naming it and nothing is sent.
#pragma once

#include <QStringView>
#include <cstdint>

#include "encoding/command_catalogue.h"
#include "encoding/command_frames.h"
#include "platform/device_library.h"
#include "sending/send_context.h"

// The exports of the device library that the machine-data roads call, under
// their exported names, with the types of NX_K4720B_API.h.
namespace NX_K4720B_Lib {
// NXK_Connect(ip): the socket, or -1.
extern DeviceFunction<int32_t(const char*)> NXK_Connect;
// NXK03_READ_MD(sock, unit, md, integerValue, floatValue).
extern DeviceFunction<int32_t(int32_t, unsigned char, int32_t, int32_t*, float*)> NXK03_READ_MD;
// NXK_WRITE_MD(sock, unit, md, longValue, floatValue).
extern DeviceFunction<int32_t(int32_t, unsigned char, int32_t, int32_t, float)> NXK_WRITE_MD;
// NXK_DisConnect(sock).
extern DeviceFunction<int32_t(int32_t)> NXK_DisConnect;
}  // namespace NX_K4720B_Lib

// The two outputs of the last NXK03_READ_MD; they keep their values between
// operations.
extern int32_t MdIntegerValue;
extern float MdFloatValue;

// READ_MD or WRITE_MD sent from the parameter panel ("MD:", "long data:" and
// "float data:" in cbo_1_Write to cbo_3_Write; READ_MD shows its result in
// txt_1_Write and txt_2_Write). A road through the device library leaves
// nothing open on the console's socket, so the panel's Send makes the
// command buttons ready again at once.
//  - READ_MD: an empty "MD:" becomes "0"; the library reads unit 1; the
//    entry's own kind shows the value read ("long data:" up to MD1023,
//    "float data:" above), the other box "0".
//  - WRITE_MD: each empty field becomes "0"; up to MD1023 the command frame
//    goes to the unit of the panel's card combo; above, the library writes
//    MD number, 0 and the float value to unit 1 ("long data:" is not sent).
// A field that is no number, or that the parameter encoder refuses, shows
// its message and nothing is sent. Any other name does nothing. The result
// as for RowMachineDataCommand (Refused for any other name).
SendResult PanelMachineDataCommand(const SendContext& context, QStringView name);

// READ_MD or WRITE_MD of a command-table row (command is the row's catalogue
// entry): MD number, long and float value in columns 3, 4, 5, the unit id
// from the card cell (column 2) on both roads. READ_MD sets MdIntegerValue
// and MdFloatValue to 0 first and leaves the value read in them; nothing is
// shown. Sent: the library's connect, call and disconnect were made (reply
// Answered), or the write's frame was handed to FC16_Send (reply: how its
// exchange ended). NotConnected: a frame write while
// the console's socket is not connected. ParameterRefused: after "A wrong
// parameter has been entered!" or another message of the parameter encoder
// (an MD, long or float text that cannot be sent); nothing sent. Refused:
// after "Wrong Card Number!" or the message naming a missing library or
// function; nothing sent.
SendReport RowMachineDataCommand(const SendContext& context, const CommandEntry& command,
                                 const TableRowTexts& row);
