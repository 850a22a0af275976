// Read requests: the device values the console reads instead of writing a
// command. GET_CV, GET_CA, READ_bVAR and READ_VAR read holding registers
// with function code 3; GET_RINT_STATE reads one input register with
// function code 4. Pure builders (see frame_buffer.h).
//
// A read request (16-bit fields high byte first):
//   0 transaction id (2), 2 protocol id 0 (2), 4 length 6 (2), 6 unit id (1),
//   7 function code (1), 8 first register (2), 10 register count (2).
// The unit id of every read is the card number of the position frame
// (cmbCardNo), on the panel road and in a batch run alike.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <string_view>

#include "encoding/frame_buffer.h"

// What a function-code-3 read command reads.
enum class ReadKind {
    AxisValue,     // two registers of one axis: X at the first register, Y, Z, U two apart
    ByteVariable,  // one register: bVARn at 128 + n
    LongVariable,  // two registers: VARn at 300 + 2n
};

struct ReadCommand {
    std::string_view name;
    ReadKind kind;
    uint16_t firstAxisRegister;  // AxisValue: the register of axis X; 0 otherwise
};

// The function-code-3 read commands of the catalogue, by name.
inline constexpr std::array<ReadCommand, 4> kReadCommands{{
    {"GET_CV", ReadKind::AxisValue, 106},  // current velocity: 106, 108, 110, 112
    {"GET_CA", ReadKind::AxisValue, 114},  // current acceleration: 114, 116, 118, 120
    {"READ_bVAR", ReadKind::ByteVariable, 0},
    {"READ_VAR", ReadKind::LongVariable, 0},
}};

// What a function-code-3 read is built from.
struct ReadSnapshot {
    // The read command's name: TreeString on the panel road, the row's
    // command name (column 1) in a batch run.
    QString command;
    // The axis or variable text: the text of cbo_1_Read on the panel road,
    // the row's first parameter (column 3) in a batch run.
    QString parameter;
    // cbo_1_Read is visible (always true for a row). An axis read whose
    // parameter is not shown reads register 0; a variable read takes the
    // text whatever its visibility.
    bool parameterShown = true;
    // cmbCardNo's text: the unit id.
    QString cardText;
};

struct ReadRequest : FrameBuild {
    // The value for bSendFC3 once the frame is sent: the low byte of the
    // first register of a GET_CV or GET_CA request, 0 for the variable reads.
    uint8_t bSendFC3 = 0;
};

// The function-code-3 request of a read command.
//  - GET_CV, GET_CA: the parameter is encoded at width 4 (EncodeParameter).
//    A single axis (the value 1, 2, 4 or 8, as the axis sets "X", "Y", "Z",
//    "U" give) reads its two registers; any other value, a set of several
//    axes, or no parameter shown reads two registers from register 0.
//  - READ_bVAR: a bVAR name ("bVAR0" to "bVAR127") reads one register,
//    128 + n.
//  - READ_VAR: "VAR" followed by one to three decimal digits (VAR0 to VAR999)
//    reads two registers, 300 + 2n.
// Refused, with nothing to send: a name that is no read command:
// UnknownName; a card text that gives no unit id (CardUnitId): WrongCard with
// "Wrong Card Number!"; a shown GET_CV or GET_CA text the encoder refuses:
// WrongParameter with the encoder's message; a READ_bVAR or READ_VAR text
// that is no such name: WrongParameter with "A wrong parameter has been
// entered!".
ReadRequest BuildReadRequest(const ReadSnapshot& read, uint16_t transactionId);

// The input register GET_RINT_STATE reads for a "Wait No.:" text: the text
// converted as a whole (blanks around it allowed) to a 16-bit integer, halves
// to even; the bit values 1, 2, 4 ... 128 (2^k) give 60 + k, every other
// value, and a text that is no number, gives 0.
uint16_t RintStateRegister(QStringView bitText);

// The function-code-4 request for one input register. Refused, with nothing
// to send, when the card text gives no unit id: WrongCard with "Wrong Card
// Number!".
FrameBuild BuildInputReadRequest(uint16_t inputRegister, QStringView cardText,
                                 uint16_t transactionId);
