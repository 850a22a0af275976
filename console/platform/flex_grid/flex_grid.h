// A text grid in the manner of the console's tables: a text matrix whose
// first rows and columns are fixed cells (the header row, and for the
// command table the row-number column), per-cell background colour and
// alignment, column widths and row heights in twips, a current cell and a
// top row. A table view over the grid's own cells or over another table
// model (setModel: a log that keeps its rows elsewhere), with none of Qt's
// headers to be seen; the fixed header row is a view of row 0 of its own
// that stays in place while the rows below it scroll.
//
// A cell is drawn as its background colour and one line of text in its
// column's alignment (or its own), nothing else; the current cell of a grid
// with the focus also gets the style's focus frame.
//
// Events, each raised once by the grid itself (Qt's own mouse handling of
// the table is not used):
//  - MouseDown on every button press; a press of the left button first makes
//    the cell under the pointer the current cell (a cell of the fixed column
//    selects that row's first cell right of it; the header row and the space
//    below the last row select nothing). Other buttons move nothing.
//  - Click when the left button is released over the grid after it was
//    pressed on a cell below the header row (the second press of a double
//    click raises MouseDown only).
//  - MouseMove on every pointer movement over the grid, buttons pressed or not.
//  - Scroll whenever the rows or columns in view change.
// Pointer positions are in twips from the top-left corner of the grid's inner
// area (inside its border; the header row lies at the top). Buttons: 1 left,
// 2 right, 4 middle, added together for the buttons held during a movement;
// shift state as ShiftStateOf gives it.
//
// Qt behaviours the grid relies on, to check at a Qt upgrade (as found with
// Qt 6.4; the grid's tests catch most of them):
//  - With updates disabled, QWidget::scroll of a viewport without child widgets does nothing, and
//    setUpdatesEnabled(true) repaints it whole: a long scroll relies on both; else old rows stay.
//  - The opaque scroll bar: a style that draws every pixel of a bar into an image, in the three
//    looks probed, draws every pixel of it on screen in any look; else stale pixels show through.
//  - QScrollBar::sliderChange only update()s the bar, and a moved slider changes it within 2 px of
//    its old and new places: the bar repaints just those; else work is skipped or pixels go stale.
//  - A scroll bar's style option and size hint change only with an event reaching it or a new
//    orientation: both are kept until then; else it would repaint the wrong places or misreport.
//  - setAutoScroll(false) keeps setCurrentIndex from scrolling (the property is documented for
//    drags only): else setRowCol would scroll the grid.
//  - Scrolling per item, the vertical bar's value is the top row's place among the rows not hidden,
//    and the table's range ends where the rows from the last one up fill the view: setTopRow and
//    the ranges of added and shown rows are worked out so; else rows would land out of place.
//  - sectionResized alone tells the table of a row's new height, rangeChanged alone the scroll area
//    of a bar's new range: the grid blocks them and does that work itself; more would be skipped.
//  - The view lays itself out through the virtual doItemsLayout (internal to Qt): bypassed, rows
//    added at the end would be laid out whole again (slower, not wrong).
//  - Qt fills an auto-filling viewport (not opaque, with a system background) before each paint
//    event: cells of that colour skip their fill; were it not filled, they would show stale pixels.
//  - For a range of cells, QAbstractItemView::dataChanged repaints the view and otherwise serves
//    item editors, accessibility and size adjusting: the grid repaints the range alone instead.
//  - The views keep no cell data between paints: replaceCells puts the cells in without telling
//    them, then repaints; a view that kept data would show the old cells.
//  - The cells copy the table's look (grid lines on each cell's last pixel row and column, text
//    PM_FocusFrameHMargin + 1 in from the edges): if the table's drawing changed, the two differ.
//  - A line of the logs' characters is laid out as its glyphs' advances plus the kerning of each
//    pair: the grid places them so without a layout; a layout doing more would look otherwise.
#pragma once

#include <QColor>
#include <QPointer>
#include <QTableView>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "platform/shown_rows_model.h"

namespace flex_grid_detail {
class GridCells;
class GridDelegate;
class HeaderRowModel;
struct GridCell;
}  // namespace flex_grid_detail

// The texts of every cell of a grid of rows x cols, made away from any grid
// (a few rows at a time if the caller likes, with events delivered between)
// and then put into one with FlexGrid::replaceCells. No grid is touched
// before that; texts dropped instead are simply freed.
class GridTexts {
  public:
    GridTexts(int rows, int cols);
    ~GridTexts();
    GridTexts(GridTexts&&) noexcept;
    GridTexts& operator=(GridTexts&&) noexcept;

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // The text of one cell; the empty text leaves the cell empty, and a cell
    // outside rows x cols is not taken.
    void setText(int row, int col, const QString& text);

  private:
    friend class FlexGrid;
    int rows_;
    int cols_;
    // Row by row; none for an empty cell.
    std::vector<std::unique_ptr<flex_grid_detail::GridCell>> items_;
};

class FlexGrid : public QTableView {
    Q_OBJECT
  public:
    // fixedRows and fixedCols are 0 or 1.
    FlexGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Shows another table model instead of the grid's own cells (nullptr:
    // the own cells again, as they were). Column widths, row heights and
    // alignments stay for the rows and columns the model has; the current
    // cell stays where the model has it. The grid's calls read and write the
    // model through its data (display, background and alignment roles) and
    // its row and column insertion and removal. A ShownRowsModel's rows are
    // its shown rows: setRows shows more or fewer of them, and the rows past
    // them are neither drawn, scrolled to nor reached by pointer or keys.
    void setModel(QAbstractItemModel* model) override;

    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }

    // The text of a cell; the empty text for an empty cell or one outside
    // the grid.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // The current cell. Setting it does not scroll the grid; a cell outside
    // the grid is not taken.
    int row() const { return currentIndex().row(); }
    int col() const { return currentIndex().column(); }
    void setRowCol(int row, int col);

    // Inserts an empty row before row (rows() appends it); the rows from
    // there move down by one. Nothing happens for a fixed row or a row past
    // the end.
    void insertRowAt(int row);
    // Removes a row below the fixed rows; the rows below move up by one.
    void removeRowAt(int row);

    // The row and column under the pointer when it was last over the grid;
    // -1 where it was over no row or column.
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }

    std::function<void()> Click;
    std::function<void(int button, int shift, double x, double y)> MouseDown;
    std::function<void(int button, int shift, double x, double y)> MouseMove;
    std::function<void()> Scroll;

    // Background colour of a cell: its own, or the grid's colour for fixed
    // cells (the button face) and for the others (white).
    QColor cellBackColor(int row, int col) const;
    // The colour of a cell without one of its own.
    QColor DefaultBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& color);
    // The background colour of the cells of a row from column fromCol to the
    // last: the same as setCellBackColor on each, told to the views as one
    // change.
    void setRowBackColor(int row, int fromCol, const QColor& color);
    // Removes the texts and colours of every cell; counts stay. Only for
    // the grid's own cells: another model keeps its cells.
    void clearCells();
    // Replaces every cell: the same as clearCells, then setRows and setCols
    // with the counts of texts and setTextMatrix for each of its cells, at a
    // cost that stays small at the largest counts (the views repaint once,
    // not once per cell). The rows in view stay as far as the new rows reach.
    // Only for the grid's own cells.
    void replaceCells(GridTexts texts);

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
    // The height every row has until it is given its own, existing rows
    // included: rows added later need no height of their own.
    void setDefaultRowHeightTwips(int twips);
    // No row is lower than this (twips).
    int rowHeightMinTwips() const { return rowHeightMinTwips_; }
    void setRowHeightMinTwips(int twips);

    // The first row below the fixed rows that is in view, and scrolling a
    // row to the top.
    int topRow() const;
    void setTopRow(int row);
    // Whether a row is (at least partly) in view.
    bool rowIsVisible(int row) const;

    // Lays the rows out again. When rows were only added at the end since
    // the last time, the rows above them stay where they are and only the
    // space from the first new row down is drawn again.
    void doItemsLayout() override;

    static QColor FixedColor();
    static QColor CellColor() { return QColor(255, 255, 255); }

  protected:
    bool event(QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool ownCells() const;
    // The model when it shows only some of its rows, else nullptr.
    ShownRowsModel* shownRowsModel() const;
    // setRows for a ShownRowsModel: from `have` rows shown to `want`.
    void showRows(int have, int want);
    // The height of the rows (of the shown ones, for a ShownRowsModel).
    int rowsLength() const;
    // The vertical scroll range of a ShownRowsModel's shown rows, after the
    // table laid out all of the model's rows.
    void fitShownRows();
    // Whether every row and column fits the largest view the scroll bars
    // could leave.
    bool allFit() const;
    // How many rows fit the view from the last row up.
    int rowsInView() const;
    // Scrolled to the end, the table puts the model's last row at the
    // bottom of the view; for a ShownRowsModel the last shown row goes
    // there. How far the rows moved for it, in pixels.
    int alignLastShownRow();
    // Draws the cells of a region of the view and their grid lines.
    void drawCells(const QRegion& region, flex_grid_detail::GridDelegate& delegate);
    // Follows the columns a model inserts or removes (their alignment, the
    // header row's widths).
    void columnsInsertedAt(int first, int last);
    void columnsRemovedAt(int first, int last);
    int minRowPixels() const;
    // Brings the vertical scroll range up to rows added at the end, when
    // nothing else of the layout can have changed with them; false when the
    // whole layout must be done.
    bool layOutAddedRows();
    // Handles a mouse event delivered to `source` (the grid's viewport or
    // the header row's).
    void pointerEvent(QMouseEvent* event, const QWidget* source);
    // Handles a mouse event at a position in the inner area, in pixels.
    void pointerEvent(QMouseEvent* event, QPoint inner);
    void trackPointer(QPoint inner);

    int fixedRows_;
    int fixedCols_;
    int rowHeightMinTwips_ = 0;
    // How far the rows were scrolled since the view was last drawn, in the
    // vertical scroll bar's steps.
    int scrolledSincePaint_ = 0;
    QVector<Qt::Alignment> colAlignment_;
    // The grid's own cells.
    flex_grid_detail::GridCells* cells_ = nullptr;
    QPointer<ShownRowsModel> shown_;   // the model, when it shows only some rows
    QTableView* headerRow_ = nullptr;  // shows the fixed row 0 above the scrolled rows
    // Row 0 of the model alone, for headerRow_.
    flex_grid_detail::HeaderRowModel* headerModel_ = nullptr;
    QList<QMetaObject::Connection> modelConnections_;
    int appendedFrom_ = -1;     // the first row added at the end since the last layout
    bool relayoutAll_ = false;  // something else changed since the last layout
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    bool leftPressed_ = false;  // a left press on the grid waits for its release
};
