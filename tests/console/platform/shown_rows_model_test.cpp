// A grid over a model that holds more rows than it shows: what the window
// shows and how the grid scrolls are those of a grid whose model has just
// the shown rows, and growing it inserts no rows.
#include "platform/shown_rows_model.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "platform/flex_grid/flex_grid.h"

namespace {

// 400 rows held; each shown cell reads "row.col".
class HeldRows : public ShownRowsModel {
  public:
    // rowCount always reports 400, while data gives text only for rows below shown_. A grid going
    // by rowCount would show blank rows and scroll too far.
    explicit HeldRows(int shown) : shown_(shown) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 400;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : cols_;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Rows from shown_ on have no text.
        if (role != Qt::DisplayRole || index.row() >= shown_) return {};
        return QStringLiteral("%1.%2").arg(index.row()).arg(index.column());
    }
    // The only way cols_ grows, with the begin and end notifications that attached views rely on.
    bool insertColumns(int col, int count, const QModelIndex& = {}) override {
        beginInsertColumns({}, col, col + count - 1);
        cols_ += count;
        endInsertColumns();
        return true;
    }
    int shownRows() const override { return shown_; }
    // Changes the count with no model signal. The growth test reads it back at 300 after the grid
    // grows.
    void setShownRows(int rows) override { shown_ = rows; }

  private:
    int shown_;
    int cols_ = 0;
};

// The texts HeldRows shows, written into a grid's own cells.
void WriteTexts(FlexGrid& grid) {
    // Gives the plain grid, in each of its cells, the text HeldRows shows for that cell.
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            grid.setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
}

// A log-like grid (a fixed header row) of 20-pixel rows, shown.
struct Shown {
    // With no model the grid keeps its own cells. 300 twips is 20 pixels at 15 twips a pixel, and
    // the height fits 11 such rows plus the frame at top and bottom.
    explicit Shown(QAbstractItemModel* model) {
        if (model) grid.setModel(model);
        grid.setCols(7);
        grid.setRowHeightMinTwips(300);
        grid.resize(400, 20 * 11 + 2 * grid.frameWidth());
        grid.move(QCursor::pos() + QPoint(40, 40));
        grid.show();
    }
    // Lets pending events run, forces a paint, then grabs the window from the screen as RGB32 so
    // two images compare pixel for pixel.
    QImage Drawn() {
        QCoreApplication::processEvents();
        grid.viewport()->repaint();
        return grid.screen()
            ->grabWindow(grid.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    FlexGrid grid{2, 1, 1, 0};
};

}  // namespace

TEST(ShownRows, AGridShowsAndScrollsOnlyTheShownRows) {
    struct Case {
        const char* name;
        std::function<void(FlexGrid&)> steps;
    };
    // Each case runs the same steps on the model-backed grid and on a plain grid, which must then
    // look and scroll alike.
    const Case cases[] = {
        {"a few rows, all in view", [](FlexGrid& g) { g.setRows(5); }},
        {"grown a row at a time, the newest kept in view",
         [](FlexGrid& g) {
             for (int rows = 3; rows <= 120; ++rows) {
                 g.setRows(rows);
                 // Keeps the newest rows in view. The max with 1 keeps the top row below the fixed
                 // header row.
                 g.setTopRow(std::max(1, rows - 9));
                 // Events run every 25 sizes, so growth is checked both with updates queued and
                 // with them handled.
                 if (rows % 25 == 0) QCoreApplication::processEvents();
             }
         }},
        {"scrolled to the end",
         [](FlexGrid& g) {
             g.setRows(100);
             g.setTopRow(99);
         }},
        {"scrolled to a row in the middle",
         [](FlexGrid& g) {
             g.setRows(100);
             g.setTopRow(40);
         }},
        {"shrunk and grown again",
         [](FlexGrid& g) {
             g.setRows(150);
             // Row 10 at 600 twips is twice the minimum height, so a taller row takes part in the
             // scrolling.
             g.setRowHeightTwips(10, 600);
             g.setTopRow(140);
             g.setRowCol(145, 2);
             QCoreApplication::processEvents();
             // Shrinking below the top and current rows, then growing again, must leave both grids
             // in the same place.
             g.setRows(2);
             g.setRows(20);
         }},
        {"columns wider than the view, rows that fit",
         [](FlexGrid& g) {
             g.setRows(4);
             // 7 columns of 1500 twips are 700 pixels, wider than the 400-pixel grid, so a
             // horizontal bar must appear in both.
             for (int c = 0; c < g.cols(); ++c) g.setColWidthTwips(c, 1500);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldRows held(2);
        Shown log(&held);
        Shown exact(nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&log.grid));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&exact.grid));
        c.steps(log.grid);
        c.steps(exact.grid);
        // The texts are written after the steps, once the plain grid has its final cells.
        WriteTexts(exact.grid);
        const QImage logPixels = log.Drawn();
        EXPECT_EQ(logPixels, exact.Drawn());
        EXPECT_EQ(log.grid.rows(), exact.grid.rows());
        EXPECT_EQ(log.grid.topRow(), exact.grid.topRow());
        EXPECT_EQ(log.grid.row(), exact.grid.row());
        // Member pointers let one loop compare the vertical and horizontal bars alike.
        for (QScrollBar* (QAbstractScrollArea::*bar)() const :
             {&QAbstractScrollArea::verticalScrollBar, &QAbstractScrollArea::horizontalScrollBar}) {
            const QScrollBar* held = (log.grid.*bar)();
            const QScrollBar* own = (exact.grid.*bar)();
            EXPECT_EQ(held->maximum(), own->maximum());
            EXPECT_EQ(held->value(), own->value());
            EXPECT_EQ(held->pageStep(), own->pageStep());
            EXPECT_EQ(held->isVisible(), own->isVisible());
        }
    }
}

TEST(ShownRows, GrowingInsertsNoRowAndShrinkingRemovesNone) {
    HeldRows held(2);
    Shown log(&held);
    QSignalSpy inserted(&held, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&held, &QAbstractItemModel::rowsRemoved);
    // Growth stops at 300, below the 400 rows the model reports.
    for (int rows = 3; rows <= 300; ++rows) log.grid.setRows(rows);
    EXPECT_EQ(log.grid.rows(), 300);
    EXPECT_EQ(held.shownRows(), 300);
    log.grid.setRows(2);
    EXPECT_EQ(log.grid.rows(), 2);
    // Only the shown count changed, so the model's rows were never inserted or removed.
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
}

// The pointer below the last shown row is over no row, and keys stop at
// that row.
TEST(ShownRows, PointerAndKeysStayWithinTheShownRows) {
    // Six shown rows: the header row and rows 1 to 5.
    HeldRows held(6);
    Shown log(&held);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log.grid));
    log.grid.setRowCol(2, 1);
    int downs = 0;
    log.grid.MouseDown = [&](int, int, double, double) { ++downs; };
    // Header row 20 pixels, rows 1 to 5 below it; y 150 is below row 5.
    QTest::mouseClick(log.grid.viewport(), Qt::LeftButton, {}, QPoint(80, 150 - 20));
    EXPECT_EQ(downs, 1);
    // The click still reaches MouseDown, but it is over no row and leaves the current row at 2.
    EXPECT_EQ(log.grid.mouseRow(), -1);
    EXPECT_EQ(log.grid.row(), 2);

    log.grid.setFocus();
    for (Qt::Key key :
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End}) {
        // Ctrl+End and PageDown would go past row 5 if the grid used the 400 rows the model
        // reports.
        QTest::keyClick(&log.grid, key, key == Qt::Key_End ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_LE(log.grid.row(), 5) << key;
    }
    EXPECT_EQ(log.grid.row(), 5);
}
