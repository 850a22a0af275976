/*
 * Implements the panel reset and the application of a plan. ResetParameterPanel restores the
 * viewport, the sheet and Frame_Input, then sends every later ControlId through ResetControl. The
 * loop relies on Frame_Input being the first id. ApplyPanelPlan runs that reset, then ApplyControl
 * for each ControlPlan in order, then chains the tab order over all controls. Captions go through
 * SetControlCaption and ControlCaption, which double '&' for group boxes and buttons so the
 * caption shows literally and reads back unchanged.
 */
#include "panels/panel_build.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "platform/tab_index.h"
#include "platform/twips_geometry.h"

using panels::ControlId;
using panels::ControlKind;

namespace {

// Group-box titles and button captions read "&" as an access key; doubling
// it shows the character itself.
QString Escaped(const QString& caption) {
    // Example: "Load & Go" becomes "Load && Go" on a frame or button.
    QString escaped = caption;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString Unescaped(const QString& shown) {
    QString caption = shown;
    // Reverses Escaped: "A&&B" reads back as "A&B", while a lone '&' is kept as it stands.
    return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The controls with their own reset place; the others are parked.
bool KeepsItsPlace(ControlId id, int* left, int* top) {
    // Writes left and top only when it returns true, so the caller's parking defaults survive for
    // every other control.
    switch (id) {
        case ControlId::lbl_MpFLines:
            *left = panels::kLineCostLeft;
            *top = panels::kLineCostTop;
            return true;
        case ControlId::lbl_ISR:
            *left = panels::kIsrLeft;
            *top = panels::kIsrTop;
            return true;
        default:
            return false;
    }
}

void ResetCardCombo(ComboBox& card) {
    card.setItem(0, QStringLiteral("1"));
    card.setItem(1, QStringLiteral("2"));
    while (card.count() > 2) card.removeItem(card.count() - 1);
    // Item 0 is chosen after the list is trimmed to two items, so the card combo always starts on
    // "1".
    card.setListIndex(0);
}

void ResetControl(ParameterPanel& panel, ControlId id) {
    QWidget* control = panel.Control(id);
    control->setToolTip(QString());
    // The card combo gets its own list reset here, and the kind switch below skips it, so its
    // "1"/"2" list is never cleared.
    if (id == ControlId::CardNo_ComboBox) ResetCardCombo(*panel.CardNo_ComboBox);
    control->hide();

    const panels::ControlSize size = panels::ResetSize(id);
    int left = panels::kParkLeft;
    int top = panels::kParkTop;
    // The result is ignored: the call matters only for the two marks, whose coordinates it
    // overwrites.
    KeepsItsPlace(id, &left, &top);
    // kNaturalHeight becomes kKeepHeight, so the control keeps its current height instead of being
    // given a fixed one.
    SetTwipsGeometry(control, {left, top, size.width,
                               size.height == panels::kNaturalHeight ? kKeepHeight : size.height});

    switch (panels::KindOf(id)) {
        case ControlKind::ComboBox:
            if (id == ControlId::CardNo_ComboBox) break;
            static_cast<ComboBox*>(control)->clearList();
            control->setEnabled(true);
            break;
        case ControlKind::TextBox:
            static_cast<QLineEdit*>(control)->clear();
            control->setEnabled(true);
            break;
        case ControlKind::Label:
            // Only the unit label has its alignment restored. Other labels keep whatever alignment
            // they have.
            if (id == ControlId::LabelBehindTextBox1)
                static_cast<QLabel*>(control)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case ControlKind::Frame:
        case ControlKind::Button:
            break;
    }
}

// The items are written before the preset, because choosing an item fires the combo's handlers and
// they must see the whole list.
void ApplyControl(ParameterPanel& panel, const panels::ControlPlan& c) {
    QWidget* control = panel.Control(c.id);
    if (c.caption) SetControlCaption(control, *c.caption);
    SetTwipsGeometry(control, {c.left, c.top, c.width,
                               c.height == panels::kNaturalHeight ? kKeepHeight : c.height});
    if (ComboBox* combo = panel.Combo(c.id)) {
        for (int i = 0; i < c.items.size(); ++i) combo->setItem(i, c.items[i]);
        // An index preset takes precedence over a text preset; a plan normally carries only one of
        // the two.
        if (c.listIndex) {
            combo->setListIndex(*c.listIndex);
        } else if (c.text) {
            combo->setText(*c.text);
        }
    }
    control->setToolTip(c.toolTip);
    if (c.tabIndex) SetTabIndex(control, *c.tabIndex);
    if (c.enabled) control->setEnabled(*c.enabled);
    control->show();
}

}  // namespace

void ResetParameterPanel(PanelArea& area) {
    ParameterPanel& panel = area.panel;
    PictureBox& base = area.BasePicture;
    PictureBox& sheet = area.InnerPicture;

    // The sheet as tall as the viewport, shown.
    QRectF place = base.childGeometry(&sheet);
    // The sheet's height is set to the viewport's scale height; the tall-panel build may later
    // make it taller.
    place.setHeight(base.scaleHeight());
    base.placeChild(&sheet, place);
    sheet.show();

    // The frame hidden at its standard place and size.
    QWidget* frame = panel.Frame_Input;
    frame->hide();
    QFont font = frame->font();
    font.setPointSize(10);
    frame->setFont(font);
    SetTwipsGeometry(
        frame, {panels::kFrameLeft, panels::kFrameTop, panels::kFrameWidth, panels::kFrameHeight});
    frame->setToolTip(QString());

    // The spare bar hidden beside the viewport.
    area.VScroll1.hide();
    // Places the spare bar flush against the viewport's right edge, at the viewport's top.
    area.VScroll1.move(base.x() + base.width(), base.y());

    // The sheet at the viewport's top left.
    place = base.childGeometry(&sheet);
    place.moveTo(0, 0);
    base.placeChild(&sheet, place);

    // Every other control, in order.
    for (int i = static_cast<int>(ControlId::Frame_Input) + 1; i < panels::kControlCount; ++i)
        ResetControl(panel, static_cast<ControlId>(i));

    // ScrollBarProperty may be empty; then the scroll bar is left as it is.
    if (area.ScrollBarProperty) area.ScrollBarProperty(false);
}

void ApplyPanelPlan(const panels::PanelPlan& plan, PanelArea& area) {
    // Returns before the reset, so a non-building plan leaves the previous panel fully intact.
    if (!plan.builds) return;
    ParameterPanel& panel = area.panel;
    ResetParameterPanel(area);

    QWidget* frame = panel.Frame_Input;
    if (plan.tall) {
        TwipsRect place = TwipsGeometry(frame);
        place.height = plan.frameHeight;
        SetTwipsGeometry(frame, place);
    }
    SetControlCaption(frame, plan.title);
    frame->show();
    if (plan.tall) {
        QRectF sheet = area.BasePicture.childGeometry(&area.InnerPicture);
        // The frame height is read back from the widget rather than taken from plan.frameHeight,
        // so the sheet matches the size the frame actually got.
        sheet.setHeight(TwipsGeometry(frame).height + panels::kSheetMargin);
        area.BasePicture.placeChild(&area.InnerPicture, sheet);
        if (area.ScrollBarProperty) area.ScrollBarProperty(true);
    }

    for (const panels::ControlPlan& c : plan.controls) ApplyControl(panel, c);

    // All controls are passed, hidden ones included; ChainByTabIndex works on the full set.
    std::vector<QWidget*> controls;
    for (int i = 0; i < panels::kControlCount; ++i)
        controls.push_back(panel.Control(static_cast<ControlId>(i)));
    ChainByTabIndex(controls);
}

void FillAxisMaskList(ParameterPanel& panel) {
    for (std::size_t i = 0; i < panels::kAxisSets.size(); ++i) {
        const std::string_view set = panels::kAxisSets[i];
        // Item i gets kAxisSets[i] as Latin-1 text; only cbo_Read[1]'s list is touched.
        panel.cbo_Read[1]->setItem(int(i), QString::fromLatin1(set.data(), qsizetype(set.size())));
    }
}

// Controls that are not labels, group boxes or buttons are left unchanged.
void SetControlCaption(QWidget* control, const QString& caption) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(caption);
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        frame->setTitle(Escaped(caption));
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        button->setText(Escaped(caption));
    }
}

QString ControlCaption(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(control))
        return Unescaped(frame->title());
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return Unescaped(button->text());
    // Any other widget type reads back as an empty caption.
    return QString();
}
