/*
 * Answers every per-control question (name, kind, slot, reset size) from one constant table
 * indexed directly by the ControlId value, with compile-time checks that keep table and enum in
 * step. The panel rows of all eight families are gathered once into a single list of pointers,
 * which FindPanel searches by exact key. PanelKeyActionFor classifies a dispatcher key through a
 * fixed order of tests, so its earlier tests win when a key could match more than one.
 */
#include "panels/panel_table.h"

#include <vector>

namespace panels {

namespace {

// One entry per control, read only through Info, which indexes the table by the control's enum
// value.
struct ControlInfo {
    ControlId id;
    std::string_view name;
    ControlKind kind;
    // 0 for controls outside the parameter slots; the read-back boxes txt_1_Read, txt_1_Write and
    // txt_2_Write also carry 0, so SlotOf reports no slot for them.
    int slot;
    // Width and height in twips; combos and text boxes carry kNaturalHeight, so the reset keeps
    // their own height.
    ControlSize resetSize;
};

// Every control with its name, kind, slot and the size the reset gives it,
// in the order of ControlId.
constexpr ControlInfo kControls[] = {
    {ControlId::Frame_Input, "Frame_Input", ControlKind::Frame, 0, {3735, 4575}},
    {ControlId::lbl_MpFLines, "lbl_MpFLines", ControlKind::Label, 0, {825, 195}},
    {ControlId::lbl_ISR, "lbl_ISR", ControlKind::Label, 0, {375, 195}},
    {ControlId::CardNo_Label1, "CardNo_Label1", ControlKind::Label, 0, {1460, 288}},
    {ControlId::CardNo_ComboBox,
     "CardNo_ComboBox",
     ControlKind::ComboBox,
     0,
     {1100, kNaturalHeight}},
    {ControlId::lbl_1_Read, "lbl_1_Read", ControlKind::Label, 1, {1460, 288}},
    {ControlId::cbo_1_Read, "cbo_1_Read", ControlKind::ComboBox, 1, {1100, kNaturalHeight}},
    {ControlId::lbl_2_Read, "lbl_2_Read", ControlKind::Label, 2, {1460, 288}},
    {ControlId::cbo_2_Read, "cbo_2_Read", ControlKind::ComboBox, 2, {1100, kNaturalHeight}},
    {ControlId::lbl_3_Read, "lbl_3_Read", ControlKind::Label, 3, {1460, 288}},
    {ControlId::cbo_3_Read, "cbo_3_Read", ControlKind::ComboBox, 3, {1100, kNaturalHeight}},
    {ControlId::lbl_4_Read, "lbl_4_Read", ControlKind::Label, 4, {1460, 288}},
    {ControlId::cbo_4_Read, "cbo_4_Read", ControlKind::ComboBox, 4, {1100, kNaturalHeight}},
    {ControlId::lbl_5_Read, "lbl_5_Read", ControlKind::Label, 5, {1460, 288}},
    {ControlId::cbo_5_Read, "cbo_5_Read", ControlKind::ComboBox, 5, {1100, kNaturalHeight}},
    {ControlId::lbl_6_Read, "lbl_6_Read", ControlKind::Label, 6, {1460, 288}},
    {ControlId::cbo_6_Read, "cbo_6_Read", ControlKind::ComboBox, 6, {1100, kNaturalHeight}},
    {ControlId::lbl_7_Read, "lbl_7_Read", ControlKind::Label, 7, {1460, 288}},
    {ControlId::cbo_7_Read, "cbo_7_Read", ControlKind::ComboBox, 7, {1100, kNaturalHeight}},
    {ControlId::lbl_8_Read, "lbl_8_Read", ControlKind::Label, 8, {1460, 288}},
    {ControlId::cbo_8_Read, "cbo_8_Read", ControlKind::ComboBox, 8, {1100, kNaturalHeight}},
    {ControlId::lbl_9_Read, "lbl_9_Read", ControlKind::Label, 9, {1460, 288}},
    {ControlId::cbo_9_Read, "cbo_9_Read", ControlKind::ComboBox, 9, {1100, kNaturalHeight}},
    {ControlId::lbl_10_Read, "lbl_10_Read", ControlKind::Label, 10, {1460, 288}},
    {ControlId::cbo_10_Read, "cbo_10_Read", ControlKind::ComboBox, 10, {1100, kNaturalHeight}},
    {ControlId::lbl_11_Read, "lbl_11_Read", ControlKind::Label, 11, {1460, 288}},
    {ControlId::cbo_11_Read, "cbo_11_Read", ControlKind::ComboBox, 11, {1100, kNaturalHeight}},
    {ControlId::lbl_12_Read, "lbl_12_Read", ControlKind::Label, 12, {1460, 288}},
    {ControlId::cbo_12_Read, "cbo_12_Read", ControlKind::ComboBox, 12, {1100, kNaturalHeight}},
    {ControlId::lbl_1_Write, "lbl_1_Write", ControlKind::Label, 1, {1460, 288}},
    {ControlId::cbo_1_Write, "cbo_1_Write", ControlKind::ComboBox, 1, {1100, kNaturalHeight}},
    {ControlId::LabelBehindTextBox1, "LabelBehindTextBox1", ControlKind::Label, 0, {1100, 288}},
    {ControlId::lbl_2_Write, "lbl_2_Write", ControlKind::Label, 2, {1460, 288}},
    {ControlId::cbo_2_Write, "cbo_2_Write", ControlKind::ComboBox, 2, {1100, kNaturalHeight}},
    {ControlId::txt_1_Write, "txt_1_Write", ControlKind::TextBox, 0, {1100, kNaturalHeight}},
    {ControlId::txt_1_Read, "txt_1_Read", ControlKind::TextBox, 0, {1100, kNaturalHeight}},
    {ControlId::lbl_3_Write, "lbl_3_Write", ControlKind::Label, 3, {1460, 288}},
    {ControlId::cbo_3_Write, "cbo_3_Write", ControlKind::ComboBox, 3, {1100, kNaturalHeight}},
    {ControlId::txt_2_Write, "txt_2_Write", ControlKind::TextBox, 0, {1100, kNaturalHeight}},
    {ControlId::lbl_4_Write, "lbl_4_Write", ControlKind::Label, 4, {1460, 288}},
    {ControlId::cbo_4_Write, "cbo_4_Write", ControlKind::ComboBox, 4, {1100, kNaturalHeight}},
    {ControlId::lbl_5_Write, "lbl_5_Write", ControlKind::Label, 5, {1460, 288}},
    {ControlId::cbo_5_Write, "cbo_5_Write", ControlKind::ComboBox, 5, {1100, kNaturalHeight}},
    {ControlId::lbl_6_Write, "lbl_6_Write", ControlKind::Label, 6, {1460, 288}},
    {ControlId::cbo_6_Write, "cbo_6_Write", ControlKind::ComboBox, 6, {1100, kNaturalHeight}},
    {ControlId::lbl_7_Write, "lbl_7_Write", ControlKind::Label, 7, {1460, 288}},
    {ControlId::cbo_7_Write, "cbo_7_Write", ControlKind::ComboBox, 7, {1100, kNaturalHeight}},
    {ControlId::lbl_8_Write, "lbl_8_Write", ControlKind::Label, 8, {1460, 288}},
    {ControlId::cbo_8_Write, "cbo_8_Write", ControlKind::ComboBox, 8, {1100, kNaturalHeight}},
    {ControlId::lbl_9_Write, "lbl_9_Write", ControlKind::Label, 9, {1460, 288}},
    {ControlId::cbo_9_Write, "cbo_9_Write", ControlKind::ComboBox, 9, {1100, kNaturalHeight}},
    {ControlId::lbl_10_Write, "lbl_10_Write", ControlKind::Label, 10, {1460, 288}},
    {ControlId::cbo_10_Write, "cbo_10_Write", ControlKind::ComboBox, 10, {1100, kNaturalHeight}},
    {ControlId::lbl_11_Write, "lbl_11_Write", ControlKind::Label, 11, {1460, 288}},
    {ControlId::cbo_11_Write, "cbo_11_Write", ControlKind::ComboBox, 11, {1100, kNaturalHeight}},
    {ControlId::lbl_12_Write, "lbl_12_Write", ControlKind::Label, 12, {1460, 288}},
    {ControlId::cbo_12_Write, "cbo_12_Write", ControlKind::ComboBox, 12, {1100, kNaturalHeight}},
    {ControlId::Inside_Frame, "Inside_Frame", ControlKind::Frame, 0, {3000, 1750}},
    {ControlId::lbl_2_Read_Frame1, "lbl_2_Read_Frame1", ControlKind::Label, 2, {1150, 288}},
    {ControlId::cbo_2_Read_Frame1,
     "cbo_2_Read_Frame1",
     ControlKind::ComboBox,
     2,
     {1100, kNaturalHeight}},
    {ControlId::lbl_3_Read_Frame1, "lbl_3_Read_Frame1", ControlKind::Label, 3, {1150, 288}},
    {ControlId::cbo_3_Read_Frame1,
     "cbo_3_Read_Frame1",
     ControlKind::ComboBox,
     3,
     {1100, kNaturalHeight}},
    {ControlId::Frame2, "Frame2", ControlKind::Frame, 0, {1400, 288}},
    {ControlId::lbl_1_Write_Frame2, "lbl_1_Write_Frame2", ControlKind::Label, 1, {1400, 288}},
    {ControlId::cbo_1_Write_Frame2,
     "cbo_1_Write_Frame2",
     ControlKind::ComboBox,
     1,
     {1100, kNaturalHeight}},
    {ControlId::lbl_2_Write_Frame2, "lbl_2_Write_Frame2", ControlKind::Label, 2, {1400, 288}},
    {ControlId::cbo_2_Write_Frame2,
     "cbo_2_Write_Frame2",
     ControlKind::ComboBox,
     2,
     {1100, kNaturalHeight}},
    {ControlId::Frame3, "Frame3", ControlKind::Frame, 0, {1400, 288}},
    {ControlId::lbl_3_Write_Frame3, "lbl_3_Write_Frame3", ControlKind::Label, 3, {1400, 288}},
    {ControlId::cbo_3_Write_Frame3,
     "cbo_3_Write_Frame3",
     ControlKind::ComboBox,
     3,
     {1100, kNaturalHeight}},
    {ControlId::lbl_4_Write_Frame3, "lbl_4_Write_Frame3", ControlKind::Label, 4, {1400, 288}},
    {ControlId::cbo_4_Write_Frame3,
     "cbo_4_Write_Frame3",
     ControlKind::ComboBox,
     4,
     {1100, kNaturalHeight}},
    {ControlId::Info1, "Info1", ControlKind::Label, 0, {1400, 288}},
    {ControlId::Info2, "Info2", ControlKind::Label, 0, {1400, 288}},
    {ControlId::cmdAddToList, "cmdAddToList", ControlKind::Button, 0, {1400, 300}},
    {ControlId::Send_Button, "Send_Button", ControlKind::Button, 0, {1400, 300}},
};

// One entry per enumerator: an entry added to ControlId without a table row stops the build here.
static_assert(std::size(kControls) == std::size_t(kControlCount));

// Together with the size check, this proves that entry i describes ControlId i, which is what lets
// Info index the table with a plain cast.
constexpr bool ControlsAreInOrder() {
    // Evaluated while compiling; the first entry whose id differs from its position, for example
    // two rows swapped, makes the assertion below fail.
    for (std::size_t i = 0; i < std::size(kControls); ++i)
        if (static_cast<std::size_t>(kControls[i].id) != i) return false;
    return true;
}
static_assert(ControlsAreInOrder());

// No range check: every ControlId enumerator lies below kControlCount, which the assertions tie to
// the table's size.
const ControlInfo& Info(ControlId id) {
    return kControls[static_cast<std::size_t>(id)];
}

// Exact, case-sensitive comparison of the UTF-16 key with the table's narrow name read as Latin-1;
// no trimming, so "C1 " does not equal "C1".
bool Equals(QStringView key, std::string_view name) {
    return key == QLatin1String(name.data(), qsizetype(name.size()));
}

// The families in the order of the command-tree groups.
std::vector<const PanelSpec*> CollectPanels() {
    // Holds pointers to the rows inside each family's span, not copies.
    std::vector<const PanelSpec*> all;
    // The family order fixes both the order of AllPanels and which row FindPanel meets first.
    for (auto family : {BasicSettingPanels, StatusPanels, MotionPanels, InterpolationPanels,
                        ContinuousPanels, InterruptPanels, VariablePanels, MacroPanels}) {
        for (const PanelSpec& row : family()) all.push_back(&row);
    }
    return all;
}

}  // namespace

std::string_view ControlName(ControlId id) {
    return Info(id).name;
}

ControlKind KindOf(ControlId id) {
    return Info(id).kind;
}

int SlotOf(ControlId id) {
    return Info(id).slot;
}

ControlSize ResetSize(ControlId id) {
    return Info(id).resetSize;
}

std::span<const PanelSpec* const> AllPanels() {
    // Built on the first call only, as a function-local static; later calls return a view of the
    // same vector.
    static const std::vector<const PanelSpec*> all = CollectPanels();
    // The span views the static vector, so it stays valid for the rest of the program.
    return all;
}

// Linear search in AllPanels order; FamilyIsValid rejects duplicate keys only inside one family,
// so if two families shared a key the earlier family's row would be returned.
const PanelSpec* FindPanel(QStringView key) {
    for (const PanelSpec* row : AllPanels())
        if (Equals(key, row->key)) return row;
    // Reached for a key no family holds.
    return nullptr;
}

// The tests run in a fixed order: "R"; then the empty key or "C1"; then the 26 folder keys; then
// the panel rows; anything left is a wrong node.
PanelKeyAction PanelKeyActionFor(QStringView key) {
    // Tested first, so "R" yields None even if a panel row carried that key.
    if (key == u"R") return PanelKeyAction::None;
    // The empty key is caught here, before any folder or panel lookup.
    if (key.isEmpty() || key == u"C1") return PanelKeyAction::HideSheetAndScrollBar;
    // A folder key wins over a panel row with the same key: "D71" gives HideSheet, which leaves
    // the scroll bar as it is.
    for (std::string_view folder : kFolderKeys)
        if (Equals(key, folder)) return PanelKeyAction::HideSheet;
    // A row whose builds flag is false still yields BuildPanel; building it then leaves the
    // previous panel in place.
    if (FindPanel(key) != nullptr) return PanelKeyAction::BuildPanel;
    // Case matters: "r" or "d1" matches none of the tests above and ends here.
    return PanelKeyAction::WrongNode;
}

}  // namespace panels
