// A loaded main window (never shown) for tests of the parameter panel: the
// panel's controls, the viewport and its scroll bar, the dispatcher and the
// command table, with the scripted message service.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <cstddef>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "main_window/main_window.h"
#include "panels/panel_build.h"
#include "panels/panel_scrolling.h"
#include "panels/panel_table.h"
#include "platform/picture_box.h"
#include "platform/program.h"
#include "platform/tab_index.h"
#include "platform/twips_geometry.h"
#include "platform/visibility.h"
#include "scripted_messages.h"
#include "state/global_variables.h"

// Everything a panel shows, to compare a panel before and after a call.
struct ControlState {
    bool visible = false;
    TwipsRect place;
    QString caption;
    QString toolTip;
    bool enabled = false;
    QStringList items;
    QString text;
    int index = -1;
    int tab = -1;
    friend bool operator==(const ControlState&, const ControlState&) = default;
};

struct PanelState {
    std::vector<ControlState> controls;
    bool sheetVisible = false;
    QRectF sheet;
    bool bar = false;
    int barMin = 0, barMax = 0, barPage = 0, barPos = 0;
    bool scrollBarActive = false;
    int attached = 0;
    friend bool operator==(const PanelState&, const PanelState&) = default;
};

class PanelWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals() = GlobalVariables{};
        ClearProgramEnding();
        window = std::make_unique<MotionControlProgrammTest>();
        window->Load();
    }
    void TearDown() override {
        window.reset();
        ClearProgramEnding();
    }

    MotionControlProgrammTest& W() { return *window; }
    ParameterPanel& P() { return *window->Panel; }
    QWidget* Ctl(panels::ControlId id) { return P().Control(id); }
    ComboBox* Cbo(panels::ControlId id) { return P().Combo(id); }

    // A tree click: the panel built with PanelReadyFlag clear.
    void Show(const QString& key, bool fromRow = false) {
        W().PanelReadyFlag = false;
        W().ShowCommandPanel(key, fromRow);
        W().PanelReadyFlag = true;
    }

    // The sheet's place and size in the viewport's scale.
    QRectF Sheet() { return W().BasePicture->childGeometry(W().InnerPicture); }

    // The viewport's vertical bar.
    bool BarShown() { return W().BasePicture->scrollBarShown(kVerticalBar); }
    ScrollInfo Bar() { return W().BasePicture->scrollInfo(kVerticalBar); }
    // A scroll message on the vertical bar, as the platform sends it.
    bool Scroll(int code, int thumb = 0) {
        return W().BasePicture->sendScrollMessage(kVerticalBar, ScrollWParam(code, thumb));
    }

    // The shown panel controls that take focus, in the order of the focus
    // chain from the card combo: each once, at most `most` of them, ending
    // where the chain comes round to the card combo again; `skip` left out.
    std::vector<QWidget*> FocusOrder(std::size_t most = std::numeric_limits<std::size_t>::max(),
                                     const QWidget* skip = nullptr) {
        std::set<QWidget*> controls;
        for (int i = 0; i < panels::kControlCount; ++i)
            controls.insert(Ctl(static_cast<panels::ControlId>(i)));
        std::vector<QWidget*> order;
        QWidget* w = P().CardNo_ComboBox;
        for (int steps = 0; steps < 1000 && order.size() < most;
             ++steps, w = w->nextInFocusChain()) {
            if (w == skip || !controls.count(w) || !OwnVisible(w) ||
                w->focusPolicy() == Qt::NoFocus)
                continue;
            if (!order.empty() && w == order.front()) break;
            if (order.empty() || order.back() != w) order.push_back(w);
        }
        return order;
    }

    PanelState Snapshot() {
        PanelState state;
        for (int i = 0; i < panels::kControlCount; ++i) {
            QWidget* c = Ctl(static_cast<panels::ControlId>(i));
            ControlState cs;
            cs.visible = OwnVisible(c);
            cs.place = TwipsGeometry(c);
            cs.caption = ControlCaption(c);
            cs.toolTip = c->toolTip();
            cs.enabled = c->isEnabled();
            if (auto* combo = qobject_cast<ComboBox*>(c)) {
                for (int k = 0; k < combo->count(); ++k) cs.items << combo->itemText(k);
                cs.text = combo->text();
                cs.index = combo->listIndex();
            } else if (auto* box = qobject_cast<QLineEdit*>(c)) {
                cs.text = box->text();
            }
            cs.tab = TabIndex(c);
            state.controls.push_back(cs);
        }
        state.sheetVisible = OwnVisible(W().InnerPicture);
        state.sheet = Sheet();
        state.bar = BarShown();
        const ScrollInfo info = Bar();
        state.barMin = info.min;
        state.barMax = info.max;
        state.barPage = info.page;
        state.barPos = info.pos;
        state.scrollBarActive = W().ScrollBarActive;
        state.attached = CMyScrollBar::AttachedCount();
        return state;
    }

    ScriptedMessages messages;
    std::unique_ptr<MotionControlProgrammTest> window;
};
