// The cell editor on real widgets (offscreen): the command table with its
// three overlay combos on a page, the parameter panel's viewport and sheet
// with the real scroll-bar switch, and the scripted message service.
#include "command_table/cell_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command_table/cell_choices.h"
#include "command_table/panel_table_sync.h"
#include "encoding/command_catalogue.h"
#include "panels/panel_plan.h"
#include "panels/panel_scrolling.h"
#include "panels/panel_table.h"
#include "platform/picture_box.h"
#include "platform/visibility.h"
#include "scripted_messages.h"
#include "wheel_events.h"

namespace {

std::string Str(const QString& s) {
    return s.toStdString();
}

QStringList Items(const ComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    return items;
}

// The command-name list, in its order.
const char* const kCommandNames =
    "RESET_CARD CLEAR_CARD_BUFFER SET_PULSE_MODE SET_MAX_V SET_HLMT LIMITSTOP_MODE SET_NHOME "
    "SET_HOME_EDGE SET_SLMT CLEAR_SLMT SET_ENCODER SERVO_ON SERVO_OFF SET_ALARM SET_INPOS "
    "SET_FILTER VRING_ENABLE VRING_DISABLE AVTRI_ENABLE AVTRI_DISABLE EXD_MP EXD_FP EXD_CP "
    "EXD_DISABLE READ_MD WRITE_MD SET_LP GET_LP SET_EP GET_EP GET_CV GET_CA GET_DI GET_DI_ALL "
    "GET_ERROR GET_ERROR_CODE TORVO_IN TORVO_OUT SET_HV HOME_LIMIT SET_HOME_MODE HOME_START "
    "NORMAL_SPEED SET_SV SET_V SET_A SET_D SET_K SET_L SET_AO FIXED_MOVE SET_PULSE "
    "CONTINUE_MOVE AXIS_ASSIGN VECTOR_SPEED SET_VSV SET_VV SET_VA SET_VD SET_VK SET_VL SET_VAO "
    "LINE_2D LINE_3D ARC_CW ARC_CCW CIRCLE_CW CIRCLE_CCW SYNC_ACTION SET_COMPARE GET_LATCH "
    "SET_PRESET SET_OUT RECTANGLE LINE_2D_INITIAL LINE_2D_CONTINUE LINE_3D_INITIAL "
    "LINE_3D_CONTINUE MIX_2D_INITIAL MIX_2D_CONTINUE CONTINUE_INTP HELIX_3D RATIO_INITIAL "
    "RATIO_2D LINE_SCAN LINE_SCAN_START LINE_SCAN_OFFSET2 ENABLE_INT DISABLE_INT "
    "INTFACTOR_ENABLE INTFACTOR_DISABLE ENABLE_RINT DISABLE_RINT GET_RINT_STATE DRV_HOLD "
    "DRV_START STOP_WAIT STOP_SLOWLY STOP_SUDDENLY VSTOP_SLOWLY VSTOP_SUDDENLY CLEAR_STOP "
    "INTP_END LOAD_INITIAL READ_bVAR WRITE_bVAR READ_VAR WRITE_VAR MP_CREATE MP_CLOSE "
    "ISR_CREATE ISR_CLOSE MP_CALL MP_SET_VAR MP_SET_RVAR MP_VAR_CALCULATE MP_FOR MP_NEXT MP_IF "
    "MP_ELSE MP_IF_END MP_TIMER MP_STOP_WAIT MP_SET_RINT";

QStringList CommandNames() {
    return QString::fromLatin1(kCommandNames).split(u' ');
}

class CellEditor : public ::testing::Test {
  protected:
    CellEditor() {
        window.resize(1100, 500);
        BasePicture = new PictureBox(&window);
        BasePicture->setGeometry(0, 0, 300, 430);
        BasePicture->setScale(4500, 6450);
        InnerPicture = new PictureBox(BasePicture);
        BasePicture->placeChild(InnerPicture, 0, 0, 4500, 6450);
        VScroll1 = new QScrollBar(Qt::Vertical, &window);
        VScroll1->hide();
        scrolling = std::make_unique<PanelScrolling>(
            PanelScrolling::Controls{*BasePicture, *InnerPicture, *VScroll1},
            PanelScrolling::Variables{PicturBoxTop, PicturBoxLeft, ScrollBarActive});

        page = new QWidget(&window);
        page->setGeometry(305, 0, 700, 430);
        table = std::make_unique<CommandTable>(page, RowPosition, ColumnPosition);
        for (ComboBox* combo : Overlays()) {
            combo->Click = [this, combo] {
                events << combo->objectName() + QStringLiteral(":Click");
            };
            combo->Change = [this, combo] {
                events << combo->objectName() + QStringLiteral(":Change");
            };
        }

        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        table->LayOut(page->size(), 20);
    }

    CellEditorPeers Peers() {
        return CellEditorPeers{*table, *InnerPicture, [this](bool bDisplay) {
                                   scrollCalls.push_back(bDisplay);
                                   scrolling->ScrollBarProperty(bDisplay);
                               }};
    }
    std::vector<ComboBox*> Overlays() {
        return {table->Column1_FlexGrid, table->rComboBox_FlexGrid, table->writeComboBox_FlexGrid};
    }
    FlexGrid& grid() { return *table->MSFlexGrid1; }
    ComboBox& column1() { return *table->Column1_FlexGrid; }
    ComboBox& closed() { return *table->rComboBox_FlexGrid; }
    ComboBox& editable() { return *table->writeComboBox_FlexGrid; }

    // Row r holds the texts from column 1 on; the table is widened to fit.
    void Row(int r, const QStringList& texts) {
        table->CreateNewColumn(static_cast<int>(texts.size()) + 1);
        for (int i = 0; i < texts.size(); ++i) grid().setTextMatrix(r, i + 1, texts[i]);
    }
    // A click on (r, c) as the callers prepare it: the overlays hidden, the
    // active cell set and current.
    void Open(int r, int c) {
        table->HideCellEditors();
        events.clear();
        RowPosition = static_cast<int16_t>(r);
        ColumnPosition = static_cast<int16_t>(c);
        grid().setRowCol(r, c);
        ShowCellEditor(Peers());
    }
    // The overlay combos that are shown.
    QStringList Shown() {
        QStringList shown;
        for (ComboBox* combo : Overlays())
            if (OwnVisible(combo)) shown << combo->objectName();
        return shown;
    }
    QStringList Texts() {
        QStringList all;
        for (int r = 0; r < grid().rows(); ++r)
            for (int c = 0; c < grid().cols(); ++c) all << grid().textMatrix(r, c);
        return all;
    }
    void TallPanel() {
        BasePicture->placeChild(InnerPicture, 0, 0, 4500, 9000);
        InnerPicture->show();
        scrolling->ScrollBarProperty(true);
        ASSERT_TRUE(ScrollBarActive);
        scrollCalls.clear();
    }

    ScriptedMessages messages;
    QWidget window;
    PictureBox* BasePicture = nullptr;
    PictureBox* InnerPicture = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QWidget* page = nullptr;
    int32_t PicturBoxTop = 0;
    int32_t PicturBoxLeft = 0;
    bool ScrollBarActive = false;
    std::unique_ptr<PanelScrolling> scrolling;
    int16_t RowPosition = 1;
    int16_t ColumnPosition = 1;
    std::unique_ptr<CommandTable> table;
    std::vector<bool> scrollCalls;
    QStringList events;
};

}  // namespace

TEST_F(CellEditor, CommandNameColumn) {
    QStringList list{QString()};
    list << CommandNames();
    ASSERT_EQ(list.size(), 125);

    struct Case {
        const char* cell;
        int index;  // the chosen item
        const char* text;
        bool panelKept;  // sheet and scroll bar stay
        const char* event;
    };
    const Case cases[] = {
        {"SET_LP", 27, "SET_LP", true, "Column1_FlexGrid:Change"},
        {"MP_SET_RINT", 124, "MP_SET_RINT", true, "Column1_FlexGrid:Change"},
        // A text that is no name is shown as it is.
        {"set_lp", -1, "set_lp", true, "Column1_FlexGrid:Change"},
        {"", 0, "", false, "Column1_FlexGrid:Click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        TallPanel();
        // Left-overs of an earlier cell go.
        column1().setItem(0, QStringLiteral("stale"));
        Row(3, {QString::fromLatin1(c.cell), QStringLiteral("1"), QStringLiteral("X")});
        const QStringList before = Texts();
        Open(3, 1);

        EXPECT_EQ(Shown(), QStringList{QStringLiteral("Column1_FlexGrid")});
        EXPECT_EQ(QApplication::focusWidget(), &column1());
        EXPECT_EQ(Items(column1()), list);
        EXPECT_EQ(column1().listIndex(), c.index);
        EXPECT_EQ(Str(column1().text()), c.text);
        EXPECT_EQ(events, QStringList{QString::fromLatin1(c.event)});
        EXPECT_EQ(OwnVisible(InnerPicture), c.panelKept);
        EXPECT_EQ(ScrollBarActive, c.panelKept);
        EXPECT_EQ(scrollCalls, c.panelKept ? std::vector<bool>{} : std::vector<bool>{false});
        EXPECT_EQ(closed().count(), 0);
        EXPECT_EQ(editable().count(), 0);
        EXPECT_EQ(Texts(), before);
        EXPECT_TRUE(messages.shown.empty());
    }
}

// The row-number column and the columns without choices open nothing: both
// parameter combos are left empty and the grid as it was.
TEST_F(CellEditor, CellsWithoutChoicesOpenNothing) {
    struct Case {
        const char* command;
        int column;
    };
    const Case cases[] = {
        {"SET_LP", 0},
        {"", 0},
        {"SET_LP", 6},
        {"SET_LP", 5},
        {"RESET_CARD", 3},
        {"SET_MAX_V", 5},
        {"SET_ENCODER", 7},
        {"GET_ERROR", 3},
        {"GET_LATCH", 4},
        {"STOP_WAIT", 4},
        {"INTFACTOR_DISABLE", 5},
        {"LINE_SCAN_START", 6},
        {"LINE_SCAN_OFFSET2", 14},
        {"MP_VAR_CALCULATE", 7},
        {"MP_IF", 6},
        {"MP_SET_RINT", 3},
    };
    Row(2, {QStringLiteral("SET_V"),
            QStringLiteral("1"),
            QStringLiteral("X"),
            QStringLiteral("5"),
            {},
            {},
            {},
            {},
            {},
            {},
            {},
            {},
            {},
            {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " column " + std::to_string(c.column));
        TallPanel();
        grid().setTextMatrix(5, 1, QString::fromLatin1(c.command));
        grid().setTextMatrix(5, 3, QStringLiteral("7"));
        const QStringList before = Texts();
        Open(5, c.column);
        EXPECT_TRUE(Shown().isEmpty());
        EXPECT_EQ(closed().count(), 0);
        EXPECT_EQ(editable().count(), 0);
        EXPECT_EQ(closed().text(), u"");
        EXPECT_EQ(editable().text(), u"");
        EXPECT_TRUE(events.isEmpty());
        EXPECT_EQ(Texts(), before);
        EXPECT_TRUE(OwnVisible(InnerPicture));
        EXPECT_TRUE(ScrollBarActive);
        EXPECT_TRUE(messages.shown.empty());
    }
}

// A parameter cell of a row without a command hides the panel's sheet and
// its scroll bar and opens nothing.
TEST_F(CellEditor, ParameterCellOfARowWithoutACommandHidesThePanel) {
    Row(4, {QString(), QStringLiteral("1"), QStringLiteral("X")});
    for (int column : {2, 3, 9}) {
        SCOPED_TRACE(column);
        TallPanel();
        table->CreateNewColumn(10);
        const QStringList before = Texts();
        Open(4, column);
        EXPECT_TRUE(Shown().isEmpty());
        EXPECT_FALSE(OwnVisible(InnerPicture));
        EXPECT_FALSE(ScrollBarActive);
        EXPECT_EQ(scrollCalls, std::vector<bool>{false});
        EXPECT_EQ(closed().count(), 0);
        EXPECT_EQ(editable().count(), 0);
        EXPECT_EQ(Texts(), before);
        EXPECT_TRUE(messages.shown.empty());
    }
}

// A name that is no command name is reported once, then the row is blanked
// from column 1 and the trailing columns nobody uses are dropped.
TEST_F(CellEditor, WrongCommandName) {
    struct Case {
        const char* name;
        int column;
        bool otherRow;  // row 6 holds SET_LP with columns 3 and 4
        int colsAfter;
    };
    const Case cases[] = {
        {"set_lp", 3, true, 5},   {"Set_Lp", 2, false, 3}, {"SET_LPX", 4, true, 5},
        {"SET_LP ", 6, false, 3}, {"SETLP", 3, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        grid().clearCells();
        grid().setCols(3);
        table->RowIndexNumberDisplay();
        Row(2, {QString::fromLatin1(c.name), QStringLiteral("1"), QStringLiteral("X"),
                QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("9")});
        if (c.otherRow)
            Row(6, {QStringLiteral("SET_LP"), QStringLiteral("2"), QStringLiteral("Y"),
                    QStringLiteral("300")});
        Open(2, c.column);

        ASSERT_EQ(messages.shown.size(), 1u);
        const MessageRequest& box = messages.shown.front();
        EXPECT_EQ(box.text, u"Wrong CommandName");
        EXPECT_EQ(box.title, u"");
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        EXPECT_EQ(box.icon, MsgIcon::None);

        EXPECT_EQ(grid().cols(), c.colsAfter);
        EXPECT_EQ(grid().textMatrix(2, 0), u"2");
        for (int col = 1; col < grid().cols(); ++col) EXPECT_EQ(grid().textMatrix(2, col), u"");
        if (c.otherRow) {
            EXPECT_EQ(grid().textMatrix(6, 4), u"300");
        }
        EXPECT_TRUE(Shown().isEmpty());
        EXPECT_EQ(closed().count(), 0);
        EXPECT_EQ(editable().count(), 0);
        EXPECT_TRUE(OwnVisible(InnerPicture));
    }
}

TEST(CellOverlayGeometry, FollowsTheCellAndEndsAtTheGridsEdge) {
    struct Case {
        const char* what;
        QRect cell;  // within the grid
        QRect grid;  // within its parent
        int left, top, width;
    };
    const Case cases[] = {
        {"inside", {120, 40, 53, 20}, {5, 5, 690, 320}, 125, 45, 53},
        {"ends at the edge", {637, 40, 53, 20}, {5, 5, 690, 320}, 642, 45, 53},
        {"passes the edge", {660, 61, 53, 20}, {5, 5, 690, 320}, 665, 66, 30},
        {"one pixel inside", {689, 61, 53, 20}, {5, 5, 690, 320}, 694, 66, 1},
        {"starts at the edge", {690, 61, 53, 20}, {5, 5, 690, 320}, 695, 66, 1},
        {"outside", {900, 61, 53, 20}, {5, 5, 690, 320}, 905, 66, 1},
        {"left of the view", {-30, 61, 53, 20}, {5, 5, 690, 320}, -25, 66, 53},
    };
    for (const Case& c : cases) {
        const OverlayGeometry g = CellOverlayGeometry(c.cell, c.grid);
        EXPECT_EQ(g.left, c.left) << c.what;
        EXPECT_EQ(g.top, c.top) << c.what;
        EXPECT_EQ(g.width, c.width) << c.what;
    }
}

// The overlay lies on the cell: inside the grid (a parameter editor at least
// 73 pixels wide from the cell's left edge), cut at the grid's right edge,
// and one pixel wide for a cell beyond the view. The grid's font size goes
// over, its face does not.
TEST_F(CellEditor, OverlayLiesOnTheCell) {
    QFont font = grid().font();
    font.setFamily(QStringLiteral("Courier"));
    font.setPointSize(13);
    grid().setFont(font);
    grid().setGeometry(5, 5, 300, 320);
    Row(2, {QStringLiteral("SYNC_ACTION"), QStringLiteral("1"), QStringLiteral("X"),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    QApplication::processEvents();

    // Which columns stand inside, across and beyond the right edge.
    const auto cellInPage = [this](int c) {
        const QRect r = grid().visualRect(grid().model()->index(2, c));
        return QRect(grid().viewport()->mapTo(page, r.topLeft()), r.size());
    };
    const int right = grid().x() + grid().width();
    int inside = -1, across = -1, beyond = -1;
    for (int c = 1; c < grid().cols(); ++c) {
        const QRect r = cellInPage(c);
        if (r.right() < right && inside < 0 && c >= 2) inside = c;
        if (r.left() < right && r.left() + r.width() > right) across = c;
        if (r.left() > right && beyond < 0) beyond = c;
    }
    ASSERT_GT(inside, 1);
    ASSERT_GT(across, inside);
    ASSERT_GT(beyond, across);

    for (int c : {1, inside, across, beyond}) {
        SCOPED_TRACE(c);
        Open(2, c);
        ASSERT_EQ(Shown().size(), 1);
        const ComboBox& combo = *window.findChild<ComboBox*>(Shown().front());
        const QRect cell = cellInPage(c);
        EXPECT_EQ(combo.x(), cell.left());
        EXPECT_EQ(combo.y(), cell.top());
        if (c == across) {
            EXPECT_EQ(combo.x() + combo.width(), right);
            EXPECT_LT(combo.width(), cell.width());
        } else if (c == beyond) {
            EXPECT_EQ(combo.width(), 1);
        } else if (c == 1) {
            EXPECT_EQ(combo.width(), cell.width());
        } else {
            // A parameter editor is never narrower than the panel's
            // parameter combos (1100 twips).
            EXPECT_EQ(combo.width(), std::max(cell.width(), 73));
        }
        EXPECT_EQ(combo.font().pointSize(), 13);
        EXPECT_NE(combo.font().family(), u"Courier");
    }
}

// Every command's card column offers "1" and "2"; an empty card cell selects
// "1", a filled one shows its text.
TEST_F(CellEditor, CardColumnOfEveryCommand) {
    const QStringList card{QStringLiteral("1"), QStringLiteral("2")};
    for (const QString& name : CommandNames()) {
        SCOPED_TRACE(Str(name));
        for (const char* cell : {"", "2", "7"}) {
            Row(1, {name, QString::fromLatin1(cell)});
            Open(1, 2);
            EXPECT_EQ(Shown(), QStringList{QStringLiteral("rComboBox_FlexGrid")});
            EXPECT_EQ(QApplication::focusWidget(), &closed());
            EXPECT_EQ(Items(closed()), card);
            EXPECT_EQ(Str(closed().text()), *cell ? cell : "1");
            EXPECT_EQ(closed().listIndex(), *cell == '\0' ? 0 : (*cell == '2' ? 1 : -1));
            EXPECT_EQ(editable().count(), 0);
        }
    }
}

// The list a cell opens is of the kind of the panel combo bound to the same
// column: a closed list where the panel has a choice combo (the card combo,
// cbo_N_Read or its twin), an editable list where it has a value combo
// (cbo_N_Write or its twin). Checked for every command and every column the
// command's row has.
TEST_F(CellEditor, KindAgreesWithTheBoundPanelCombo) {
    int columnsChecked = 0;
    // One column past the widest row, so that every click lands on its column.
    table->CreateNewColumn(16);
    for (const QString& name : CommandNames()) {
        SCOPED_TRACE(Str(name));
        const std::optional<panels::PanelPlan> plan = panels::PanelPlanFor(name, true);
        ASSERT_TRUE(plan.has_value());
        // The shown panel combos by the column they are bound to.
        std::map<int, QString> bound;
        for (const panels::ControlPlan& control : plan->controls) {
            if (panels::KindOf(control.id) != panels::ControlKind::ComboBox) continue;
            const std::string_view n = panels::ControlName(control.id);
            const QString comboName = QString::fromLatin1(n.data(), qsizetype(n.size()));
            const int column = BoundColumn(comboName);
            if (column == 0) continue;
            EXPECT_EQ(bound.count(column), 0u) << column;
            bound[column] = comboName;
        }
        const int last = LastChoiceColumn(name);
        ASSERT_GE(last, 2);
        Row(1, {name});
        for (int column = 2; column <= last + 1; ++column) {
            SCOPED_TRACE(column);
            Open(1, column);
            if (column > last) {
                EXPECT_TRUE(Shown().isEmpty());
                continue;
            }
            ASSERT_EQ(bound.count(column), 1u);
            const QString& combo = bound[column];
            const bool choice = combo == u"CardNo_ComboBox" || combo.contains(u"_Read");
            EXPECT_EQ(Shown(), QStringList{choice ? QStringLiteral("rComboBox_FlexGrid")
                                                  : QStringLiteral("writeComboBox_FlexGrid")})
                << Str(combo);
            ++columnsChecked;
        }
    }
    EXPECT_EQ(columnsChecked, 124 + 269);
}

// The lists the cells offer, through the combos: which combo opens, its
// item count, items at given indices, and what the cell's text selects or
// shows. A text that is no item of a closed list is shown as it is.
TEST_F(CellEditor, ListsOfTheCells) {
    enum List { R, W };
    struct Case {
        const char* command;
        int column;
        const char* cell;
        List list;
        int count;
        std::vector<std::pair<int, const char*>> at;
        int index;  // listIndex afterwards
        const char* text;
    };
    const Case cases[] = {
        // Machine-data numbers: typed or picked, no variable names.
        {"READ_MD", 3, "", W, 2048, {{0, "0"}, {1, "1"}, {2047, "2047"}}, 0, "0"},
        {"WRITE_MD", 3, "", W, 2048, {{1023, "1023"}, {2047, "2047"}}, 0, "0"},
        {"WRITE_MD", 4, "", W, 0, {}, -1, ""},
        {"EXD_CP", 4, "-3000", W, 0, {}, -1, "-3000"},
        {"MP_IF",
         4,
         "",
         R,
         6,
         {{0, "<"}, {1, ">"}, {2, "<="}, {3, ">="}, {4, "=="}, {5, "!="}},
         0,
         "<"},
        {"MP_VAR_CALCULATE", 4, "", R, 4, {{0, "+"}, {1, "-"}, {2, "*"}, {3, "/"}}, 0, "+"},
        {"INTFACTOR_ENABLE", 5, "", R, 20, {{0, "ISR1"}, {9, "ISR10"}, {19, "ISR20"}}, 0, "ISR1"},
        {"INTFACTOR_ENABLE", 4, "", R, 136, {{7, "7"}, {8, "bVAR0"}, {135, "bVAR127"}}, 0, "0"},
        {"SET_LP",
         3,
         "",
         R,
         143,
         {{0, "X"}, {4, "XY"}, {14, "XYZU"}, {15, "bVAR0"}, {142, "bVAR127"}},
         0,
         "X"},
        {"SET_LP", 4, "", W, 512, {{0, "VAR0"}, {511, "VAR511"}}, -1, ""},
        {"SET_LP", 4, "1000", W, 512, {}, -1, "1000"},
        {"SET_HV", 3, "XZ", R, 143, {}, 5, "XZ"},
        {"GET_DI", 4, "", R, 138, {{9, "9"}, {10, "bVAR0"}, {137, "bVAR127"}}, 0, "0"},
        {"TORVO_IN", 3, "", R, 144, {{15, "15"}, {16, "bVAR0"}}, 0, "0"},
        {"SET_FILTER", 4, "", R, 134, {{3, "4"}, {5, "16"}, {6, "bVAR0"}}, 0, "0"},
        {"AXIS_ASSIGN", 5, "", R, 133, {{0, "0"}, {4, "U"}, {132, "bVAR127"}}, 0, "0"},
        {"VECTOR_SPEED", 3, "", R, 140, {{11, "11"}, {12, "bVAR0"}}, 0, "0"},
        {"SYNC_ACTION", 11, "", R, 149, {{20, "20"}, {21, "bVAR0"}, {148, "bVAR127"}}, 0, "0"},
        {"SET_OUT", 3, "", R, 130, {{1, "Y"}, {2, "bVAR0"}}, 0, "X"},
        {"MIX_2D_CONTINUE", 4, "", R, 133, {{0, "1"}, {4, "5"}, {5, "bVAR0"}}, 0, "1"},
        {"RATIO_INITIAL", 8, "", R, 255, {{126, "127"}, {127, "bVAR0"}, {254, "bVAR127"}}, 0, "1"},
        {"GET_RINT_STATE", 3, "", R, 8, {{0, "1"}, {3, "8"}, {7, "128"}}, 0, "1"},
        {"MP_CREATE", 3, "", R, 177, {{156, "MP157"}, {157, "ISR1"}, {176, "ISR20"}}, 0, "MP1"},
        {"READ_VAR", 3, "", R, 512, {{511, "VAR511"}}, 0, "VAR0"},
        {"WRITE_bVAR", 4, "", R, 256, {{255, "255"}}, 0, "0"},
        // Texts that are no item of the closed list stay as they are.
        {"CONTINUE_INTP", 3, "bVAR5", R, 4, {{3, "U"}}, -1, "bVAR5"},
        {"GET_DI_ALL", 3, "bVAR2", R, 4, {}, -1, "bVAR2"},
        {"EXD_MP", 3, "XYZU", R, 4, {}, -1, "XYZU"},
        {"HOME_LIMIT", 4, "5", R, 130, {{1, "1"}, {2, "bVAR0"}}, -1, "5"},
        {"SET_LP", 3, "bVAR5", R, 143, {}, 20, "bVAR5"},
        // Where an empty cell does not take the first item, or takes it in
        // the editable list.
        {"WRITE_VAR", 3, "", W, 512, {{0, "VAR0"}}, 0, "VAR0"},
        {"MP_SET_VAR", 3, "", W, 512, {}, 0, "VAR0"},
        {"MP_SET_RVAR", 3, "", W, 512, {}, 0, "VAR0"},
        {"WRITE_VAR", 3, "VAR9", W, 512, {}, 9, "VAR9"},
        {"MP_FOR", 3, "", W, 512, {}, -1, ""},
        {"MP_TIMER", 3, "", W, 512, {}, -1, ""},
        {"MP_FOR", 3, "0", W, 512, {}, -1, "0"},
        {"SET_NHOME", 4, "", R, 130, {{1, "1"}}, -1, ""},
        {"SET_HOME_EDGE", 4, "1", R, 130, {}, 1, "1"},
        {"LINE_SCAN_OFFSET2", 3, "", W, 0, {}, -1, "0"},
        {"LINE_SCAN_OFFSET2", 4, "", R, 256, {{127, "127"}, {128, "-1"}, {255, "-128"}}, -1, ""},
        {"LINE_SCAN_OFFSET2", 4, "-5", R, 256, {}, 132, "-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " column " + std::to_string(c.column) + " cell \"" +
                     c.cell + "\"");
        QStringList row{QString::fromLatin1(c.command)};
        for (int col = 2; col < c.column; ++col) row << QStringLiteral("1");
        row << QString::fromLatin1(c.cell);
        grid().clearCells();
        Row(3, row);
        const QStringList before = Texts();
        Open(3, c.column);

        ComboBox& combo = c.list == R ? closed() : editable();
        ComboBox& other = c.list == R ? editable() : closed();
        EXPECT_EQ(Shown(), QStringList{combo.objectName()});
        EXPECT_EQ(QApplication::focusWidget(), &combo);
        ASSERT_EQ(combo.count(), c.count);
        for (const auto& [index, item] : c.at) EXPECT_EQ(Str(combo.itemText(index)), item) << index;
        EXPECT_EQ(combo.listIndex(), c.index);
        EXPECT_EQ(Str(combo.text()), c.text);
        EXPECT_EQ(other.count(), 0);
        EXPECT_EQ(Texts(), before);
    }
}

// Clicking one cell after another leaves nothing of the earlier list.
TEST_F(CellEditor, EveryOpeningStartsFromEmptyLists) {
    Row(1, {QStringLiteral("SET_SLMT"), QStringLiteral("1"), QStringLiteral("XY"),
            QStringLiteral("100"), QStringLiteral("-100"), QStringLiteral("1")});
    Open(1, 3);
    EXPECT_EQ(closed().count(), 143);
    Open(1, 4);
    EXPECT_EQ(closed().count(), 0);
    EXPECT_EQ(closed().text(), u"");
    EXPECT_EQ(editable().count(), 512);
    EXPECT_EQ(editable().text(), u"100");
    Open(1, 6);
    EXPECT_EQ(editable().count(), 0);
    EXPECT_EQ(editable().text(), u"");
    EXPECT_EQ(closed().count(), 130);
    EXPECT_EQ(closed().text(), u"1");
}

TEST_F(CellEditor, FillCellAxisListWritesOverWhatIsThere) {
    ComboBox& combo = closed();
    for (int i = 0; i < 150; ++i) combo.setItem(i, QStringLiteral("a%1").arg(i));
    combo.setText(QStringLiteral("kept"));
    events.clear();
    FillCellAxisList(combo);
    const QStringList items = Items(combo);
    ASSERT_EQ(items.size(), 150);
    EXPECT_EQ(items.mid(0, 15).join(u' '), u"X Y Z U XY XZ XU YZ YU ZU XYZ XYU XZU YZU XYZU");
    EXPECT_EQ(items[15], u"bVAR0");
    EXPECT_EQ(items[142], u"bVAR127");
    EXPECT_EQ(items[143], u"a143");
    EXPECT_EQ(combo.text(), u"kept");
    EXPECT_TRUE(events.isEmpty());
}

// An editor the operator has left (the focus went back to the grid) ignores
// the wheel: text, item and cell stay, and the wheel gives it no focus. With
// the focus an editor turns to its next item, as before.
TEST_F(CellEditor, AnEditorWithoutTheFocusLeavesTheWheelAlone) {
    struct Case {
        int column;
        bool focused;
        const char* editor;
        const char* text;  // afterwards
        int index;
        QStringList events;
    };
    const Case cases[] = {
        {1, false, "Column1_FlexGrid", "SET_LP", 27, {}},
        {3, false, "rComboBox_FlexGrid", "XY", 4, {}},
        {4, false, "writeComboBox_FlexGrid", "1000", -1, {}},
        {1, true, "Column1_FlexGrid", "GET_LP", 28, {"Column1_FlexGrid:Click"}},
        {3, true, "rComboBox_FlexGrid", "XZ", 5, {"rComboBox_FlexGrid:Click"}},
        {4, true, "writeComboBox_FlexGrid", "VAR0", 0, {"writeComboBox_FlexGrid:Click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.editor) + (c.focused ? ", focused" : ", not focused"));
        grid().clearCells();
        Row(3, {QStringLiteral("SET_LP"), QStringLiteral("1"), QStringLiteral("XY"),
                QStringLiteral("1000")});
        const QStringList before = Texts();
        Open(3, c.column);
        ASSERT_EQ(Shown(), QStringList{QString::fromLatin1(c.editor)});
        ComboBox& combo = *page->findChild<ComboBox*>(QString::fromLatin1(c.editor));
        if (!c.focused) grid().setFocus();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus == &combo, c.focused);
        events.clear();

        test_support::WheelOver(combo, test_support::kNotchDown);
        EXPECT_EQ(Str(combo.text()), c.text);
        EXPECT_EQ(combo.listIndex(), c.index);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(Texts(), before);  // no handler here writes the cell
        EXPECT_EQ(QApplication::focusWidget(), focus);
    }
}
