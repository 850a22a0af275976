// The main window opens the cell editor on a click into the command table,
// and the editor leaves a tall panel's scroll bar alone on a named row.
#include <gtest/gtest.h>

#include <QTest>

#include "main_window/main_window.h"
#include "panels/panel_table.h"
#include "platform/program.h"
#include "platform/visibility.h"
#include "scripted_messages.h"

namespace {

class CellEditorWiring : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<MotionControlProgrammTest>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->SSTab2->setCurrentIndex(1);
    }
    void TearDown() override {
        window.reset();
        ClearProgramEnding();
    }
    FlexGrid& grid() { return *window->Table->MSFlexGrid1; }
    void Click(int r, int c) {
        const QPoint centre = grid().visualRect(grid().model()->index(r, c)).center();
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, centre);
    }
    QStringList Shown() {
        QStringList shown;
        for (ComboBox* combo : {window->Table->Column1_FlexGrid, window->Table->rComboBox_FlexGrid,
                                window->Table->writeComboBox_FlexGrid})
            if (OwnVisible(combo)) shown << combo->objectName();
        return shown;
    }

    ScriptedMessages messages;
    std::unique_ptr<MotionControlProgrammTest> window;
};

// The first tall panel's key.
QString TallKey() {
    for (const panels::PanelSpec* panel : panels::AllPanels())
        if (panel->tall())
            return QString::fromLatin1(panel->key.data(), qsizetype(panel->key.size()));
    return {};
}

}  // namespace

TEST_F(CellEditorWiring, AClickOpensTheEditorOfTheCell) {
    window->CreateNewColumn(5);
    grid().setTextMatrix(2, 1, QStringLiteral("SET_LP"));
    grid().setTextMatrix(2, 2, QStringLiteral("1"));
    grid().setTextMatrix(2, 3, QStringLiteral("XZ"));
    grid().setTextMatrix(2, 4, QStringLiteral("1000"));

    Click(2, 1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Column1_FlexGrid")});
    EXPECT_EQ(window->Table->Column1_FlexGrid->count(), 125);
    EXPECT_EQ(window->Table->Column1_FlexGrid->text(), u"SET_LP");

    Click(2, 3);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("rComboBox_FlexGrid")});
    EXPECT_EQ(window->Table->rComboBox_FlexGrid->count(), 143);
    EXPECT_EQ(window->Table->rComboBox_FlexGrid->text(), u"XZ");

    Click(2, 4);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("writeComboBox_FlexGrid")});
    EXPECT_EQ(window->Table->writeComboBox_FlexGrid->count(), 512);
    EXPECT_EQ(window->Table->writeComboBox_FlexGrid->text(), u"1000");
    EXPECT_TRUE(messages.shown.empty());
}

// Opening a cell shows its text as it is: a text that only begins an item,
// or differs from one in letter case, is not completed into the cell.
TEST_F(CellEditorWiring, OpeningACellNeverChangesItsText) {
    window->CreateNewColumn(5);
    grid().setTextMatrix(2, 1, QStringLiteral("SET_LP"));
    grid().setTextMatrix(2, 2, QStringLiteral("1"));
    grid().setTextMatrix(2, 3, QStringLiteral("X"));
    for (const char* text : {"VAR", "var5", "bVAR", "1"}) {
        SCOPED_TRACE(text);
        grid().setTextMatrix(2, 4, QString::fromLatin1(text));
        Click(2, 4);
        EXPECT_EQ(window->Table->writeComboBox_FlexGrid->text(), QString::fromLatin1(text));
        EXPECT_EQ(grid().textMatrix(2, 4), QString::fromLatin1(text));
        Click(2, 3);
        EXPECT_EQ(grid().textMatrix(2, 4), QString::fromLatin1(text));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CellEditorWiring, ATallPanelsScrollBarStaysOnForANamedRow) {
    const QString tall = TallKey();
    ASSERT_FALSE(tall.isEmpty());
    window->CreateNewColumn(5);
    grid().setTextMatrix(3, 1, tall);
    grid().setTextMatrix(3, 2, QStringLiteral("1"));

    Click(3, 2);  // the row's panel is built, with its scroll bar
    ASSERT_TRUE(window->ScrollBarActive);
    for (int column : {1, 2, 3}) {
        Click(3, column);
        EXPECT_TRUE(window->ScrollBarActive) << column;
        EXPECT_TRUE(OwnVisible(window->InnerPicture)) << column;
    }

    // An empty row's name cell puts the panel and its bar away.
    Click(5, 1);
    EXPECT_FALSE(window->ScrollBarActive);
    EXPECT_FALSE(OwnVisible(window->InnerPicture));
}
