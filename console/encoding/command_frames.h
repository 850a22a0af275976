// Command frames: a device command as the function-code-16 write of its
// command code and parameters to the command register 8000.
//
// Two builders make them, one per road: the panel frame takes its parameter
// layout from the parameter combos the command's panel shows, the row frame
// from the catalogue's width codes and its texts from a command-table row.
// Both are pure (see frame_buffer.h): the send module reads the panel or the
// row into the snapshot below, builds, shows the messages and sends.
//
// A command frame (16-bit fields high byte first; N registers, the command
// code included):
//   0 transaction id (2), 2 protocol id 0 (2), 4 length 2N + 7 (2),
//   6 unit id (1), 7 function code 0x10 (1), 8 start register 0x1F40 (2),
//   10 register count N (2), 12 byte count 2N (1), 13 command code (2),
//   15 the parameters in order, a 32-bit one high register first.
// 13 + 2N bytes in all, at most 27 registers.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "encoding/command_catalogue.h"
#include "encoding/frame_buffer.h"

// The two kinds of parameter combo of the panel: a choice is one register
// (its text encoded at width 4), a value two registers (width 8).
enum class ParameterKind { Choice, Value };

struct PanelParameter {
    ParameterKind kind = ParameterKind::Choice;
    QString text;
};

// The parameter panel as the panel frame reads it.
struct PanelSnapshot {
    // The panel's card combo is visible, which tells that a command panel is
    // shown.
    bool cardShown = false;
    // The card combo's text: the unit id.
    QString cardText;
    // The parameter combos whose own Visible flag is set, in the visiting
    // order of the panel (cbo_1_Read, cbo_1_Write, cbo_1_Write_Frame2,
    // cbo_2_Read, ...), each with its kind and displayed text.
    std::vector<PanelParameter> parameters;
};

// The command frame of the panel's command.
// codeText: the command code as four hex digits ("0a48"), the first two
// giving byte 13 and the last two byte 14 (as HexPairByte reads them).
// Refused, with nothing to send:
//  - no command panel shown (cardShown false): NoCommandPanel, no message;
//  - the card text gives no unit id (CardUnitId): WrongCard, with the message
//    "Wrong Card Number!";
//  - the parameters need more than 26 registers: TooManyRegisters, no
//    message. No panel of the catalogue comes near it.
//  - a parameter text the encoder refuses: WrongParameter, with the
//    encoder's messages of all the panel's parameters in order.
// Otherwise each parameter is encoded in order (EncodeParameter: a choice at
// width 4, a value at width 8); a shorter result (a comparison code) leaves
// its missing bytes 0. Letters and operators that the encoder turns into
// their character codes draw no message and are sent so.
FrameBuild BuildPanelCommandFrame(QStringView codeText, const PanelSnapshot& panel,
                                  uint16_t transactionId);

// One command-table row as texts: cells[c] is the text of column c
// (0 row number, 1 command name, 2 card number, 3 to 14 parameters 1 to 12).
struct TableRowTexts {
    QStringList cells;

    // The text of a column; a column beyond the row reads as the empty text.
    QString cell(int column) const;
    QString commandName() const { return cell(1); }
    QString cardText() const { return cell(2); }
    // Parameter k (1 to 12) is column k + 2.
    QString parameter(int k) const { return cell(k + 2); }
};

// The command frame of a command-table row, laid out by the catalogue: for
// each parameter k up to the command's count, width code 2 or 4 encodes the
// text of column k + 2 at width 4 (one register), width 8 at width 8 (two
// registers), any other width code sends nothing and reads nothing (the
// twelfth parameter of LINE_SCAN_OFFSET2, column 14). The unit id is the card
// cell (column 2) by CardUnitId; an empty card cell gives 0.
// Refused, with nothing to send: a command without a command code (a read):
// NoCommandCode; a card cell that gives no unit id: WrongCard with "Wrong Card
// Number!"; a parameter text the encoder refuses: WrongParameter with the
// encoder's messages of all the row's sent parameters in order.
FrameBuild BuildRowCommandFrame(const CommandEntry& command, const TableRowTexts& row,
                                uint16_t transactionId);
