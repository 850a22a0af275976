// The panel table against the catalogue, the panel's controls and the
// dispatcher's keys.
#include "panels/panel_table.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <set>
#include <string>

#include "encoding/command_catalogue.h"
#include "panels/panel_plan.h"
#include "panels/parameter_panel.h"

using namespace panels;
using C = ControlId;

namespace {

// Gives the control's name as a std::string so it can go into sets, vectors and gtest messages;
// the name is also the widget's object name, which the control-id test looks up on the sheet.
std::string Name(ControlId id) {
    return std::string(ControlName(id));
}

// The order in which "Send" takes the shown combos into the command frame.
const char* const kSendOrder[] = {
    "cbo_1_Read",  "cbo_1_Write",        "cbo_1_Write_Frame2", "cbo_2_Read",
    "cbo_2_Write", "cbo_2_Read_Frame1",  "cbo_2_Write_Frame2", "cbo_3_Read",
    "cbo_3_Write", "cbo_3_Read_Frame1",  "cbo_3_Write_Frame3", "cbo_4_Read",
    "cbo_4_Write", "cbo_4_Write_Frame3", "cbo_5_Read",         "cbo_5_Write",
    "cbo_6_Read",  "cbo_6_Write",        "cbo_7_Read",         "cbo_7_Write",
    "cbo_8_Read",  "cbo_8_Write",        "cbo_9_Read",         "cbo_9_Write",
    "cbo_10_Read", "cbo_10_Write",       "cbo_11_Read",        "cbo_11_Write",
    "cbo_12_Read", "cbo_12_Write"};

// The parameter combos a plan shows, by name, in sending order.
std::vector<std::string> SentCombos(const PanelPlan& plan) {
    // Collects every control the plan shows, labels and frames included, then walks kSendOrder so
    // that only parameter combos remain, in sending order; for example a plan with lbl_1_Read,
    // cbo_2_Write and cbo_1_Read gives {"cbo_1_Read", "cbo_2_Write"}.
    std::set<std::string> shown;
    for (const ControlPlan& c : plan.controls) shown.insert(Name(c.id));
    std::vector<std::string> sent;
    for (const char* name : kSendOrder)
        if (shown.count(name)) sent.push_back(name);
    return sent;
}

}  // namespace

// The table holds exactly the catalogue's names and CONTINUE_INTP_ARRAY,
// which the dispatcher knows without a catalogue entry.
TEST(PanelTable, KeysAreTheCatalogueNamesAndContinueIntpArray) {
    // Each key goes into a set, where insert reports false for a key seen before, and FindPanel on
    // that key must return the very same row, so lookup by name and the table agree.
    std::set<std::string> keys;
    for (const PanelSpec* row : AllPanels()) {
        EXPECT_TRUE(keys.insert(std::string(row->key)).second) << row->key << " twice";
        EXPECT_EQ(FindPanel(QString::fromLatin1(row->key.data(), row->key.size())), row);
    }
    // CONTINUE_INTP_ARRAY is added by hand because it has no catalogue entry; with it the table
    // must hold 125 keys, so any row added to or dropped from the catalogue or the table fails
    // here.
    std::set<std::string> expected = {"CONTINUE_INTP_ARRAY"};
    for (const CommandEntry& e : CommandCatalogue()) expected.insert(std::string(e.name));
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(keys.size(), 125u);

    // A name of no catalogue command has no panel.
    for (const char* key : {"GET_FREE_BUFFER", "set_max_v", "Set_V", "SET_V ", "READ_BVAR", ""})
        EXPECT_EQ(FindPanel(QString::fromLatin1(key)), nullptr) << key;
    // Only CONTINUE_INTP_ARRAY builds nothing.
    for (const PanelSpec* row : AllPanels())
        EXPECT_EQ(row->builds, row->key != "CONTINUE_INTP_ARRAY") << row->key;
}

// For every command sent as a command frame, the shown combos in sending
// order carry the catalogue's parameters: a Read combo one register, a Write
// combo two, a parameter that is not sent no combo.
TEST(PanelTable, ShownCombosMatchTheCatalogueWidths) {
    // Only commands on the Fc16 or Fc16OrLibrary path send a parameter frame, so only they are
    // checked; the others are left to the read-panel test.
    for (const CommandEntry& e : CommandCatalogue()) {
        if (e.path != SendPath::Fc16 && e.path != SendPath::Fc16OrLibrary) continue;
        SCOPED_TRACE(std::string(e.name));
        // Each sent parameter maps to a register count: kWidthNotSent is skipped, kWidthDouble
        // counts 2 and any other width 1; widths (double, not sent, single) give {2, 1}.
        std::vector<int> expected;
        for (int k = 1; k <= e.parameterCount(); ++k) {
            const int w = e.widthCode(k);
            if (w == kWidthNotSent) continue;
            expected.push_back(w == kWidthDouble ? 2 : 1);
        }
        std::vector<int> shown;
        const std::optional<PanelPlan> plan = PanelPlanFor(e.nameText(), true);
        ASSERT_TRUE(plan.has_value());
        // A combo whose name contains "_Write" counts as two registers, any other as one, so
        // cbo_1_Write_Frame2 gives 2 and cbo_2_Read_Frame1 gives 1.
        for (const std::string& name : SentCombos(*plan))
            shown.push_back(name.find("_Write") != std::string::npos ? 2 : 1);
        EXPECT_EQ(shown, expected);
    }
}

// The reads name what they read in one combo and send no parameter frame.
TEST(PanelTable, ReadPanelsShowTheirAddressCombo) {
    struct Case {
        const char* key;
        std::vector<std::string> combos;
    };
    const Case cases[] = {
        {"GET_CV", {"cbo_1_Read"}},    {"GET_CA", {"cbo_1_Read"}},
        {"READ_bVAR", {"cbo_1_Read"}}, {"READ_VAR", {"cbo_1_Read"}},
        {"READ_MD", {"cbo_1_Write"}},  {"GET_RINT_STATE", {"cbo_1_Read"}},
    };
    // Reads are counted on the Fc3Read, Fc4Read and Library paths, and the count must equal the
    // number of cases, so a new read command in the catalogue fails this until it gets a case
    // here.
    int reads = 0;
    for (const CommandEntry& e : CommandCatalogue())
        if (e.path == SendPath::Fc3Read || e.path == SendPath::Fc4Read ||
            e.path == SendPath::Library)
            ++reads;
    EXPECT_EQ(reads, int(std::size(cases)));
    for (const Case& c : cases) {
        // READ_MD is the one read whose address combo is a Write combo, cbo_1_Write rather than
        // cbo_1_Read.
        const std::optional<PanelPlan> plan = PanelPlanFor(QString::fromLatin1(c.key), true);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(SentCombos(*plan), c.combos) << c.key;
    }
}

// At most one combo per slot, and every combo is bound to the column of its
// slot (slot N is command-table column N + 2).
TEST(PanelTable, OneComboPerSlot) {
    // Within one panel, every combo except the card combo must take a slot of its own; a second
    // combo on the same slot makes insert return false and names both the panel and the combo.
    for (const PanelSpec* row : AllPanels()) {
        const PanelPlan plan = BuildPanelPlan(*row, true);
        std::set<int> used;
        for (const ControlPlan& c : plan.controls) {
            if (KindOf(c.id) != ControlKind::ComboBox || c.id == C::CardNo_ComboBox) continue;
            EXPECT_TRUE(used.insert(SlotOf(c.id)).second) << row->key << " " << Name(c.id);
        }
    }
    struct Slot {
        ControlId id;
        int slot;
    };
    // The frame twins take their base slot (cbo_2_Read_Frame1 is slot 2, cbo_4_Write_Frame3 slot
    // 4), labels take their number (lbl_7_Write is 7), and the text boxes and the card combo take
    // slot 0.
    const Slot bound[] = {
        {C::cbo_1_Read, 1},         {C::cbo_12_Write, 12},      {C::cbo_2_Read_Frame1, 2},
        {C::cbo_3_Read_Frame1, 3},  {C::cbo_1_Write_Frame2, 1}, {C::cbo_2_Write_Frame2, 2},
        {C::cbo_3_Write_Frame3, 3}, {C::cbo_4_Write_Frame3, 4}, {C::txt_1_Read, 0},
        {C::txt_2_Write, 0},        {C::CardNo_ComboBox, 0},    {C::lbl_7_Write, 7},
    };
    for (const Slot& b : bound) EXPECT_EQ(SlotOf(b.id), b.slot) << Name(b.id);
}

// Every control id names a control of the panel, of its kind.
TEST(PanelTable, ControlIdsNameThePanelsControls) {
    // Builds a real panel on a bare sheet and walks the ids from 0 to kControlCount - 1 by cast,
    // so the ids must run on from 0 without gaps.
    QWidget sheet;
    ParameterPanel panel(&sheet);
    std::set<std::string> names;
    for (int i = 0; i < kControlCount; ++i) {
        const ControlId id = static_cast<ControlId>(i);
        const std::string name = Name(id);
        EXPECT_TRUE(names.insert(name).second) << name;
        // Each name must be unique and find a widget under the sheet, and qobject_cast then checks
        // that the widget has the class that KindOf gives for the id.
        QWidget* w = sheet.findChild<QWidget*>(QString::fromStdString(name));
        ASSERT_NE(w, nullptr) << name;
        switch (KindOf(id)) {
            case ControlKind::Frame:
                EXPECT_NE(qobject_cast<QGroupBox*>(w), nullptr) << name;
                break;
            case ControlKind::Label:
                EXPECT_NE(qobject_cast<QLabel*>(w), nullptr) << name;
                break;
            case ControlKind::ComboBox:
                EXPECT_NE(qobject_cast<ComboBox*>(w), nullptr) << name;
                break;
            case ControlKind::TextBox:
                EXPECT_NE(qobject_cast<QLineEdit*>(w), nullptr) << name;
                break;
            case ControlKind::Button:
                EXPECT_NE(qobject_cast<QPushButton*>(w), nullptr) << name;
                break;
        }
    }
    // 76 distinct names, one per control id.
    EXPECT_EQ(names.size(), 76u);
    EXPECT_EQ(Name(C::cbo_2_Read_Frame1), "cbo_2_Read_Frame1");
    EXPECT_EQ(Name(C::LabelBehindTextBox1), "LabelBehindTextBox1");
}

// Samples one control from each group on the panel; the combos and the text box give -1 as their
// height, the labels, frames and buttons a positive one.
TEST(PanelTable, ResetSizes) {
    struct Case {
        ControlId id;
        int width;
        int height;
    };
    const Case cases[] = {
        {C::Frame_Input, 3735, 4575},
        {C::lbl_MpFLines, 825, 195},
        {C::lbl_ISR, 375, 195},
        {C::CardNo_Label1, 1460, 288},
        {C::CardNo_ComboBox, 1100, -1},
        {C::lbl_12_Read, 1460, 288},
        {C::cbo_12_Write, 1100, -1},
        {C::LabelBehindTextBox1, 1100, 288},
        {C::txt_1_Read, 1100, -1},
        {C::Inside_Frame, 3000, 1750},
        {C::lbl_3_Read_Frame1, 1150, 288},
        {C::Frame2, 1400, 288},
        {C::lbl_4_Write_Frame3, 1400, 288},
        {C::Info2, 1400, 288},
        {C::Send_Button, 1400, 300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResetSize(c.id).width, c.width) << Name(c.id);
        EXPECT_EQ(ResetSize(c.id).height, c.height) << Name(c.id);
    }
}

// Matching is exact and case-sensitive: "r", "c1" and "set_max_v" are WrongNode while "R", "C1"
// and "SET_MAX_V" are not, a trailing blank also gives WrongNode, and the empty key acts like
// "C1".
TEST(PanelTable, DispatcherKeys) {
    struct Case {
        const char* key;
        PanelKeyAction action;
    };
    const Case cases[] = {
        {"R", PanelKeyAction::None},
        {"C1", PanelKeyAction::HideSheetAndScrollBar},
        {"", PanelKeyAction::HideSheetAndScrollBar},
        {"SET_MAX_V", PanelKeyAction::BuildPanel},
        {"READ_bVAR", PanelKeyAction::BuildPanel},
        {"MP_SET_RINT", PanelKeyAction::BuildPanel},
        {"CONTINUE_INTP_ARRAY", PanelKeyAction::BuildPanel},
        {"set_max_v", PanelKeyAction::WrongNode},
        {"Set_V", PanelKeyAction::WrongNode},
        {"GET_FREE_BUFFER", PanelKeyAction::WrongNode},
        {"SET_V ", PanelKeyAction::WrongNode},
        {"r", PanelKeyAction::WrongNode},
        {"c1", PanelKeyAction::WrongNode},
        {"D6", PanelKeyAction::WrongNode},
        {"C11", PanelKeyAction::WrongNode},
        {"D7", PanelKeyAction::WrongNode},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelKeyActionFor(QString::fromLatin1(c.key)), c.action) << c.key;
    // The folder keys form a closed list, not a pattern: near names such as "D6", "D7" and "C11"
    // are WrongNode above.
    for (const char* folder :
         {"D1",  "D2",  "D3",  "D4",  "D5", "C2", "C3",  "C4",  "C5",  "C6",  "C7",  "D71", "D72",
          "D73", "D74", "D75", "D76", "C8", "C9", "C10", "C91", "C92", "C93", "C94", "C95", "C96"})
        EXPECT_EQ(PanelKeyActionFor(QString::fromLatin1(folder)), PanelKeyAction::HideSheet)
            << folder;
}

// The item counts the table's compile-time checks rely on agree with the
// lists a plan holds.
TEST(PanelTable, ListCountsAgreeWithTheItems) {
    // For every slot of every panel, both with names and without, ListCount must equal the size of
    // the item list that ListItems returns.
    for (const PanelSpec* row : AllPanels()) {
        for (const SlotSpec& s : row->rows) {
            for (bool names : {true, false}) {
                EXPECT_EQ(ListCount(s.list, names), ListItems(s.list, names).size())
                    << row->key << " slot " << s.slot;
            }
        }
    }
}
