// The panel table: what every parameter panel shows, as data.
//
// The parameter panel is one fixed set of controls (parameter_panel.h) that
// is reconfigured for each command. What a command's panel shows is one row
// of this table, keyed by the catalogue's command name: the title, the
// line-cost mark, the ISR mark, the parameter slots (which control, label,
// list, preset, tool tip, tab position, unit label), the sub-frames, the
// section headings, the button places and, for the tall panels, the frame
// height. panel_plan.h turns a row into the concrete list of control settings
// that a build applies; nothing here touches a widget.
//
// The rows live in one file per command family (panel_table_*.cpp); every
// row follows the same standard layout, and a row states only what departs
// from it:
//   - the card row ("Card Number:" and the card combo, tab position 0) is on
//     every panel;
//   - slot N stands at Top 880 + 400 x (N - 1), its label at Left 50 and its
//     control at Left 1530; a sub-frame twin stands in its sub-frame's rows;
//   - the slot controls take tab positions 1, 2, ... in slot order (a
//     read-back box counts like a combo), "Send" the next one;
//   - "Add To Batch" stands at Top 3700 and "Send" at Top 4120, both at Left
//     2200;
//   - Frame_Input keeps the height the reset gives it (4575); a tall panel
//     sets its own height, makes the sheet 400 taller than the frame and
//     turns the viewport's scroll bar on.
//
// Keys are compared exactly (case-sensitive, no trimming), as the catalogue
// compares command names.
#pragma once

#include <QStringView>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "encoding/select_variable.h"

namespace panels {

// ---------------------------------------------------------------------------
// The panel's controls.

// Every control of the parameter panel, named as the control. Frame_Input
// comes first, then the controls in the order the panel reset walks them.
enum class ControlId : uint8_t {
    Frame_Input,
    lbl_MpFLines,
    lbl_ISR,
    CardNo_Label1,
    CardNo_ComboBox,
    lbl_1_Read,
    cbo_1_Read,
    lbl_2_Read,
    cbo_2_Read,
    lbl_3_Read,
    cbo_3_Read,
    lbl_4_Read,
    cbo_4_Read,
    lbl_5_Read,
    cbo_5_Read,
    lbl_6_Read,
    cbo_6_Read,
    lbl_7_Read,
    cbo_7_Read,
    lbl_8_Read,
    cbo_8_Read,
    lbl_9_Read,
    cbo_9_Read,
    lbl_10_Read,
    cbo_10_Read,
    lbl_11_Read,
    cbo_11_Read,
    lbl_12_Read,
    cbo_12_Read,
    lbl_1_Write,
    cbo_1_Write,
    LabelBehindTextBox1,
    lbl_2_Write,
    cbo_2_Write,
    txt_1_Write,
    txt_1_Read,
    lbl_3_Write,
    cbo_3_Write,
    txt_2_Write,
    lbl_4_Write,
    cbo_4_Write,
    lbl_5_Write,
    cbo_5_Write,
    lbl_6_Write,
    cbo_6_Write,
    lbl_7_Write,
    cbo_7_Write,
    lbl_8_Write,
    cbo_8_Write,
    lbl_9_Write,
    cbo_9_Write,
    lbl_10_Write,
    cbo_10_Write,
    lbl_11_Write,
    cbo_11_Write,
    lbl_12_Write,
    cbo_12_Write,
    Inside_Frame,
    lbl_2_Read_Frame1,
    cbo_2_Read_Frame1,
    lbl_3_Read_Frame1,
    cbo_3_Read_Frame1,
    Frame2,
    lbl_1_Write_Frame2,
    cbo_1_Write_Frame2,
    lbl_2_Write_Frame2,
    cbo_2_Write_Frame2,
    Frame3,
    lbl_3_Write_Frame3,
    cbo_3_Write_Frame3,
    lbl_4_Write_Frame3,
    cbo_4_Write_Frame3,
    Info1,
    Info2,
    cmdAddToList,
    Send_Button,
};

inline constexpr int kControlCount = static_cast<int>(ControlId::Send_Button) + 1;
inline constexpr int kSlotCount = 12;

enum class ControlKind : uint8_t { Frame, Label, ComboBox, TextBox, Button };

// The control's object name ("cbo_2_Read_Frame1"), the name its widget
// carries.
std::string_view ControlName(ControlId id);
ControlKind KindOf(ControlId id);
// The parameter slot (1 to 12) a combo, text box or slot label belongs to,
// 0 for the other controls. The read-back boxes belong to no slot: they are
// never sent.
int SlotOf(ControlId id);

// The size the panel reset gives a control, in twips; height kNaturalHeight
// leaves the control's own height (combo boxes, text boxes).
inline constexpr int kNaturalHeight = -1;
struct ControlSize {
    int width;
    int height;
};
ControlSize ResetSize(ControlId id);

// Where the reset parks a hidden control (lbl_MpFLines and lbl_ISR keep
// their own places, Frame_Input its own).
inline constexpr int kParkLeft = 80;
inline constexpr int kParkTop = 4200;

// The places of the line-cost mark (lbl_MpFLines) and the ISR mark
// (lbl_ISR): where the reset leaves them and where a build shows them.
inline constexpr int kLineCostLeft = 2835;
inline constexpr int kLineCostTop = 270;
inline constexpr int kIsrLeft = 3285;
inline constexpr int kIsrTop = 540;

// Frame_Input as the reset leaves it, and the sheet of a tall panel.
inline constexpr int kFrameLeft = 120;
inline constexpr int kFrameTop = 120;
inline constexpr int kFrameWidth = 3735;
inline constexpr int kFrameHeight = 4575;
inline constexpr int kSheetMargin = 400;  // sheet height = frame height + 400

// ---------------------------------------------------------------------------
// Lists.

// The 15 axis sets in the order the shared axis list puts them at indices 0
// to 14 ("XYZU" is index 14).
inline constexpr std::array<std::string_view, 15> kAxisSets{
    "X", "Y", "Z", "U", "XY", "XZ", "XU", "YZ", "YU", "ZU", "XYZ", "XYU", "XZU", "YZU", "XYZU"};

// One run of list items; a list is its runs one after the other, each
// appended right behind the items before it.
struct ListRun {
    enum class Kind : uint8_t {
        Items,     // the texts of `items`, in order
        Numbers,   // the decimal texts of first, first +- 1, ..., last (counting
                   // down when first > last)
        AxisSets,  // the 15 axis sets of kAxisSets
        Names,     // the names of `names` in ascending order
    };
    Kind kind = Kind::Items;
    std::span<const std::string_view> items{};
    int first = 0;
    int last = 0;
    VariableNameRange names{};
    // Appended only while ShowVariableNames is set; otherwise always.
    bool onlyWithVariableNames = false;

    constexpr int count() const {
        switch (kind) {
            case Kind::Items:
                return static_cast<int>(items.size());
            case Kind::Numbers:
                return (first <= last ? last - first : first - last) + 1;
            case Kind::AxisSets:
                return static_cast<int>(kAxisSets.size());
            case Kind::Names:
                return names.count();
        }
        return 0;
    }
};

using ListSpec = std::span<const ListRun>;

constexpr ListRun Items(std::span<const std::string_view> items) {
    return {.kind = ListRun::Kind::Items, .items = items};
}
constexpr ListRun Numbers(int first, int last) {
    return {.kind = ListRun::Kind::Numbers, .first = first, .last = last};
}
constexpr ListRun AxisSets() {
    return {.kind = ListRun::Kind::AxisSets};
}
// Names appended only while ShowVariableNames is set.
constexpr ListRun NamesWhileShown(const VariableNameRange& names) {
    return {.kind = ListRun::Kind::Names, .names = names, .onlyWithVariableNames = true};
}
// Names appended always.
constexpr ListRun NamesAlways(const VariableNameRange& names) {
    return {.kind = ListRun::Kind::Names, .names = names};
}

// Items of a list, counting the runs guarded by ShowVariableNames only when
// it is set.
constexpr int ListCount(ListSpec list, bool showVariableNames) {
    int count = 0;
    for (const ListRun& run : list)
        if (showVariableNames || !run.onlyWithVariableNames) count += run.count();
    return count;
}

// ---------------------------------------------------------------------------
// Rows.

// Which control of slot N shows the parameter (and which label goes with it).
enum class SlotControl : uint8_t {
    Choice,          // cbo_N_Read under lbl_N_Read: one register
    Value,           // cbo_N_Write under lbl_N_Write: two registers
    ChoiceFrame1,    // cbo_N_Read_Frame1 under lbl_N_Read_Frame1 in Inside_Frame (N = 2, 3)
    ValueFrame2,     // cbo_N_Write_Frame2 under lbl_N_Write_Frame2 in Frame2 (N = 1, 2)
    ValueFrame3,     // cbo_N_Write_Frame3 under lbl_N_Write_Frame3 in Frame3 (N = 3, 4)
    ReadBack1Read,   // read-back box txt_1_Read under lbl_N_Read: never sent
    ReadBack1Write,  // read-back box txt_1_Write under lbl_N_Write: never sent
    ReadBack2Write,  // read-back box txt_2_Write under lbl_N_Write: never sent
};

// The initial value a build gives a slot's control.
struct Preset {
    enum class Kind : uint8_t {
        None,   // nothing: the control stays as the reset left it (empty)
        Index,  // the list item at `index` is chosen once the list is complete
        Text,   // `text` is set as the combo's text (no item is chosen)
    };
    Kind kind = Kind::None;
    int index = 0;
    std::string_view text{};
};

constexpr Preset Chosen(int index) {
    return {.kind = Preset::Kind::Index, .index = index};
}
constexpr Preset Shows(std::string_view text) {
    return {.kind = Preset::Kind::Text, .text = text};
}

inline constexpr int kStandard = 0;  // a place or tab position left to the standard layout

struct SlotSpec {
    int slot = 0;  // 1 to 12
    SlotControl control = SlotControl::Choice;
    std::string_view label{};
    ListSpec list{};
    Preset preset{};
    std::string_view toolTip{};  // empty: no tool tip
    int top = kStandard;         // the row's Top (label and control alike)
    int tabIndex = kStandard;    // the control's tab position
    // The caption of LabelBehindTextBox1, placed on this slot's row 10 twips
    // right of the control; empty: no unit label.
    std::string_view unit{};
};

enum class SubFrame : uint8_t { Inside_Frame, Frame2, Frame3 };

// A sub-frame and the rows inside it. It is placed just before the first
// slot it holds. Its rows, in its own coordinates: the labels at Left 50,
// the controls at `controlLeft`, the first row at `rowTop`, the next 400
// below.
struct SubFrameSpec {
    SubFrame frame = SubFrame::Frame2;
    int left = 0;
    int top = 0;
    int width = kStandard;  // kStandard: the reset's size
    int height = kStandard;
    std::string_view caption{};  // empty: the design caption stays
    int rowTop = 0;
    int controlLeft = 0;
};

enum class Section : uint8_t { Info1, Info2 };

// A section heading (Info1 or Info2) placed just before the slot it heads.
struct SectionSpec {
    Section label = Section::Info1;
    int beforeSlot = 0;
    std::string_view caption{};
    int left = 0;
    int top = 0;
    int width = 0;
};

struct PanelSpec {
    std::string_view key{};
    // False for a key whose builder does nothing: the previous panel stays,
    // scroll bar included.
    bool builds = true;
    std::string_view title{};  // the caption of Frame_Input, blanks kept
    // The "MP_FL x N" mark, N = 1 to 4; 0: no mark. It shows the command's
    // routine line cost, except that the routine brackets MP_CREATE,
    // ISR_CREATE and ISR_CLOSE show none.
    int lineCost = 0;
    bool isrMark = false;              // lbl_ISR shown
    int frameHeight = kStandard;       // a tall panel's Frame_Input height
    std::span<const SlotSpec> rows{};  // the parameter slots, 1, 2, 3 ... in order
    std::span<const SubFrameSpec> subFrames{};
    std::span<const SectionSpec> sections{};
    int addToBatchTop = kStandard;
    int sendTop = kStandard;
    int sendTabIndex = kStandard;

    constexpr bool tall() const { return frameHeight != kStandard; }
};

// The row of a key, or nullptr when the key has no panel.
const PanelSpec* FindPanel(QStringView key);

// Every row, family by family (the order of the command-tree groups).
std::span<const PanelSpec* const> AllPanels();

// ---------------------------------------------------------------------------
// The dispatcher's keys.

enum class PanelKeyAction : uint8_t {
    None,                   // "R": nothing more
    HideSheetAndScrollBar,  // "C1" and the empty key
    HideSheet,              // a folder of the command tree: the scroll bar stays
    BuildPanel,             // a panel key: build its row (a row that builds nothing keeps
                            // the previous panel)
    WrongNode,              // anything else: the message "Wrong node"
};

// The 26 folder keys of the command tree that hide the sheet.
inline constexpr std::array<std::string_view, 26> kFolderKeys{
    "D1",  "D2",  "D3",  "D4",  "D5", "C2", "C3",  "C4",  "C5",  "C6",  "C7",  "D71", "D72",
    "D73", "D74", "D75", "D76", "C8", "C9", "C10", "C91", "C92", "C93", "C94", "C95", "C96"};

PanelKeyAction PanelKeyActionFor(QStringView key);

// ---------------------------------------------------------------------------
// Checks the families' data must pass while compiling.

namespace detail {

constexpr bool SubFrameHolds(SubFrame frame, int slot) {
    switch (frame) {
        case SubFrame::Inside_Frame:
            return slot == 2 || slot == 3;
        case SubFrame::Frame2:
            return slot == 1 || slot == 2;
        case SubFrame::Frame3:
            return slot == 3 || slot == 4;
    }
    return false;
}

constexpr bool FrameOfControl(SlotControl control, SubFrame* frame) {
    switch (control) {
        case SlotControl::ChoiceFrame1:
            *frame = SubFrame::Inside_Frame;
            return true;
        case SlotControl::ValueFrame2:
            *frame = SubFrame::Frame2;
            return true;
        case SlotControl::ValueFrame3:
            *frame = SubFrame::Frame3;
            return true;
        default:
            return false;
    }
}

constexpr bool IsReadBack(SlotControl control) {
    return control == SlotControl::ReadBack1Read || control == SlotControl::ReadBack1Write ||
           control == SlotControl::ReadBack2Write;
}

constexpr bool IsValueControl(SlotControl control) {
    return control == SlotControl::Value || control == SlotControl::ValueFrame2 ||
           control == SlotControl::ValueFrame3;
}

constexpr bool SlotIsValid(const SlotSpec& s) {
    if (s.label.empty()) return false;
    SubFrame frame{};
    if (FrameOfControl(s.control, &frame) && !SubFrameHolds(frame, s.slot)) return false;
    if (IsReadBack(s.control)) {
        // A read-back box has no list and no preset; it is emptied by the reset.
        if (!s.list.empty() || s.preset.kind != Preset::Kind::None) return false;
    }
    if (s.preset.kind == Preset::Kind::Index) {
        // The chosen item exists once every list run is in.
        if (s.preset.index < 0 || s.preset.index >= ListCount(s.list, true)) return false;
    }
    if (s.preset.kind == Preset::Kind::Text && !IsValueControl(s.control)) return false;
    if (!s.unit.empty() && s.control != SlotControl::Value) return false;
    for (const ListRun& run : s.list)
        if (run.count() <= 0) return false;
    return true;
}

constexpr bool PanelIsValid(const PanelSpec& p) {
    if (p.key.empty() || (p.builds && p.title.empty())) return false;
    if (!p.builds) {
        return p.title.empty() && p.rows.empty() && p.subFrames.empty() && p.sections.empty();
    }
    if (p.lineCost < 0 || p.lineCost > 4) return false;
    if (p.isrMark && p.lineCost == 0) return false;  // the ISR mark goes with a line cost
    if (p.rows.size() > std::size_t(kSlotCount)) return false;
    int units = 0;
    for (std::size_t i = 0; i < p.rows.size(); ++i) {
        const SlotSpec& s = p.rows[i];
        // Slots run 1, 2, 3 ... without a gap: slot N is command-table column N + 2.
        if (s.slot != int(i) + 1 || !SlotIsValid(s)) return false;
        if (!s.unit.empty()) ++units;
        SubFrame frame{};
        if (FrameOfControl(s.control, &frame)) {
            bool placed = false;
            for (const SubFrameSpec& f : p.subFrames) placed = placed || f.frame == frame;
            if (!placed) return false;
        }
    }
    if (units > 1) return false;  // one unit label on the panel
    for (const SubFrameSpec& f : p.subFrames) {
        bool used = false;
        for (const SlotSpec& s : p.rows) {
            SubFrame frame{};
            used = used || (FrameOfControl(s.control, &frame) && frame == f.frame);
        }
        if (!used) return false;
    }
    for (const SectionSpec& h : p.sections)
        if (h.beforeSlot < 1 || h.beforeSlot > int(p.rows.size()) || h.caption.empty())
            return false;
    return true;
}

template <std::size_t N>
constexpr bool FamilyIsValid(const std::array<PanelSpec, N>& family) {
    for (std::size_t i = 0; i < N; ++i) {
        if (!PanelIsValid(family[i])) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (family[j].key == family[i].key) return false;
    }
    return true;
}

}  // namespace detail

// The families' rows (panel_table_*.cpp), each in the order of its command-tree
// group.
std::span<const PanelSpec> BasicSettingPanels();   // basic setting and external drive
std::span<const PanelSpec> StatusPanels();         // status and Torvo I/O
std::span<const PanelSpec> MotionPanels();         // homing and single-axis motion
std::span<const PanelSpec> InterpolationPanels();  // vector parameters, lines, arcs, circles
std::span<const PanelSpec> ContinuousPanels();     // sync action, continuous interpolation,
                                                   // line scan
std::span<const PanelSpec> InterruptPanels();      // interrupt control, drive and stop
std::span<const PanelSpec> VariablePanels();       // variables and machine data
std::span<const PanelSpec> MacroPanels();          // macro programs

}  // namespace panels
