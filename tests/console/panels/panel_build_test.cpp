// The panel reset and the build of every command's panel, on the main
// window's real controls.
#include "panels/panel_build.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <set>

#include "encoding/command_catalogue.h"
#include "panel_window_fixture.h"
#include "panels/panel_plan.h"

using namespace panels;
using C = ControlId;

namespace {

std::string Name(ControlId id) {
    return std::string(ControlName(id));
}

using Build = PanelWindow;

// Checks the base state the reset leaves; sendEnabled is what "Send" showed
// before.
void ExpectBaseState(MotionControlProgrammTest& w, bool sendEnabled) {
    ParameterPanel& p = *w.Panel;
    EXPECT_TRUE(OwnVisible(w.InnerPicture));
    // The inner picture sits at the origin with the standard sheet size of 4000 by 4990, so any
    // earlier scroll offset has been undone.
    EXPECT_EQ(w.BasePicture->childGeometry(w.InnerPicture), QRectF(0, 0, 4000, 4990));
    EXPECT_FALSE(OwnVisible(p.Frame_Input));
    // The frame goes back to the standard rectangle; its height of 4575 is the one the short
    // panels keep, while the tall panels get the height from their plan.
    EXPECT_EQ(TwipsGeometry(p.Frame_Input), (TwipsRect{120, 120, 3735, 4575}));
    EXPECT_EQ(p.Frame_Input->font().pointSize(), 10);
    EXPECT_FALSE(OwnVisible(w.VScroll1));
    // The bar is parked against the right edge of BasePicture, level with its top, so it takes no
    // room from the viewport.
    EXPECT_EQ(w.VScroll1->pos(),
              QPoint(w.BasePicture->x() + w.BasePicture->width(), w.BasePicture->y()));

    // One expected rectangle per control whose size the reset sets.
    struct Place {
        ControlId id;
        TwipsRect place;  // height kKeepHeight: the control's own
    };
    // Every control is parked at 80, 4200, except the two labels at the top of the table, which
    // keep their own places.
    const Place places[] = {
        {C::lbl_MpFLines, {2835, 270, 825, 195}},
        {C::lbl_ISR, {3285, 540, 375, 195}},
        {C::CardNo_Label1, {80, 4200, 1460, 288}},
        {C::CardNo_ComboBox, {80, 4200, 1100, kKeepHeight}},
        {C::lbl_7_Read, {80, 4200, 1460, 288}},
        {C::cbo_12_Read, {80, 4200, 1100, kKeepHeight}},
        {C::LabelBehindTextBox1, {80, 4200, 1100, 288}},
        {C::txt_1_Write, {80, 4200, 1100, kKeepHeight}},
        {C::txt_2_Write, {80, 4200, 1100, kKeepHeight}},
        {C::cbo_12_Write, {80, 4200, 1100, kKeepHeight}},
        {C::Inside_Frame, {80, 4200, 3000, 1750}},
        {C::lbl_2_Read_Frame1, {80, 4200, 1150, 288}},
        {C::Frame2, {80, 4200, 1400, 288}},
        {C::lbl_4_Write_Frame3, {80, 4200, 1400, 288}},
        {C::cbo_4_Write_Frame3, {80, 4200, 1100, kKeepHeight}},
        {C::Info2, {80, 4200, 1400, 288}},
        {C::cmdAddToList, {80, 4200, 1400, 300}},
        {C::Send_Button, {80, 4200, 1400, 300}},
    };
    for (const Place& pl : places) {
        TwipsRect got = TwipsGeometry(p.Control(pl.id));
        // A kKeepHeight entry copies the sentinel into the measured rectangle, so the comparison
        // ignores the control's own height (for example a combo's natural height) and still checks
        // left, top and width.
        if (pl.place.height == kKeepHeight) got.height = kKeepHeight;
        EXPECT_EQ(got, pl.place) << Name(pl.id);
    }

    // Starts at 1, so the control with id 0 is not checked in this loop.
    for (int i = 1; i < kControlCount; ++i) {
        const auto id = static_cast<ControlId>(i);
        QWidget* c = p.Control(id);
        SCOPED_TRACE(Name(id));
        EXPECT_FALSE(OwnVisible(c));
        EXPECT_EQ(c->toolTip(), "");
        const TwipsRect place = TwipsGeometry(c);
        // Only these two labels are exempt from the shared park position, as in the table above.
        if (id != C::lbl_MpFLines && id != C::lbl_ISR) {
            EXPECT_EQ(std::pair(place.left, place.top), std::pair(80, 4200));
        }
        // The card combo is skipped here because the reset refills it with its two items and
        // leaves its enabled state as it was.
        if (id == C::CardNo_ComboBox) continue;
        // Enabled on their own (a disabled frame would still grey them).
        if (auto* combo = qobject_cast<ComboBox*>(c)) {
            EXPECT_EQ(combo->count(), 0);
            EXPECT_EQ(combo->text(), "");
            // WA_ForceDisabled is set only by setEnabled(false) on the widget itself, so its
            // absence shows the control's own flag was cleared, whatever the frame's state.
            EXPECT_FALSE(combo->testAttribute(Qt::WA_ForceDisabled));
        }
        if (auto* box = qobject_cast<QLineEdit*>(c)) {
            EXPECT_EQ(box->text(), "");
            EXPECT_FALSE(box->testAttribute(Qt::WA_ForceDisabled));
        }
    }
    // The card combo is the one list the reset fills: items "1" and "2", with the first item
    // chosen.
    ASSERT_EQ(p.CardNo_ComboBox->count(), 2);
    EXPECT_EQ(p.CardNo_ComboBox->itemText(0), "1");
    EXPECT_EQ(p.CardNo_ComboBox->itemText(1), "2");
    EXPECT_EQ(p.CardNo_ComboBox->listIndex(), 0);
    EXPECT_EQ(p.CardNo_ComboBox->text(), "1");
    EXPECT_EQ(p.LabelBehindTextBox1->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    // "Send" keeps the enabled state it had before the reset, so the expectation follows the
    // caller's flag.
    EXPECT_EQ(!p.Send_Button->testAttribute(Qt::WA_ForceDisabled), sendEnabled);

    // The scroll state is fully torn down: no vertical bar shown, the active flag cleared, and no
    // CMyScrollBar left attached.
    EXPECT_FALSE(w.BasePicture->scrollBarShown(kVerticalBar));
    EXPECT_FALSE(w.ScrollBarActive);
    EXPECT_EQ(CMyScrollBar::AttachedCount(), 0);
}

// The text a combo shows after its plan: the chosen item, or the text set.
QString PlannedText(const ControlPlan& c) {
    // A list index wins over a set text; QStringList::value gives an empty string when the index
    // is out of range.
    if (c.listIndex) return c.items.value(*c.listIndex);
    return c.text.value_or(QString());
}

// The shown parameter combos in sending order, as register counts.
std::vector<int> SentRegisters(const ParameterPanel& p) {
    std::vector<int> registers;
    // The order comes from ParameterCombosInSlotOrder, and hidden combos are skipped. A name
    // containing "_Write" counts as two registers and any other name as one, so a shown write
    // combo followed by a read combo gives {2, 1}.
    for (ComboBox* c : p.ParameterCombosInSlotOrder())
        if (OwnVisible(c)) registers.push_back(c->objectName().contains("_Write") ? 2 : 1);
    return registers;
}

}  // namespace

// Runs once with "Send" disabled and once with it enabled. Each round shows the tall RECTANGLE
// panel and scrolls it to the bottom, so the reset must also undo a negative sheet top.
TEST_F(Build, ResetGivesTheBaseStateAfterAShownFilledDisabledScrolledPanel) {
    for (bool sendEnabled : {false, true}) {
        SCOPED_TRACE(sendEnabled);
        Show("RECTANGLE");
        Scroll(kScrollBottom);
        ASSERT_LT(Sheet().top(), 0);
        // Everything an operator or a build could leave behind.
        for (int i = 0; i < kControlCount; ++i) {
            QWidget* c = Ctl(static_cast<ControlId>(i));
            c->setToolTip("left over");
            c->setEnabled(false);
            c->show();
            if (auto* combo = qobject_cast<ComboBox*>(c)) {
                combo->setItem(combo->count(), "extra");
                combo->setText("typed");
            }
            if (auto* box = qobject_cast<QLineEdit*>(c)) box->setText("123");
        }
        // This is set after the loop disabled everything, so it is this value that the reset must
        // preserve.
        P().Send_Button->setEnabled(sendEnabled);
        P().cmdAddToList->setEnabled(true);
        // A caption change, which the reset must not overwrite.
        P().lbl_Read[1]->setText("Axis:");

        W().ResetParameterPanel();
        ExpectBaseState(W(), sendEnabled);
        // Captions, "Add To Batch" and the card's enabled state are left alone.
        EXPECT_EQ(P().lbl_Read[1]->text(), "Axis:");
        EXPECT_FALSE(P().cmdAddToList->testAttribute(Qt::WA_ForceDisabled));
        // The loop's setEnabled(false) is still in force on the card combo after the reset.
        EXPECT_TRUE(P().CardNo_ComboBox->testAttribute(Qt::WA_ForceDisabled));
        // These widgets are re-enabled by hand because the reset leaves their own disabled state.
        // Otherwise the next round would start from a disabled card, frames and "Send".
        for (QWidget* c :
             {static_cast<QWidget*>(P().CardNo_ComboBox), static_cast<QWidget*>(P().Frame_Input),
              static_cast<QWidget*>(P().Inside_Frame), static_cast<QWidget*>(P().Frame2),
              static_cast<QWidget*>(P().Frame3), static_cast<QWidget*>(P().Send_Button)})
            c->setEnabled(true);
        // Neither the build nor the reset may raise a message box.
        EXPECT_TRUE(messages.shown.empty());
    }
}

// Four resets in a row must not pile up items in the card combo, and the operator's typed "2" must
// not survive a reset or the SET_A build that follows.
TEST_F(Build, TheCardComboHoldsOneAndTwoAfterAnyNumberOfResets) {
    ComboBox* card = P().CardNo_ComboBox;
    for (int round = 0; round < 4; ++round) {
        W().ResetParameterPanel();
        ASSERT_EQ(card->count(), 2) << round;
        EXPECT_EQ(card->itemText(0), "1");
        EXPECT_EQ(card->itemText(1), "2");
        EXPECT_EQ(card->text(), "1");
        EXPECT_EQ(card->listIndex(), 0);
        // The operator types "2" over the "1".
        card->show();
        // Selecting everything first makes the key clicks replace the "1" rather than append to
        // it.
        card->lineEdit()->selectAll();
        QTest::keyClicks(card->lineEdit(), "2");
        EXPECT_EQ(card->text(), "2");
    }
    // A build also puts the card combo back to "1" with its two items.
    Show("SET_A");
    EXPECT_EQ(card->text(), "1");
    EXPECT_EQ(card->count(), 2);
}

// After a reset, the axis-mask fill puts the 15 non-empty combinations of X, Y, Z and U into
// cbo_Read[1] and chooses none of them. Every other combo except the card combo stays empty.
TEST_F(Build, FillAxisMaskListOnAnEmptiedList) {
    W().ResetParameterPanel();
    W().FillAxisMaskList();
    QStringList items;
    for (int i = 0; i < P().cbo_Read[1]->count(); ++i) items << P().cbo_Read[1]->itemText(i);
    EXPECT_EQ(items, (QStringList{"X", "Y", "Z", "U", "XY", "XZ", "XU", "YZ", "YU", "ZU", "XYZ",
                                  "XYU", "XZU", "YZU", "XYZU"}));
    EXPECT_EQ(P().cbo_Read[1]->listIndex(), -1);
    EXPECT_EQ(P().cbo_Read[1]->text(), "");
    for (int i = 0; i < kControlCount; ++i) {
        const auto id = static_cast<ControlId>(i);
        // cbo_1_Read is the combo just filled, and the card combo always holds two items.
        if (id == C::cbo_1_Read || id == C::CardNo_ComboBox) continue;
        if (ComboBox* c = Cbo(id)) {
            EXPECT_EQ(c->count(), 0) << Name(id);
        }
    }
}

// Every panel key, shown after the panel with the most controls and then
// again: the widgets show exactly the plan, nothing of the earlier panel
// stays visible, the second build gives the same lists, and the shown combos
// in sending order carry the catalogue's parameters.
TEST_F(Build, EveryPanelKeyShowsItsPlanOnTheWidgets) {
    // The viewport is measured in BasePicture coordinates, the same space the frame is mapped into
    // below.
    const QRect viewport = W().BasePicture->contentsRect();
    int built = 0;
    // Rows whose spec does not build are skipped and not counted; the total built must come to
    // 124.
    for (const PanelSpec* row : AllPanels()) {
        const QString key = QString::fromLatin1(row->key.data(), qsizetype(row->key.size()));
        SCOPED_TRACE(key.toStdString());
        if (!row->builds) continue;
        ++built;
        const std::optional<PanelPlan> plan = PanelPlanFor(key, true);
        ASSERT_TRUE(plan.has_value());

        // The panel with the most controls is shown first, so any control the next build fails to
        // hide or empty would still be visible.
        Show("LINE_SCAN_OFFSET2");
        Show(key);
        EXPECT_EQ(W().TreeString, key);
        EXPECT_TRUE(OwnVisible(W().InnerPicture));
        EXPECT_TRUE(OwnVisible(P().Frame_Input));
        EXPECT_EQ(ControlCaption(P().Frame_Input), plan->title);
        // A tall panel gets its plan's frame height and a sheet 400 taller: RECTANGLE has a 6800
        // frame in a 7200 sheet. Other panels use 4575 and 4990.
        EXPECT_EQ(TwipsGeometry(P().Frame_Input).height, plan->tall ? plan->frameHeight : 4575);
        EXPECT_EQ(Sheet().height(), plan->tall ? plan->frameHeight + 400 : 4990);
        // The bar is shown exactly when the plan is tall.
        EXPECT_EQ(BarShown(), plan->tall);
        if (!plan->tall) {
            // The standard frame fits the viewport unscrolled.
            const QRect frame(P().Frame_Input->mapTo(W().BasePicture, QPoint(0, 0)),
                              P().Frame_Input->size());
            EXPECT_TRUE(viewport.contains(frame));
        }

        std::set<ControlId> shown;
        for (const ControlPlan& c : plan->controls) {
            shown.insert(c.id);
            QWidget* w = Ctl(c.id);
            SCOPED_TRACE(Name(c.id));
            EXPECT_TRUE(OwnVisible(w));
            if (c.caption) {
                EXPECT_EQ(ControlCaption(w), *c.caption);
            }
            const TwipsRect place = TwipsGeometry(w);
            EXPECT_EQ(place.left, c.left);
            EXPECT_EQ(place.top, c.top);
            EXPECT_EQ(place.width, c.width);
            // kNaturalHeight marks a control whose own height is left as it is, so only a fixed
            // height is compared.
            if (c.height != kNaturalHeight) {
                EXPECT_EQ(place.height, c.height);
            }
            EXPECT_EQ(w->toolTip(), c.toolTip);
            if (c.tabIndex) {
                EXPECT_EQ(TabIndex(w), *c.tabIndex);
            }
            // The build fixes the enabled state where the plan says so; the
            // reset enables the parameter controls; "Send" follows the connection.
            // On the machine-data panels the float fields follow the address
            // the build shows ("0": integer data), through the address
            // combo's own events.
            const bool floatField = (key == "WRITE_MD" && c.id == C::cbo_3_Write) ||
                                    (key == "READ_MD" && c.id == C::txt_2_Write);
            // The rules are checked in order: an enabled state the plan gives wins; otherwise a
            // machine-data float field is disabled; otherwise every combo or text box except the
            // card combo is enabled.
            if (c.enabled) {
                EXPECT_EQ(w->isEnabled(), *c.enabled);
            } else if (floatField) {
                EXPECT_FALSE(w->isEnabled());
            } else if (c.id != C::CardNo_ComboBox && (KindOf(c.id) == ControlKind::ComboBox ||
                                                      KindOf(c.id) == ControlKind::TextBox)) {
                EXPECT_TRUE(w->isEnabled());
            }
            if (ComboBox* combo = Cbo(c.id)) {
                // The card combo's items are not compared with the plan; it always holds "1" and
                // "2" and shows "1".
                if (c.id != C::CardNo_ComboBox) {
                    QStringList items;
                    for (int k = 0; k < combo->count(); ++k) items << combo->itemText(k);
                    EXPECT_EQ(items, c.items);
                }
                EXPECT_EQ(combo->text(), c.id == C::CardNo_ComboBox ? "1" : PlannedText(c));
                if (c.listIndex) {
                    EXPECT_EQ(combo->listIndex(), *c.listIndex);
                } else if (!c.text) {
                    EXPECT_EQ(combo->listIndex(), -1);
                }
            }
            if (auto* box = qobject_cast<QLineEdit*>(w)) {
                // Text boxes always come up empty after a build.
                EXPECT_EQ(box->text(), "");
            }
        }
        // Every control not in the plan must be hidden, and its combo (other than the card combo)
        // must be emptied.
        for (int i = 1; i < kControlCount; ++i) {
            const auto id = static_cast<ControlId>(i);
            if (shown.count(id)) continue;
            EXPECT_FALSE(OwnVisible(Ctl(id))) << Name(id) << " left over";
            if (ComboBox* combo = Cbo(id); combo && id != C::CardNo_ComboBox) {
                EXPECT_EQ(combo->count(), 0) << Name(id);
            }
        }

        // The shown combos carry the catalogue's parameters.
        const CommandEntry* command = FindCommand(key);
        ASSERT_NE(command, nullptr);
        // For the Fc16 paths the expected register list comes from the catalogue: parameters not
        // sent are skipped, and a double width counts 2, any other width 1. Widths {double, not
        // sent, single} give {2, 1}.
        if (command->path == SendPath::Fc16 || command->path == SendPath::Fc16OrLibrary) {
            std::vector<int> expected;
            for (int k = 1; k <= command->parameterCount(); ++k) {
                if (command->widthCode(k) == kWidthNotSent) continue;
                expected.push_back(command->widthCode(k) == kWidthDouble ? 2 : 1);
            }
            EXPECT_EQ(SentRegisters(P()), expected);
        } else {
            // Any other path must show exactly one parameter combo.
            EXPECT_EQ(SentRegisters(P()).size(), 1u);  // a read names what it reads
        }

        // Shown twice: the same panel, no doubled list.
        const PanelState first = Snapshot();
        Show(key);
        EXPECT_TRUE(Snapshot() == first);
    }
    EXPECT_EQ(built, 124);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Build, SizesAndPlacesReadBackAsSetNotAsRoundedPixels) {
    Show("RECTANGLE");
    // The frame height reads back as the 6800 that was set, not as a value rounded through whole
    // pixels.
    EXPECT_EQ(TwipsGeometry(P().Frame_Input).height, 6800);  // 453.3 pixels
    EXPECT_EQ(Sheet().height(), 7200);
    EXPECT_EQ(TwipsGeometry(P().cbo_Write[12]).top, 5280);
    // The bar's range runs to the full sheet height of 7200.
    EXPECT_EQ(Bar().max, 7200);
    // LINE_3D is a standard panel, so showing it must hide the bar and bring the sheet and frame
    // back to 4990 and 4575.
    Show("LINE_3D");
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(Sheet(), QRectF(0, 0, 4000, 4990));
    EXPECT_EQ(TwipsGeometry(P().Frame_Input).height, 4575);
}

// Scrolled to either end, every control of a tall panel lies wholly in the
// viewport, clear of the bar.
TEST_F(Build, EveryControlOfEveryTallPanelScrollsIntoView) {
    QRect viewport = W().BasePicture->contentsRect();
    int tall = 0;
    for (const PanelSpec* row : AllPanels()) {
        if (!row->tall()) continue;
        ++tall;
        const QString key = QString::fromLatin1(row->key.data(), qsizetype(row->key.size()));
        SCOPED_TRACE(key.toStdString());
        Show(key);
        ASSERT_TRUE(BarShown());
        const QScrollBar* bar = W().BasePicture->scrollBarControl(kVerticalBar);
        ASSERT_NE(bar, nullptr);
        // The clear area is the viewport with the bar's columns taken off; its right edge sits one
        // pixel left of the bar.
        QRect clear = viewport;
        clear.setRight(bar->geometry().left() - 1);

        const std::optional<PanelPlan> plan = PanelPlanFor(key, true);
        std::map<ControlId, bool> seen;
        // A control counts as seen if it lies wholly in the clear area at either end of the
        // scroll.
        for (int end : {kScrollTop, kScrollBottom}) {
            Scroll(end);
            for (const ControlPlan& c : plan->controls) {
                QWidget* w = Ctl(c.id);
                const QRect r(w->mapTo(W().BasePicture, QPoint(0, 0)), w->size());
                if (clear.contains(r)) seen[c.id] = true;
            }
        }
        for (const ControlPlan& c : plan->controls)
            EXPECT_TRUE(seen[c.id]) << Name(c.id) << " never in view";
        // std::map's operator[] yields false for a missing id, so the two buttons must be both
        // planned and seen.
        EXPECT_TRUE(seen[C::Send_Button] && seen[C::cmdAddToList]);
    }
    // Exactly eight specs are tall.
    EXPECT_EQ(tall, 8);
}

TEST_F(Build, TabGoesThroughTheShownControlsInTheirTabOrder) {
    // SET_HLMT is shown first, so the order checked must come from SET_A's own build.
    Show("SET_HLMT");
    Show("SET_A");
    // The panel controls that take focus, in the order of the focus chain
    // from the card combo.
    std::vector<QString> order;
    // Takes the first four focus widgets after the card combo, per the fixture's FocusOrder.
    for (QWidget* w : FocusOrder(4)) order.push_back(w->objectName());
    EXPECT_EQ(order, (std::vector<QString>{"CardNo_ComboBox", "cbo_1_Read", "cbo_2_Write",
                                           "Send_Button"}));
    EXPECT_EQ(TabIndex(P().CardNo_ComboBox), 0);
    EXPECT_EQ(TabIndex(P().cbo_Read[1]), 1);
    EXPECT_EQ(TabIndex(P().cbo_Write[2]), 2);
    EXPECT_EQ(TabIndex(P().Send_Button), 3);
}

TEST_F(Build, LabelsAndToolTipsArePlainText) {
    Show("MP_IF");
    // After MP_IF every label, shown or hidden, must use plain text, so markup in a caption is
    // shown literally.
    for (int i = 0; i < kControlCount; ++i) {
        if (auto* label = qobject_cast<QLabel*>(Ctl(static_cast<ControlId>(i)))) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
    }
    SetControlCaption(P().Frame_Input, "Load & Go");
    // The ampersand is doubled in the title so Qt shows it literally and makes no access key;
    // ControlCaption undoes the doubling.
    EXPECT_EQ(P().Frame_Input->title(), "Load && Go");  // no access key
    EXPECT_EQ(ControlCaption(P().Frame_Input), "Load & Go");
}
