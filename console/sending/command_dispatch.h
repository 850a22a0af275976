// The panel's road and the request roads: the roads by which a command, a
// read or a settings frame leaves the console. Each reads the controls it
// needs through the SendContext it is given, builds the frame with the pure
// builders of encoding/, shows the builder's messages in order, and hands
// the frame to the context's sender.
#pragma once

#include <QStringView>
#include <cstdint>

#include "sending/send_context.h"

// The settings requests tell the sender the start register of their frame
// (SettingStartAddress: 20 for the IP-filter lock write or the IP-filter
// state read, 24 for the unlock write, 25 for the network settings read or
// write) only when they hand the frame to it on a connected socket, before
// the hand-over; the request's record keeps it, and its reply handler reads
// it to know which boxes of the network-settings window the reply fills.

// Sends the command whose parameter panel is shown (TreeString) on the road
// the catalogue gives its name: a command frame of the panel (SendWriteRequest
// with the command code), a holding-register read (SendReadRequest with the
// name), the interrupt-state read (SendInputReadRequest with the input
// register of cbo_1_Read's bit value) or machine data
// (PanelMachineDataCommand). A name outside the catalogue shows "Wrong
// Command" and sends nothing; so does a request refused (a card number or a
// parameter text that cannot be sent, after its message). The result is the
// road's: Refused for "Wrong Command", NotConnected when the road needs the
// socket and it is not connected, or the connection ended while its reply
// was awaited (the device library's roads never need it). Whether a request
// is left open for a reply to close, the sender tells.
SendResult DispatchPanelCommand(const SendContext& context);

// The function-code-16 frame of a name:
//  - "IP_Filter_Lock", "IP_Filter_UnLock", "GetConnectSetting" (compared
//    exactly, before anything else): the settings write of the network-
//    settings window's boxes to unit 1. A box that cannot become its byte
//    refuses the whole write (Refused, nothing shown, SettingStartAddress
//    unchanged). SettingStartAddress is set to the frame's start register only
//    when the frame is sent;
//  - any other text is a command code ("0a48"): the command frame of the
//    parameter panel. Refused with nothing shown while no command panel is
//    shown (the card combo hidden); refused with "Wrong Card Number!" for a
//    card number that is no unit id 0 to 255. A parameter the encoder refuses
//    shows its message and nothing is sent (ParameterRefused).
// FC16_Send waits for the reply.
SendResult SendWriteRequest(const SendContext& context, QStringView name);

// The function-code-3 read of a name, only while connected (otherwise nothing
// is built, sent or shown):
//  - "IP_Filter_State", "GetConnectSetting": the settings read of unit 1; sets
//    SettingStartAddress to its start register;
//  - "GET_CV", "GET_CA", "READ_bVAR", "READ_VAR": the value read, unit id from
//    cmbCardNo; the axis or variable from cbo_1_Read, in a batch run
//    (RunBatchInProc) from the command table's cell (RowPosition, 3), and the
//    choice between the variable reads from TreeString, in a batch run from
//    the cell (RowPosition, 1). Sets bSendFC3. An axis text the encoder
//    refuses shows the encoder's message and a variable text that is no
//    variable name "A wrong parameter has been entered!" (both
//    ParameterRefused); a card number that is no unit id "Wrong Card
//    Number!" (Refused); none of them sends anything.
// Any other name is refused silently. After a read has been handed on (except
// a batch run's variable read) "Current Values" is enabled while polling is
// off (the switch reads "Enable").
SendResult SendReadRequest(const SendContext& context, QStringView name);

// The function-code-3 read of a command-table row, only while connected:
// command is the row's command name (GET_CV, GET_CA, READ_bVAR, READ_VAR),
// parameter its axis or variable text (column 3); the unit id from cmbCardNo.
// Messages, refusals and bSendFC3 as for SendReadRequest in a batch run; a
// variable read leaves "Current Values" alone. FC3_Send waits for the reply
// while RunBatchInProc is set.
SendReport SendRowReadRequest(const SendContext& context, QStringView command,
                              QStringView parameter);

// The function-code-4 read of one input register, only while connected; unit
// id from cmbCardNo. FC4_Send waits for the reply; then "Current Values" is
// enabled while polling is off.
SendReport SendInputReadRequest(const SendContext& context, uint16_t inputRegister);
