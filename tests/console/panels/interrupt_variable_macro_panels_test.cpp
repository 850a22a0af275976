// The panels of the interrupt-control, drive and stop, variable and
// machine-data, and macro-program commands on the main window's real
// controls: every panel's title, marks, rows, presets and tab positions
// written out, what a panel leaves of the one before it, and the edges of
// their lists.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <set>

#include "command_table/row_defaults.h"
#include "panel_window_fixture.h"

using namespace panels;
using C = ControlId;

namespace {

// Returns the control name as std::string, so it can be joined with + and streamed into failure
// messages.
std::string Name(ControlId id) {
    return std::string(ControlName(id));
}

QStringList Items(const ComboBox* combo) {
    // Collects every item text in list order, so whole lists can be compared in one expectation.
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// "prefix" followed by first ... last.
QStringList Numbered(const char* prefix, int first, int last) {
    // For example, Numbered("ISR", 1, 20) gives ISR1 to ISR20. An empty prefix gives plain
    // numbers, and a first greater than last gives an empty list.
    QStringList names;
    for (int n = first; n <= last; ++n) names << QString::fromLatin1(prefix) + QString::number(n);
    return names;
}

// One labelled row of a panel: the label and its caption, the control beside it, its list length
// and the text it shows.
struct RowCase {
    ControlId label;
    const char* caption;
    ControlId control;  // a combo or a read-back box
    int items;          // list entries (0 for a read-back box)
    const char* shows;  // the text shown after the build ("" when empty)
};

// One panel as the operator sees it. The card row, Add To Batch and Send are checked for every
// panel and so are not written per row.
struct PanelCase {
    const char* key;
    const char* title;
    const char* lineCost;  // the caption of lbl_MpFLines, "" when it is hidden
    // When true, lbl_ISR must be shown.
    bool isrMark;
    // Throughout kPanels, this is the number of rows plus one, since the card combo takes tab 0
    // and each row the next position.
    int sendTab;
    std::vector<RowCase> rows;
};

// Every panel of these families as the operator sees it.
const PanelCase kPanels[] = {
    // Interrupt control.
    {"ENABLE_INT", "Enable Interrupt", "MP_FL x 1", false, 1, {}},
    {"DISABLE_INT", "Disable Interrupt", "MP_FL x 1", false, 1, {}},
    {"INTFACTOR_ENABLE",
     "Set Interrupt Factor",
     "MP_FL x 1",
     true,
     4,
     {{C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU"},
      {C::lbl_2_Read, "Interrupt Factor:", C::cbo_2_Read, 136, "0"},
      {C::lbl_3_Read, "ISR:", C::cbo_3_Read, 20, "ISR1"}}},
    {"INTFACTOR_DISABLE",
     "Disable Interrupt Factor",
     "MP_FL x 1",
     true,
     3,
     {{C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU"},
      {C::lbl_2_Read, "Interrupt Factor:", C::cbo_2_Read, 136, "0"}}},
    {"ENABLE_RINT", "Enable Interrupt Return Signal", "", false, 1, {}},
    {"DISABLE_RINT", "Disable Interrupt Return Signal", "", false, 1, {}},
    {"GET_RINT_STATE",
     "Get Interrupt Return Signal",
     "",
     false,
     3,
     {{C::lbl_1_Read, "Wait No.:", C::cbo_1_Read, 8, "1"},
      {C::lbl_2_Read, "State:", C::txt_1_Read, 0, ""}}},
    // Drive and stop.
    {"DRV_HOLD",
     "Holding Driving Command",
     "MP_FL x 1",
     true,
     2,
     {{C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU"}}},
    {"DRV_START",
     "Continue Driving",
     "MP_FL x 1",
     true,
     2,
     {{C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU"}}},
    {"STOP_WAIT",
     "Wait for the Motion to Complete",
     "",
     false,
     2,
     {{C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU"}}},
    {"STOP_SLOWLY",
     "Gradual Stopping of the Motion",
     "MP_FL x 1",
     false,
     2,
     {{C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU"}}},
    {"STOP_SUDDENLY",
     "Stops Immediately the Assigned Axes",
     "MP_FL x 1",
     false,
     2,
     {{C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU"}}},
    {"VSTOP_SLOWLY", "Gradually Stops Interpolation Motion", "MP_FL x 1", false, 1, {}},
    {"VSTOP_SUDDENLY", "Immediately Stops Interpolation Motion", "MP_FL x 1", false, 1, {}},
    {"CLEAR_STOP", "Clear Stop Status", "MP_FL x 1", false, 1, {}},
    {"INTP_END",
     "End of Interpolation",
     "MP_FL x 1",
     false,
     2,
     {{C::lbl_1_Read, "Interpolation Type:", C::cbo_1_Read, 130, "0"}}},
    // Variables and machine data.
    {"LOAD_INITIAL", "Load Initial Setting", "", false, 1, {}},
    {"READ_bVAR",
     "Reads the Variable Value",
     "",
     false,
     3,
     {{C::lbl_1_Read, "Variable:", C::cbo_1_Read, 128, "bVAR0"},
      {C::lbl_2_Read, "byte data:", C::txt_1_Read, 0, ""}}},
    {"WRITE_bVAR",
     "Assigns a Value to the Variable",
     "",
     false,
     3,
     {{C::lbl_1_Read, "Variable:", C::cbo_1_Read, 128, "bVAR0"},
      {C::lbl_2_Read, "Variable Value:", C::cbo_2_Read, 256, "0"}}},
    {"READ_VAR",
     "Returns the Value of a Variable",
     "",
     false,
     3,
     {{C::lbl_1_Read, "Variable:", C::cbo_1_Read, 512, "VAR0"},
      {C::lbl_2_Write, "long data:", C::txt_1_Write, 0, ""}}},
    {"WRITE_VAR",
     "Assigns a Value to the Variable",
     "",
     false,
     3,
     {{C::lbl_1_Write, "Variable:", C::cbo_1_Write, 512, "VAR0"},
      {C::lbl_2_Write, "Variable Value:", C::cbo_2_Write, 0, "0"}}},
    {"READ_MD",
     "Get a Value from the Machine Data",
     "",
     false,
     4,
     {{C::lbl_1_Write, "MD:", C::cbo_1_Write, 2048, "0"},
      {C::lbl_2_Write, "long data:", C::txt_1_Write, 0, ""},
      {C::lbl_3_Write, "float data:", C::txt_2_Write, 0, ""}}},
    {"WRITE_MD",
     "Assign a Value to the Machine Data",
     "",
     false,
     4,
     {{C::lbl_1_Write, "MD:", C::cbo_1_Write, 2048, "0"},
      {C::lbl_2_Write, "long data:", C::cbo_2_Write, 0, "0"},
      {C::lbl_3_Write, "float data:", C::cbo_3_Write, 0, "0"}}},
    // Macro programs: routines and variables.
    {"MP_CREATE",
     "Create a Macro-Programm",
     "",
     false,
     2,
     {{C::lbl_1_Read, "MP Variable:", C::cbo_1_Read, 177, "MP1"}}},
    {"ISR_CREATE",
     "Create a ISR",
     "",
     false,
     2,
     {{C::lbl_1_Read, "ISR Variable:", C::cbo_1_Read, 20, "ISR1"}}},
    {"ISR_CLOSE", "End of Macro-Programm", "", false, 1, {}},
    {"MP_CLOSE", "End of Macro-Programm", "MP_FL x 1", false, 1, {}},
    {"MP_CALL",
     "Macro-Programm Call",
     "MP_FL x 1",
     false,
     2,
     {{C::lbl_1_Read, "MP Variable:", C::cbo_1_Read, 157, "MP1"}}},
    {"MP_SET_VAR",
     "Assign the MP-Variable a Value",
     "MP_FL x 1",
     true,
     3,
     {{C::lbl_1_Write, "Variable:", C::cbo_1_Write, 512, "VAR0"},
      {C::lbl_2_Write, "Value:", C::cbo_2_Write, 0, "1"}}},
    {"MP_SET_RVAR",
     "Set Return Variable",
     "MP_FL x 1",
     true,
     2,
     {{C::lbl_1_Write, "Variable Name:", C::cbo_1_Write, 512, "VAR0"}}},
    // Macro programs: arithmetic, loops, conditions and timing.
    {"MP_VAR_CALCULATE",
     "Variable Arithmetic Operation",
     "MP_FL x 1",
     true,
     5,
     {{C::lbl_1_Write, "Variable 1:", C::cbo_1_Write, 512, ""},
      {C::lbl_2_Read, "Operator:", C::cbo_2_Read, 4, "+"},
      {C::lbl_3_Write, "Variable 2:", C::cbo_3_Write, 512, ""},
      {C::lbl_4_Write, "Result Variable:", C::cbo_4_Write, 512, "VAR0"}}},
    {"MP_FOR",
     "For-Next Loop: For ...",
     "MP_FL x 1",
     false,
     2,
     {{C::lbl_1_Write, "Variable:", C::cbo_1_Write, 512, "0"}}},
    {"MP_NEXT", "For-Next Loop: Next", "MP_FL x 1", false, 1, {}},
    {"MP_IF",
     "If-Else-End If Statement: If...",
     "MP_FL x 1",
     true,
     4,
     {{C::lbl_1_Write, "Variable 1:", C::cbo_1_Write, 512, "0"},
      {C::lbl_2_Read, "Operator:", C::cbo_2_Read, 6, "<"},
      {C::lbl_3_Write, "Variable 2:", C::cbo_3_Write, 512, "0"}}},
    {"MP_ELSE", "If-Else-End If Statement: Else...", "MP_FL x 1", true, 1, {}},
    {"MP_IF_END", "If-Else-End If Statement: ...End If", "MP_FL x 1", true, 1, {}},
    {"MP_TIMER",
     "Timer Setting",
     "MP_FL x 1",
     false,
     2,
     {{C::lbl_1_Write, "Variable Name:", C::cbo_1_Write, 512, "VAR0"}}},
    {"MP_STOP_WAIT",
     "Stop and Wait for the Motion to End",
     "MP_FL x 1",
     false,
     2,
     {{C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU"}}},
    {"MP_SET_RINT", "Interrupt Response", "MP_FL x 1", true, 1, {}},
};

// Adds helpers over PanelWindow: the set of shown controls, the text a row control shows, and the
// object names in focus order.
class Families : public PanelWindow {
  protected:
    // Every panel control (the frame aside) that is shown.
    std::set<ControlId> Visible() {
        std::set<ControlId> shown;
        // Starts at 1 to skip the frame and keeps each control that OwnVisible reports as shown.
        for (int i = 1; i < kControlCount; ++i)
            if (OwnVisible(Ctl(static_cast<ControlId>(i)))) shown.insert(static_cast<ControlId>(i));
        return shown;
    }
    QString Shows(ControlId id) {
        // A combo's text comes first, then a line edit's text. Any other control gives an empty
        // string.
        if (ComboBox* combo = Cbo(id)) return combo->text();
        if (auto* box = qobject_cast<QLineEdit*>(Ctl(id))) return box->text();
        return QString();
    }
    // The shown controls that take focus, in the order of the focus chain
    // from the card combo once round. "Add To Batch" has no tab position of
    // its own and is left out.
    std::vector<std::string> TabStops() {
        std::vector<std::string> order;
        // No length limit is given, and cmdAddToList is passed as the widget to leave out of the
        // walk.
        for (QWidget* w : FocusOrder(std::numeric_limits<std::size_t>::max(), P().cmdAddToList))
            order.push_back(w->objectName().toStdString());
        return order;
    }
};

}  // namespace

TEST_F(Families, SetInterruptFactorInDetail) {
    // A panel with more rows than INTFACTOR_ENABLE, so any row it leaves shown would show up in
    // Visible().
    Show("LINE_SCAN_OFFSET2");  // twelve rows
    Show("INTFACTOR_ENABLE");
    EXPECT_EQ(ControlCaption(P().Frame_Input), "Set Interrupt Factor");
    EXPECT_EQ(P().lbl_MpFLines->text(), "MP_FL x 1");
    EXPECT_EQ(P().lbl_ISR->text(), "ISR");
    EXPECT_EQ(P().CardNo_Label1->text(), "Card Number:");
    EXPECT_EQ(P().CardNo_ComboBox->text(), "1");
    // The card combo sits at 480 twips. The rows below it follow 400 twips apart, at 880, 1280 and
    // 1680.
    EXPECT_EQ(TwipsGeometry(P().CardNo_ComboBox).top, 480);

    struct Row {
        int slot;
        const char* label;
        int items;
        const char* shows;
        int top;
    };
    // 143 is the 15 axis entries plus bVAR0..bVAR127, 136 is the eight digits plus the same 128
    // names, and 20 is ISR1 to ISR20.
    const Row rows[] = {
        {1, "Axis:", 143, "XYZU", 880},
        {2, "Interrupt Factor:", 136, "0", 1280},
        {3, "ISR:", 20, "ISR1", 1680},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(P().lbl_Read[r.slot]->text(), r.label);
        EXPECT_EQ(TwipsGeometry(P().lbl_Read[r.slot]).top, r.top);
        EXPECT_EQ(TwipsGeometry(P().cbo_Read[r.slot]).top, r.top);
        EXPECT_EQ(P().cbo_Read[r.slot]->count(), r.items);
        EXPECT_EQ(P().cbo_Read[r.slot]->text(), r.shows);
    }
    const ComboBox* axis = P().cbo_Read[1];
    // Index 14 is "XYZU", the last axis entry; index 15 starts the bVAR names and 142 ends them.
    EXPECT_EQ(axis->listIndex(), 14);
    EXPECT_EQ(axis->itemText(15), "bVAR0");
    EXPECT_EQ(axis->itemText(142), "bVAR127");
    // The first nine entries are 0 to 7 followed by bVAR0.
    EXPECT_EQ(Items(P().cbo_Read[2]).mid(0, 9),
              (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "bVAR0"}));
    EXPECT_EQ(P().cbo_Read[2]->itemText(135), "bVAR127");
    EXPECT_EQ(Items(P().cbo_Read[3]), Numbered("ISR", 1, 20));

    EXPECT_EQ(TabStops(), (std::vector<std::string>{"CardNo_ComboBox", "cbo_1_Read", "cbo_2_Read",
                                                    "cbo_3_Read", "Send_Button"}));
    // Twelve controls are shown; the frame is never in Visible's set.
    EXPECT_EQ(Visible(), (std::set<ControlId>{C::lbl_MpFLines, C::lbl_ISR, C::CardNo_Label1,
                                              C::CardNo_ComboBox, C::lbl_1_Read, C::cbo_1_Read,
                                              C::lbl_2_Read, C::cbo_2_Read, C::lbl_3_Read,
                                              C::cbo_3_Read, C::cmdAddToList, C::Send_Button}));

    // "Disable Interrupt Factor": the same first two rows, no third.
    Show("INTFACTOR_DISABLE");
    // INTFACTOR_DISABLE keeps the presets of the first two rows.
    EXPECT_EQ(P().cbo_Read[1]->text(), "XYZU");
    EXPECT_EQ(P().cbo_Read[2]->text(), "0");
    EXPECT_FALSE(OwnVisible(P().cbo_Read[3]));
    EXPECT_FALSE(OwnVisible(P().lbl_Read[3]));
    // The third combo is emptied as well as hidden, so a later panel cannot find the ISR names
    // left in it.
    EXPECT_EQ(P().cbo_Read[3]->count(), 0);
    EXPECT_EQ(TabStops(), (std::vector<std::string>{"CardNo_ComboBox", "cbo_1_Read", "cbo_2_Read",
                                                    "Send_Button"}));
}

// Each panel shown right after panels with more or other rows: only its own
// controls are visible, with its title, marks, labels, presets and tab
// positions; shown twice, its lists have the same length.
TEST_F(Families, EveryPanelShowsItsRowsAndNothingOfThePanelBefore) {
    // Counts the panels run, checked against 39 at the end.
    int count = 0;
    for (const PanelCase& pc : kPanels) {
        ++count;
        // The three panels shown before bring rows, read-back boxes and write slots the panel may
        // lack. The panel itself comes last, so a second showing must give the same list lengths,
        // with no list doubled.
        for (const char* before : {"MP_VAR_CALCULATE", "READ_MD", "WRITE_VAR", pc.key}) {
            SCOPED_TRACE(std::string(pc.key) + " after " + before);
            Show(before);
            Show(pc.key);

            EXPECT_TRUE(OwnVisible(P().Frame_Input));
            EXPECT_EQ(ControlCaption(P().Frame_Input), pc.title);
            std::set<ControlId> expected = {C::CardNo_Label1, C::CardNo_ComboBox, C::cmdAddToList,
                                            C::Send_Button};
            // A lineCost of "" means the line cost label must stay hidden; a non-empty one must
            // also be the label's text.
            if (*pc.lineCost) {
                expected.insert(C::lbl_MpFLines);
                EXPECT_EQ(P().lbl_MpFLines->text(), pc.lineCost);
            }
            if (pc.isrMark) expected.insert(C::lbl_ISR);
            EXPECT_EQ(P().CardNo_ComboBox->text(), "1");
            EXPECT_EQ(TabIndex(P().CardNo_ComboBox), 0);

            // The card combo holds tab 0, and the rows take 1, 2 and so on in order.
            int tab = 0;
            for (const RowCase& row : pc.rows) {
                SCOPED_TRACE(row.caption);
                expected.insert(row.label);
                expected.insert(row.control);
                EXPECT_EQ(ControlCaption(Ctl(row.label)), row.caption);
                EXPECT_EQ(Shows(row.control), row.shows);
                EXPECT_EQ(TabIndex(Ctl(row.control)), ++tab);
                // Cbo gives null for a read-back box, so only combos have their length checked.
                if (ComboBox* combo = Cbo(row.control)) {
                    EXPECT_EQ(combo->count(), row.items);
                }
            }
            EXPECT_EQ(TabIndex(P().Send_Button), pc.sendTab);
            const std::set<ControlId> visible = Visible();
            // Checks both directions: nothing shown beyond expected, and nothing expected left
            // hidden.
            for (ControlId id : visible)
                EXPECT_TRUE(expected.count(id)) << Name(id) << " left over";
            for (ControlId id : expected) EXPECT_TRUE(visible.count(id)) << Name(id) << " hidden";
            if (pc.rows.empty()) {
                // Only the card combo before "Send".
                EXPECT_EQ(TabStops(), (std::vector<std::string>{"CardNo_ComboBox", "Send_Button"}));
            }
        }
    }
    // kPanels has 39 rows, so this catches a loop that ran over fewer of them.
    EXPECT_EQ(count, 39);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Families, GetInterruptReturnSignalOffersTheEightBitValues) {
    // Starts from a reset panel, then fills the state box as a read would, to see the panel clear
    // it.
    W().ResetParameterPanel();
    P().txt_1_Read->setText("1");  // as a read would leave it
    Show("GET_RINT_STATE");
    // Eight powers of two, 1 to 128, one per bit of a byte.
    EXPECT_EQ(Items(P().cbo_Read[1]), (QStringList{"1", "2", "4", "8", "16", "32", "64", "128"}));
    EXPECT_EQ(P().cbo_Read[1]->listIndex(), 0);
    EXPECT_EQ(P().cbo_Read[1]->text(), "1");
    EXPECT_TRUE(OwnVisible(P().txt_1_Read));
    EXPECT_EQ(P().txt_1_Read->text(), "");
    EXPECT_EQ(TabIndex(P().txt_1_Read), 2);
    // 1280 twips is the second row, below the wait number combo.
    EXPECT_EQ(TwipsGeometry(P().txt_1_Read).top, 1280);
}

// The lists at their edges: length, entries at chosen positions, the shown
// text and the tool tip.
TEST_F(Families, ListsAtTheirEdges) {
    struct Case {
        const char* key;
        ControlId combo;
        int items;
        std::vector<std::pair<int, const char*>> at;
        const char* shows;
        const char* toolTip;
    };
    // INTP_END's 130 is "0" and "1" plus the 128 bVAR names. MP_CREATE's 177 is MP1 to MP157 at 0
    // to 156, then ISR1 to ISR20 at 157 to 176. WRITE_MD and MP_SET_VAR have no list, only a
    // preset and a range tool tip.
    const Case cases[] = {
        {"INTP_END",
         C::cbo_1_Read,
         130,
         {{0, "0"}, {1, "1"}, {2, "bVAR0"}, {129, "bVAR127"}},
         "0",
         ""},
        {"DRV_START",
         C::cbo_1_Read,
         143,
         {{14, "XYZU"}, {15, "bVAR0"}, {142, "bVAR127"}},
         "XYZU",
         ""},
        {"MP_STOP_WAIT", C::cbo_1_Read, 143, {{15, "bVAR0"}, {142, "bVAR127"}}, "XYZU", ""},
        {"WRITE_MD", C::cbo_2_Write, 0, {}, "0", "-2,147,483,648 ~ +2,147,483,647"},
        {"MP_CREATE",
         C::cbo_1_Read,
         177,
         {{0, "MP1"}, {156, "MP157"}, {157, "ISR1"}, {176, "ISR20"}},
         "MP1",
         ""},
        {"ISR_CREATE", C::cbo_1_Read, 20, {{0, "ISR1"}, {19, "ISR20"}}, "ISR1", ""},
        {"MP_SET_VAR", C::cbo_2_Write, 0, {}, "1", "-2,000,000,000 ~ +2,000,000,000"},
        {"MP_VAR_CALCULATE", C::cbo_2_Read, 4, {{0, "+"}, {1, "-"}, {2, "*"}, {3, "/"}}, "+", ""},
        {"MP_IF",
         C::cbo_2_Read,
         6,
         {{0, "<"}, {1, ">"}, {2, "<="}, {3, ">="}, {4, "=="}, {5, "!="}},
         "<",
         ""},
        {"MP_TIMER",
         C::cbo_1_Write,
         512,
         {{0, "VAR0"}, {511, "VAR511"}},
         "VAR0",
         "VAR0 ~ VAR511 or 0 ~ 2,000,000,000 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + Name(c.combo));
        Show(c.key);
        const ComboBox* combo = Cbo(c.combo);
        EXPECT_EQ(combo->count(), c.items);
        // Each listed position is checked, with the index added to the failure message.
        for (const auto& [index, item] : c.at) EXPECT_EQ(combo->itemText(index), item) << index;
        EXPECT_EQ(combo->text(), c.shows);
        // An empty toolTip field requires that the combo has no tool tip at all.
        EXPECT_EQ(combo->toolTip(), c.toolTip);
    }
}

// The generated lists, whole: every VAR list, the bVAR, byte and
// machine-data lists.
TEST_F(Families, WholeListsInAscendingOrder) {
    // The whole lists: 512 VAR names, 128 bVAR names and the 2048 machine-data numbers 0 to 2047.
    const QStringList vars = Numbered("VAR", 0, 511);
    const QStringList bVars = Numbered("bVAR", 0, 127);
    const QStringList md = Numbered("", 0, 2047);
    struct Case {
        const char* key;
        std::vector<ControlId> combos;
        // A reference, so the cases share the lists built above instead of each holding its own.
        const QStringList& items;
    };
    const Case cases[] = {
        {"READ_VAR", {C::cbo_1_Read}, vars},
        {"WRITE_VAR", {C::cbo_1_Write}, vars},
        {"MP_SET_VAR", {C::cbo_1_Write}, vars},
        {"MP_SET_RVAR", {C::cbo_1_Write}, vars},
        {"MP_VAR_CALCULATE", {C::cbo_1_Write, C::cbo_3_Write, C::cbo_4_Write}, vars},
        {"MP_FOR", {C::cbo_1_Write}, vars},
        {"MP_IF", {C::cbo_1_Write, C::cbo_3_Write}, vars},
        {"MP_TIMER", {C::cbo_1_Write}, vars},
        {"READ_bVAR", {C::cbo_1_Read}, bVars},
        {"WRITE_bVAR", {C::cbo_1_Read}, bVars},
        {"WRITE_bVAR", {C::cbo_2_Read}, Numbered("", 0, 255)},
        {"READ_MD", {C::cbo_1_Write}, md},
        {"WRITE_MD", {C::cbo_1_Write}, md},
    };
    for (const Case& c : cases) {
        Show(c.key);
        // Every listed combo of a panel must hold the whole list in ascending order, with nothing
        // missing or added.
        for (ControlId id : c.combos)
            EXPECT_EQ(Items(Cbo(id)), c.items) << c.key << " " << Name(id);
    }
    Show("WRITE_MD");
    // A spot check in the middle of the 2048-entry list, read straight from the combo.
    EXPECT_EQ(P().cbo_Write[1]->itemText(1024), "1024");
}

// "Variable 1:" and "Variable 2:" of the arithmetic panel start empty, with
// nothing chosen, also after the operator had typed into them.
TEST_F(Families, TheArithmeticPanelLeavesBothOperandsEmpty) {
    Show("MP_VAR_CALCULATE");
    // The operator types into both operands and picks "/" (index 3) before the panel is shown
    // again.
    P().cbo_Write[1]->setText("VAR9");
    P().cbo_Write[3]->setText("17");
    P().cbo_Read[2]->setListIndex(3);
    Show("MP_VAR_CALCULATE");
    for (int slot : {1, 3}) {
        EXPECT_EQ(P().cbo_Write[slot]->text(), "") << slot;
        EXPECT_EQ(P().cbo_Write[slot]->listIndex(), -1) << slot;
    }
    // The operator returns to "+", and the result slot to VAR0 at index 0.
    EXPECT_EQ(P().cbo_Read[2]->text(), "+");
    EXPECT_EQ(P().cbo_Write[4]->text(), "VAR0");
    EXPECT_EQ(P().cbo_Write[4]->listIndex(), 0);
}

TEST_F(Families, CallAfterCreateHoldsNoInterruptRoutine) {
    Show("MP_CREATE");
    // In MP_CREATE's list ISR1 sits at 157, so index 160 is ISR4.
    P().cbo_Read[1]->setListIndex(160);  // "ISR4"
    Show("MP_CALL");
    const QStringList items = Items(P().cbo_Read[1]);
    // MP_CALL's list holds only MP1 to MP157, so the ISR pick cannot carry over, and the shown
    // text returns to MP1.
    EXPECT_EQ(items, Numbered("MP", 1, 157));
    EXPECT_EQ(P().cbo_Read[1]->text(), "MP1");
}

// The macro-program panels keep presets of their own: six cells of four
// commands differ from what a new command-table row of the command gets, and
// every other cell, the card number included, is the same on both sides.
TEST_F(Families, MacroProgramPresetsDifferFromTheRowDefaultsInSixCells) {
    // The sixteen macro-program keys, compared one by one against their row defaults.
    const char* keys[] = {"MP_CREATE", "MP_CLOSE",   "ISR_CREATE",   "ISR_CLOSE",
                          "MP_CALL",   "MP_SET_VAR", "MP_SET_RVAR",  "MP_VAR_CALCULATE",
                          "MP_FOR",    "MP_NEXT",    "MP_IF",        "MP_ELSE",
                          "MP_IF_END", "MP_TIMER",   "MP_STOP_WAIT", "MP_SET_RINT"};
    std::vector<std::string> differing;  // "command column: panel / row"
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        Show(key);
        // Panel values in column order: the card number first, then each shown combo in slot
        // order, with hidden slots skipped.
        QStringList panel = {P().CardNo_ComboBox->text()};
        for (ComboBox* c : P().ParameterCombosInSlotOrder())
            if (OwnVisible(c)) panel << c->text();
        // The defaults a new command-table row for the same key gets.
        const RowDefault* row = FindRowDefault(std::string_view(key));
        ASSERT_NE(row, nullptr);
        // Row columns from 2 on line up with the panel values, column 2 being the card, so the
        // counts must match before comparing.
        ASSERT_EQ(panel.size(), row->columns - 2);
        for (int column = 2; column < row->columns; ++column) {
            const QString rowText =
                QString::fromLatin1(row->text(column).data(), qsizetype(row->text(column).size()));
            // Each mismatch is recorded as "key column: panel text / row text".
            if (panel[column - 2] != rowText)
                differing.push_back(std::string(key) + " " + std::to_string(column) + ": " +
                                    panel[column - 2].toStdString() + " / " +
                                    rowText.toStdString());
        }
    }
    // The exact six differing cells. In "MP_VAR_CALCULATE 3:  / 0" the panel side is empty,
    // because that operand starts blank.
    EXPECT_EQ(differing, (std::vector<std::string>{
                             "MP_SET_VAR 3: VAR0 / VAR1",
                             "MP_SET_RVAR 3: VAR0 / VAR1",
                             "MP_VAR_CALCULATE 3:  / 0",
                             "MP_VAR_CALCULATE 5:  / 0",
                             "MP_VAR_CALCULATE 6: VAR0 / VAR1",
                             "MP_TIMER 3: VAR0 / 0",
                         }));
}
