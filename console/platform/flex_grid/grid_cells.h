// The grid's own cells: a table model that keeps a cell object only for the
// cells that hold something.
//
// Relies on Qt where it documents nothing: the views read a cell's data when they draw it and
// keep none of it, so that cells put in quietly show with the next repaint.
#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QVariant>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace flex_grid_detail {

// One cell that holds something: a text, a colour, an alignment of its own.
struct GridCell {
    QVariant text;        // the display text, or nothing
    QVariant background;  // a QBrush, or nothing
    QVariant alignment;   // an int of Qt::Alignment, or nothing
};

// The cells of a grid, row by row, with no cell object for an empty cell.
// A cell that is written anew tells the views so only when it changed;
// clearing every cell is a reset of the model.
class GridCells : public QAbstractTableModel {
  public:
    explicit GridCells(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;

    const GridCell* at(int row, int col) const {
        if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return nullptr;
        return cells_[Slot(row, col)].get();
    }

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    bool insertColumns(int col, int count, const QModelIndex& parent = {}) override;
    bool removeColumns(int col, int count, const QModelIndex& parent = {}) override;

    // Sets the background of the cells of a row from fromCol to the last
    // and tells the views once, of the cells that changed.
    void setRowBackground(int row, int fromCol, const QBrush& brush);

    // Removes every cell's contents; the counts stay.
    void clearContents();

    // Puts a cell in place without telling the views; the caller repaints.
    void putQuietly(int row, int col, std::unique_ptr<GridCell> cell) {
        if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
        cells_[Slot(row, col)] = std::move(cell);
    }

  private:
    std::size_t Slot(int row, int col) const { return static_cast<std::size_t>(row) * cols_ + col; }

    // The cells laid out for newCols columns; column c of the new layout
    // takes old column from(c), or none for -1.
    template <typename From>
    void Reshape(int newCols, From from);

    int rows_ = 0;
    int cols_ = 0;
    std::vector<std::unique_ptr<GridCell>> cells_;
};

}  // namespace flex_grid_detail
