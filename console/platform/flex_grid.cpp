/*
 * A QTableWidget used as a text grid with at most one fixed row and one fixed column. Row 0 is
 * hidden in the table and drawn instead by a second QTableView on the same model. That view sits
 * in a top viewport margin that updateGeometries keeps equal to its row height, and it follows the
 * table's column widths and horizontal scroll. A delegate fills in each cell's missing alignment
 * and background from the grid's settings. Mouse events from both views go to one handler, which
 * tracks the cell under the pointer and calls the callbacks when they are set.
 */
#include "platform/flex_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

#include "platform/combo_box.h"
#include "platform/twips.h"

namespace {

// Bit mask of the buttons: left 1, right 2, middle 4, so left plus middle gives 5.
int ButtonCode(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

constexpr int kDefaultColPixels = 64;
constexpr int kDefaultRowPixels = 16;

// Paints the fixed cells in the button face and gives every cell without an
// alignment of its own the alignment of its column.
class GridDelegate : public QStyledItemDelegate {
  public:
    GridDelegate(const FlexGrid* grid, QObject* parent)
        : QStyledItemDelegate(parent), grid_(grid) {}

  protected:
    // Only values a cell lacks are filled in, so a cell's own alignment or background always wins
    // over the grid's.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(Qt::TextAlignmentRole).isValid())
            option->displayAlignment = grid_->colAlignment(index.column());
        if (!index.data(Qt::BackgroundRole).isValid()) {
            option->backgroundBrush = grid_->cellBackColor(index.row(), index.column());
        }
    }

  private:
    // Not owned; the grid outlives its delegates, which are parented to the grid or to its header
    // view.
    const FlexGrid* grid_;
};

}  // namespace

// Read from the application palette on every call, so it follows palette changes.
QColor FlexGrid::FixedColor() {
    return QApplication::palette().color(QPalette::Button);
}

// The fixed counts are clamped to 0..1, so a request for 2 fixed rows gives 1.
FlexGrid::FlexGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QTableWidget(parent),
      fixedRows_(std::clamp(fixedRows, 0, 1)),
      fixedCols_(std::clamp(fixedCols, 0, 1)) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(kDefaultColPixels);
    verticalHeader()->setDefaultSectionSize(kDefaultRowPixels);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);  // a text too long for its cell is cut, not shortened
    setItemDelegate(new GridDelegate(this, this));

    // The header view shares the table's model, so row 0's items are the same objects in both
    // views; only its position and scrolling differ.
    if (fixedRows_ > 0) {
        headerRow_ = new QTableView(this);
        headerRow_->setModel(model());
        headerRow_->setItemDelegate(new GridDelegate(this, headerRow_));
        headerRow_->horizontalHeader()->hide();
        headerRow_->verticalHeader()->hide();
        headerRow_->horizontalHeader()->setMinimumSectionSize(0);
        headerRow_->verticalHeader()->setMinimumSectionSize(0);
        headerRow_->horizontalHeader()->setDefaultSectionSize(kDefaultColPixels);
        headerRow_->verticalHeader()->setDefaultSectionSize(kDefaultRowPixels);
        headerRow_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        headerRow_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        headerRow_->setFrameShape(QFrame::NoFrame);
        headerRow_->setFocusPolicy(Qt::NoFocus);
        headerRow_->setSelectionMode(QAbstractItemView::NoSelection);
        headerRow_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        headerRow_->setWordWrap(false);
        headerRow_->setTextElideMode(Qt::ElideNone);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, headerRow_->horizontalScrollBar(),
                &QScrollBar::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int col, int, int size) { headerRow_->setColumnWidth(col, size); });
        // Its mouse events are caught in eventFilter and handled as the grid's own.
        headerRow_->viewport()->setMouseTracking(true);
        headerRow_->viewport()->installEventFilter(this);
    }
    viewport()->setMouseTracking(true);
    // Both scroll bars report to the one Scroll callback, whatever the direction.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (Scroll) Scroll();
        });
    }
    setRows(rows);
    setCols(cols);
    if (fixedRows_ > 0) setRowHidden(0, true);  // shown by headerRow_
    // The first cell after the fixed ones, clamped to the grid: with 1 row and 1 fixed row the
    // current row is 0.
    setRowCol(std::min(fixedRows_, rowCount() - 1), std::min(fixedCols_, columnCount() - 1));
}

// The grid never has fewer rows than fixed rows. Rows below the minimum height are raised, except
// hidden ones such as row 0 when the header view shows it.
void FlexGrid::setRows(int rows) {
    setRowCount(std::max(rows, fixedRows_));
    const int min = minRowPixels();
    for (int r = 0; r < rowCount(); ++r) {
        if (rowHeight(r) < min && !isRowHidden(r)) setRowHeight(r, min);
    }
}

// New columns start left and vertically centred, and on shrink the alignments are cut to match.
// Only the new columns' widths are copied to the header view.
void FlexGrid::setCols(int cols) {
    const int before = columnCount();
    setColumnCount(std::max(cols, fixedCols_));
    colAlignment_.resize(columnCount(), Qt::AlignLeft | Qt::AlignVCenter);
    if (headerRow_) {
        for (int c = before; c < columnCount(); ++c) headerRow_->setColumnWidth(c, columnWidth(c));
    }
}

QString FlexGrid::textMatrix(int row, int col) const {
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

// Indices outside the grid are ignored, and an empty cell gets a new item.
void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return;
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(text);
    } else {
        setItem(row, col, new QTableWidgetItem(text));
    }
}

void FlexGrid::setRowCol(int row, int col) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return;
    // Moving the current cell leaves the rows in view as they are.
    const bool autoScroll = hasAutoScroll();
    setAutoScroll(false);
    setCurrentCell(row, col);
    setAutoScroll(autoScroll);
}

// Accepts rows from the first non-fixed row up to rowCount, where the row is appended; a fixed row
// cannot be displaced.
void FlexGrid::insertRowAt(int row) {
    if (row < fixedRows_ || row > rowCount()) return;
    insertRow(row);
    const int min = minRowPixels();
    if (rowHeight(row) < min) setRowHeight(row, min);
}

void FlexGrid::removeRowAt(int row) {
    if (row < fixedRows_ || row >= rowCount()) return;
    removeRow(row);
}

// The item's own BackgroundRole colour wins; otherwise any cell in a fixed row or column gets the
// button face.
QColor FlexGrid::cellBackColor(int row, int col) const {
    if (const QTableWidgetItem* cell = item(row, col)) {
        const QVariant own = cell->data(Qt::BackgroundRole);
        if (own.isValid()) return own.value<QBrush>().color();
    }
    return (row < fixedRows_ || col < fixedCols_) ? FixedColor() : CellColor();
}

// An empty cell gets an item so that the colour has somewhere to live; its text stays empty.
void FlexGrid::setCellBackColor(int row, int col, const QColor& color) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return;
    QTableWidgetItem* cell = item(row, col);
    if (!cell) {
        cell = new QTableWidgetItem();
        setItem(row, col, cell);
    }
    cell->setBackground(color);
}

void FlexGrid::clearCells() {
    clearContents();
}

// Negative counts become 0. Texts are stored row-major, rows times cols, and the product is taken
// in size_t.
GridTexts::GridTexts(int rows, int cols)
    : rows_(std::max(rows, 0)),
      cols_(std::max(cols, 0)),
      items_(static_cast<std::size_t>(rows_) * cols_) {}

// Empty text leaves no item, so replaceCells leaves that cell without one.
void GridTexts::setText(int row, int col, const QString& text) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
    std::unique_ptr<QTableWidgetItem>& item = items_[static_cast<std::size_t>(row) * cols_ + col];
    if (text.isEmpty()) {
        item.reset();
    } else {
        item = std::make_unique<QTableWidgetItem>(text);
    }
}

// Taken by value; every item moved in is released to the table, which owns it from then on. The
// top row in view is restored afterwards, clamped to the new row count.
void FlexGrid::replaceCells(GridTexts texts) {
    const int top = topRow();
    clearContents();
    // Adding columns moves the cells of every row: they are added while only
    // the fixed rows are there.
    setRowCount(fixedRows_);
    setCols(texts.cols());
    setRows(texts.rows());
    const int rows = std::min(rowCount(), texts.rows());
    const int cols = std::min(columnCount(), texts.cols());
    {
        // Each new cell would have both views work out where it is on the
        // screen; they repaint once below instead.
        const QSignalBlocker quiet(model());
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                std::unique_ptr<QTableWidgetItem>& item =
                    texts.items_[static_cast<std::size_t>(r) * texts.cols() + c];
                if (item) setItem(r, c, item.release());
            }
        }
    }
    viewport()->update();
    if (headerRow_) headerRow_->viewport()->update();
    setTopRow(std::min(top, rowCount() - 1));
}

// Columns outside the grid read as left and vertically centred, the same as a new column.
Qt::Alignment FlexGrid::colAlignment(int col) const {
    if (col < 0 || col >= colAlignment_.size()) return Qt::AlignLeft | Qt::AlignVCenter;
    return colAlignment_[col];
}

// The delegate reads column alignments at paint time, so both views only need to be repainted.
void FlexGrid::setColAlignment(int col, Qt::Alignment alignment) {
    if (col < 0 || col >= colAlignment_.size()) return;
    colAlignment_[col] = alignment;
    viewport()->update();
    if (headerRow_) headerRow_->viewport()->update();
}

void FlexGrid::setCellAlignment(int row, int col, Qt::Alignment alignment) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return;
    QTableWidgetItem* cell = item(row, col);
    if (!cell) {
        cell = new QTableWidgetItem();
        setItem(row, col, cell);
    }
    cell->setTextAlignment(alignment);
}

// Mirrors the delegate: the cell's own alignment, otherwise its column's.
Qt::Alignment FlexGrid::cellAlignment(int row, int col) const {
    if (const QTableWidgetItem* cell = item(row, col)) {
        const QVariant own = cell->data(Qt::TextAlignmentRole);
        if (own.isValid()) return Qt::Alignment(own.toInt());
    }
    return colAlignment(col);
}

int FlexGrid::colWidthTwips(int col) const {
    return PixelsToTwips(columnWidth(col));
}

// A negative width becomes 0 pixels, which hides the column's extent.
void FlexGrid::setColWidthTwips(int col, int twips) {
    if (col < 0 || col >= columnCount()) return;
    setColumnWidth(col, std::max(0, TwipsToPixels(twips)));
}

// Row 0 is hidden in the table, so its height is read from the header view when there is one.
int FlexGrid::rowHeightTwips(int row) const {
    if (row == 0 && headerRow_) return PixelsToTwips(headerRow_->rowHeight(0));
    return PixelsToTwips(rowHeight(row));
}

// Heights are never below the minimum. Row 0 goes to the header view, and updateGeometries then
// resizes the margin it sits in.
void FlexGrid::setRowHeightTwips(int row, int twips) {
    if (row < 0 || row >= rowCount()) return;
    const int px = std::max(TwipsToPixels(twips), minRowPixels());
    if (row == 0 && headerRow_) {
        headerRow_->setRowHeight(0, px);
        updateGeometries();
    } else {
        setRowHeight(row, px);
    }
}

// A negative minimum becomes 0. The default height stays at least 16 px, and the header row and
// all shown rows are raised to the new minimum.
void FlexGrid::setRowHeightMinTwips(int twips) {
    rowHeightMinTwips_ = std::max(0, twips);
    const int min = minRowPixels();
    verticalHeader()->setDefaultSectionSize(std::max(kDefaultRowPixels, min));
    if (headerRow_ && headerRow_->rowHeight(0) < min) {
        headerRow_->setRowHeight(0, min);
        updateGeometries();
    }
    setRows(rowCount());
}

int FlexGrid::minRowPixels() const {
    return TwipsToPixels(rowHeightMinTwips_);
}

// rowAt(0) is the row at the top of the viewport, or -1 when no row is there; the fallback is the
// first non-fixed row, clamped to the row count.
int FlexGrid::topRow() const {
    const int r = rowAt(0);
    return r < 0 ? std::min(fixedRows_, rowCount() - 1) : r;
}

// Only non-fixed rows can be scrolled to the top.
void FlexGrid::setTopRow(int row) {
    if (row < fixedRows_ || row >= rowCount()) return;
    // Rows added just before have no scroll range yet; it is laid out lazily.
    updateGeometries();
    // scrollTo may also scroll sideways to show the column, so the horizontal position is put back
    // afterwards.
    const int h = horizontalScrollBar()->value();
    scrollTo(model()->index(row, std::max(currentColumn(), 0)), QAbstractItemView::PositionAtTop);
    horizontalScrollBar()->setValue(h);
}

// Fixed rows always count as visible; a zero-height row never does.
bool FlexGrid::rowIsVisible(int row) const {
    if (row < 0 || row >= rowCount()) return false;
    if (row < fixedRows_) return true;
    const int y = rowViewportPosition(row);
    const int h = rowHeight(row);
    return h > 0 && y < viewport()->height() && y + h > 0;
}

// The viewport's top margin is kept equal to the header row's height and changed only when it
// differs. The header view is then placed over that strip, right above the viewport and as wide as
// it.
void FlexGrid::updateGeometries() {
    const int h = headerRow_ ? headerRow_->rowHeight(0) : 0;
    if (viewportMargins().top() != h) setViewportMargins(0, h, 0, 0);
    QTableWidget::updateGeometries();
    if (headerRow_) {
        const QRect area = viewport()->geometry();
        headerRow_->setGeometry(area.left(), area.top() - h, area.width(), h);
    }
}

// ---- Pointer events -------------------------------------------------------------------

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    // Each mouse handler passes the viewport as the source, so positions are mapped from viewport
    // coordinates.
    pointerEvent(event, viewport());
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    pointerEvent(event, viewport());
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    pointerEvent(event, viewport());
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    pointerEvent(event, viewport());
}

// Mouse events on the header view are handled as the grid's and consumed; all other events take
// the table's usual path.
bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
    if (headerRow_ && watched == headerRow_->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove: {
                pointerEvent(static_cast<QMouseEvent*>(event), headerRow_->viewport());
                return true;
            }
            default:
                break;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

// inner is measured from the grid's contents rectangle. The top headerHeight pixels are row 0;
// below that, the header height is taken off to get viewport y, and rowAt or columnAt give -1
// where no row or column lies.
void FlexGrid::trackPointer(QPoint inner) {
    const int headerHeight = headerRow_ ? headerRow_->rowHeight(0) : 0;
    if (headerRow_ && inner.y() >= 0 && inner.y() < headerHeight) {
        mouseRow_ = 0;
    } else {
        mouseRow_ = rowAt(inner.y() - headerHeight);
    }
    mouseCol_ = columnAt(inner.x());
}

void FlexGrid::pointerEvent(QMouseEvent* event, const QWidget* source) {
    pointerEvent(event,
                 source->mapTo(this, event->position().toPoint()) - contentsRect().topLeft());
}

// Positions are passed in twips. MouseDown gets the button that changed, and MouseMove gets every
// button held.
void FlexGrid::pointerEvent(QMouseEvent* event, QPoint inner) {
    event->accept();
    trackPointer(inner);
    const int shift = ShiftStateOf(event->modifiers());
    const double x = PixelsToTwips(inner.x());
    const double y = PixelsToTwips(inner.y());
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (event->button() == Qt::LeftButton) {
                // Presses on the header row or off the cells do not move the current cell. A press
                // in the fixed column selects the first non-fixed column: column 0 with 1 fixed
                // column gives column 1.
                const bool onCell = mouseRow_ >= fixedRows_ && mouseCol_ >= 0;
                if (onCell) {
                    setRowCol(mouseRow_, std::max(mouseCol_, std::min(fixedCols_, cols() - 1)));
                }
                // Only a single left press on a cell arms Click; a double click never does.
                leftPressed_ = onCell && event->type() == QEvent::MouseButtonPress;
            }
            if (MouseDown) MouseDown(ButtonCode(event->button()), shift, x, y);
            break;
        case QEvent::MouseButtonRelease:
            if (event->button() == Qt::LeftButton && leftPressed_) {
                leftPressed_ = false;
                // Click fires only when the armed left button is released inside the grid's
                // rectangle.
                if (rect().contains(inner + contentsRect().topLeft()) && Click) Click();
            }
            break;
        case QEvent::MouseMove:
            if (MouseMove) MouseMove(ButtonCode(event->buttons()), shift, x, y);
            break;
        default:
            break;
    }
}
