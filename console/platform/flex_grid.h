// A text grid in the manner of the console's tables: a text matrix whose
// first rows and columns are fixed cells (the header row, and for the
// command table the row-number column), per-cell background colour and
// alignment, column widths and row heights in twips, a current cell and a
// top row. Built on QTableWidget with Qt's own headers hidden; the fixed
// header row stays in place while the rows below it scroll.
#pragma once

#include <QColor>
#include <QTableWidget>
#include <QVector>

class QTableView;

class FlexGrid : public QTableWidget {
    Q_OBJECT
  public:
    // fixedRows and fixedCols are 0 or 1.
    FlexGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent = nullptr);

    int rows() const { return rowCount(); }
    void setRows(int rows);
    int cols() const { return columnCount(); }
    void setCols(int cols);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }

    // The text of a cell; the empty text for an empty cell or one outside
    // the grid.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // The current cell.
    int row() const { return currentRow(); }
    int col() const { return currentColumn(); }
    void setRowCol(int row, int col);

    // Background colour of a cell: its own, or the grid's colour for fixed
    // cells (the button face) and for the others (white).
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& color);
    // Removes the texts and colours of every cell; counts stay.
    void clearCells();

    // Alignment of a column's cells (all rows, also rows added later), and of
    // one cell.
    Qt::Alignment colAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment alignment);
    void setCellAlignment(int row, int col, Qt::Alignment alignment);
    Qt::Alignment cellAlignment(int row, int col) const;

    // Sizes in twips.
    int colWidthTwips(int col) const;
    void setColWidthTwips(int col, int twips);
    int rowHeightTwips(int row) const;
    void setRowHeightTwips(int row, int twips);
    // No row is lower than this (twips).
    int rowHeightMinTwips() const { return rowHeightMinTwips_; }
    void setRowHeightMinTwips(int twips);

    // The first row below the fixed rows that is in view, and scrolling a
    // row to the top.
    int topRow() const;
    void setTopRow(int row);
    // Whether a row is (at least partly) in view.
    bool rowIsVisible(int row) const;

    static QColor FixedColor();
    static QColor CellColor() { return QColor(255, 255, 255); }

  protected:
    void updateGeometries() override;

  private:
    void syncHeaderRow();
    int minRowPixels() const;

    int fixedRows_;
    int fixedCols_;
    int rowHeightMinTwips_ = 0;
    QVector<Qt::Alignment> colAlignment_;
    QTableView* headerRow_ = nullptr;  // shows the fixed row 0 above the scrolled rows
};
