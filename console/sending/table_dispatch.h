// The command-table road: one row of MSFlexGrid1 sent the way the catalogue
// says for its command name. The batch run calls DispatchTableRowCommand
// for each row, with RunBatchInProc set so that the reads wait for their
// replies like the command frames do.
//
// Every cell a dispatch uses is read from the row it is given (through the
// grid's textMatrix; a column beyond the grid's column count reads as the
// empty text): the command name, the card number, the parameters.
#pragma once

#include <cstdint>

#include "encoding/command_catalogue.h"
#include "encoding/command_frames.h"
#include "sending/send_context.h"

class FlexGrid;

// What became of a row.
enum class RowDispatch {
    // Handed on: the row's command frame or read went to its sender on the
    // connected socket (which waited for the reply), or the device library
    // was called (connect, one call, disconnect; results not examined).
    Sent,
    // The row needs the console's socket, which is not connected: nothing
    // sent, nothing shown.
    NotConnected,
    // Refused after a message ("Wrong Command", "Wrong Card Number!", a
    // missing device library or function): nothing sent. A batch run goes
    // on with the next row.
    Skipped,
    // A parameter text of the row was refused after its message(s) (those
    // of the parameter encoder, or "A wrong parameter has been entered!" for
    // a variable or machine-data text): nothing sent. A batch run stops at
    // this row as at an exception reply.
    ParameterRefused,
    // The row's command name is empty, or the row is no data row of the
    // table: nothing sent or shown.
    Empty,
};

// What became of a row, and for a row handed on how its exchange ended.
struct RowOutcome {
    RowDispatch dispatch = RowDispatch::Empty;
    // Sent only: the sender's outcome (Answered for a device-library call).
    SendOutcome reply = SendOutcome::NotConnected;
};

// The texts of row `row` of the grid, columns 0 to 14.
TableRowTexts TableRowAt(const FlexGrid& grid, int row);

// Sends row Row of the command table by its command name (column 1):
//  - a command with a command code (WRITE_MD up to MD1023 included): its
//    command frame (SendTableRowWriteRequest), unit id from column 2;
//  - GET_CV, GET_CA, READ_bVAR, READ_VAR: the read of column 3's axis or
//    variable (SendRowReadRequest), unit id from cmbCardNo;
//  - GET_RINT_STATE: the input register of column 3's bit value
//    (RintStateRegister: 1, 2, 4 ... 128 give 60 to 67, any other text 0),
//    unit id from cmbCardNo;
//  - READ_MD, and WRITE_MD above MD1023: through the device library
//    (RowMachineDataCommand), unit id from column 2;
//  - a name outside the catalogue: "Wrong Command", nothing sent.
RowOutcome DispatchTableRowCommand(const SendContext& context, int16_t Row);

// The command frame of a table row for command (its code and the catalogue's
// width codes), sent with FC16_Send, which waits for the reply. A card cell
// that gives no unit id shows "Wrong Card Number!" and sends nothing
// (Refused); a parameter text the encoder refuses shows the encoder's
// messages and sends nothing (ParameterRefused).
SendReport SendTableRowWriteRequest(const SendContext& context, const TableRowTexts& row,
                                    const CommandEntry& command);
