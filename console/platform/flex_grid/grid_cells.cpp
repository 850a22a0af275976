/*
 * Keeps the grid's own cells as a flat row-major vector of owned pointers, one slot per cell and
 * null for an empty one, so a cell object exists only once something is written to it. Reads go
 * through at(), which gives null for an empty cell or one outside the counts. Writes change one
 * field of one cell and emit dataChanged only when that field really changed. Row and column
 * insertion and removal keep the vector at rows_ × cols_ slots between their begin and end
 * notifications.
 */
#include "platform/flex_grid/grid_cells.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace flex_grid_detail {

int GridCells::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int GridCells::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

// at() gives null both for an empty cell and for an index outside the counts, so either way every
// role reads as an invalid variant.
QVariant GridCells::data(const QModelIndex& index, int role) const {
    const GridCell* cell = at(index.row(), index.column());
    if (!cell) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cell->text;
        case Qt::BackgroundRole:
            return cell->background;
        case Qt::TextAlignmentRole:
            return cell->alignment;
        default:
            return {};
    }
}

Qt::ItemFlags GridCells::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEditable | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled |
           Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

// Returns true without notifying when the cell already holds an equal value. A missing cell is
// created for any value of a handled role, even an invalid one, and that write always notifies.
bool GridCells::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= cols_) return false;
    QVariant GridCell::*field = nullptr;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            field = &GridCell::text;
            break;
        case Qt::BackgroundRole:
            field = &GridCell::background;
            break;
        case Qt::TextAlignmentRole:
            field = &GridCell::alignment;
            break;
        default:
            return false;
    }
    std::unique_ptr<GridCell>& cell = cells_[Slot(index.row(), index.column())];
    if (!cell) {
        cell = std::make_unique<GridCell>();
    } else if ((*cell).*field == value) {
        return true;
    }
    (*cell).*field = value;
    // Display and edit roles share the text field, so a text change is announced under both roles.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    } else {
        emit dataChanged(index, index, {role});
    }
    return true;
}

// Inserts count × cols_ null slots at the first slot of row. With cols_ 3 and row 2, they go in at
// slot 6, and the old row 2 moves down. A row equal to rows_ appends.
bool GridCells::insertRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count < 1 || row < 0 || row > rows_) return false;
    beginInsertRows({}, row, row + count - 1);
    std::vector<std::unique_ptr<GridCell>> added(static_cast<std::size_t>(count) * cols_);
    cells_.insert(cells_.begin() + Slot(row, 0), std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
    rows_ += count;
    endInsertRows();
    return true;
}

bool GridCells::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count < 1 || row < 0 || row + count > rows_) return false;
    beginRemoveRows({}, row, row + count - 1);
    // Slot(row + count, 0) is one past the last removed row, so whole rows leave and the rows
    // below close up.
    cells_.erase(cells_.begin() + Slot(row, 0), cells_.begin() + Slot(row + count, 0));
    rows_ -= count;
    endRemoveRows();
    return true;
}

// Builds the new vector row by row and moves each taken cell across. Old cells that no column
// takes are freed when the old vector is replaced. The `from` mapping must be given before cols_
// changes, because Slot still uses the old count.
template <typename From>
void GridCells::Reshape(int newCols, From from) {
    std::vector<std::unique_ptr<GridCell>> cells(static_cast<std::size_t>(rows_) * newCols);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < newCols; ++c) {
            const int old = from(c);
            if (old >= 0 && old < cols_)
                cells[static_cast<std::size_t>(r) * newCols + c] = std::move(cells_[Slot(r, old)]);
        }
    }
    cells_ = std::move(cells);
    cols_ = newCols;
}

bool GridCells::insertColumns(int col, int count, const QModelIndex& parent) {
    if (parent.isValid() || count < 1 || col < 0 || col > cols_) return false;
    beginInsertColumns({}, col, col + count - 1);
    // Example with cols_ 3, col 1 and count 2: the new columns 0 through 4 take old columns 0,
    // none, none, 1 and 2.
    Reshape(cols_ + count, [&](int c) { return c < col ? c : c >= col + count ? c - count : -1; });
    endInsertColumns();
    return true;
}

bool GridCells::removeColumns(int col, int count, const QModelIndex& parent) {
    if (parent.isValid() || count < 1 || col < 0 || col + count > cols_) return false;
    beginRemoveColumns({}, col, col + count - 1);
    // Example with cols_ 3, col 1 and count 1: the new columns 0 and 1 take old columns 0 and 2,
    // and old column 1 is freed.
    Reshape(cols_ - count, [&](int c) { return c < col ? c : c + count; });
    endRemoveColumns();
    return true;
}

void GridCells::setRowBackground(int row, int fromCol, const QBrush& brush) {
    if (row < 0 || row >= rows_) return;
    // The brush compared as a brush (not through the variant's type
    // dispatch) and one variant of it shared by the row's cells: a batch
    // run colours two rows for every row it sends.
    const QVariant value(brush);
    const auto holds = [&brush](const QVariant& background) {
        return background.metaType() == QMetaType::fromType<QBrush>() &&
               *static_cast<const QBrush*>(background.constData()) == brush;
    };
    // first and last bound the changed cells, so unchanged cells between them fall inside the one
    // notification too. When nothing changed, nothing is emitted.
    int first = -1;
    int last = -1;
    for (int col = std::max(fromCol, 0); col < cols_; ++col) {
        std::unique_ptr<GridCell>& cell = cells_[Slot(row, col)];
        if (!cell) {
            cell = std::make_unique<GridCell>();
        } else if (holds(cell->background)) {
            continue;
        }
        cell->background = value;
        if (first < 0) first = col;
        last = col;
    }
    if (first >= 0) emit dataChanged(index(row, first), index(row, last), {Qt::BackgroundRole});
}

void GridCells::clearContents() {
    beginResetModel();
    // Only the pointers are reset, so the vector keeps its size and the row and column counts
    // stay.
    for (std::unique_ptr<GridCell>& cell : cells_) cell.reset();
    endResetModel();
}

}  // namespace flex_grid_detail
