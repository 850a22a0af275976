// Destroying the main window while it is shown and an editor of the command
// table or of the parameter panel holds the keyboard focus with a text
// typed into it: the window goes cleanly, without the editor's handlers
// reaching the window's parts as they are destroyed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "main_window/main_window.h"
#include "platform/program.h"
#include "scripted_messages.h"

namespace {

class WindowTeardown : public ::testing::Test {
  protected:
    void TearDown() override {
        window.reset();
        ClearProgramEnding();
    }

    FlexGrid& grid() { return *window->Table->MSFlexGrid1; }
    void Click(int r, int c) {
        const QPoint centre = grid().visualRect(grid().model()->index(r, c)).center();
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, centre);
    }
    void Press(Qt::Key key) { QTest::keyClick(window->windowHandle(), key); }
    void Type(const char* text) {
        for (const char* c = text; *c; ++c) QTest::keyClick(window->windowHandle(), *c);
    }

    ScriptedMessages messages;
    std::unique_ptr<MotionControlProgrammTest> window;
};

}  // namespace

TEST_F(WindowTeardown, AFocusedEditorWithATypedEntryGoesWithTheWindow) {
    using W = MotionControlProgrammTest;
    struct Case {
        const char* what;
        int column;  // the cell of row 2 clicked
        ComboBox* (*editor)(W&);
        const char* typed;  // an entry of the editor's list, not the one chosen
    };
    const Case cases[] = {
        {"the name editor", 1, [](W& w) { return w.Table->Column1_FlexGrid; }, "MP_IF"},
        {"the panel's card combo", 2, [](W& w) { return w.Panel->CardNo_ComboBox; }, "2"},
        {"a parameter combo of the panel", 2, [](W& w) { return w.Panel->cbo_Read[1]; }, "Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window = std::make_unique<MotionControlProgrammTest>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->SSTab2->setCurrentIndex(1);
        window->CreateNewColumn(6);
        // Row 2 laid out for SET_LP, its panel shown.
        Click(2, 1);
        Type("SET_LP");
        Press(Qt::Key_Return);
        ASSERT_EQ(grid().textMatrix(2, 2), "1");
        ASSERT_EQ(window->TreeString, "SET_LP");

        Click(2, c.column);
        ComboBox* editor = c.editor(*window);
        window->activateWindow();
        editor->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), editor);
        // The text deleted, and the entry typed.
        Press(Qt::Key_End);
        for (qsizetype n = editor->text().size(); n > 0; --n) Press(Qt::Key_Backspace);
        Type(c.typed);
        editor->hidePopup();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), editor);
        ASSERT_EQ(editor->text(), QString::fromLatin1(c.typed));
        // Typed, not chosen: losing the focus would take it up from the list.
        ASSERT_NE(editor->findText(editor->text()), -1);
        ASSERT_NE(editor->findText(editor->text()), editor->listIndex());

        window.reset();
    }
    EXPECT_TRUE(messages.shown.empty());
}
