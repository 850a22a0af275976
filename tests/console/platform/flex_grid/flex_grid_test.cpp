// The grid on a real table view.
#include "platform/flex_grid/flex_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

TEST(FlexGrid, CountsTextsAndTheCurrentCell) {
    FlexGrid grid(30, 3, 1, 1);
    EXPECT_EQ(grid.rows(), 30);
    EXPECT_EQ(grid.cols(), 3);
    EXPECT_EQ(grid.row(), 1);  // the first cell below and right of the fixed ones
    EXPECT_EQ(grid.col(), 1);

    grid.setTextMatrix(0, 1, QStringLiteral("Function Name"));
    grid.setTextMatrix(4, 2, QStringLiteral("1"));
    EXPECT_EQ(grid.textMatrix(0, 1), "Function Name");
    EXPECT_EQ(grid.textMatrix(4, 2), "1");
    EXPECT_EQ(grid.textMatrix(5, 2), "");   // empty cell
    EXPECT_EQ(grid.textMatrix(99, 9), "");  // outside the grid

    grid.setCols(15);
    grid.setRows(32);
    EXPECT_EQ(grid.cols(), 15);
    EXPECT_EQ(grid.rows(), 32);
    EXPECT_EQ(grid.textMatrix(4, 2), "1");
    grid.setRows(0);  // never fewer rows than fixed ones
    EXPECT_EQ(grid.rows(), 1);

    grid.setRows(10);
    grid.setRowCol(2, 2);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 2);
}

TEST(FlexGrid, FixedCellsAndCellColours) {
    FlexGrid grid(5, 4, 1, 1);
    EXPECT_EQ(grid.cellBackColor(0, 2), FlexGrid::FixedColor());
    EXPECT_EQ(grid.cellBackColor(3, 0), FlexGrid::FixedColor());
    EXPECT_EQ(grid.cellBackColor(3, 2), QColor(255, 255, 255));

    grid.setCellBackColor(3, 2, QColor(0, 255, 0));
    EXPECT_EQ(grid.cellBackColor(3, 2), QColor(0, 255, 0));
    EXPECT_EQ(grid.cellBackColor(3, 3), QColor(255, 255, 255));
    grid.setTextMatrix(3, 2, QStringLiteral("text keeps the colour"));
    EXPECT_EQ(grid.cellBackColor(3, 2), QColor(0, 255, 0));

    grid.clearCells();
    EXPECT_EQ(grid.textMatrix(3, 2), "");
    EXPECT_EQ(grid.cellBackColor(3, 2), QColor(255, 255, 255));
    EXPECT_EQ(grid.rows(), 5);

    FlexGrid log(2, 8, 1, 0);  // a log: only its header row is fixed
    EXPECT_EQ(log.cellBackColor(1, 0), QColor(255, 255, 255));
    EXPECT_EQ(log.cellBackColor(0, 0), FlexGrid::FixedColor());
}

// A row's colour set at once: the cells from the given column on take it,
// the views hear of the cells that changed in one notice.
TEST(FlexGrid, ARowsColourIsSetInOneChange) {
    FlexGrid grid(5, 6, 1, 1);
    grid.setCellBackColor(2, 4, QColor(0, 255, 0));
    std::vector<std::pair<QModelIndex, QModelIndex>> changes;
    QObject::connect(
        grid.model(), &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& from, const QModelIndex& to) { changes.emplace_back(from, to); });

    grid.setRowBackColor(2, 1, QColor(0, 255, 0));
    for (int c = 1; c < 6; ++c) EXPECT_EQ(grid.cellBackColor(2, c), QColor(0, 255, 0)) << c;
    EXPECT_EQ(grid.cellBackColor(2, 0), FlexGrid::FixedColor());
    EXPECT_EQ(grid.cellBackColor(3, 1), QColor(255, 255, 255));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first.row(), 2);
    EXPECT_EQ(changes[0].first.column(), 1);
    EXPECT_EQ(changes[0].second.row(), 2);
    EXPECT_EQ(changes[0].second.column(), 5);

    // The same colour again changes nothing; rows outside the grid are left.
    changes.clear();
    grid.setRowBackColor(2, 1, QColor(0, 255, 0));
    grid.setRowBackColor(9, 1, QColor(0, 255, 0));
    grid.setRowBackColor(-1, 1, QColor(0, 255, 0));
    EXPECT_TRUE(changes.empty());
}

TEST(FlexGrid, WidthsAndHeightsInTwips) {
    FlexGrid grid(5, 10, 1, 0);
    struct Case {
        int twips;
        int pixels;
        int readBack;
    };
    // 15 twips per pixel, to the nearest pixel.
    const Case widths[] = {
        {300, 20, 300}, {2000, 133, 1995}, {700, 47, 705}, {680, 45, 675}, {0, 0, 0}};
    for (const Case& c : widths) {
        SCOPED_TRACE(c.twips);
        grid.setColWidthTwips(1, c.twips);
        EXPECT_EQ(grid.columnWidth(1), c.pixels);
        EXPECT_EQ(grid.colWidthTwips(1), c.readBack);
    }

    grid.setRowHeightTwips(0, 250);
    grid.setRowHeightTwips(1, 200);
    EXPECT_EQ(grid.rowHeightTwips(0), 255);  // 17 pixels
    EXPECT_EQ(grid.rowHeightTwips(1), 195);  // 13 pixels

    grid.setRowHeightMinTwips(330);  // no row lower than 22 pixels, new rows included
    EXPECT_EQ(grid.rowHeight(1), 22);
    EXPECT_EQ(grid.rowHeightTwips(0), 330);
    grid.setRowHeightTwips(2, 200);
    EXPECT_EQ(grid.rowHeight(2), 22);
    grid.setRows(8);
    EXPECT_EQ(grid.rowHeight(7), 22);
}

TEST(FlexGrid, Alignment) {
    FlexGrid grid(3, 3, 1, 1);
    grid.setColAlignment(2, Qt::AlignCenter);
    EXPECT_EQ(grid.colAlignment(2), Qt::AlignCenter);
    EXPECT_EQ(grid.cellAlignment(2, 2), Qt::AlignCenter);  // also for cells written later
    grid.setCellAlignment(1, 0, Qt::AlignCenter);
    EXPECT_EQ(grid.cellAlignment(1, 0), Qt::AlignCenter);
    EXPECT_EQ(grid.cellAlignment(2, 0), grid.colAlignment(0));
}

TEST(FlexGrid, TopRowAndRowsInViewBelowTheFixedHeader) {
    FlexGrid grid(100, 3, 1, 1);
    grid.setRowHeightMinTwips(300);                     // 20-pixel rows
    grid.resize(300, 20 * 11 + 2 * grid.frameWidth());  // the header row and ten rows
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    EXPECT_EQ(grid.topRow(), 1);
    EXPECT_TRUE(grid.rowIsVisible(0));
    EXPECT_TRUE(grid.rowIsVisible(10));
    EXPECT_FALSE(grid.rowIsVisible(11));

    grid.setTopRow(40);
    EXPECT_EQ(grid.topRow(), 40);
    EXPECT_TRUE(grid.rowIsVisible(40));
    EXPECT_FALSE(grid.rowIsVisible(39));
    EXPECT_TRUE(grid.rowIsVisible(0));  // the header row stays in place
    EXPECT_FALSE(grid.rowIsVisible(55));

    // Rows added just before can be scrolled to at once.
    grid.setRows(300);
    grid.setTopRow(250);
    EXPECT_EQ(grid.topRow(), 250);
    EXPECT_TRUE(grid.rowIsVisible(250));
}

TEST(FlexGrid, TheCurrentCellMovesWithoutScrolling) {
    FlexGrid grid(100, 3, 1, 1);
    grid.setRowHeightMinTwips(300);
    grid.resize(300, 20 * 11 + 2 * grid.frameWidth());
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    grid.setRowCol(60, 2);
    EXPECT_EQ(grid.row(), 60);
    EXPECT_EQ(grid.topRow(), 1);
    grid.setTopRow(40);
    grid.setRowCol(3, 1);
    EXPECT_EQ(grid.topRow(), 40);

    // A cell outside the grid is not taken.
    for (const auto& [r, c] : {std::pair{100, 1}, {5, 3}, {-1, 1}, {5, -1}}) {
        grid.setRowCol(r, c);
        EXPECT_EQ(grid.row(), 3);
        EXPECT_EQ(grid.col(), 1);
    }
}

TEST(FlexGrid, RowsAreInsertedAndRemovedBelowTheFixedRow) {
    FlexGrid grid(5, 3, 1, 1);
    grid.setRowHeightMinTwips(330);
    for (int r = 0; r < 5; ++r) grid.setTextMatrix(r, 1, QString::number(r));

    grid.insertRowAt(2);
    ASSERT_EQ(grid.rows(), 6);
    EXPECT_EQ(grid.textMatrix(1, 1), "1");
    EXPECT_EQ(grid.textMatrix(2, 1), "");
    EXPECT_EQ(grid.textMatrix(3, 1), "2");
    EXPECT_EQ(grid.rowHeight(2), 22);
    grid.insertRowAt(6);  // appends
    EXPECT_EQ(grid.rows(), 7);
    EXPECT_EQ(grid.textMatrix(5, 1), "4");

    grid.removeRowAt(3);
    ASSERT_EQ(grid.rows(), 6);
    EXPECT_EQ(grid.textMatrix(3, 1), "3");

    // The header row stays; rows outside the grid change nothing.
    for (int r : {0, -1, 6, 99}) {
        grid.removeRowAt(r);
        grid.insertRowAt(r == 6 ? 8 : r);
    }
    EXPECT_EQ(grid.rows(), 6);
    EXPECT_EQ(grid.textMatrix(0, 1), "0");
}

namespace {

struct PointerLog {
    QStringList events;
    void Attach(FlexGrid& grid) {
        grid.Click = [this] { events << "Click"; };
        grid.MouseDown = [this](int button, int shift, double x, double y) {
            events << QStringLiteral("Down %1 %2 %3 %4").arg(button).arg(shift).arg(x).arg(y);
        };
        grid.MouseMove = [this](int button, int, double x, double y) {
            events << QStringLiteral("Move %1 %2 %3").arg(button).arg(x).arg(y);
        };
        grid.Scroll = [this] { events << "Scroll"; };
    }
};

}  // namespace

TEST(FlexGrid, PointerEventsInTwipsFromTheInnerCorner) {
    FlexGrid grid(40, 4, 1, 1);
    grid.setRowHeightMinTwips(300);  // 20-pixel rows, the header row too
    grid.setColWidthTwips(0, 300);
    grid.setColWidthTwips(1, 1500);  // 100 pixels
    grid.resize(400, 20 * 11 + 2 * grid.frameWidth());
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setRowCol(1, 1);
    PointerLog log;
    log.Attach(grid);
    QWidget* cells = grid.viewport();

    // A left click on cell (3, 2): 20 pixels of header above the cells.
    QTest::mouseClick(cells, Qt::LeftButton, Qt::ShiftModifier, QPoint(130, 45));
    EXPECT_EQ(log.events, (QStringList{"Down 1 1 1950 975", "Click"}));
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.mouseRow(), 3);
    EXPECT_EQ(grid.mouseCol(), 2);

    // The right button moves nothing and raises no Click.
    log.events.clear();
    QTest::mouseClick(cells, Qt::RightButton, {}, QPoint(50, 105));
    EXPECT_EQ(log.events, QStringList{"Down 2 0 750 1875"});
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.mouseRow(), 6);

    // A cell of the fixed column selects its row's first cell.
    log.events.clear();
    QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(10, 65));
    EXPECT_EQ(log.events, (QStringList{"Down 1 0 150 1275", "Click"}));
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(grid.col(), 1);

    // Right of the last column: a press, no cell, no Click.
    log.events.clear();
    grid.setCols(2);
    QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(300, 65));
    EXPECT_EQ(log.events, QStringList{"Down 1 0 4500 1275"});
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(grid.mouseCol(), -1);
    grid.setCols(4);

    // Moves: the position, the buttons held.
    log.events.clear();
    QTest::mouseMove(cells, QPoint(12, 30));
    ASSERT_FALSE(log.events.isEmpty());
    EXPECT_EQ(log.events.last(), "Move 0 180 750");

    // Scrolling, from code too.
    log.events.clear();
    grid.setTopRow(10);
    EXPECT_EQ(log.events, QStringList{"Scroll"});
    EXPECT_EQ(grid.row(), 4);
}

TEST(FlexGrid, TheHeaderRowReportsThePointerButSelectsNothing) {
    FlexGrid grid(40, 4, 1, 1);
    grid.setRowHeightMinTwips(300);
    grid.resize(400, 20 * 11 + 2 * grid.frameWidth());
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setRowCol(5, 2);
    PointerLog log;
    log.Attach(grid);

    // The header row is drawn by a view of its own, the first child view of
    // the grid that is not its viewport.
    QTableView* header = nullptr;
    for (QTableView* v : grid.findChildren<QTableView*>())
        if (v != &grid) header = v;
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(log.events, QStringList{"Down 1 0 450 150"});
    EXPECT_EQ(grid.mouseRow(), 0);
    EXPECT_EQ(grid.row(), 5);
    EXPECT_EQ(grid.col(), 2);
}

TEST(FlexGrid, ReplacingTheCellsGivesWhatWritingThemOneByOneGives) {
    // Texts in every third cell, empty ones between.
    const auto text = [](int r, int c) {
        return (r + c) % 3 == 0 ? QStringLiteral("%1:%2").arg(r).arg(c) : QString();
    };
    // A grid scrolled down, with a text, a colour and an alignment of its own.
    const auto used = [] {
        auto grid = std::make_unique<FlexGrid>(100, 5, 1, 1);
        grid->setRowHeightMinTwips(300);
        grid->resize(300, 20 * 11 + 2 * grid->frameWidth());
        grid->setTextMatrix(7, 2, QStringLiteral("old"));
        grid->setCellBackColor(7, 3, QColor(0, 255, 0));
        grid->setCellAlignment(7, 4, Qt::AlignCenter);
        grid->show();
        grid->setTopRow(40);
        return grid;
    };
    struct Case {
        int rows;
        int cols;
        int topRow;  // the first row in view afterwards
    };
    // Ten rows fit below the header row.
    const Case cases[] = {{100, 5, 40}, {300, 12, 40}, {20, 3, 10}, {2, 64, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols);
        const std::unique_ptr<FlexGrid> oneByOne = used();
        oneByOne->clearCells();
        oneByOne->setRows(c.rows);
        oneByOne->setCols(c.cols);
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.cols; ++col) oneByOne->setTextMatrix(r, col, text(r, col));

        const std::unique_ptr<FlexGrid> replaced = used();
        GridTexts texts(c.rows, c.cols);
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.cols; ++col) texts.setText(r, col, text(r, col));
        texts.setText(c.rows, 0, QStringLiteral("outside"));
        texts.setText(0, c.cols, QStringLiteral("outside"));
        // Nothing reaches the grid before the replacement.
        EXPECT_EQ(replaced->textMatrix(7, 2), "old");
        EXPECT_EQ(replaced->rows(), 100);
        replaced->replaceCells(std::move(texts));

        ASSERT_EQ(replaced->rows(), c.rows);
        ASSERT_EQ(replaced->cols(), c.cols);
        ASSERT_EQ(oneByOne->rows(), c.rows);
        for (int r = 0; r < c.rows; ++r) {
            for (int col = 0; col < c.cols; ++col) {
                EXPECT_EQ(replaced->textMatrix(r, col), text(r, col)) << r << ", " << col;
                EXPECT_EQ(replaced->cellBackColor(r, col), oneByOne->cellBackColor(r, col));
                EXPECT_EQ(replaced->cellAlignment(r, col), oneByOne->cellAlignment(r, col));
            }
            EXPECT_EQ(replaced->rowHeightTwips(r), 300) << r;
        }
        EXPECT_EQ(replaced->cellBackColor(7, 3), QColor(255, 255, 255));
        EXPECT_EQ(replaced->cellAlignment(7, 4), Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_EQ(replaced->textMatrix(c.rows, 0), "");
        // The rows in view stay as far as there are rows.
        QCoreApplication::processEvents();
        EXPECT_EQ(replaced->topRow(), c.topRow);
        EXPECT_EQ(oneByOne->topRow(), c.topRow);
    }
}

namespace {

// Counts the cells a grid's views draw, row by row, and draws them as the
// grid's own delegate does.
class PaintCounter : public QStyledItemDelegate {
  public:
    explicit PaintCounter(QAbstractItemDelegate* drawer) : drawer_(drawer) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        ++rows[index.row()];
        drawer_->paint(painter, option, index);
    }
    mutable std::map<int, int> rows;

  private:
    QAbstractItemDelegate* drawer_;
};

// A shown grid of 100 rows of 20 pixels, ten of them in view below the
// header row, every cell with a text, its cells counted from now on.
struct ShownGrid {
    ShownGrid() : grid(100, 4, 1, 1), counter(grid.itemDelegate()) {
        grid.setRowHeightMinTwips(300);
        grid.resize(300, 20 * 11 + 2 * grid.frameWidth());
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 0; c < grid.cols(); ++c) grid.setTextMatrix(r, c, QString::number(r));
        // Away from the pointer, which a cell under it would have drawn
        // again as the rows move.
        grid.move(QCursor::pos() + QPoint(40, 40));
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.setItemDelegate(&counter);
        Drawn();
    }
    // The rows drawn since the last call: the events due delivered, then
    // whatever waits to be drawn drawn at once (by repainting a pixel of the
    // grid's border).
    std::vector<int> Drawn() {
        QCoreApplication::processEvents();
        grid.repaint(0, 0, 1, 1);
        std::vector<int> rows;
        for (const auto& [row, cells] : counter.rows) rows.push_back(row);
        counter.rows.clear();
        return rows;
    }
    FlexGrid grid;
    PaintCounter counter;
};

}  // namespace

TEST(FlexGrid, AddingRowsOrScrollingDrawsOnlyTheRowsThatChangeInView) {
    ShownGrid s;
    FlexGrid& grid = s.grid;

    // Rows added below the rows in view: nothing in view is drawn again.
    grid.setRows(101);
    grid.setRows(150);
    EXPECT_EQ(s.Drawn(), std::vector<int>{});
    // A row written in view: that row alone.
    grid.setTextMatrix(5, 2, QStringLiteral("new"));
    EXPECT_EQ(s.Drawn(), std::vector<int>{5});
    // Row heights set below the rows in view: nothing; in view: the rows
    // from there down.
    grid.setRowHeightTwips(60, 450);
    EXPECT_EQ(s.Drawn(), std::vector<int>{});
    grid.setRowHeightTwips(9, 450);  // 30 pixels: row 10 only half in view
    EXPECT_EQ(s.Drawn(), (std::vector<int>{9, 10}));

    // Scrolling by two rows: rows 3 to 12 in view (12 in part), only those
    // that come into view drawn.
    grid.setTopRow(3);
    EXPECT_EQ(grid.topRow(), 3);
    EXPECT_EQ(s.Drawn(), (std::vector<int>{10, 11, 12}));
}

// Scrolls that come faster than the view is drawn (a log following its
// newest row during back-to-back exchanges): while less than a view's
// height has scrolled by, the rows in view are moved and only the rows that
// came into view drawn; beyond that, the view is drawn whole, once. What
// the window shows is the rows at the last scroll.
TEST(FlexGrid, ScrollsBetweenTwoDrawingsDrawOnlyNewRowsUntilAWholeViewHasScrolledBy) {
    ShownGrid s;
    FlexGrid& grid = s.grid;
    // 2 + 5 rows of the 10 in view.
    for (int top : {3, 8}) grid.setTopRow(top);
    EXPECT_EQ(s.Drawn(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17}));
    // 2 + 5 + 6 rows: more than a view.
    for (int top : {10, 15, 21}) grid.setTopRow(top);
    EXPECT_EQ(grid.topRow(), 21);
    EXPECT_EQ(s.Drawn(), (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));

    // The pixels in the window are those of a grid shown at row 21 at once.
    ShownGrid direct;
    direct.grid.setTopRow(21);
    direct.Drawn();
    const auto shown = [](FlexGrid& g) {
        return g.screen()->grabWindow(g.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage scrolled = shown(grid);
    ASSERT_FALSE(scrolled.isNull());
    EXPECT_EQ(scrolled, shown(direct.grid));

    // After a drawing, rows are moved again (the drawing first: the other
    // grid's window taking the focus has the grid drawn whole).
    s.Drawn();
    grid.setTopRow(22);
    EXPECT_EQ(s.Drawn(), std::vector<int>{31});
}

// Rows added at the end are given the scroll range the table's own layout
// gives: the rows that fit the view from the last one up end the range.
TEST(FlexGrid, RowsAddedAtTheEndGetTheScrollRangeOfTheWholeLayout) {
    struct Case {
        const char* name;
        std::function<void(FlexGrid&)> before;  // laid out and drawn first
        std::function<void(FlexGrid&)> add;
        int maximum;
        int pageStep;
        int topRow;
        bool barShown = true;
    };
    const auto nothing = [](FlexGrid&) {};
    const Case cases[] = {
        // 149 rows below the hidden header row, 10 of 20 pixels in view.
        {"fifty rows added", nothing, [](FlexGrid& g) { g.setRows(150); }, 139, 10, 1},
        // A row scrolled to before the layout came: the range is there for it,
        // the rows stop at the end.
        {"rows added and the newest scrolled to at once", nothing,
         [](FlexGrid& g) {
             g.setRows(160);
             g.setTopRow(155);
         },
         149, 10, 150},
        // Row 99 is 80 pixels high: from the new last row up, 7 rows fit.
        {"rows added below a tall row", [](FlexGrid& g) { g.setRowHeightTwips(99, 1200); },
         [](FlexGrid& g) { g.setRows(103); }, 95, 7, 1},
        // Hidden rows count neither in the range nor in the view.
        {"rows added below hidden rows",
         [](FlexGrid& g) {
             g.setRowHidden(98, true);
             g.setRowHidden(99, true);
         },
         [](FlexGrid& g) { g.setRows(105); }, 92, 10, 1},
        // Rows that all fit the view: no range, all of them a page.
        {"rows added that all fit", [](FlexGrid& g) { g.setRows(5); },
         [](FlexGrid& g) { g.setRows(8); }, 0, 7, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownGrid s;
        c.before(s.grid);
        s.Drawn();
        c.add(s.grid);
        s.Drawn();
        EXPECT_EQ(s.grid.verticalScrollBar()->maximum(), c.maximum);
        EXPECT_EQ(s.grid.verticalScrollBar()->pageStep(), c.pageStep);
        EXPECT_EQ(s.grid.topRow(), c.topRow);
        EXPECT_EQ(s.grid.verticalScrollBar()->isVisible(), c.barShown);
    }
}

// Scrolling within the rows already laid out leaves the other scroll bar
// alone: it is not laid out, raised and drawn again for each scroll.
TEST(FlexGrid, ScrollingDoesNotDrawTheOtherScrollBarAgain) {
    FlexGrid grid(200, 30, 1, 1);
    grid.resize(300, 200);
    grid.move(QCursor::pos() + QPoint(40, 40));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(grid.horizontalScrollBar()->isVisible());
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    grid.horizontalScrollBar()->installEventFilter(&paints);
    QCoreApplication::processEvents();
    grid.repaint();
    paints.count = 0;

    for (int top : {20, 40, 60, 80}) {
        grid.setTopRow(top);
        QCoreApplication::processEvents();
        grid.repaint(0, 0, 1, 1);
        EXPECT_EQ(grid.topRow(), top);
    }
    EXPECT_EQ(paints.count, 0);
}

// The grid draws its cells itself, with the table's look: the window's
// pixels are those the table's own drawing gives. A selection (of the last
// cell, out of view) has the table draw instead, which is what each case is
// compared with.
TEST(FlexGrid, DrawsItsCellsAsTheTableDrawsThem) {
    const auto shown = [](FlexGrid& g) {
        QCoreApplication::processEvents();
        g.viewport()->repaint();
        return g.screen()->grabWindow(g.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    struct Case {
        const char* name;
        std::function<void(FlexGrid&)> setUp;
        // Changes after the first drawing, drawn in part before the grab.
        std::function<void(FlexGrid&)> change = nullptr;
    };
    const Case cases[] = {
        {"texts, colours, alignments, texts cut at their cell's edge", [](FlexGrid&) {}},
        {"scrolled down and right",
         [](FlexGrid& g) {
             g.setTopRow(12);
             g.horizontalScrollBar()->setValue(2);
         }},
        {"a hidden column and a tall row",
         [](FlexGrid& g) {
             g.setColumnHidden(2, true);
             g.setRowHeightTwips(4, 600);
         }},
        {"disabled", [](FlexGrid& g) { g.setEnabled(false); }},
        {"the view's own background another colour than the cells'",
         [](FlexGrid& g) {
             QPalette palette = g.palette();
             palette.setColor(QPalette::Base, QColor(255, 240, 200));
             g.setPalette(palette);
         }},
        {"the focus on the current cell",
         [](FlexGrid& g) {
             g.setRowCol(3, 2);
             g.activateWindow();
             g.setFocus();
         }},
        {"one cell written", [](FlexGrid&) {},
         [](FlexGrid& g) { g.setTextMatrix(5, 3, QStringLiteral("written")); }},
        {"two cells far apart coloured", [](FlexGrid&) {},
         [](FlexGrid& g) {
             g.setCellBackColor(2, 1, QColor(0, 128, 255));
             g.setCellBackColor(9, 5, QColor(255, 0, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlexGrid grid(40, 8, 1, 1);
        grid.resize(420, 230);
        for (int r = 0; r < grid.rows(); ++r)
            for (int col = 0; col < grid.cols(); ++col)
                grid.setTextMatrix(r, col, QStringLiteral("%1.%2").arg(r).arg(col));
        grid.setTextMatrix(3, 4, QStringLiteral("a text far too long for its cell"));
        // Hexadecimal texts too long for their cells, left, right and centred.
        grid.setTextMatrix(4, 4, QStringLiteral("0123456789ABCDEF 0123"));
        grid.setTextMatrix(4, 5, QStringLiteral("07  D1 07  D1 07  D1"));
        grid.setTextMatrix(2, 6, QStringLiteral("00  1F 00  1F 00  1F"));
        grid.setCellAlignment(2, 6, Qt::AlignHCenter | Qt::AlignVCenter);
        grid.setColAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        grid.setCellAlignment(6, 6, Qt::AlignHCenter | Qt::AlignVCenter);
        grid.setCellBackColor(7, 3, QColor(255, 255, 128));
        grid.setRowBackColor(8, 2, QColor(192, 255, 192));
        grid.move(QCursor::pos() + QPoint(40, 40));
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        c.setUp(grid);
        QImage own = shown(grid);
        if (c.change) {
            c.change(grid);
            QCoreApplication::processEvents();  // drawn in part
            own = grid.screen()
                      ->grabWindow(grid.winId())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
        }
        ASSERT_FALSE(own.isNull());
        grid.selectionModel()->select(grid.model()->index(39, 7), QItemSelectionModel::Select);
        ASSERT_TRUE(grid.selectionModel()->hasSelection());
        EXPECT_EQ(own, shown(grid));
    }
}

namespace {

// Counts the paint events a widget gets and gathers what they painted.
struct PaintEvents : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
            painted |= static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    int count = 0;
    QRegion painted;
};

// A window's pixels once two passes of events have run: rows added are laid
// out in the first pass, which asks for the repaint the second delivers.
QImage DrawnAfterTwoPasses(QWidget& window) {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// A scroll bar is drawn again when its slider moves or its ends' look
// changes, not for every row the grid scrolls by or adds, and a slider
// moved between the ends draws only around where it was and is; what the
// bar shows is always what drawing it whole shows.
TEST(FlexGrid, AScrollBarIsDrawnAgainOnlyWhenItLooksDifferent) {
    FlexGrid grid(1000, 4, 1, 0);
    grid.setRowHeightMinTwips(300);
    grid.resize(300, 20 * 11 + 2 * grid.frameWidth());
    grid.move(QCursor::pos() + QPoint(40, 40));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QScrollBar* bar = grid.verticalScrollBar();
    const auto drawn = [&] { return DrawnAfterTwoPasses(grid); };
    const auto drawnWhole = [&] {
        bar->repaint();
        return drawn();
    };
    PaintEvents paints;
    bar->installEventFilter(&paints);
    drawn();

    struct Step {
        const char* name;
        std::function<void()> change;
        bool sliderOnly = false;  // moves the slider between the ends
    };
    std::vector<Step> steps = {
        {"to the end", [&] { grid.setTopRow(grid.rows() - 1); }},
        {"back to the start", [&] { grid.setTopRow(1); }},
        // Far moves between the ends: the slider leaves its place whole.
        {"to a third", [&] { grid.setTopRow(grid.rows() / 3); }},
        {"to two thirds", [&] { grid.setTopRow(grid.rows() * 2 / 3); }, true},
        {"back to a quarter", [&] { grid.setTopRow(grid.rows() / 4); }, true},
    };
    for (int i = 0; i < 40; ++i) {
        // A bar of another length places its slider anew.
        if (i == 20) steps.push_back({"the grid taller", [&] { grid.resize(300, 20 * 14); }});
        steps.push_back({"a row down", [&] { grid.setTopRow(grid.topRow() + 1); }});
        steps.push_back({"a row added", [&] { grid.setRows(grid.rows() + 1); }});
    }
    const int changes = static_cast<int>(steps.size());
    paints.count = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        paints.painted = {};
        step.change();
        const QImage now = drawn();
        // A slider moved between the ends draws where it was and where it
        // is, not the whole bar.
        if (step.sliderOnly) {
            EXPECT_FALSE(paints.painted.isEmpty());
            EXPECT_LT(paints.painted.boundingRect().height(), bar->height() / 2);
        }
        EXPECT_EQ(now, drawnWhole());
    }
    // Forced whole drawings aside, most changes drew nothing.
    EXPECT_LT(paints.count - changes, changes / 2);
}

// A style that draws only the slider of a scroll bar, leaving the groove
// to whatever lies under the bar.
class SliderOnlyStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (control != CC_ScrollBar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        auto slider = *qstyleoption_cast<const QStyleOptionSlider*>(option);
        slider.subControls = SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(control, &slider, painter, widget);
    }
};

// A scroll bar whose style draws every pixel of it is drawn again without
// the widgets under it once its slider moves alone; one whose style leaves
// pixels to them has them drawn first. Either way the window looks as it
// does drawn whole.
TEST(FlexGrid, AScrollBarIsDrawnOverTheWidgetsUnderItOnlyWhereItLeavesThemShowing) {
    struct Case {
        const char* name;
        bool sliderOnly;
        bool widgetsUnderDrawn;
    };
    for (const Case& c : {Case{"the application's style", false, false},
                          Case{"a style that draws the slider only", true, true}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(QColor(40, 160, 90)));
        auto* grid = new FlexGrid(1000, 4, 1, 0, &window);
        grid->setRowHeightMinTwips(300);
        grid->setGeometry(10, 10, 300, 20 * 11 + 2 * grid->frameWidth());
        QScrollBar* bar = grid->verticalScrollBar();
        std::unique_ptr<QStyle> style;
        if (c.sliderOnly) {
            style = std::make_unique<SliderOnlyStyle>(QApplication::style()->name());
            bar->setStyle(style.get());
        }
        window.resize(330, grid->height() + 20);
        window.move(QCursor::pos() + QPoint(40, 40));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const auto drawn = [&] { return DrawnAfterTwoPasses(window); };
        // The slider leaves the start (the bar's ends change their look):
        // the moves below are the slider's alone.
        grid->setTopRow(100);
        drawn();
        PaintEvents under, onBar;
        window.installEventFilter(&under);
        grid->installEventFilter(&under);
        bar->installEventFilter(&onBar);
        for (int top : {300, 700, 250}) {
            SCOPED_TRACE(top);
            under.count = onBar.count = 0;
            grid->setTopRow(top);
            const QImage now = drawn();
            EXPECT_GT(onBar.count, 0);
            EXPECT_EQ(under.count > 0, c.widgetsUnderDrawn);
            window.repaint();
            EXPECT_EQ(now, drawn());
        }
    }
}

// A style whose scroll bars are of another thickness.
class ThickBarStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ScrollBarExtent) return 31;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// A scroll bar's size hint follows its style and font as a plain scroll
// bar's does.
TEST(FlexGrid, AScrollBarsSizeHintFollowsItsStyleAndFont) {
    FlexGrid grid(1000, 4, 1, 0);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QScrollBar* bar = grid.verticalScrollBar();
    QScrollBar plain(Qt::Vertical);
    ThickBarStyle thick(QApplication::style()->name());
    QFont bigger = bar->font();
    bigger.setPixelSize(40);
    struct Step {
        const char* name;
        std::function<void(QScrollBar&)> change;
        int width;  // of the hint; 0: as the plain bar's
    };
    const Step steps[] = {
        {"as set up", [](QScrollBar&) {}, 0},
        {"a thicker style", [&](QScrollBar& b) { b.setStyle(&thick); }, 31},
        {"a bigger font", [&](QScrollBar& b) { b.setFont(bigger); }, 31},
        {"the application's style again", [](QScrollBar& b) { b.setStyle(nullptr); }, 0},
        {"horizontal", [](QScrollBar& b) { b.setOrientation(Qt::Horizontal); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*bar);
        step.change(plain);
        const QSize hint = bar->sizeHint();
        EXPECT_EQ(hint, plain.sizeHint());
        if (step.width) {
            EXPECT_EQ(hint.width(), step.width);
        }
    }
}

// A grid that counts how often it lays out its scroll range and headers
// whole.
class CountingGrid : public FlexGrid {
  public:
    using FlexGrid::FlexGrid;
    int geometries = 0;

  protected:
    void updateGeometries() override {
        ++geometries;
        FlexGrid::updateGeometries();
    }
};

// A grid whose whole layout is due (a column was added) and that then grows
// and follows its newest row with no event loop between the rows, as a log
// does during a batch run, lays itself out whole once, not for every row,
// and ends where a grid given its events between the rows ends.
TEST(FlexGrid, AWholeLayoutDueIsDoneOnceWhileRowsAreAddedWithoutEvents) {
    CountingGrid grid(20, 4, 1, 0);
    FlexGrid reference(20, 4, 1, 0);
    for (FlexGrid* g : {static_cast<FlexGrid*>(&grid), &reference}) {
        g->resize(300, 200);
        g->move(QCursor::pos() + QPoint(40, 40));
        g->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
    }
    QCoreApplication::processEvents();
    const auto grow = [](FlexGrid& g, bool events) {
        g.setCols(g.cols() + 1);
        for (int i = 0; i < 60; ++i) {
            g.setRows(g.rows() + 1);
            g.setTopRow(g.rows() - 1);
            if (events) QCoreApplication::processEvents();
        }
    };
    grid.geometries = 0;
    grow(grid, false);
    EXPECT_LE(grid.geometries, 3);
    grow(reference, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.rows(), 80);
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), reference.verticalScrollBar()->maximum());
    EXPECT_EQ(grid.verticalScrollBar()->value(), reference.verticalScrollBar()->value());
    EXPECT_EQ(grid.topRow(), reference.topRow());
}

// A cell's text is drawn as Qt draws a single line of text aligned in the
// cell's room (inside the style's text margins), for the logs' texts of
// digits and hexadecimal fields as for any other; a text too long for its
// room is cut at the cell's edge (compared left and right aligned only:
// QPainter::drawText places a centred text wider than its rectangle
// otherwise than the grid, which keeps it centred on the room's middle).
TEST(FlexGrid, ACellsTextIsDrawnAsQtDrawsTextInItsRoom) {
    // Some with pairs many fonts set closer together ("FA", "F.", "AC"), and
    // the last two too long for their cells.
    const char* texts[] = {"0A",
                           "00  1F",
                           "FA  DA",
                           "1003",
                           "F.AC.5",
                           "BCA",
                           "Reg. 12",
                           "x",
                           "0123456789ABCDEF 0123",
                           "07  D1 07  D1 07  D1"};
    constexpr int kTexts = static_cast<int>(std::size(texts));
    const Qt::Alignment alignments[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter,
                                        Qt::AlignRight | Qt::AlignVCenter,
                                        Qt::AlignHCenter | Qt::AlignTop};
    FlexGrid grid(kTexts + 1, 5, 0, 0);
    grid.setShowGrid(false);
    for (int c = 0; c < 4; ++c) {
        grid.setColWidthTwips(c, 1000 + 15 * c);  // odd widths: centred texts start mid-pixel
        grid.setColAlignment(c, alignments[c]);
    }
    grid.setRowHeightMinTwips(317);
    for (int r = 0; r < kTexts; ++r)
        for (int c = 0; c < 4; ++c) grid.setTextMatrix(r, c, QString::fromLatin1(texts[r]));
    grid.setRowCol(kTexts, 4);  // the focus frame on an empty cell
    grid.resize(600, 400);
    grid.move(QCursor::pos() + QPoint(40, 40));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();
    grid.viewport()->repaint();
    const QImage window =
        grid.screen()->grabWindow(grid.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    for (int r = 0; r < kTexts; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (r >= kTexts - 2 && (alignments[c] & Qt::AlignHCenter)) continue;
            SCOPED_TRACE(QStringLiteral("%1 in column %2").arg(texts[r]).arg(c).toStdString());
            const QRect cell(grid.columnViewportPosition(c), grid.rowViewportPosition(r),
                             grid.columnWidth(c), grid.rowHeight(r));
            QImage expected(cell.size(), QImage::Format_RGB32);
            expected.fill(FlexGrid::CellColor());
            QPainter painter(&expected);
            painter.setFont(grid.font());
            painter.setPen(grid.palette().color(QPalette::Active, QPalette::Text));
            painter.drawText(QRectF(margin, 0, cell.width() - 2 * margin, cell.height()),
                             int(alignments[c]) | Qt::TextSingleLine | Qt::TextDontClip,
                             QString::fromLatin1(texts[r]));
            painter.end();
            EXPECT_EQ(window.copy(cell.translated(origin)), expected);
        }
    }
}
