/*
 * Builds every widget a parameter panel can show inside one outer group box and indexes them by
 * ControlId. Each control is created hidden and parked at kParkLeft/kParkTop with a fixed twips
 * size; only Frame_Input and the line-cost and ISR labels get real positions here. The constructor
 * then looks up each ControlName among Frame_Input's descendants and stores the result in
 * controls_. ParameterCombosWithKind lists the parameter combos in slot order, tagged Choice or
 * Value, and ParameterCombosInSlotOrder drops the tags.
 */
#include "panels/parameter_panel.h"

#include <QApplication>

#include "platform/plain_text.h"
#include "platform/twips_geometry.h"
#include "platform/wheel_focus.h"

namespace {

using panels::kParkLeft;
using panels::kParkTop;

// Places a control in twips; height < 0 gives the control its natural height.
void Place(QWidget* control, int left, int top, int width, int height) {
    // For a natural height, the control is first resized to its size hint's height, keeping its
    // width, and kKeepHeight is passed in place of a twips height.
    if (height < 0) control->resize(control->width(), control->sizeHint().height());
    SetTwipsGeometry(control, {left, top, width, height < 0 ? kKeepHeight : height});
}

template <class W>
W* Make(QWidget* parent, const char* name) {
    // The parent owns the new widget under Qt's parent-child rule. The object name is what the
    // constructor's lookup by ControlName matches, and the widget stays hidden until something
    // shows it.
    auto* control = new W(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->hide();
    return control;
}

// Labels are 288 twips tall; the caption defaults to empty, as it does for the slot labels.
QLabel* Label(QWidget* parent, const QString& name, int width, const QString& caption = {}) {
    auto* label = Make<QLabel>(parent, name.toLatin1().constData());
    UsePlainText(label);
    label->setText(caption);
    Place(label, kParkLeft, kParkTop, width, 288);
    return label;
}

// The panel's combos take the wheel only while focused: a wheel over one
// the operator is not editing scrolls a tall panel instead.
ComboBox* MakeCombo(QWidget* parent, const QString& name) {
    auto* combo = Make<ComboBox>(parent, name.toLatin1().constData());
    TakeWheelOnlyWithFocus(*combo);
    // Every combo is 1100 twips wide with its natural height.
    Place(combo, kParkLeft, kParkTop, 1100, -1);
    return combo;
}

QLineEdit* TextBox(QWidget* parent, const char* name) {
    auto* box = Make<QLineEdit>(parent, name);
    Place(box, kParkLeft, kParkTop, 1100, -1);
    return box;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = Make<QPushButton>(parent, name);
    button->setText(caption);
    Place(button, kParkLeft, kParkTop, 1400, 300);
    return button;
}

QGroupBox* SubFrame(QWidget* parent, const char* name, int width, int height,
                    const QString& caption = {}) {
    auto* frame = Make<QGroupBox>(parent, name);
    frame->setTitle(caption);
    Place(frame, kParkLeft, kParkTop, width, height);
    return frame;
}

// The frame's font size is its title's: the controls inside it keep the
// application font whatever size the frame is given (a widget's font would
// otherwise pass to the controls it holds).
void KeepApplicationFont(QWidget* frame) {
    // Setting every bit of the resolve mask marks all font properties as explicitly set, so each
    // child keeps this font instead of inheriting the frame's. Only children that exist at the
    // call are covered, so this must run after every control is made and before the frame's own
    // font changes.
    QFont font = QApplication::font();
    font.setResolveMask(QFont::AllPropertiesResolved);
    for (QWidget* control : frame->findChildren<QWidget*>()) control->setFont(font);
}

}  // namespace

ParameterPanel::ParameterPanel(QWidget* innerPicture) {
    Frame_Input = Make<QGroupBox>(innerPicture, "Frame_Input");
    // The outer box sits at 120,120 twips and measures 3735 by 4575; every other control is
    // created inside it.
    Place(Frame_Input, 120, 120, 3735, 4575);

    lbl_MpFLines = Make<QLabel>(Frame_Input, "lbl_MpFLines");
    UsePlainText(lbl_MpFLines);
    lbl_MpFLines->setText(QStringLiteral("MP_FL x 1"));
    // This label and lbl_ISR get their fixed positions here; the rest start parked.
    Place(lbl_MpFLines, panels::kLineCostLeft, panels::kLineCostTop, 825, 195);
    lbl_ISR = Make<QLabel>(Frame_Input, "lbl_ISR");
    UsePlainText(lbl_ISR);
    lbl_ISR->setText(QStringLiteral("ISR"));
    Place(lbl_ISR, panels::kIsrLeft, panels::kIsrTop, 375, 195);

    CardNo_Label1 =
        Label(Frame_Input, QStringLiteral("CardNo_Label1"), 1460, QStringLiteral("Card Number:"));
    CardNo_ComboBox = MakeCombo(Frame_Input, QStringLiteral("CardNo_ComboBox"));
    // Card numbers "1" and "2" go at indexes 0 and 1, with card 1 selected.
    CardNo_ComboBox->setItem(0, QStringLiteral("1"));
    CardNo_ComboBox->setItem(1, QStringLiteral("2"));
    CardNo_ComboBox->setCurrentIndex(0);

    // Slots are numbered from 1, so the arrays are filled at indexes 1 to kSlots, and index 0 is
    // never assigned here.
    for (int n = 1; n <= kSlots; ++n) {
        lbl_Read[n] = Label(Frame_Input, QStringLiteral("lbl_%1_Read").arg(n), 1460);
        cbo_Read[n] = MakeCombo(Frame_Input, QStringLiteral("cbo_%1_Read").arg(n));
    }
    for (int n = 1; n <= kSlots; ++n) {
        lbl_Write[n] = Label(Frame_Input, QStringLiteral("lbl_%1_Write").arg(n), 1460);
        cbo_Write[n] = MakeCombo(Frame_Input, QStringLiteral("cbo_%1_Write").arg(n));
    }
    LabelBehindTextBox1 = Label(Frame_Input, QStringLiteral("LabelBehindTextBox1"), 1100);
    LabelBehindTextBox1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txt_1_Write = TextBox(Frame_Input, "txt_1_Write");
    txt_1_Read = TextBox(Frame_Input, "txt_1_Read");
    txt_2_Write = TextBox(Frame_Input, "txt_2_Write");

    // Inside_Frame holds the Frame1 read combos of slots 2 and 3.
    Inside_Frame = SubFrame(Frame_Input, "Inside_Frame", 3000, 1750, QStringLiteral("Activ Level"));
    lbl_2_Read_Frame1 = Label(Inside_Frame, QStringLiteral("lbl_2_Read_Frame1"), 1150);
    cbo_2_Read_Frame1 = MakeCombo(Inside_Frame, QStringLiteral("cbo_2_Read_Frame1"));
    lbl_3_Read_Frame1 = Label(Inside_Frame, QStringLiteral("lbl_3_Read_Frame1"), 1150);
    cbo_3_Read_Frame1 = MakeCombo(Inside_Frame, QStringLiteral("cbo_3_Read_Frame1"));

    // Frame2 holds write slots 1 and 2, and Frame3 holds write slots 3 and 4; both start at 1400
    // by 288.
    Frame2 = SubFrame(Frame_Input, "Frame2", 1400, 288);
    lbl_1_Write_Frame2 = Label(Frame2, QStringLiteral("lbl_1_Write_Frame2"), 1400);
    cbo_1_Write_Frame2 = MakeCombo(Frame2, QStringLiteral("cbo_1_Write_Frame2"));
    lbl_2_Write_Frame2 = Label(Frame2, QStringLiteral("lbl_2_Write_Frame2"), 1400);
    cbo_2_Write_Frame2 = MakeCombo(Frame2, QStringLiteral("cbo_2_Write_Frame2"));

    Frame3 = SubFrame(Frame_Input, "Frame3", 1400, 288);
    lbl_3_Write_Frame3 = Label(Frame3, QStringLiteral("lbl_3_Write_Frame3"), 1400);
    cbo_3_Write_Frame3 = MakeCombo(Frame3, QStringLiteral("cbo_3_Write_Frame3"));
    lbl_4_Write_Frame3 = Label(Frame3, QStringLiteral("lbl_4_Write_Frame3"), 1400);
    cbo_4_Write_Frame3 = MakeCombo(Frame3, QStringLiteral("cbo_4_Write_Frame3"));

    Info1 = Label(Frame_Input, QStringLiteral("Info1"), 1400, QStringLiteral("Information"));
    Info2 = Label(Frame_Input, QStringLiteral("Info2"), 1400, QStringLiteral("Information"));

    cmdAddToList = Button(Frame_Input, "cmdAddToList", QStringLiteral("Add To Batch"));
    Send_Button = Button(Frame_Input, "Send_Button", QStringLiteral("Send"));
    // The children must get the application font before the frame's font changes, or they would
    // inherit the 10-point size.
    KeepApplicationFont(Frame_Input);
    QFont font = Frame_Input->font();
    font.setPointSize(10);
    Frame_Input->setFont(font);

    // Fills controls_ in ControlId order. findChild searches recursively, so controls inside the
    // sub-frames are found too. A name with no matching widget leaves a null entry, which gets no
    // plain-text tool tip.
    for (int i = 0; i < panels::kControlCount; ++i) {
        const auto id = static_cast<panels::ControlId>(i);
        const std::string_view name = panels::ControlName(id);
        QWidget* control = id == panels::ControlId::Frame_Input
                               ? static_cast<QWidget*>(Frame_Input)
                               : Frame_Input->findChild<QWidget*>(
                                     QString::fromLatin1(name.data(), qsizetype(name.size())));
        controls_[std::size_t(i)] = control;
        if (control) UsePlainTextToolTip(control);
    }
}

// qobject_cast yields null when the control is missing or is not a ComboBox.
ComboBox* ParameterPanel::Combo(panels::ControlId id) const {
    return qobject_cast<ComboBox*>(Control(id));
}

// Each slot's read combo (Choice) and write combo (Value) come first, then that slot's frame
// combos. Slot 2, for example, adds cbo_2_Read_Frame1 and cbo_2_Write_Frame2. Slots 1 to 4 give 14
// entries and each slot from 5 adds two, so with kSlots at 6 there are 18. The fixed part reads
// slot 4, so kSlots must be at least 4.
std::vector<ParameterPanel::SlotCombo> ParameterPanel::ParameterCombosWithKind() const {
    constexpr ParameterKind C = ParameterKind::Choice;
    constexpr ParameterKind V = ParameterKind::Value;
    std::vector<SlotCombo> order = {
        {cbo_Read[1], C},  {cbo_Write[1], V},      {cbo_1_Write_Frame2, V}, {cbo_Read[2], C},
        {cbo_Write[2], V}, {cbo_2_Read_Frame1, C}, {cbo_2_Write_Frame2, V}, {cbo_Read[3], C},
        {cbo_Write[3], V}, {cbo_3_Read_Frame1, C}, {cbo_3_Write_Frame3, V}, {cbo_Read[4], C},
        {cbo_Write[4], V}, {cbo_4_Write_Frame3, V}};
    for (int n = 5; n <= kSlots; ++n) {
        order.push_back({cbo_Read[n], C});
        order.push_back({cbo_Write[n], V});
    }
    return order;
}

// Same order as ParameterCombosWithKind, with the kinds dropped.
std::vector<ComboBox*> ParameterPanel::ParameterCombosInSlotOrder() const {
    std::vector<ComboBox*> order;
    for (const SlotCombo& slot : ParameterCombosWithKind()) order.push_back(slot.combo);
    return order;
}
