/*
 * Turns one panel-table row into a PanelPlan without touching any widget. BuildPanelPlan emits the
 * marks, the card row, each slot through AddSlot, then "Add To Batch" and "Send". AddSlot emits,
 * before each slot's label, any section heading and sub-frame that start there, and it appends the
 * slot's control and an optional unit label. Rows sit on a grid unless they belong to a sub-frame
 * or carry an explicit top. Tab positions come from a counter that AddSlot advances, and ListItems
 * expands each list's runs into strings.
 */
#include "panels/panel_plan.h"

#include <array>

namespace panels {

namespace {

// The standard layout, in twips.
constexpr int kLabelLeft = 50;
constexpr int kControlLeft = 1530;
constexpr int kCardTop = 480;
constexpr int kFirstSlotTop = 880;
// Example: slot 3 on the panel grid stands at 880 + 400 × 2 = 1680 twips.
constexpr int kRowStep = 400;
constexpr int kButtonLeft = 2200;
constexpr int kAddToBatchTop = 3700;
constexpr int kSendTop = 4120;
// The unit label stands this far right of its combo's right edge, this wide.
constexpr int kUnitGap = 10;
constexpr int kUnitWidth = 1000;

using C = ControlId;

// Slot controls by slot number; index 0 is unused.
constexpr std::array<C, kSlotCount + 1> kReadLabel{
    C::Frame_Input, C::lbl_1_Read,  C::lbl_2_Read, C::lbl_3_Read, C::lbl_4_Read,
    C::lbl_5_Read,  C::lbl_6_Read,  C::lbl_7_Read, C::lbl_8_Read, C::lbl_9_Read,
    C::lbl_10_Read, C::lbl_11_Read, C::lbl_12_Read};
// Index 0 holds Frame_Input only as a filler, so slot numbers 1 to kSlotCount index these tables
// directly.
constexpr std::array<C, kSlotCount + 1> kReadCombo{
    C::Frame_Input, C::cbo_1_Read,  C::cbo_2_Read, C::cbo_3_Read, C::cbo_4_Read,
    C::cbo_5_Read,  C::cbo_6_Read,  C::cbo_7_Read, C::cbo_8_Read, C::cbo_9_Read,
    C::cbo_10_Read, C::cbo_11_Read, C::cbo_12_Read};
constexpr std::array<C, kSlotCount + 1> kWriteLabel{
    C::Frame_Input,  C::lbl_1_Write,  C::lbl_2_Write, C::lbl_3_Write, C::lbl_4_Write,
    C::lbl_5_Write,  C::lbl_6_Write,  C::lbl_7_Write, C::lbl_8_Write, C::lbl_9_Write,
    C::lbl_10_Write, C::lbl_11_Write, C::lbl_12_Write};
constexpr std::array<C, kSlotCount + 1> kWriteCombo{
    C::Frame_Input,  C::cbo_1_Write,  C::cbo_2_Write, C::cbo_3_Write, C::cbo_4_Write,
    C::cbo_5_Write,  C::cbo_6_Write,  C::cbo_7_Write, C::cbo_8_Write, C::cbo_9_Write,
    C::cbo_10_Write, C::cbo_11_Write, C::cbo_12_Write};

// Table texts are decoded as UTF-8.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

struct SlotControls {
    ControlId label;
    ControlId control;
};

// The label and the control that show slot n as the given control kind. The
// table's compile-time checks keep each sub-frame twin to its slots.
SlotControls ControlsOf(int n, SlotControl control) {
    switch (control) {
        case SlotControl::Choice:
            return {kReadLabel[n], kReadCombo[n]};
        case SlotControl::Value:
            return {kWriteLabel[n], kWriteCombo[n]};
        case SlotControl::ChoiceFrame1:
            return n == 2 ? SlotControls{C::lbl_2_Read_Frame1, C::cbo_2_Read_Frame1}
                          : SlotControls{C::lbl_3_Read_Frame1, C::cbo_3_Read_Frame1};
        case SlotControl::ValueFrame2:
            return n == 1 ? SlotControls{C::lbl_1_Write_Frame2, C::cbo_1_Write_Frame2}
                          : SlotControls{C::lbl_2_Write_Frame2, C::cbo_2_Write_Frame2};
        case SlotControl::ValueFrame3:
            return n == 3 ? SlotControls{C::lbl_3_Write_Frame3, C::cbo_3_Write_Frame3}
                          : SlotControls{C::lbl_4_Write_Frame3, C::cbo_4_Write_Frame3};
        case SlotControl::ReadBack1Read:
            return {kReadLabel[n], C::txt_1_Read};
        case SlotControl::ReadBack1Write:
            return {kWriteLabel[n], C::txt_1_Write};
        case SlotControl::ReadBack2Write:
            return {kWriteLabel[n], C::txt_2_Write};
    }
    // Reached only if the switch matches no case; it falls back to the choice pair.
    return {kReadLabel[n], kReadCombo[n]};
}

// The sub-frame a twin stands in, and its first slot there.
const SubFrameSpec* FrameOf(const PanelSpec& row, SlotControl control, int* firstSlot) {
    SubFrame frame{};
    if (!detail::FrameOfControl(control, &frame)) return nullptr;
    switch (frame) {
        case SubFrame::Inside_Frame:
            *firstSlot = 2;
            break;
        case SubFrame::Frame2:
            *firstSlot = 1;
            break;
        case SubFrame::Frame3:
            *firstSlot = 3;
            break;
    }
    // The first sub-frame entry of that kind wins.
    for (const SubFrameSpec& f : row.subFrames)
        if (f.frame == frame) return &f;
    return nullptr;
}

ControlId FrameId(SubFrame frame) {
    switch (frame) {
        case SubFrame::Inside_Frame:
            return C::Inside_Frame;
        case SubFrame::Frame2:
            return C::Frame2;
        case SubFrame::Frame3:
            return C::Frame3;
    }
    return C::Frame2;
}

// A control at its place with the size the reset gives it.
ControlPlan Placed(ControlId id, int left, int top) {
    ControlPlan c;
    c.id = id;
    c.left = left;
    c.top = top;
    const ControlSize size = ResetSize(id);
    c.width = size.width;
    c.height = size.height;
    return c;
}

ControlPlan SubFramePlan(const SubFrameSpec& f) {
    ControlPlan c = Placed(FrameId(f.frame), f.left, f.top);
    // kStandard on either dimension keeps the reset size from Placed.
    if (f.width != kStandard) c.width = f.width;
    if (f.height != kStandard) c.height = f.height;
    if (!f.caption.empty()) c.caption = Text(f.caption);
    return c;
}

ControlPlan SectionPlan(const SectionSpec& h) {
    ControlPlan c = Placed(h.label == Section::Info1 ? C::Info1 : C::Info2, h.left, h.top);
    c.width = h.width;
    c.caption = Text(h.caption);
    return c;
}

void AddSlot(const PanelSpec& row, const SlotSpec& s, bool showVariableNames, int* nextTab,
             std::vector<ControlPlan>& out) {
    // Headings are emitted ahead of the slot they precede; a slot with no matching heading adds
    // none.
    for (const SectionSpec& h : row.sections)
        if (h.beforeSlot == s.slot) out.push_back(SectionPlan(h));

    // Where the row stands: on the panel's slot grid, or in its sub-frame.
    int top = kFirstSlotTop + kRowStep * (s.slot - 1);
    int controlLeft = kControlLeft;
    int firstSlot = 0;
    if (const SubFrameSpec* f = FrameOf(row, s.control, &firstSlot)) {
        // The sub-frame itself is emitted once, at its first slot, before that slot's label.
        if (s.slot == firstSlot) out.push_back(SubFramePlan(*f));
        // Example: in Frame3 (first slot 3), slot 4 stands at rowTop + 400 × (4 − 3) = rowTop +
        // 400.
        top = f->rowTop + kRowStep * (s.slot - firstSlot);
        controlLeft = f->controlLeft;
    }
    // An explicit slot top overrides both the grid and the sub-frame row.
    if (s.top != kStandard) top = s.top;

    const SlotControls ids = ControlsOf(s.slot, s.control);
    ControlPlan label = Placed(ids.label, kLabelLeft, top);
    label.caption = Text(s.label);
    out.push_back(label);

    ControlPlan control = Placed(ids.control, controlLeft, top);
    control.items = ListItems(s.list, showVariableNames);
    switch (s.preset.kind) {
        case Preset::Kind::None:
            break;
        case Preset::Kind::Index:
            // Without its guarded names a list may lack the item; nothing is chosen then.
            if (s.preset.index < control.items.size()) control.listIndex = s.preset.index;
            break;
        case Preset::Kind::Text:
            control.text = Text(s.preset.text);
            break;
    }
    control.toolTip = Text(s.toolTip);
    // The counter continues from an explicit index: if a slot sets tab 7, the next slot without
    // one gets 8.
    control.tabIndex = s.tabIndex != kStandard ? s.tabIndex : *nextTab;
    *nextTab = *control.tabIndex + 1;
    out.push_back(control);

    if (!s.unit.empty()) {
        // The unit label follows the combo: 10 twips right of its right edge.
        ControlPlan unit =
            Placed(C::LabelBehindTextBox1, control.left + control.width + kUnitGap, top);
        unit.width = kUnitWidth;
        unit.caption = Text(s.unit);
        out.push_back(unit);
    }
}

}  // namespace

const ControlPlan* PanelPlan::find(ControlId id) const {
    // Returns the first entry with that id.
    for (const ControlPlan& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

QStringList ListItems(ListSpec list, bool showVariableNames) {
    QStringList items;
    for (const ListRun& run : list) {
        // A guarded run is skipped entirely when variable names are off, which shifts the indices
        // of every later item.
        if (run.onlyWithVariableNames && !showVariableNames) continue;
        switch (run.kind) {
            case ListRun::Kind::Items:
                for (std::string_view item : run.items) items << Text(item);
                break;
            case ListRun::Kind::Numbers: {
                // Inclusive in either direction: first 3, last 1 gives "3", "2", "1", and first
                // equal to last gives one item.
                const int step = run.first <= run.last ? 1 : -1;
                for (int n = run.first;; n += step) {
                    items << QString::number(n);
                    if (n == run.last) break;
                }
                break;
            }
            case ListRun::Kind::AxisSets:
                for (std::string_view set : kAxisSets) items << Text(set);
                break;
            case ListRun::Kind::Names:
                items << VariableNameList(run.names);
                break;
        }
    }
    return items;
}

PanelPlan BuildPanelPlan(const PanelSpec& row, bool showVariableNames) {
    PanelPlan plan;
    plan.key = Text(row.key);
    plan.builds = row.builds;
    // A non-building plan carries only its key and builds == false; its title and controls stay
    // empty.
    if (!row.builds) return plan;

    plan.title = Text(row.title);
    plan.tall = row.tall();
    if (plan.tall) plan.frameHeight = row.frameHeight;

    std::vector<ControlPlan>& out = plan.controls;
    // For example, a line cost of 2 gives the caption "MP_FL x 2"; zero or a negative cost shows
    // no mark.
    if (row.lineCost > 0) {
        ControlPlan mark = Placed(C::lbl_MpFLines, kLineCostLeft, kLineCostTop);
        mark.caption = QStringLiteral("MP_FL x %1").arg(row.lineCost);
        out.push_back(mark);
    }
    if (row.isrMark) out.push_back(Placed(C::lbl_ISR, kIsrLeft, kIsrTop));

    out.push_back(Placed(C::CardNo_Label1, kLabelLeft, kCardTop));
    ControlPlan card = Placed(C::CardNo_ComboBox, kControlLeft, kCardTop);
    // The card combo takes tab 0 and item 0, so slot tab positions start at 1.
    card.listIndex = 0;
    card.tabIndex = 0;
    out.push_back(card);

    int nextTab = 1;
    for (const SlotSpec& s : row.rows) AddSlot(row, s, showVariableNames, &nextTab, out);

    // "Add To Batch" gets no tab index, so its tab position is left as it was.
    out.push_back(Placed(C::cmdAddToList, kButtonLeft,
                         row.addToBatchTop != kStandard ? row.addToBatchTop : kAddToBatchTop));
    ControlPlan send =
        Placed(C::Send_Button, kButtonLeft, row.sendTop != kStandard ? row.sendTop : kSendTop);
    // By default "Send" takes the position right after the last slot's.
    send.tabIndex = row.sendTabIndex != kStandard ? row.sendTabIndex : nextTab;
    out.push_back(send);
    return plan;
}

std::optional<PanelPlan> PanelPlanFor(QStringView key, bool showVariableNames) {
    const PanelSpec* row = FindPanel(key);
    // An unknown key yields nullopt rather than an empty plan.
    if (row == nullptr) return std::nullopt;
    return BuildPanelPlan(*row, showVariableNames);
}

}  // namespace panels
