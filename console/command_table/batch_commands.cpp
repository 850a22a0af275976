#include "command_table/batch_commands.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "command_table/batch_run.h"
#include "command_table/command_table.h"
#include "platform/event_wait.h"
#include "platform/file_dialogs.h"
#include "platform/flex_grid/flex_grid.h"
#include "platform/message_service.h"
#include "platform/program.h"

namespace {

const QString kDatFilter = QStringLiteral("Dat Files (*.dat)|*.dat");

// The cells made between two rounds of events while a batch file is read
// into the table: whole rows of about this many cells, a few tens of
// milliseconds of work at most.
constexpr int kCellsPerSlice = 16384;

// The table's texts from a checked batch file, made a slice of rows at a
// time. When that takes more than one slice, a progress dialog on the
// table's window shows how far it got and events are delivered between
// slices. nullopt when the operator cancels it or the program ends. The grid
// is not touched either way.
std::optional<GridTexts> ReadGridTexts(const BatchFileOpening& file, QWidget* window) {
    const BatchFileLayout& layout = file.layout;
    GridTexts texts(layout.rows, layout.columns);
    BatchCellReader cells(file.bytes, layout);
    const int rowsPerSlice = std::max(1, kCellsPerSlice / std::max(layout.columns, 1));
    std::unique_ptr<QProgressDialog> progress;
    if (layout.rows > rowsPerSlice) {
        progress =
            std::make_unique<QProgressDialog>(QStringLiteral("Reading the batch file ..."),
                                              QStringLiteral("Cancel"), 0, layout.rows, window);
        progress->setWindowTitle(QStringLiteral("Open Macro Program"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setAutoReset(false);
        progress->setAutoClose(false);
        progress->setMinimumDuration(0);
        progress->setValue(0);
        // Shown before any event is delivered, so that no click reaches the
        // window while its table is being read.
        progress->show();
    }
    for (int r = 0; r < layout.rows; ++r) {
        for (int c = 0; c < layout.columns; ++c)
            texts.setText(r, c, QString::fromLatin1(cells.Next()));
        if (progress && ((r + 1) % rowsPerSlice == 0 || r + 1 == layout.rows)) {
            progress->setValue(r + 1);
            ProcessPendingEvents();
            if (progress->wasCanceled() || ProgramEnding()) return std::nullopt;
        }
    }
    return texts;
}

// The operator's edits of the table are refused while a run lasts; the
// end of the run, however it comes, gives them back and resumes polling.
class RunScope {
  public:
    explicit RunScope(const BatchRunPeers& p)
        : p_(p), updateFlexGrid_(p.UpdateFlexGrid), addToBatch_(p.cmdAddToList.isEnabled()) {
        p_.table.RunInProgress = true;
        if (p_.commandsFollowRun) p_.commandsFollowRun();
        p_.table.HideCellEditors();
        p_.table.cmdFixedRow->hide();
        p_.UpdateFlexGrid = false;
        p_.cmdAddToList.setEnabled(false);
        p_.pausePolling();
    }
    ~RunScope() {
        p_.resumePolling();
        p_.cmdAddToList.setEnabled(addToBatch_);
        p_.UpdateFlexGrid = updateFlexGrid_;
        p_.table.RunInProgress = false;
        if (p_.commandsFollowRun) p_.commandsFollowRun();
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    // A run that ends before its last row: synchronous sending is over, so
    // the position display shows replies again.
    void EndEarly() { p_.batch.Clear(); }

  private:
    const BatchRunPeers& p_;
    const bool updateFlexGrid_;
    const bool addToBatch_;
};

}  // namespace

BatchTable TableSnapshot(const FlexGrid& grid) {
    BatchTable table = BatchTable::Blank(grid.rows(), grid.cols());
    for (int r = 0; r < table.rows; ++r)
        for (int c = 0; c < table.columns; ++c) table.cell(r, c) = grid.textMatrix(r, c).toLatin1();
    return table;
}

MessageRequest OpenFailedMessage(const QString& path, const QString& description) {
    return {QStringLiteral("Could not open ") + path + QStringLiteral("!\r\n") + description,
            QString(), MsgButtons::Ok, MsgIcon::Critical};
}

void SaveMacroTable(CommandTable& table) {
    if (table.RunInProgress) return;
    const FileDialogRequest request{QStringLiteral("Save Marco Program as ..."), kDatFilter,
                                    QStringLiteral("dat"), ProgramFolder()};
    for (;;) {
        const QString chosen = FileDialogs().saveFileName(request);
        if (chosen.isEmpty()) return;  // cancelled
        const std::optional<BatchFileNames> names = BatchFileNamesFor(chosen);
        if (!names) {
            Messages().show(InvalidExtensionMessage());
            return;
        }
        // The question is about the file that will be written, which may be
        // the chosen name with ".dat" added.
        if (QFileInfo::exists(names->table) &&
            !FileDialogs().confirmReplace(names->table, request.title))
            continue;
        if (const std::optional<BatchSaveFailure> failure =
                WriteBatchFiles(*names, TableSnapshot(*table.MSFlexGrid1)))
            Messages().show(SaveFailedMessage(*failure));
        return;
    }
}

void OpenMacroFile(CommandTable& table) {
    if (table.RunInProgress) return;
    const FileDialogRequest request{QStringLiteral("Open Macro Program"), kDatFilter, QString(),
                                    ProgramFolder()};
    const QString chosen = FileDialogs().openFileName(request);
    if (chosen.isEmpty()) return;  // cancelled
    const BatchFileOpening opening = ReadBatchFile(chosen);
    switch (opening.fault) {
        case BatchOpenFault::None:
            break;
        case BatchOpenFault::CannotOpen:
            Messages().show(OpenFailedMessage(chosen, opening.description));
            return;
        case BatchOpenFault::NotBatchFile:
            Messages().show(InvalidBatchFileMessage());
            return;
    }
    // A run may have started while a box was open.
    if (table.RunInProgress) return;
    table.HideCellEditors();
    table.cmdFixedRow->hide();
    std::optional<GridTexts> texts = ReadGridTexts(opening, table.MSFlexGrid1->window());
    // Cancelled: the table stays as it was.
    if (!texts || table.RunInProgress) return;
    table.MSFlexGrid1->replaceCells(std::move(*texts));
    table.LayOutReplacedCells();
}

void DownLoadMacroTable(const BatchRunPeers& p) {
    CommandTable& table = p.table;
    if (table.RunInProgress) return;
    FlexGrid& grid = *table.MSFlexGrid1;
    int16_t& rowPosition = table.RowPosition();
    RunScope run(p);

    // Check pass over the rows below the header.
    std::vector<BatchCheckRow> rows;
    for (int r = 1; r < grid.rows(); ++r)
        rows.push_back({grid.textMatrix(r, 1), grid.textMatrix(r, 3)});
    const BatchCheckResult check = CheckBatchBlocks(rows);
    if (check.message) {
        rowPosition = static_cast<int16_t>(check.row);
        Messages().show(check.box);
    }
    if (!check.send || ProgramEnding()) {
        // The active row goes back to the one painted green, so that the
        // next edit of the table lands where the operator sees it.
        rowPosition = static_cast<int16_t>(table.HighlightedRow);
        run.EndEarly();
        return;
    }

    // Send pass.
    bool refused = false;
    // The run ends at row r: it stays the active, green row, in view.
    const auto stopAt = [&](int r) {
        rowPosition = static_cast<int16_t>(r);
        table.HighlightActiveRow();
        if (!grid.rowIsVisible(r)) grid.setTopRow(r);
    };
    const int last = grid.rows() - 1;
    for (int r = 1; r <= last && r < grid.rows(); ++r) {
        rowPosition = static_cast<int16_t>(r);
        table.HighlightActiveRow();
        const bool abortBefore = p.AbortFlag;
        const RowOutcome outcome = DispatchTableRowCommand(p.roads, rowPosition);
        if (ProgramEnding()) {
            // The waits end at once now: no further row may go out unanswered.
            run.EndEarly();
            return;
        }
        if (outcome.dispatch == RowDispatch::Skipped) refused = true;
        const bool sent = outcome.dispatch == RowDispatch::Sent;
        // The row stops the run: the controller refused it, or the console
        // refused one of its parameter texts.
        if ((sent && outcome.reply == SendOutcome::Exception) ||
            outcome.dispatch == RowDispatch::ParameterRefused) {
            stopAt(r);
            Messages().show(BatchMessageBox(BatchMessage::SendStopped, {}, {}, r));
            run.EndEarly();
            return;
        }
        // The connection is gone: the row's wait ended without its reply, or
        // the row could not go out at all. Nothing after it may be sent on a
        // connection made again meanwhile.
        if ((sent && outcome.reply == SendOutcome::ConnectionLost) ||
            outcome.dispatch == RowDispatch::NotConnected) {
            stopAt(r);
            p.showRunStatus(BatchConnectionLostText(r));
            run.EndEarly();
            return;
        }
        // The operator gave up on the row's reply, or chose Abort while the
        // row was being sent (whose wait may have been answered meanwhile).
        // Abort stays in force until Resume, so every later wait would end
        // at once: the run stops here instead of racing through the rest.
        const bool unanswered = sent && (outcome.reply == SendOutcome::TimedOut ||
                                         outcome.reply == SendOutcome::Aborted);
        if (unanswered || (p.AbortFlag && !abortBefore)) {
            stopAt(r);
            p.showRunStatus(BatchStoppedText(r));
            run.EndEarly();
            return;
        }
    }

    p.batch.LastRowSent();
    rowPosition = 1;
    table.HighlightActiveRow();
    if (p.roads.sender.Connected() && !check.message && !refused) p.showRunStatus(kBatchSentText);
}
