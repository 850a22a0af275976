// Key filters and completion of the parameter combos, typed on real combos
// with the main window's state.
#include "command_table/key_filters.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

#include "command_table/command_table.h"
#include "command_table/panel_table_sync.h"
#include "panel_window_fixture.h"

namespace {

// SetUp builds the sync over the state of W() and P(), so the filters change the same TreeString
// and intBackSpace that the tests set and read; TearDown drops the sync before the base fixture
// tears down.
class KeyFilterTest : public PanelWindow {
  protected:
    void SetUp() override {
        PanelWindow::SetUp();
        sync = std::make_unique<PanelTableSync>(PanelTableSync{*W().Table,
                                                               P(),
                                                               W().RowPosition,
                                                               W().ColumnPosition,
                                                               W().TreeString,
                                                               W().UpdateFlexGrid,
                                                               W().PanelReadyFlag,
                                                               P().PanelBoundToRow,
                                                               W().ClickFlexFlag,
                                                               W().intBackSpace,
                                                               W().ShowInput,
                                                               {}});
    }
    void TearDown() override {
        sync.reset();
        PanelWindow::TearDown();
    }

    // A combo of that name with the value filter, or with the choice filter
    // and the completion of a panel combo.
    std::unique_ptr<ComboBox> ValueCombo(const char* name, const QStringList& items) {
        // Each combo stands alone, owned by the returned pointer; c points at the combo that owns
        // the hooks, so it lives as long as they do.
        auto combo = std::make_unique<ComboBox>();
        combo->setObjectName(QString::fromLatin1(name));
        for (int i = 0; i < items.size(); ++i) combo->setItem(i, items[i]);
        ComboBox* c = combo.get();
        combo->KeyPress = [c, this](int& KeyAscii) { CharInput(KeyAscii, *c, *sync); };
        return combo;
    }
    std::unique_ptr<ComboBox> ChoiceCombo(const QStringList& items) {
        auto combo = std::make_unique<ComboBox>();
        // The choice combo carries a panel combo's name; its key filter refuses keys and its
        // Change hook completes the text against the list.
        combo->setObjectName(QStringLiteral("cbo_1_Read"));
        for (int i = 0; i < items.size(); ++i) combo->setItem(i, items[i]);
        ComboBox* c = combo.get();
        combo->KeyPress = [c, this](int& KeyAscii) { FilterKeyInput(KeyAscii, *c, *sync); };
        combo->Change = [c, this] { ControlKeyBoardInput(*c, *sync); };
        return combo;
    }

    std::unique_ptr<PanelTableSync> sync;
};

}  // namespace

TEST_F(KeyFilterTest, CharInputRules) {
    struct Case {
        const char* what;
        const char* combo;
        const char* tree;
        const char* text;
        int caret;
        int selected;
        char key;
        const char* after;
    };
    // Numbers stay within plus and minus 2,000,000,000: a 0 after 200000000 is taken, a 1 is
    // refused, and a 9 after the minus of -199999999 would give -9199999999 and is refused. A
    // digit at caret 0 replaces the whole text. A point is taken only in cbo_3_Write or the
    // value-cell editor under WRITE_MD, and only up to six characters. A digit after a name is
    // taken only when the result begins a listed item, so VAR12 is taken and VAR13 refused.
    const Case cases[] = {
        {"digit at the end", "cbo_2_Write", "SET_V", "123", 3, 0, '4', "1234"},
        {"digit at caret 0 replaces", "cbo_2_Write", "SET_V", "123", 0, 0, '4', "4"},
        {"minus at caret 0 replaces", "cbo_2_Write", "SET_V", "123", 0, 0, '-', "-"},
        {"minus into an empty text", "cbo_2_Write", "SET_V", "", 0, 0, '-', "-"},
        {"minus elsewhere", "cbo_2_Write", "SET_V", "123", 2, 0, '-', "123"},
        {"second minus", "cbo_2_Write", "SET_V", "-12", 3, 0, '-', "-12"},
        {"exactly 2,000,000,000", "cbo_2_Write", "SET_V", "200000000", 9, 0, '0', "2000000000"},
        {"2,000,000,001", "cbo_2_Write", "SET_V", "200000000", 9, 0, '1', "200000000"},
        {"exactly -2,000,000,000", "cbo_2_Write", "SET_V", "-200000000", 10, 0, '0', "-2000000000"},
        {"-2,000,000,001", "cbo_2_Write", "SET_V", "-200000000", 10, 0, '1', "-200000000"},
        {"mid-text past the limit", "cbo_2_Write", "SET_V", "-199999999", 1, 0, '9', "-199999999"},
        {"mid-text within", "cbo_2_Write", "SET_V", "-199999999", 1, 0, '1', "-1199999999"},
        {"the selection is replaced", "cbo_2_Write", "SET_V", "2000000000", 9, 1, '0',
         "2000000000"},
        {"point in float data", "cbo_3_Write", "WRITE_MD", "123456", 6, 0, '.', "123456."},
        {"point at 7 characters", "cbo_3_Write", "WRITE_MD", "1234567", 7, 0, '.', "1234567"},
        {"point in the value-cell editor", "writeComboBox_FlexGrid", "WRITE_MD", "1", 1, 0, '.',
         "1."},
        {"point in long data", "cbo_2_Write", "WRITE_MD", "1", 1, 0, '.', "1"},
        {"point in another panel", "cbo_3_Write", "SET_V", "1", 1, 0, '.', "1"},
        {"colon after a number", "cbo_2_Write", "SET_V", "12", 2, 0, ':', "12"},
        {"digit of a listed name", "cbo_2_Write", "SET_V", "VAR1", 4, 0, '2', "VAR12"},
        {"digit of no listed name", "cbo_2_Write", "SET_V", "VAR1", 4, 0, '3', "VAR1"},
        {"digit after a sign", "cbo_2_Write", "SET_V", "#1", 2, 0, '5', "#1"},
        {"letter into an empty text", "cbo_2_Write", "SET_V", "", 0, 0, 'q', "q"},
        {"letter beginning no item", "cbo_2_Write", "SET_V", "V", 1, 0, 'q', "V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W().TreeString = QString::fromLatin1(c.tree);
        auto combo = ValueCombo(c.combo, {"VAR1", "VAR12", "bVAR1"});
        combo->setText(QString::fromLatin1(c.text));
        // These are the caret and the selection length; with a selection the key replaces the
        // selected text, so replacing the last 0 of 2000000000 with 0 stays at the limit.
        combo->setSelection(c.caret, c.selected);
        // A click on the line edit passes the key through the KeyPress hook before the edit takes
        // it.
        QTest::keyClick(combo->lineEdit(), c.key);
        EXPECT_EQ(combo->text(), c.after);
    }
}

TEST_F(KeyFilterTest, BackspaceIsMarkedAndTheNextKeyClearsTheMark) {
    auto combo = ValueCombo("cbo_2_Write", {});
    combo->setText(QStringLiteral("12"));
    combo->setSelection(2, 0);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    // Backspace both sets intBackSpace and deletes the 2 before the caret.
    EXPECT_TRUE(W().intBackSpace);
    EXPECT_EQ(combo->text(), "1");
    QTest::keyClick(combo->lineEdit(), '3');
    EXPECT_FALSE(W().intBackSpace);
    EXPECT_EQ(combo->text(), "13");
}

TEST_F(KeyFilterTest, ChoiceComboSwallowsAKeyBeginningNoItemWithTheListDown) {
    auto combo = ChoiceCombo({"XYZU", "XY", "X"});
    combo->show();
    // The combo has to be shown and exposed before its list can drop down.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo.get()));
    QTest::keyClick(combo->lineEdit(), 'q');
    EXPECT_EQ(combo->text(), "");
    EXPECT_TRUE(combo->view()->isVisible());  // the list dropped down all the same

    // With the list down, typing still goes into the edit, through the filter.
    QTest::keyClick(combo->view(), 'y');
    // No item begins with Y, so the key sent to the list is refused; x begins XYZU and completes
    // it.
    EXPECT_EQ(combo->text(), "");
    QTest::keyClick(combo->view(), 'x');
    EXPECT_EQ(combo->text(), "XYZU");
    combo->hidePopup();
}

TEST_F(KeyFilterTest, ChoiceComboCompletesAndDeleteCompletesAgainUnlessAfterBackspace) {
    auto combo = ChoiceCombo({"XYZU", "XY", "X"});
    QTest::keyClick(combo->lineEdit(), 'x');
    EXPECT_EQ(combo->text(), "XYZU");  // the item's letter case
    EXPECT_EQ(combo->selStart(), 1);
    EXPECT_EQ(combo->selLength(), 3);  // the completed part selected
    EXPECT_EQ(combo->lineEdit()->selectedText(), "YZU");

    QTest::keyClick(combo->lineEdit(), 'y');
    // The second key overwrites the selected Y, and the completion reselects what is left.
    EXPECT_EQ(combo->text(), "XYZU");
    EXPECT_EQ(combo->lineEdit()->selectedText(), "ZU");

    // Delete reaches no filter: the change is completed again.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    // Delete removed the selected ZU, and the Change hook completed XY back to XYZU.
    EXPECT_EQ(combo->text(), "XYZU");
    EXPECT_EQ(combo->lineEdit()->selectedText(), "ZU");

    // Backspace removes the completed part for good, and so does a Delete
    // after it.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    // Backspace takes away the selected ZU and marks intBackSpace, and the text is not completed
    // again.
    EXPECT_EQ(combo->text(), "XY");
    combo->setSelection(1, 1);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    // Deleting the Y leaves X uncompleted, even though XYZU begins with X.
    EXPECT_EQ(combo->text(), "X");
}

TEST_F(KeyFilterTest, AnEmptyTextIsNotCompleted) {
    auto combo = ChoiceCombo({"XYZU", "X"});
    combo->setText(QStringLiteral("X"));
    // Clearing the text runs the Change hook on an empty string, which stays empty rather than
    // being completed to an item.
    combo->setText(QString());
    EXPECT_EQ(combo->text(), "");
}

TEST_F(KeyFilterTest, NumericKeyFilter) {
    struct Case {
        int key;
        int after;
    };
    // 8, 13 and 45 are Backspace, Enter and minus and pass unchanged; 46, letters and 27 (a point,
    // letters and Escape) become 0.
    const Case cases[] = {{'0', '0'}, {'9', '9'}, {8, 8},   {13, 13},
                          {45, 45},   {46, 0},    {'a', 0}, {27, 0}};
    for (const Case& c : cases) {
        // The filter writes the key back through the reference, so each case filters a copy.
        int key = c.key;
        NumericKeyFilter(key);
        EXPECT_EQ(key, c.after) << c.key;
    }
}
