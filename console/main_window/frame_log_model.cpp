/*
 * Each log row is stored as the list of writes made into it, not as cell texts, and data() turns
 * them into text only when asked. Add() is the one path for WriteFrame, WriteCells and a cell's
 * setData: it clips the write to the present columns, empties the row for a frame, appends the
 * write, and uses Cover() to drop older writes that newer ones hide. CellText() then reads the
 * writes newest first. Header texts are kept apart in headers_, with the register number each one
 * names cached for HeadedRegister().
 */
#include "main_window/frame_log_model.h"

#include <QVarLengthArray>
#include <algorithm>

namespace {

// Marks the columns a write shows in covered (grown as needed); with
// onlyCheck, changes nothing and tells whether they are all marked already.
template <typename WriteT>
bool Cover(QVarLengthArray<bool, 64>& covered, const WriteT& write, bool onlyCheck) {
    // A column outside 0 to limit never shows, so it counts as covered. A column past the marks
    // grown so far has not been reached by any newer write.
    const auto take = [&](int col) {
        if (col < 0 || col >= write.limit) return true;
        if (col >= covered.size()) {
            if (onlyCheck) return false;
            const qsizetype before = covered.size();
            covered.resize(col + 1);
            std::fill(covered.begin() + before, covered.end(), false);
        }
        if (onlyCheck) return covered[col];
        covered[col] = true;
        return true;
    };
    bool all = true;
    // In check mode the result is true only if every column this write shows is already marked by
    // newer writes. In marking mode take always returns true. Example: newer writes cover 9 and
    // 10; an older write on 9 alone is covered, but one on 9 and 11 is not, and marking it adds
    // 11.
    if (write.numbered) all = take(0) && all;
    for (const frame_log::FieldCell& field : write.fields) all = take(field.col) && all;
    for (const frame_log::Cell& cell : write.cells) all = take(cell.col) && all;
    return all;
}

}  // namespace

// held_ is at least kRows, so the counters' rows exist from the start. Negative counts become 0.
FrameLogModel::FrameLogModel(int rows, int cols, QObject* parent)
    : ShownRowsModel(parent),
      cols_(std::max(cols, 0)),
      shown_(std::max(rows, 0)),
      held_(std::max(shown_, kRows)),
      headers_(cols_),
      headedRegisters_(cols_) {}

int FrameLogModel::rowCount(const QModelIndex& parent) const {
    // This counts the header row and every held row, not just the shown ones. A valid parent has
    // no children, as in a flat table.
    return parent.isValid() ? 0 : held_;
}

FrameLogModel::Row& FrameLogModel::Stored(int r) {
    // Storage grows with empty rows up to r, so rows_ reaches only as far as the last row written.
    if (r >= static_cast<int>(rows_.size())) rows_.resize(r + 1);
    return rows_[r];
}

int FrameLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

QVariant FrameLogModel::data(const QModelIndex& index, int role) const {
    const int r = index.row();
    const int c = index.column();
    if (!index.isValid() || r >= rowCount() || c >= cols_) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (r == 0) return headers_[c];
            return CellText(r, c);
        case Qt::BackgroundRole:
            if (r >= static_cast<int>(rows_.size())) return {};
            // This is a linear search. A row keeps only a few colours, since each frame clears
            // them.
            for (const auto& [col, brush] : rows_[r].colours) {
                if (col == c) return brush;
            }
            return {};
        default:
            return {};
    }
}

QVariant FrameLogModel::CellText(int r, int c) const {
    if (r >= static_cast<int>(rows_.size())) return {};
    const std::vector<Write>& writes = rows_[r].writes;
    // The newest write comes first, so the last write to reach a cell decides its text. A write
    // whose limit is at or below c is passed over, which hides cells of columns that were removed
    // and later added back.
    for (auto write = writes.rbegin(); write != writes.rend(); ++write) {
        if (c >= write->limit) continue;
        // Within one write, a later cell for the same column wins. Cells come before frame fields
        // and the row number.
        for (auto cell = write->cells.rbegin(); cell != write->cells.rend(); ++cell) {
            if (cell->col == c) return cell->text;
        }
        for (const frame_log::FieldCell& field : write->fields) {
            // A field's text is made from the kept bytes only at this moment, through FieldText.
            if (field.col == c) return frame_log::FieldText(write->bytes, field.at, field.size);
        }
        if (c == 0 && write->numbered) return QString::number(r);
    }
    return {};
}

Qt::ItemFlags FrameLogModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool FrameLogModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int r = index.row();
    const int c = index.column();
    if (!index.isValid() || r >= rowCount() || c >= cols_) return false;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (r == 0) {
                // An unchanged header returns true without telling the views.
                if (headers_[c] == value.toString()) return true;
                SetHeader(c, value.toString());
                emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
            } else {
                // A cell text goes through Add like any other write, so it can drop older writes
                // it fully covers. Row 0 never reaches Add.
                WriteCells(r, {{c, value.toString()}});
            }
            return true;
        case Qt::BackgroundRole: {
            std::vector<std::pair<int, QBrush>>& colours = Stored(r).colours;
            const auto own = std::find_if(colours.begin(), colours.end(),
                                          [c](const auto& colour) { return colour.first == c; });
            // An invalid value removes the cell's colour. Setting the same brush again changes
            // nothing and emits nothing.
            if (!value.isValid()) {
                if (own == colours.end()) return true;
                colours.erase(own);
            } else if (own == colours.end()) {
                colours.emplace_back(c, qvariant_cast<QBrush>(value));
            } else if (own->second == qvariant_cast<QBrush>(value)) {
                return true;
            } else {
                own->second = qvariant_cast<QBrush>(value);
            }
            emit dataChanged(index, index, {Qt::BackgroundRole});
            return true;
        }
        default:
            return false;
    }
}

void FrameLogModel::SetHeader(int col, const QString& text) {
    headers_[col] = text;
    // "Reg. " and a number written as RegisterHeader writes it.
    int n = 0;
    if (text.startsWith(QLatin1String("Reg. "))) {
        bool ok = false;
        // The number counts only if RegisterHeader gives back the very same text. "Reg. 12" caches
        // 12, while "Reg. 012" and "Reg. 0" cache 0.
        const int number = QStringView(text).mid(5).toInt(&ok);
        if (ok && number > 0 && frame_log::RegisterHeader(number) == text) n = number;
    }
    headedRegisters_[col] = n;
}

int FrameLogModel::HeadedRegister(int col) const {
    return col >= 0 && col < cols_ ? headedRegisters_[col] : 0;
}

int FrameLogModel::WritesKept(int r) const {
    // Row 0 and rows not yet stored keep no writes.
    return r > 0 && r < static_cast<int>(rows_.size()) ? static_cast<int>(rows_[r].writes.size())
                                                       : 0;
}

void FrameLogModel::setShownRows(int rows) {
    rows = std::max(rows, 0);
    // Asking for more rows than are held first adds held rows through insertRows.
    if (rows > rowCount()) insertRows(rowCount(), rows - rowCount());
    const int before = shown_;
    shown_ = rows;
    if (rows >= before) return;
    bool cleared = false;
    // Rows from the new count on lose their writes and colours. The views hear of it only when one
    // of them held something.
    for (int r = std::max(rows, 1); r < static_cast<int>(rows_.size()); ++r)
        cleared = cleared || !rows_[r].writes.empty() || !rows_[r].colours.empty();
    // rows_ always keeps at least its unused slot 0.
    if (static_cast<int>(rows_.size()) > rows) rows_.resize(std::max(rows, 1));
    if (cleared && cols_ > 0)
        emit dataChanged(index(rows, 0), index(before - 1, cols_ - 1),
                         {Qt::DisplayRole, Qt::BackgroundRole});
}

bool FrameLogModel::insertRows(int row, int count, const QModelIndex& parent) {
    // Rows can only be appended, so row must equal rowCount().
    if (parent.isValid() || count < 1 || row != rowCount()) return false;
    beginInsertRows({}, row, row + count - 1);
    held_ += count;
    endInsertRows();
    return true;
}

bool FrameLogModel::removeRows(int row, int count, const QModelIndex& parent) {
    // Only a block ending at the last held row can be removed. The shown count shrinks with it.
    if (parent.isValid() || count < 1 || row < 0 || row + count != rowCount()) return false;
    beginRemoveRows({}, row, row + count - 1);
    held_ = row;
    if (static_cast<int>(rows_.size()) > row) rows_.resize(row);
    shown_ = std::min(shown_, row);
    endRemoveRows();
    return true;
}

bool FrameLogModel::insertColumns(int col, int count, const QModelIndex& parent) {
    if (parent.isValid() || count < 1 || col != cols_) return false;
    beginInsertColumns({}, col, col + count - 1);
    cols_ += count;
    // New columns get empty headers and no register number. Earlier writes keep their limit, so
    // their old cells in these columns stay hidden.
    headers_.resize(cols_);
    headedRegisters_.resize(cols_);
    endInsertColumns();
    return true;
}

bool FrameLogModel::removeColumns(int col, int count, const QModelIndex& parent) {
    if (parent.isValid() || count < 1 || col < 0 || col + count != cols_) return false;
    beginRemoveColumns({}, col, col + count - 1);
    cols_ = col;
    headers_.resize(cols_);
    headedRegisters_.resize(cols_);
    // The cells of the columns removed are gone, also when columns come back.
    for (Row& row : rows_) {
        // Clamping limit keeps the cells of removed columns hidden even if columns are inserted
        // again later.
        for (Write& write : row.writes) write.limit = std::min(write.limit, cols_);
        std::erase_if(row.colours, [this](const auto& colour) { return colour.first >= cols_; });
    }
    endRemoveColumns();
    return true;
}

void FrameLogModel::WriteFrame(int r, const QByteArray& bytes,
                               std::vector<frame_log::FieldCell> fields) {
    Write write;
    write.bytes = bytes;
    write.fields = std::move(fields);
    write.numbered = true;
    Add(r, std::move(write));
}

void FrameLogModel::WriteCells(int r, std::vector<frame_log::Cell> cells) {
    Write write;
    write.cells = std::move(cells);
    Add(r, std::move(write));
}

void FrameLogModel::Add(int r, Write write) {
    // Row 0 is the header row, and rows beyond those held are ignored.
    if (r < 1 || r >= rowCount()) return;
    // The limit fixes which columns exist now, so cells of columns added later never show for this
    // write.
    write.limit = cols_;
    int first = cols_;
    int last = -1;
    // first and last span the changed columns, so one dataChanged covers them. Example: a frame
    // reaching columns 0 to 4, written into a row whose old writes reached column 9, reports (r,0)
    // to (r,9).
    const auto span = [&](const Write& w) {
        const auto take = [&](int col) {
            if (col < 0 || col >= std::min(w.limit, cols_)) return;
            first = std::min(first, col);
            last = std::max(last, col);
        };
        if (w.numbered) take(0);
        for (const frame_log::FieldCell& field : w.fields) take(field.col);
        for (const frame_log::Cell& cell : w.cells) take(cell.col);
    };
    span(write);

    Row& row = Stored(r);
    QList<int> roles = {Qt::DisplayRole};
    if (write.numbered) {
        // A frame starts its row anew: what the row showed before goes (a
        // few writes and colours at most).
        for (const Write& older : row.writes) span(older);
        if (!row.colours.empty()) {
            for (const auto& colour : row.colours) {
                first = std::min(first, colour.first);
                last = std::max(last, colour.first);
            }
            // BackgroundRole is announced only when colours were actually cleared.
            roles.append(Qt::BackgroundRole);
        }
        row.writes.clear();
        row.colours.clear();
    }

    std::vector<Write>& writes = row.writes;
    writes.push_back(std::move(write));
    // Keep an earlier write only while some cell of it still shows.
    QVarLengthArray<bool, 64> covered;
    Cover(covered, writes.back(), false);
    // The loop walks from the write before the newest back to the oldest. erase returns the next
    // newer write, which the decrement then steps past.
    for (auto older = writes.end() - 1; older != writes.begin();) {
        --older;
        if (Cover(covered, *older, true)) {
            older = writes.erase(older);
        } else {
            Cover(covered, *older, false);
        }
    }
    // When no column falls in range (for example, with no columns), no signal is sent.
    if (last >= first) emit dataChanged(index(r, first), index(r, last), roles);
}
