// The batch run's rules for routine blocks, as pure functions over the
// table's texts: how many lines a routine may hold, how many lines a command
// takes inside one, and the check of a table's macro-program and
// interrupt-routine blocks that runs before anything is sent.
//
// A block opens with MP_CREATE (a macro program) or ISR_CREATE (an interrupt
// routine) and closes with MP_CLOSE or ISR_CLOSE; the routine's name stands
// in column 3 of the opening row. The rows of a block, its closing row
// included, may cost at most the routine's line limit; empty rows cost
// nothing; commands of cost 0 may not stand in a block at all.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/message_service.h"

// Line limit by routine number, for one routine family.
struct RoutineLimitEntry {
    std::string_view family;  // "MP" or "ISR"
    int first;                // routine numbers first .. last
    int last;
    int16_t lines;
};

// Line cost of one command inside a routine; 0: not allowed there.
struct LineCostEntry {
    std::string_view name;
    int16_t cost;
};

// The routine line limits, by family and number range.
std::span<const RoutineLimitEntry> RoutineLimitTable();

// The line cost of every command of the catalogue, in catalogue order.
std::span<const LineCostEntry> LineCostTable();

// Texts that are no command names but are still refused inside a routine
// (cost 0): retired names that old batch files may hold.
std::span<const std::string_view> RetiredNamesWithoutRoutineSupport();

// The line limit of a routine name (column 3 of its CREATE row). A name
// whose first two characters are "MP" is read as MP followed by a number, one
// whose first two are "IS" as three characters followed by a number; the
// number is the decimal number the rest begins with (blanks ignored; no
// number reads as 0). 0 for a number outside the table, a fraction and any
// other text. Exact, case-sensitive.
int16_t GetMaxFunctionLines(QStringView routineName);

// The line cost of a command name (column 1 of a row), compared exactly;
// 1 for any text not in the tables.
int16_t GetFunctionLineCost(QStringView name);

// The two texts of a table row that the check reads.
struct BatchCheckRow {
    QString name;     // column 1: the command name, or empty
    QString routine;  // column 3: read as the routine name of a CREATE row
};

// The messages of the batch run.
enum class BatchMessage {
    CommandNotInMacro,   // a command of cost 0 inside a macro program
    NestedMpCreate,      // MP_CREATE inside a macro program
    IsrCreateInMacro,    // ISR_CREATE inside a macro program
    IsrCloseInMacro,     // ISR_CLOSE inside a macro program
    MacroOverLimit,      // a macro program over its line limit
    MacroOpenAtLastRow,  // a named last row inside an open macro program (the run goes on)
    MacroOpenAtEnd,      // an empty last row inside an open macro program
    CommandNotInIsr,     // a command of cost 0 inside an interrupt routine
    NestedIsrCreate,     // ISR_CREATE inside an interrupt routine
    MpCreateInIsr,       // MP_CREATE inside an interrupt routine
    MpCloseInIsr,        // MP_CLOSE inside an interrupt routine
    MpCallInIsr,         // MP_CALL inside an interrupt routine
    IsrOverLimit,        // an interrupt routine over its line limit
    IsrOpenAtEnd,        // an empty last row inside an open interrupt routine
    SendStopped,         // an exception reply while sending
};

// The box of one message (OK button only). routine is the routine name of
// the open block, name the row's command name, row the table row number.
MessageRequest BatchMessageBox(BatchMessage message, QStringView routine, QStringView name,
                               int row);

// The outcome of the check pass.
struct BatchCheckResult {
    // True when the table may be sent (no message, or only
    // MacroOpenAtLastRow, which is shown and then the table is sent).
    bool send = true;
    // The row of the message (1 = the first data row), 0 when none.
    int row = 0;
    // The message to show, when there is one.
    std::optional<BatchMessage> message;
    MessageRequest box;  // its box, filled in when message is set
};

// Checks the blocks of a table. rows[i] holds the texts of table row i + 1
// (row 0, the headers, is not passed); the last element is the table's last
// row. Every call starts with no block open. At most one message results:
// every message but MacroOpenAtLastRow stops the check, and that one can
// only come from the last row.
BatchCheckResult CheckBatchBlocks(std::span<const BatchCheckRow> rows);

// The status-bar text after a run that passed every row.
inline const QString kBatchSentText = QStringLiteral("MP sent successfully!");

// The status-bar text after a run that stopped at a row whose reply the
// operator gave up waiting for: "Batch run stopped at row 5: no reply.".
QString BatchStoppedText(int row);

// The status-bar text after a run that stopped at a row because the
// connection to the controller was gone before its reply came, or before
// it could be sent: "Batch run stopped at row 5: connection lost.".
QString BatchConnectionLostText(int row);
