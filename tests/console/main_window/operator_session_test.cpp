// What a newcomer does first, on the real window against the fake
// controller: send a command from its panel and see it logged, collect three
// rows with "Add To Batch", save them, empty the table, open the file again
// and run it.
#include <QFileInfo>
#include <QTemporaryDir>

#include "../sending/dispatch_fixture.h"
#include "scripted_file_dialogs.h"

using namespace dispatch_test;

namespace {

class OperatorSession : public DispatchTest {};

QStringList FirstCells(FlexGrid& grid, int row) {
    return {grid.textMatrix(row, 1), grid.textMatrix(row, 2), grid.textMatrix(row, 3),
            grid.textMatrix(row, 4)};
}

}  // namespace

TEST_F(OperatorSession, SendFromAPanelThenSaveOpenAndRunAThreeRowTable) {
    ScriptedFileDialogs dialogs;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Connect();

    // A command from its panel, logged field by field.
    ShowPanel(QStringLiteral("SET_V"));
    w->Panel->Send_Button->click();
    EXPECT_EQ(Request(1).mid(6), Hex("01 10 1F 40 00 04 08 0A 48 00 0F 00 00 1F 40"));
    EXPECT_TRUE(PumpUntil([&] { return !w->FC16_RequestFlexGrid->textMatrix(1, 1).isEmpty(); }));
    EXPECT_FALSE(w->FC16_ResponseFlexGrid->textMatrix(1, 1).isEmpty());

    // Three rows from the panel.
    for (int i = 0; i < 3; ++i) w->Panel->cmdAddToList->click();
    const QStringList row{"SET_V", "1", "XYZU", "8000"};
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(FirstCells(Grid(), r), row) << r;
    EXPECT_TRUE(Grid().textMatrix(4, 1).isEmpty());

    // Saved, the table emptied, opened again.
    dialogs.names = {dir.filePath(QStringLiteral("first"))};
    w->mnu_SaveBatch->trigger();
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("first.dat"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("first.xls"))));
    w->mnu_DeleteTableContent->trigger();
    EXPECT_TRUE(Grid().textMatrix(1, 1).isEmpty());
    dialogs.names = {dir.filePath(QStringLiteral("first.dat"))};
    w->mnu_OpenBatch->trigger();
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(FirstCells(Grid(), r), row) << r;

    // Run: the three rows go out one after the other.
    w->mnu_RunBatch->trigger();
    ASSERT_TRUE(PumpUntil([&] { return fake.Requests().size() >= 4; }));
    ExpectRequestCount(4);
    for (std::size_t n = 2; n <= 4; ++n) EXPECT_EQ(Request(n).mid(6), Request(1).mid(6)) << n;
    EXPECT_EQ(Panel(6), "MP sent successfully!");
    EXPECT_TRUE(messages.shown.empty());
}
