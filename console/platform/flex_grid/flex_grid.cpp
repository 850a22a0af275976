#include "platform/flex_grid/flex_grid.h"

#include <QApplication>
#include <QBitArray>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/combo_box.h"
#include "platform/flex_grid/grid_cells.h"
#include "platform/flex_grid/grid_delegate.h"
#include "platform/flex_grid/header_row_model.h"
#include "platform/flex_grid/header_row_space.h"
#include "platform/flex_grid/steady_scroll_bar.h"
#include "platform/twips.h"

using flex_grid_detail::GridCell;
using flex_grid_detail::GridCells;
using flex_grid_detail::GridDelegate;
using flex_grid_detail::HeaderRowModel;
using flex_grid_detail::HeaderRowSpace;
using flex_grid_detail::SteadyScrollBar;

namespace {

int ButtonCode(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

constexpr int kDefaultColPixels = 64;
constexpr int kDefaultRowPixels = 16;

}  // namespace

QColor FlexGrid::FixedColor() {
    return QApplication::palette().color(QPalette::Button);
}

FlexGrid::FlexGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QTableView(parent),
      fixedRows_(std::clamp(fixedRows, 0, 1)),
      fixedCols_(std::clamp(fixedCols, 0, 1)),
      cells_(new GridCells(this)) {
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new SteadyScrollBar(Qt::Horizontal, this));
    // The header row's view lies over the table's own column header, which
    // draws nothing and only keeps the header row's room above the rows: the
    // table lays the rows out below it itself, so laying out never moves the
    // rows away and back.
    if (fixedRows_ > 0) {
        setHorizontalHeader(new HeaderRowSpace(this));
    } else {
        horizontalHeader()->hide();
    }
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

    if (fixedRows_ > 0) {
        headerModel_ = new HeaderRowModel(this);
        headerRow_ = new QTableView(this);
        headerRow_->setModel(headerModel_);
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
        headerRow_->viewport()->setMouseTracking(true);
        headerRow_->viewport()->installEventFilter(this);
    }
    viewport()->setMouseTracking(true);
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (Scroll) Scroll();
        });
    }
    setModel(nullptr);
    setRows(rows);
    setCols(cols);
    setRowCol(std::min(fixedRows_, this->rows() - 1), std::min(fixedCols_, this->cols() - 1));
}

FlexGrid::~FlexGrid() {
    for (const QMetaObject::Connection& c : modelConnections_) disconnect(c);
}

void FlexGrid::setModel(QAbstractItemModel* model) {
    if (!model) model = cells_;
    if (model == this->model()) return;
    for (const QMetaObject::Connection& c : modelConnections_) disconnect(c);
    modelConnections_.clear();

    // What the view keeps of the rows and columns the new model has too.
    const QModelIndex current = currentIndex();
    std::vector<int> widths, heights;
    for (int c = 0; c < model->columnCount() && this->model() && c < cols(); ++c)
        widths.push_back(columnWidth(c));
    for (int r = 0; r < model->rowCount() && this->model() && r < rows(); ++r)
        heights.push_back(r == 0 && headerRow_ ? headerRow_->rowHeight(0) : rowHeight(r));

    QTableView::setModel(model);
    shown_ = dynamic_cast<ShownRowsModel*>(model);
    if (headerModel_) headerModel_->setSource(model);
    colAlignment_.resize(model->columnCount(), Qt::AlignLeft | Qt::AlignVCenter);
    const int min = minRowPixels();
    for (int c = 0; c < cols(); ++c) {
        if (c < static_cast<int>(widths.size())) setColumnWidth(c, widths[c]);
        if (headerRow_) headerRow_->setColumnWidth(c, columnWidth(c));
    }
    for (int r = 0; r < rows(); ++r) {
        const int h =
            r < static_cast<int>(heights.size()) ? heights[r] : std::max(kDefaultRowPixels, min);
        if (r == 0 && headerRow_) {
            headerRow_->setRowHeight(0, h);
        } else if (h != rowHeight(r)) {
            setRowHeight(r, h);
        }
    }
    if (fixedRows_ > 0 && rows() > 0) setRowHidden(0, true);  // shown by headerRow_
    updateGeometries();

    modelConnections_ << connect(model, &QAbstractItemModel::columnsInserted, this,
                                 [this](const QModelIndex&, int first, int last) {
                                     columnsInsertedAt(first, last);
                                 })
                      << connect(model, &QAbstractItemModel::columnsRemoved, this,
                                 [this](const QModelIndex&, int first, int last) {
                                     columnsRemovedAt(first, last);
                                 })
                      << connect(model, &QAbstractItemModel::rowsInserted, this,
                                 [this](const QModelIndex&, int first, int last) {
                                     if (last != rows() - 1) {
                                         relayoutAll_ = true;
                                     } else if (appendedFrom_ < 0 || first < appendedFrom_) {
                                         appendedFrom_ = first;
                                     }
                                 });
    // Any other change of the model's shape is laid out and drawn whole.
    const auto whole = [this] { relayoutAll_ = true; };
    modelConnections_ << connect(model, &QAbstractItemModel::rowsRemoved, this, whole)
                      << connect(model, &QAbstractItemModel::rowsMoved, this, whole)
                      << connect(model, &QAbstractItemModel::columnsInserted, this, whole)
                      << connect(model, &QAbstractItemModel::columnsRemoved, this, whole)
                      << connect(model, &QAbstractItemModel::columnsMoved, this, whole)
                      << connect(model, &QAbstractItemModel::layoutChanged, this, whole)
                      << connect(model, &QAbstractItemModel::modelReset, this, whole);
    relayoutAll_ = true;
    if (current.isValid()) setRowCol(current.row(), current.column());
}

bool FlexGrid::ownCells() const {
    return model() == cells_;
}

void FlexGrid::columnsInsertedAt(int first, int last) {
    colAlignment_.insert(first, last - first + 1, Qt::AlignLeft | Qt::AlignVCenter);
    if (headerRow_) {
        for (int c = first; c <= last; ++c) headerRow_->setColumnWidth(c, columnWidth(c));
    }
}

void FlexGrid::columnsRemovedAt(int first, int last) {
    colAlignment_.remove(first,
                         std::min<qsizetype>(last - first + 1, colAlignment_.size() - first));
}

ShownRowsModel* FlexGrid::shownRowsModel() const {
    return shown_ && model() == shown_.data() ? shown_.data() : nullptr;
}

int FlexGrid::rows() const {
    if (const ShownRowsModel* shown = shownRowsModel()) return shown->shownRows();
    return model()->rowCount();
}

int FlexGrid::cols() const {
    return model()->columnCount();
}

void FlexGrid::setRows(int rows) {
    const int want = std::max(rows, fixedRows_);
    const int have = this->rows();
    // New rows come at the default height, which is never below the lowest.
    if (shownRowsModel()) {
        showRows(have, want);
    } else if (want > have) {
        model()->insertRows(have, want - have);
    } else if (want < have) {
        model()->removeRows(want, have - want);
    }
    if (have == 0 && this->rows() > 0 && fixedRows_ > 0) setRowHidden(0, true);
}

void FlexGrid::showRows(int have, int want) {
    if (want == have) return;
    ShownRowsModel* shown = shownRowsModel();
    QHeaderView* rowsHeader = verticalHeader();
    const int height = rowsHeader->defaultSectionSize();
    if (want < have) {
        // The rows no longer shown are as rows never added: not hidden (they
        // get the default height when shown again), and the current cell
        // not among them.
        for (int r = want; r < have; ++r) {
            if (isRowHidden(r)) setRowHidden(r, false);
        }
        if (currentIndex().row() >= want) {
            if (want > 0) {
                setRowCol(want - 1, currentIndex().column());
            } else {
                setCurrentIndex({});
            }
        }
        shown->setShownRows(want);
        relayoutAll_ = true;
        doItemsLayout();
        return;
    }
    shown->setShownRows(want);  // a model that adds rows for it is laid out whole
    // The rows come at the height new rows get.
    for (int r = have; r < want; ++r) {
        if (!isRowHidden(r) && rowHeight(r) != height) {
            const QSignalBlocker quiet(rowsHeader);
            setRowHeight(r, height);
        }
    }
    if (!layOutAddedRows()) {
        relayoutAll_ = true;
        scheduleDelayedItemsLayout();
    }
    const int top = std::max(0, rowViewportPosition(have));
    if (top < viewport()->height())
        viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
}

int FlexGrid::rowsLength() const {
    const QHeaderView* rowsHeader = verticalHeader();
    if (!shownRowsModel()) return rowsHeader->length();
    const int last = rows() - 1;
    return last < 0 ? 0 : rowsHeader->sectionPosition(last) + rowsHeader->sectionSize(last);
}

void FlexGrid::setCols(int cols) {
    const int want = std::max(cols, fixedCols_);
    const int have = this->cols();
    if (want > have) {
        model()->insertColumns(have, want - have);
    } else if (want < have) {
        model()->removeColumns(want, have - want);
    }
}

QString FlexGrid::textMatrix(int row, int col) const {
    if (ownCells()) {
        const GridCell* cell = cells_->at(row, col);
        return cell ? cell->text.toString() : QString();
    }
    return model()->index(row, col).data(Qt::DisplayRole).toString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (row < 0 || row >= rows() || col < 0 || col >= cols()) return;
    model()->setData(model()->index(row, col), text, Qt::DisplayRole);
}

void FlexGrid::setRowCol(int row, int col) {
    if (row < 0 || row >= rows() || col < 0 || col >= cols()) return;
    // Moving the current cell leaves the rows in view as they are.
    const bool autoScroll = hasAutoScroll();
    setAutoScroll(false);
    setCurrentIndex(model()->index(row, col));
    setAutoScroll(autoScroll);
}

void FlexGrid::insertRowAt(int row) {
    if (row < fixedRows_ || row > rows()) return;
    model()->insertRows(row, 1);
    const int min = minRowPixels();
    if (rowHeight(row) < min) setRowHeight(row, min);
}

void FlexGrid::removeRowAt(int row) {
    if (row < fixedRows_ || row >= rows()) return;
    model()->removeRows(row, 1);
}

QColor FlexGrid::cellBackColor(int row, int col) const {
    QVariant own;
    if (!ownCells()) {
        own = model()->index(row, col).data(Qt::BackgroundRole);
    } else if (const GridCell* cell = cells_->at(row, col)) {
        own = cell->background;
    }
    if (own.isValid()) return qvariant_cast<QBrush>(own).color();
    return DefaultBackColor(row, col);
}

QColor FlexGrid::DefaultBackColor(int row, int col) const {
    return (row < fixedRows_ || col < fixedCols_) ? FixedColor() : CellColor();
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& color) {
    if (row < 0 || row >= rows() || col < 0 || col >= cols()) return;
    model()->setData(model()->index(row, col), QBrush(color), Qt::BackgroundRole);
}

void FlexGrid::setRowBackColor(int row, int fromCol, const QColor& color) {
    if (row < 0 || row >= rows()) return;
    if (ownCells()) {
        cells_->setRowBackground(row, fromCol, QBrush(color));
        return;
    }
    for (int col = std::max(fromCol, 0); col < cols(); ++col) setCellBackColor(row, col, color);
}

void FlexGrid::clearCells() {
    if (ownCells()) cells_->clearContents();
}

GridTexts::GridTexts(int rows, int cols)
    : rows_(std::max(rows, 0)),
      cols_(std::max(cols, 0)),
      items_(static_cast<std::size_t>(rows_) * cols_) {}

GridTexts::~GridTexts() = default;
GridTexts::GridTexts(GridTexts&&) noexcept = default;
GridTexts& GridTexts::operator=(GridTexts&&) noexcept = default;

void GridTexts::setText(int row, int col, const QString& text) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
    std::unique_ptr<GridCell>& item = items_[static_cast<std::size_t>(row) * cols_ + col];
    if (text.isEmpty()) {
        item.reset();
    } else {
        item = std::make_unique<GridCell>();
        item->text = text;
    }
}

void FlexGrid::replaceCells(GridTexts texts) {
    if (!ownCells()) return;
    const int top = topRow();
    cells_->clearContents();
    // Adding columns moves the cells of every row: they are added while only
    // the fixed rows are there.
    setRows(fixedRows_);
    setCols(texts.cols());
    setRows(texts.rows());
    const int rows = std::min(this->rows(), texts.rows());
    const int cols = std::min(this->cols(), texts.cols());
    // Each new cell would have both views work out where it is on the
    // screen; they repaint once below instead.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            std::unique_ptr<GridCell>& item =
                texts.items_[static_cast<std::size_t>(r) * texts.cols() + c];
            if (item) cells_->putQuietly(r, c, std::move(item));
        }
    }
    viewport()->update();
    if (headerRow_) headerRow_->viewport()->update();
    setTopRow(std::min(top, this->rows() - 1));
}

Qt::Alignment FlexGrid::colAlignment(int col) const {
    if (col < 0 || col >= colAlignment_.size()) return Qt::AlignLeft | Qt::AlignVCenter;
    return colAlignment_[col];
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment) {
    if (col < 0 || col >= colAlignment_.size()) return;
    if (colAlignment_[col] == alignment) return;
    colAlignment_[col] = alignment;
    viewport()->update();
    if (headerRow_) headerRow_->viewport()->update();
}

void FlexGrid::setCellAlignment(int row, int col, Qt::Alignment alignment) {
    if (row < 0 || row >= rows() || col < 0 || col >= cols()) return;
    model()->setData(model()->index(row, col), int(alignment), Qt::TextAlignmentRole);
}

Qt::Alignment FlexGrid::cellAlignment(int row, int col) const {
    const QVariant own = model()->index(row, col).data(Qt::TextAlignmentRole);
    if (own.isValid()) return Qt::Alignment(own.toInt());
    return colAlignment(col);
}

int FlexGrid::colWidthTwips(int col) const {
    return PixelsToTwips(columnWidth(col));
}

void FlexGrid::setColWidthTwips(int col, int twips) {
    if (col < 0 || col >= cols()) return;
    setColumnWidth(col, std::max(0, TwipsToPixels(twips)));
}

int FlexGrid::rowHeightTwips(int row) const {
    if (row == 0 && headerRow_) return PixelsToTwips(headerRow_->rowHeight(0));
    return PixelsToTwips(rowHeight(row));
}

void FlexGrid::setRowHeightTwips(int row, int twips) {
    if (row < 0 || row >= rows()) return;
    const int px = std::max(TwipsToPixels(twips), minRowPixels());
    if (row == 0 && headerRow_) {
        if (headerRow_->rowHeight(0) == px) return;
        headerRow_->setRowHeight(0, px);
        updateGeometries();
    } else if (rowHeight(row) != px) {
        // Only the rows from this one down move: they are drawn again, not
        // the whole view (as the table itself would when scrolled to the end).
        {
            const QSignalBlocker quiet(verticalHeader());
            setRowHeight(row, px);
        }
        updateGeometries();
        const int top = std::max(0, rowViewportPosition(row));
        if (top < viewport()->height())
            viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
    }
}

void FlexGrid::setDefaultRowHeightTwips(int twips) {
    verticalHeader()->setDefaultSectionSize(std::max(TwipsToPixels(twips), minRowPixels()));
}

void FlexGrid::setRowHeightMinTwips(int twips) {
    rowHeightMinTwips_ = std::max(0, twips);
    const int min = minRowPixels();
    verticalHeader()->setDefaultSectionSize(std::max(kDefaultRowPixels, min));
    if (headerRow_ && headerRow_->rowHeight(0) < min) {
        headerRow_->setRowHeight(0, min);
        updateGeometries();
    }
    for (int r = 0; r < rows(); ++r) {
        if (rowHeight(r) < min && !isRowHidden(r)) setRowHeight(r, min);
    }
}

int FlexGrid::minRowPixels() const {
    return TwipsToPixels(rowHeightMinTwips_);
}

int FlexGrid::topRow() const {
    const int r = rowAt(0);
    return r < 0 ? std::min(fixedRows_, rows() - 1) : r;
}

void FlexGrid::setTopRow(int row) {
    if (row < fixedRows_ || row >= rows()) return;
    // The rows scroll by whole rows; with no row hidden but the header row,
    // the row's place among the rows below the header row is the position.
    const int hiddenHeader = rows() > 0 && isRowHidden(0) ? 1 : 0;
    if (verticalScrollMode() == QAbstractItemView::ScrollPerItem &&
        verticalHeader()->hiddenSectionCount() == hiddenHeader) {
        // Rows added just before have no scroll range yet (it is laid out
        // lazily); laying out again when the range holds the row already
        // would only raise and repaint the scroll bars.
        if (verticalScrollBar()->maximum() < row - hiddenHeader && !layOutAddedRows()) {
            // A whole layout still due is done now, once: with no event loop
            // between the rows (a batch run), it would not come, and the
            // scroll range would be laid out whole for every row instead.
            if (relayoutAll_) {
                doItemsLayout();
            } else {
                updateGeometries();
            }
        }
        verticalScrollBar()->setValue(row - hiddenHeader);
        return;
    }
    updateGeometries();
    const int h = horizontalScrollBar()->value();
    scrollTo(model()->index(row, std::max(currentIndex().column(), 0)),
             QAbstractItemView::PositionAtTop);
    horizontalScrollBar()->setValue(h);
}

bool FlexGrid::rowIsVisible(int row) const {
    if (row < 0 || row >= rows()) return false;
    if (row < fixedRows_) return true;
    const int y = rowViewportPosition(row);
    const int h = rowHeight(row);
    return h > 0 && y < viewport()->height() && y + h > 0;
}

void FlexGrid::doItemsLayout() {
    const int appended = appendedFrom_;
    const bool whole = relayoutAll_ || appended < 0;
    appendedFrom_ = -1;
    relayoutAll_ = false;
    if (whole) {
        QTableView::doItemsLayout();
        return;
    }
    if (!layOutAddedRows()) updateGeometries();
    const int top = std::max(0, rowViewportPosition(appended));
    if (top < viewport()->height())
        viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
}

bool FlexGrid::layOutAddedRows() {
    // Rows added at the end change no margin, header or column when the
    // rows scroll by whole rows, no row header stands beside them and no
    // widget sits on the view: only the vertical scroll range grows. The
    // table's own layout would also size both scroll bars and place the
    // headers and the view again, for every row a log adds.
    QHeaderView* rowsHeader = verticalHeader();
    if (relayoutAll_ || verticalScrollMode() != QAbstractItemView::ScrollPerItem ||
        !rowsHeader->isHidden() || !viewport()->children().isEmpty() ||
        verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded ||
        horizontalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
        return false;
    // The rows that fit the view from the last one up: the range ends
    // where they are all in view.
    const int inView = std::max(rowsInView(), 1);
    const int shown = rows() - rowsHeader->hiddenSectionCount();
    // Rows that all fit start at the top.
    if (inView >= shown && rowsHeader->offset() != 0) return false;
    const int maximum = shown - inView;
    QScrollBar* bar = verticalScrollBar();
    // A range that would move the rows in view is the table's to lay out.
    if (maximum < bar->value() || maximum < bar->maximum()) return false;
    {
        // A range that was above 0 already leaves the scroll bar shown: the
        // scroll area need not lay its parts out again for it (which it
        // does, queued, on every change of the range).
        const QSignalBlocker quiet(bar->maximum() > 0 ? bar : nullptr);
        bar->setRange(0, maximum);
    }
    bar->setPageStep(inView);
    bar->setSingleStep(1);
    return true;
}

QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    const int last = rows() - 1;
    if (!next.isValid() || next.row() <= last) return next;
    // Keys stop at the last shown row.
    return last >= fixedRows_ ? model()->index(last, next.column()) : currentIndex();
}

bool FlexGrid::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::LayoutDirectionChange:
            relayoutAll_ = true;
            break;
        default:
            break;
    }
    return QTableView::event(event);
}

void FlexGrid::scrollContentsBy(int dx, int dy) {
    // A scroll moves the pixels already drawn in the window's backing store
    // (a copy of the whole view) and draws only what came into view. Once a
    // whole view's height has scrolled by since the view was last drawn,
    // nothing of what it showed is in view any more: scrolls come faster
    // than frames (a log following its newest row during back-to-back
    // exchanges), and moving pixels that are drawn over anyway would cost a
    // copy of the view per scroll. The view is then only marked to be drawn
    // whole with the next frame. Widgets on the view (an open editor) are
    // always moved the usual way.
    QWidget* view = viewport();
    // dy comes in the vertical scroll bar's steps: rows when the rows scroll
    // by whole rows (a page is then the rows in view), else pixels.
    const int viewExtent = verticalScrollMode() == QAbstractItemView::ScrollPerItem
                               ? verticalScrollBar()->pageStep()
                               : view->height();
    scrolledSincePaint_ += std::abs(dy);
    const auto scroll = [&] {
        QTableView::scrollContentsBy(dx, dy);
        if (dy == 0) return;
        if (const int moved = alignLastShownRow()) view->scroll(0, moved);
    };
    if (dx != 0 || scrolledSincePaint_ < viewExtent || !view->children().isEmpty() ||
        !view->updatesEnabled()) {
        scroll();
        return;
    }
    view->setUpdatesEnabled(false);
    scroll();
    view->setUpdatesEnabled(true);  // marks the whole view to be drawn
}

int FlexGrid::alignLastShownRow() {
    const QScrollBar* bar = verticalScrollBar();
    if (!shownRowsModel() || verticalScrollMode() != QAbstractItemView::ScrollPerItem ||
        bar->maximum() <= 0 || bar->value() != bar->maximum())
        return 0;
    QHeaderView* rowsHeader = verticalHeader();
    const int offset = rowsLength() - rowsHeader->viewport()->height();
    const int moved = rowsHeader->offset() - offset;
    if (moved != 0) rowsHeader->setOffset(offset);
    return moved;
}

void FlexGrid::paintEvent(QPaintEvent* event) {
    scrolledSincePaint_ = 0;
    auto* delegate = dynamic_cast<GridDelegate*>(itemDelegate());
    const QHeaderView* rowsHeader = verticalHeader();
    const QHeaderView* colsHeader = horizontalHeader();
    // What the table draws beyond cells and grid lines (alternating or
    // selected rows, spans, moved sections, right to left) the grid never
    // has; should it, the table draws.
    if (!delegate || !model() || !showGrid() || gridStyle() != Qt::SolidLine ||
        alternatingRowColors() || !isLeftToRight() || rowsHeader->sectionsMoved() ||
        colsHeader->sectionsMoved() || (selectionModel() && selectionModel()->hasSelection())) {
        if (!shownRowsModel()) {
            QTableView::paintEvent(event);
            return;
        }
        // Nothing of the rows past the shown ones.
        const int shownHeight = std::max(0, rowsLength() - rowsHeader->offset());
        QPaintEvent shownPart(event->region() & QRect(0, 0, viewport()->width(), shownHeight));
        QTableView::paintEvent(&shownPart);
        return;
    }
    drawCells(event->region(), *delegate);
}

// The cells in a region of the view and the grid lines around them, as the
// table draws them, without the table's work per cell: its copy of the
// style option, its selection and hover look-ups, the style's row panel
// (which draws nothing without selection and alternating rows) and the
// font set anew for each cell.
void FlexGrid::drawCells(const QRegion& region, GridDelegate& delegate) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QHeaderView* rowsHeader = verticalHeader();
    const QHeaderView* colsHeader = horizontalHeader();
    QPainter painter(viewport());
    if (colsHeader->count() == 0 || rowsHeader->count() == 0) return;
    const QColor gridColor = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool leftLineWhenHidden =
        style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this);
    const QAbstractItemModel* cells = model();
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    const int lastX = colsHeader->length() - colsHeader->offset() - 1;
    const int lastY = rowsLength() - rowsHeader->offset() - 1;

    painter.setFont(option.font);
    // The view's own background, filled over the part drawn before the
    // cells are.
    const QWidget* view = viewport();
    const bool viewFilled = view->autoFillBackground() &&
                            !view->testAttribute(Qt::WA_OpaquePaintEvent) &&
                            !view->testAttribute(Qt::WA_NoSystemBackground);
    delegate.SetDrawingOn(&painter,
                          viewFilled ? view->palette().brush(view->backgroundRole()) : QBrush());
    // A cell in two rectangles of the region is drawn once: a bit for each
    // cell in view.
    int firstRow = 0, firstCol = 0, colsInView = 0;
    QBitArray drawn;
    if (region.rectCount() > 1) {
        firstRow = std::max(rowsHeader->visualIndexAt(0), 0);
        int lastRow = rowsHeader->visualIndexAt(rowsHeader->height());
        if (lastRow == -1) lastRow = rowsHeader->count() - 1;
        firstCol = std::max(colsHeader->visualIndexAt(0), 0);
        int lastCol = colsHeader->visualIndexAt(colsHeader->width());
        if (lastCol == -1) lastCol = colsHeader->count() - 1;
        colsInView = lastCol - firstCol + 1;
        drawn.resize(std::max(lastRow - firstRow + 1, 0) * colsInView);
    }
    for (QRect area : region) {
        area.setBottom(std::min(area.bottom(), lastY));
        area.setRight(std::min(area.right(), lastX));
        if (!area.isValid()) continue;
        int left = colsHeader->visualIndexAt(area.left());
        int right = colsHeader->visualIndexAt(area.right());
        if (left == -1) left = 0;
        if (right == -1) right = colsHeader->count() - 1;
        int top = rowsHeader->visualIndexAt(area.top());
        int bottom = rowsHeader->visualIndexAt(area.bottom());
        if (bottom == -1) bottom = rowsHeader->count() - 1;
        if (top == -1 || top > bottom) continue;

        for (int row = top; row <= bottom; ++row) {
            if (rowsHeader->isSectionHidden(row)) continue;
            const int y = rowViewportPosition(row);
            const int h = rowHeight(row) - 1;
            for (int col = left; col <= right; ++col) {
                if (colsHeader->isSectionHidden(col)) continue;
                if (!drawn.isEmpty()) {
                    const qsizetype bit = qsizetype(row - firstRow) * colsInView + col - firstCol;
                    if (bit < 0 || bit >= drawn.size() || drawn.testBit(bit)) continue;
                    drawn.setBit(bit);
                }
                const QModelIndex index = cells->index(row, col);
                if (!index.isValid()) continue;
                option.rect = QRect(columnViewportPosition(col), y, columnWidth(col) - 1, h);
                option.state = state;
                const bool enabled =
                    !(state & QStyle::State_Enabled) || (cells->flags(index) & Qt::ItemIsEnabled);
                if (!enabled) option.state &= ~QStyle::State_Enabled;
                if (focus && index == current) {
                    // The focus frame reads the palette's current colours.
                    QStyleOptionViewItem own = option;
                    own.state |= QStyle::State_HasFocus;
                    if (state & QStyle::State_Enabled)
                        own.palette.setCurrentColorGroup(enabled ? QPalette::Normal
                                                                 : QPalette::Disabled);
                    delegate.paint(&painter, own, index);
                } else {
                    delegate.paint(&painter, option, index);
                }
            }
        }

        // The grid lines: below each row and right of each column, one
        // pixel wide, drawn as the rectangles they cover (the table's lines
        // cover the same pixels, at several times the cost).
        const auto line = [&](const QRect& covered) { painter.fillRect(covered, gridColor); };
        for (int row = top; row <= bottom; ++row) {
            if (rowsHeader->isSectionHidden(row)) continue;
            line(
                QRect(area.left(), rowViewportPosition(row) + rowHeight(row) - 1, area.width(), 1));
        }
        for (int col = left; col <= right; ++col) {
            if (colsHeader->isSectionHidden(col)) continue;
            line(QRect(columnViewportPosition(col) + columnWidth(col) - 1, area.top(), 1,
                       area.height()));
        }
        if (leftLineWhenHidden && rowsHeader->isHidden() && !colsHeader->isSectionHidden(left)) {
            const int x = columnViewportPosition(left);
            if (x == area.left()) line(QRect(x, area.top(), 1, area.height()));
        }
    }
    delegate.SetDrawingOn(nullptr);
}

void FlexGrid::updateGeometries() {
    if (headerRow_ && horizontalHeader()->height() != headerRow_->rowHeight(0))
        horizontalHeader()->setFixedHeight(headerRow_->rowHeight(0));
    QTableView::updateGeometries();
    if (shownRowsModel()) fitShownRows();
    if (headerRow_) headerRow_->setGeometry(horizontalHeader()->geometry());
}

void FlexGrid::fitShownRows() {
    // The table laid out every row of the model; the scroll range is that of
    // the shown rows, and where those fit the view along with every column,
    // the view has no scroll bars (as the table does when all its rows fit).
    if (verticalScrollMode() != QAbstractItemView::ScrollPerItem) return;
    const int inView = std::max(rowsInView(), 1);
    const int visible = rows() - verticalHeader()->hiddenSectionCount();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(visible - inView, 0));
    bar->setPageStep(inView);
    if (allFit() && horizontalScrollMode() == QAbstractItemView::ScrollPerItem) {
        horizontalScrollBar()->setRange(0, 0);
        horizontalHeader()->setOffset(0);
    }
    if (alignLastShownRow() != 0) viewport()->update();
}

bool FlexGrid::allFit() const {
    // The view is never larger than the grid: rows or columns longer than
    // the grid need no measuring of what the scroll bars leave.
    const int rowsExtent = rowsLength();
    const int colsExtent = horizontalHeader()->length();
    if (rowsExtent > height() || colsExtent > width()) return false;
    const QSize most = maximumViewportSize();
    return rowsExtent <= most.height() && colsExtent <= most.width();
}

int FlexGrid::rowsInView() const {
    // While all rows and columns fit the largest view the scroll bars could
    // leave, the rows are fitted to that view, as the table does.
    const int viewHeight = allFit() ? maximumViewportSize().height() : viewport()->height();
    const QHeaderView* rowsHeader = verticalHeader();
    const int count = rows();
    const int hidden = rowsHeader->hiddenSectionCount();
    const bool firstHidden = count > 0 && rowsHeader->isSectionHidden(0);
    if (!rowsHeader->sectionsMoved() && hidden == (firstHidden ? 1 : 0)) {
        // Rows in their order, none hidden but the first: the rows in view
        // start with the row that starts at the view's height above the end
        // of the rows, or the one below it, and any rows of no height just
        // above.
        const int top = rowsLength() - viewHeight;
        if (top <= 0) return count - hidden;
        int first = rowsHeader->visualIndexAt(top - rowsHeader->offset());
        if (first < 0) return 0;
        if (rowsHeader->sectionPosition(first) < top) ++first;
        while (first > (firstHidden ? 1 : 0) && rowsHeader->sectionSize(first - 1) == 0) --first;
        return count - first;
    }
    int inView = 0;
    for (int height = 0, visual = count - 1; visual >= 0; --visual) {
        const int logical = rowsHeader->logicalIndex(visual);
        if (rowsHeader->isSectionHidden(logical)) continue;
        height += rowsHeader->sectionSize(logical);
        if (height > viewHeight) break;
        ++inView;
    }
    return inView;
}

void FlexGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles) {
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft == bottomRight ||
        topLeft.row() > bottomRight.row() || topLeft.column() > bottomRight.column()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // A range of cells: only the part of it in view is drawn again.
    if (!isVisible()) return;
    const int top = rowViewportPosition(topLeft.row());
    const int bottom = rowViewportPosition(bottomRight.row()) + rowHeight(bottomRight.row());
    const int left = columnViewportPosition(topLeft.column());
    const int right =
        columnViewportPosition(bottomRight.column()) + columnWidth(bottomRight.column());
    const QRect changed =
        QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & viewport()->rect();
    if (!changed.isEmpty()) viewport()->update(changed);
}

// ---- Pointer events -------------------------------------------------------------------

void FlexGrid::mousePressEvent(QMouseEvent* event) {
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
    return QTableView::eventFilter(watched, event);
}

void FlexGrid::trackPointer(QPoint inner) {
    const int headerHeight = headerRow_ ? headerRow_->rowHeight(0) : 0;
    if (headerRow_ && inner.y() >= 0 && inner.y() < headerHeight) {
        mouseRow_ = 0;
    } else {
        mouseRow_ = rowAt(inner.y() - headerHeight);
        if (mouseRow_ >= rows()) mouseRow_ = -1;  // below the shown rows
    }
    mouseCol_ = columnAt(inner.x());
}

void FlexGrid::pointerEvent(QMouseEvent* event, const QWidget* source) {
    pointerEvent(event,
                 source->mapTo(this, event->position().toPoint()) - contentsRect().topLeft());
}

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
                const bool onCell = mouseRow_ >= fixedRows_ && mouseCol_ >= 0;
                if (onCell) {
                    setRowCol(mouseRow_, std::max(mouseCol_, std::min(fixedCols_, cols() - 1)));
                }
                leftPressed_ = onCell && event->type() == QEvent::MouseButtonPress;
            }
            if (MouseDown) MouseDown(ButtonCode(event->button()), shift, x, y);
            break;
        case QEvent::MouseButtonRelease:
            if (event->button() == Qt::LeftButton && leftPressed_) {
                leftPressed_ = false;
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
