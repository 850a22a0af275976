/*
 * Turns one command-table row into a send: the row's cells are copied, its command name is looked
 * up in the catalogue, and the entry's SendPath picks the road, whose SendReport becomes a
 * RowOutcome.
 */
#include "sending/table_dispatch.h"

#include "encoding/read_requests.h"
#include "platform/flex_grid/flex_grid.h"
#include "platform/message_service.h"
#include "sending/command_dispatch.h"
#include "sending/machine_data.h"

namespace {

// The columns a row's command reads: name, card and twelve parameters.
constexpr int kRowColumns = 3 + kMaxParameters;

// Refused becomes Skipped, since its message has already been shown and a batch run goes on.
RowDispatch DispatchOf(SendResult result) {
    switch (result) {
        case SendResult::Sent:
            return RowDispatch::Sent;
        case SendResult::NotConnected:
            return RowDispatch::NotConnected;
        case SendResult::ParameterRefused:
            return RowDispatch::ParameterRefused;
        case SendResult::Refused:
            break;
    }
    return RowDispatch::Skipped;
}

RowOutcome Of(const SendReport& report) {
    return {DispatchOf(report.result), report.reply};
}

}  // namespace

// One text per column up to kRowColumns; a column past the grid's column count gives an empty
// text.
TableRowTexts TableRowAt(const FlexGrid& grid, int row) {
    TableRowTexts texts;
    for (int col = 0; col < kRowColumns; ++col)
        texts.cells << (col < grid.cols() ? grid.textMatrix(row, col) : QString());
    return texts;
}

RowOutcome DispatchTableRowCommand(const SendContext& p, int16_t Row) {
    const FlexGrid& grid = p.MSFlexGrid1;
    // Row 0 and rows past the grid are no data rows: Empty, nothing shown.
    if (Row < 1 || Row >= grid.rows()) return {};
    const TableRowTexts row = TableRowAt(grid, Row);
    if (row.commandName().isEmpty()) return {};

    const CommandEntry* command = FindCommand(row.commandName());
    if (!command) {
        MsgBox(QStringLiteral("Wrong Command"));
        return {RowDispatch::Skipped};
    }
    switch (command->path) {
        case SendPath::Fc16:
            return Of(SendTableRowWriteRequest(p, row, *command));
        case SendPath::Fc3Read:
            return Of(SendRowReadRequest(p, command->nameText(), row.parameter(1)));
        case SendPath::Fc4Read:
            return Of(SendInputReadRequest(p, RintStateRegister(row.parameter(1))));
        // Both library paths go to RowMachineDataCommand, which chooses between the frame and the
        // library by MD number.
        case SendPath::Library:
        case SendPath::Fc16OrLibrary:
            return Of(RowMachineDataCommand(p, *command, row));
    }
    return {RowDispatch::Skipped};
}

SendReport SendTableRowWriteRequest(const SendContext& p, const TableRowTexts& row,
                                    const CommandEntry& command) {
    // Built with the current transaction id; the sender writes the id the request actually takes
    // into the frame.
    const FrameBuild build =
        BuildRowCommandFrame(command, row, static_cast<uint16_t>(p.sender.TransactionId()));
    return SendBuiltFrame(p.sender, build, FunctionCode::FC16);
}
