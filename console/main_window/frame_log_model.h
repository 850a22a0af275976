// One frame log as a table model: the header row's texts, and for each row
// below it the frames written into it, kept as their bytes and the fields
// the row shows of them. A cell's text is made when a view or a reader asks
// for it (the rows drawn, a textMatrix), never when a frame is written, so
// writing a frame costs the same whatever the log holds and however it is
// shown.
//
// A frame written into a row (the write that numbers it: a request row, or
// the start of a reply row) starts the row anew: when the counters come round
// to a row that held a frame, nothing of that frame shows any more, neither
// the texts of cells the new frame does not reach nor a colour given to a
// cell. What is written into the row after its frame (the rest of a reply
// row, a colour) shows over it, each cell what was last written into it.
// Only what can still show is kept: a frame drops the row's earlier writes,
// and a write that covers every cell of an earlier one drops the earlier
// one, so a row holds a few writes at most. Removing columns removes their
// cells.
//
// The log holds its rows from the start, as many as a log can ever show
// (kRows: the header row, the counters' rows 1 to 1000 and the two below
// the newest), and shows the first of them (shownRows): a log that grows
// by a row with each frame changes that count, and no view has to insert
// the row. A row takes memory once written; rows no longer shown lose
// their contents. Columns are added and removed at the end only, each
// change one insertion or removal for the views.
#pragma once

#include <QBrush>
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

#include "main_window/frame_logs.h"
#include "platform/shown_rows_model.h"

class FrameLogModel : public ShownRowsModel {
    Q_OBJECT
  public:
    // The rows a log holds from the start.
    static constexpr int kRows = 1003;

    // Shows `rows` rows of kRows (or of `rows`, when more).
    FrameLogModel(int rows, int cols, QObject* parent = nullptr);

    // Every row held, shown or not.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Display: the header texts in row 0; below it the cell's text, the row
    // number in column 0 of a row a frame was written into. Background: a
    // colour given to the cell.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Display text (a header, or one cell of a row) and background colour.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    int shownRows() const override { return shown_; }
    void setShownRows(int rows) override;
    // Rows held are added and removed at the end only.
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    bool insertColumns(int col, int count, const QModelIndex& parent = {}) override;
    bool removeColumns(int col, int count, const QModelIndex& parent = {}) override;

    // Writes a frame into row r (not the header row), which it starts anew
    // (the row's earlier cells and colours go): its row number in column 0
    // and its fields, each in its column as far as the log has columns now.
    // The views hear of one changed row.
    void WriteFrame(int r, const QByteArray& bytes, std::vector<frame_log::FieldCell> fields);
    // Writes cells with their texts into row r (as far as the log has
    // columns now).
    void WriteCells(int r, std::vector<frame_log::Cell> cells);

    // The register whose header column col has ("Reg. " and its number), or
    // 0 for any other header.
    int HeadedRegister(int col) const;

    // How many writes row r keeps (for tests of the bound).
    int WritesKept(int r) const;

  private:
    // One write into a row: a frame's fields (read from bytes), cells with
    // their texts, and whether it numbered the row. Cells from column limit
    // on do not show (the log had fewer columns then, or lost them since).
    struct Write {
        QByteArray bytes;
        std::vector<frame_log::FieldCell> fields;
        std::vector<frame_log::Cell> cells;
        bool numbered = false;
        int limit = 0;
    };
    struct Row {
        std::vector<Write> writes;  // oldest first
        std::vector<std::pair<int, QBrush>> colours;
    };

    // Adds a write to row r (a numbered one empties the row first), drops the
    // writes it leaves nothing of, and tells the views which cells changed.
    void Add(int r, Write write);
    // The text of cell (r, c) below the header row; none when no write
    // reached it.
    QVariant CellText(int r, int c) const;
    void SetHeader(int col, const QString& text);

    // Row r's storage, made as rows are written.
    Row& Stored(int r);

    int cols_ = 0;
    int shown_ = 0;
    int held_ = 0;  // rows the views see
    std::vector<QString> headers_;
    std::vector<int> headedRegisters_;  // per column, from its header
    // The rows written since they were last shown, as far as the last
    // written; row 0 unused: the header row is headers_.
    std::vector<Row> rows_;
};
