// The batch-file and batch-run operations of the command table, as the File
// and Run menus and the toolbar call them:
//   SaveMacroTable      the table into a ".dat" batch file and its ".xls" copy
//   OpenMacroFile       a ".dat" batch file into the table
//   DownLoadMacroTable  the batch run: the block check, then every row sent
//                       in table order, waiting for each reply
// The file names come from the file-dialog service, every box from the
// message service. The codec and the block check are the pure functions of
// batch_file.h and batch_run.h; here they meet the grid.
//
// While a run is in progress (CommandTable::RunInProgress) the operator's
// table edits, opening and saving a batch file and a second run do nothing;
// Abort and Resume act on the run's reply waits.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "command_table/batch_file.h"
#include "command_table/batch_mode.h"
#include "sending/table_dispatch.h"

class CommandTable;
class FlexGrid;
class QWidget;

// The grid's cells (rows 0 to rows - 1, columns 0 to cols - 1) as Latin-1
// texts; a character Latin-1 lacks becomes '?'.
BatchTable TableSnapshot(const FlexGrid& grid);

// "Save Batch": asks for a name ("Save Marco Program as ..."); a name whose
// extension is not ".dat" in lower case shows the refusal and writes
// nothing; a name without one gets ".dat". An existing ".dat" is replaced
// only after the operator confirms it (No goes back to the dialog); the
// ".xls" copy beside it is replaced without asking. Each file is written
// whole or not at all; a failure shows the system's description and leaves
// the old file as it was. The table is not changed.
void SaveMacroTable(CommandTable& table);

// "Open Batch": asks for a file ("Open Macro Program"), reads and checks all
// of it, and only then replaces the table with its rows and columns (no
// rows added), lays the columns out again and makes (1, 2) the active cell
// with row 1 green. A file that is no batch file shows "The file is not a
// valid batch file!", one that cannot be opened the system's description;
// the table then stays as it was. A large file is taken in a few rows at a
// time with events delivered between, under a progress dialog on the
// table's window; its Cancel (or the end of the program) leaves the table
// as it was.
void OpenMacroFile(CommandTable& table);

// What the batch run reads, writes and calls.
struct BatchRunPeers {
    // The grid, RowPosition (the run's row counter), the highlight and
    // RunInProgress.
    CommandTable& table;
    // RunBatchInProc and BatchEndPending.
    BatchMode& batch;
    // The operator's Abort is in force (cleared only by Resume).
    const bool& AbortFlag;
    // Panel edits reach the table only while it is set; cleared for the run.
    bool& UpdateFlexGrid;
    // "Add To Batch": disabled for the run.
    QWidget& cmdAddToList;
    // Polling is paused for the run and resumed at its end.
    std::function<void()> pausePolling;
    std::function<void()> resumePolling;
    // The status text of a run (status panel 6): "MP sent successfully!"
    // after a complete run, and the row a run stopped at when the operator
    // gave up on its reply or the connection went. It stays until the
    // operator's next request: the position poll leaves it.
    std::function<void(const QString&)> showRunStatus;
    // The commands that must not go out between the rows (the panel's Send
    // and "&Send", the zero buttons, "Current Values", "Run Batch") follow
    // RunInProgress: disabled from the run's start to its end.
    std::function<void()> commandsFollowRun;
    // The send roads: each row goes out through DispatchTableRowCommand,
    // which returns when its reply has been handled, with how its exchange
    // ended; the sender tells whether the socket is connected.
    const SendContext& roads;
};

// The batch run. The caller has set RunBatchInProc and cleared
// BatchEndPending. Polling is paused; the check pass shows at most one
// message, and every message but the one of a named last row inside an open
// macro program ends the run before anything is sent (RowPosition then goes
// back to the highlighted row). The send pass highlights each row and sends
// it. The run ends at a row, which stays active and green, with no row after
// it sent:
//  - an exception reply to the row (SendOutcome::Exception), or a parameter
//    text refused with its message(s) (RowDispatch::ParameterRefused): after
//    the reply handler's or the encoder's message, the box "Due to an
//    incorrect function parameter ...";
//  - the connection is gone: the row's wait ended without its reply
//    (SendOutcome::ConnectionLost), or the row needs the socket and it is
//    not connected (RowDispatch::NotConnected): no box; panel 6 reads
//    "Batch run stopped at row <n>: connection lost."
//    (BatchConnectionLostText);
//  - the operator gave up on the row's reply (Abort, or Yes to the time-out
//    question: SendOutcome::Aborted, TimedOut): no box; panel 6 reads "Batch run stopped at row
//    <n>: no reply." (BatchStoppedText). Choosing Abort at any time while the row is being sent
//    ends the run there, even when its reply came meanwhile.
// After the last row BatchEndPending is set and row 1 is active again; "MP
// sent successfully!" is shown only when the check showed no message, no row
// was refused and every row sent got its reply while connected. A run that
// ends early clears RunBatchInProc and BatchEndPending.
// Every end resumes polling that was on. The block check keeps no state
// between runs: each run checks its table from a clear start. Does nothing
// while a run is in progress.
void DownLoadMacroTable(const BatchRunPeers& peers);

// "Could not open <path>!" CR LF <description>: a batch file that could not
// be opened (OK, critical, the default title).
MessageRequest OpenFailedMessage(const QString& path, const QString& description);
