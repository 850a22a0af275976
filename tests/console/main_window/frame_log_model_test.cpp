// A frame log as a table model: the cells a row shows after writes that
// reach different columns, a frame starting its row anew, the bound on what
// a row keeps, removed columns, the register headers, and texts made only
// for the rows a view draws.
#include "main_window/frame_log_model.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QIdentityProxyModel>
#include <QSignalSpy>
#include <QTest>
#include <set>

#include "main_window/frame_logs.h"
#include "platform/flex_grid/flex_grid.h"

using frame_log::Cell;

namespace {

QByteArray Bytes(std::initializer_list<int> bytes) {
    QByteArray b;
    for (int v : bytes) b.append(static_cast<char>(v));
    return b;
}

// A function-code-16 request of n registers 0x0101, 0x0202 ... with the
// transaction id id.
QByteArray Fc16Request(int id, int n) {
    const int length = 7 + 2 * n;
    QByteArray f =
        Bytes({id >> 8, id & 0xFF, 0, 0, length >> 8, length & 0xFF, 1, 0x10, 0, 0, 0, n, 2 * n});
    for (int i = 1; i <= n; ++i) f += Bytes({i, i});
    return f;
}

void WriteRequest(FrameLogModel& log, int r, const QByteArray& frame) {
    log.WriteFrame(r, frame, frame_log::RequestRowFields(16, frame).fields);
}

QStringList Row(const FrameLogModel& log, int r) {
    QStringList texts;
    for (int c = 0; c < log.columnCount(); ++c) texts << log.index(r, c).data().toString();
    return texts;
}

}  // namespace

TEST(FrameLogModel, EachCellShowsWhatWasLastWrittenIntoIt) {
    FrameLogModel log(4, 13);
    // Three registers (columns up to 11), then one register (up to 9) into
    // the same row: columns 10 and 11 show nothing of the first frame.
    WriteRequest(log, 2, Fc16Request(1, 3));
    WriteRequest(log, 2, Fc16Request(2, 1));
    EXPECT_EQ(Row(log, 2), (QStringList{"2", "00  02", "00  00", "00  09", "01", "10", "00  00",
                                        "00  01", "02", "01  01", "", "", ""}));
    // Cells written with their texts, the empty text too, over the frame.
    log.WriteCells(2, {{5, "90"}, {10, ""}, {12, "x"}});
    EXPECT_EQ(Row(log, 2), (QStringList{"2", "00  02", "00  00", "00  09", "01", "90", "00  00",
                                        "00  01", "02", "01  01", "", "", "x"}));
    // Rows not written stay empty, the row number too.
    EXPECT_EQ(Row(log, 1), QStringList(13, ""));
    EXPECT_EQ(Row(log, 3), QStringList(13, ""));
}

// A frame written into a row that held others shows only itself and what
// is written after it: the earlier cells and colours go, and the views hear
// of every cell that changed.
TEST(FrameLogModel, AFrameStartsItsRowAnew) {
    FrameLogModel log(4, 13);
    WriteRequest(log, 2, Fc16Request(1, 3));
    log.WriteCells(2, {{12, "x"}});
    log.setData(log.index(2, 5), QBrush(QColor(255, 0, 0)), Qt::BackgroundRole);
    log.setData(log.index(2, 11), QBrush(QColor(0, 255, 0)), Qt::BackgroundRole);
    QSignalSpy changed(&log, &QAbstractItemModel::dataChanged);

    WriteRequest(log, 2, Fc16Request(2, 1));
    EXPECT_EQ(Row(log, 2), (QStringList{"2", "00  02", "00  00", "00  09", "01", "10", "00  00",
                                        "00  01", "02", "01  01", "", "", ""}));
    for (int c = 0; c < 13; ++c)
        EXPECT_FALSE(log.index(2, c).data(Qt::BackgroundRole).isValid()) << c;
    EXPECT_EQ(log.WritesKept(2), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), log.index(2, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), log.index(2, 12));
    EXPECT_EQ(changed[0][2].value<QList<int>>(), (QList<int>{Qt::DisplayRole, Qt::BackgroundRole}));

    // Cells and colours written after the frame show over it, until the
    // next frame.
    log.WriteCells(2, {{5, "90"}, {6, "04"}});
    log.setData(log.index(2, 5), QBrush(QColor(255, 0, 0)), Qt::BackgroundRole);
    EXPECT_EQ(Row(log, 2).mid(4, 4), (QStringList{"01", "90", "04", "00  01"}));
    EXPECT_EQ(log.index(2, 5).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    WriteRequest(log, 2, Fc16Request(3, 1));
    EXPECT_EQ(Row(log, 2).mid(4, 4), (QStringList{"01", "10", "00  00", "00  01"}));
    EXPECT_FALSE(log.index(2, 5).data(Qt::BackgroundRole).isValid());
    // The rows around it keep theirs.
    EXPECT_EQ(Row(log, 1), QStringList(13, ""));
    EXPECT_EQ(Row(log, 3), QStringList(13, ""));
}

TEST(FrameLogModel, ARowKeepsOnlyTheWritesThatStillShow) {
    FrameLogModel log(3, 40);
    // Long and short frames in turn, as a row gets them when the counter
    // comes round again and again: no more than the two kept.
    for (int i = 1; i <= 2000; ++i) {
        WriteRequest(log, 1, Fc16Request(i, i % 2 == 0 ? 12 : 2));
        ASSERT_LE(log.WritesKept(1), 2) << i;
    }
    EXPECT_EQ(log.index(1, 1).data().toString(), "07  D0");  // the 2000th
    EXPECT_EQ(log.index(1, 20).data().toString(), "0C  0C");
    // A frame reaching every column the row shows leaves one write.
    WriteRequest(log, 1, Fc16Request(1, 12));
    EXPECT_EQ(log.WritesKept(1), 1);
    EXPECT_EQ(log.index(1, 1).data().toString(), "00  01");
}

TEST(FrameLogModel, RemovedColumnsLoseTheirCellsAlsoWhenTheyComeBack) {
    FrameLogModel log(3, 22);
    WriteRequest(log, 1, Fc16Request(1, 12));
    log.setData(log.index(0, 20), QStringLiteral("Reg. 12"));
    log.setData(log.index(1, 5), QBrush(QColor(255, 0, 0)), Qt::BackgroundRole);
    ASSERT_EQ(log.index(1, 20).data().toString(), "0C  0C");

    ASSERT_TRUE(log.removeColumns(10, 12));
    ASSERT_TRUE(log.insertColumns(10, 12));
    EXPECT_EQ(log.columnCount(), 22);
    for (int c = 10; c < 22; ++c) {
        EXPECT_EQ(log.index(1, c).data().toString(), "") << c;
        EXPECT_EQ(log.index(0, c).data().toString(), "") << c;
    }
    EXPECT_EQ(log.HeadedRegister(20), 0);
    EXPECT_EQ(log.index(1, 9).data().toString(), "01  01");
    EXPECT_EQ(log.index(1, 5).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    // Rows and columns change at the end only.
    EXPECT_FALSE(log.insertRows(1, 1));
    EXPECT_FALSE(log.removeColumns(0, 1));
}

// The log holds its 1003 rows from the start; showing fewer empties the
// rows no longer shown, and more rows than it holds are added to it.
TEST(FrameLogModel, HoldsItsRowsAndShowsTheFirstOfThem) {
    FrameLogModel log(2, 10);
    EXPECT_EQ(log.rowCount(), 1003);
    EXPECT_EQ(log.shownRows(), 2);
    QSignalSpy inserted(&log, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&log, &QAbstractItemModel::dataChanged);
    log.setShownRows(300);
    WriteRequest(log, 250, Fc16Request(1, 1));
    log.setData(log.index(250, 5), QBrush(QColor(255, 0, 0)), Qt::BackgroundRole);
    WriteRequest(log, 3, Fc16Request(2, 1));
    log.setData(log.index(0, 1), QStringLiteral("TxID"));
    changed.clear();

    log.setShownRows(100);
    EXPECT_EQ(log.shownRows(), 100);
    EXPECT_EQ(log.rowCount(), 1003);
    EXPECT_EQ(Row(log, 250), QStringList(10, ""));
    EXPECT_FALSE(log.index(250, 5).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(log.WritesKept(250), 0);
    ASSERT_EQ(changed.count(), 1);  // the rows emptied
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 100);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 299);
    // The rows still shown and the header row keep theirs.
    EXPECT_EQ(log.index(3, 0).data().toString(), "3");
    EXPECT_EQ(log.index(0, 1).data().toString(), "TxID");
    log.setShownRows(300);
    EXPECT_EQ(Row(log, 250), QStringList(10, ""));
    EXPECT_EQ(inserted.count(), 0);

    log.setShownRows(1200);
    EXPECT_EQ(log.rowCount(), 1200);
    EXPECT_EQ(inserted.count(), 1);
}

TEST(FrameLogModel, HeadersTellTheRegisterTheyHead) {
    struct Case {
        const char* header;
        int number;
    };
    const Case cases[] = {{"Reg. 1", 1},  {"Reg. 12", 12}, {"Reg. 01", 0}, {"Reg. ", 0},
                          {"Reg. 1a", 0}, {"Reg. 0", 0},   {"Reg. -1", 0}, {"BC", 0},
                          {"reg. 1", 0},  {"Reg.  1", 0}};
    FrameLogModel log(2, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        log.setData(log.index(0, 7), QString::fromLatin1(c.header));
        EXPECT_EQ(log.index(0, 7).data().toString(), c.header);
        EXPECT_EQ(log.HeadedRegister(7), c.number);
    }
}

namespace {

// Notes the rows whose texts a view asks for.
class AskedRows : public QIdentityProxyModel {
  public:
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) asked.insert(index.row());
        return QIdentityProxyModel::data(index, role);
    }
    mutable std::set<int> asked;
};

}  // namespace

TEST(FrameLogModel, TextsAreMadeOnlyForTheRowsInView) {
    FrameLogModel log(2, 12);
    AskedRows proxy;
    proxy.setSourceModel(&log);
    FlexGrid grid(2, 12, 1, 0);
    grid.setModel(&proxy);
    grid.setRowHeightMinTwips(300);                     // 20-pixel rows
    grid.resize(400, 20 * 11 + 2 * grid.frameWidth());  // the header row and ten rows
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();
    proxy.asked.clear();

    // 1000 frames logged as a log grows, one repaint after them.
    for (int r = 1; r <= 1000; ++r) {
        if (log.rowCount() < r + 3) log.insertRows(log.rowCount(), r + 3 - log.rowCount());
        WriteRequest(log, r, Fc16Request(r, 1));
    }
    grid.setTopRow(500);
    QCoreApplication::processEvents();
    grid.repaint();
    EXPECT_EQ(proxy.index(700, 1).data().toString(), "02  BC");
    // The header row, the rows in view, and the one read.
    std::set<int> expected = {0, 700};
    for (int r = 500; r <= 510; ++r) expected.insert(r);
    for (int r : proxy.asked) EXPECT_TRUE(expected.count(r)) << r;
    EXPECT_TRUE(proxy.asked.count(505));
}

TEST(FrameLogs, AGridBecomesALogWithItsSizesAndTexts) {
    FlexGrid grid(3, 8, 1, 0);
    grid.setTextMatrix(0, 1, QStringLiteral("TxID"));
    grid.setTextMatrix(2, 3, QStringLiteral("kept"));
    grid.setColWidthTwips(1, 600);
    grid.setRowHeightTwips(2, 200);
    FlexGrid others(2, 8, 1, 0), more(2, 8, 1, 0), last(2, 8, 1, 0);
    FrameLogs logs(grid, others, more, last);
    ASSERT_NE(qobject_cast<FrameLogModel*>(grid.model()), nullptr);
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.cols(), 8);
    EXPECT_EQ(grid.textMatrix(0, 1), "TxID");
    EXPECT_EQ(grid.textMatrix(2, 3), "kept");
    EXPECT_EQ(grid.colWidthTwips(1), 600);
    EXPECT_EQ(grid.rowHeightTwips(2), 195);
}
