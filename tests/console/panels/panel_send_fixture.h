// A connected main window for tests that send a command from its parameter
// panel to the fake controller: the panel built from a tree click, edited as
// the operator would (an item picked from a combo's list, or a text typed),
// and "Send" pressed. The transaction id is the engine's (the one after the
// last request on the wire, which the fixture checks): a test states the
// frame byte for byte from its third byte on.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <string>
#include <vector>

#include "../main_window/engine_fixture.h"
#include "panels/panel_table.h"
#include "platform/visibility.h"

// One edit of the shown panel.
struct PanelEdit {
    enum class How { Pick, Type };
    panels::ControlId control;
    How how;
    const char* text;
};

inline PanelEdit Pick(panels::ControlId control, const char* item) {
    return {control, PanelEdit::How::Pick, item};
}
inline PanelEdit Type(panels::ControlId control, const char* text) {
    return {control, PanelEdit::How::Type, text};
}

// A frame as upper-case hex pairs with one blank between them ("00 01 0A"),
// the way the tests write the frames they expect.
inline std::string HexPairs(const QByteArray& frame) {
    return frame.toHex(' ').toUpper().toStdString();
}

class PanelSend : public engine_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Connect();
    }

    // A tree click on a command: its panel is built and shown.
    void ShowPanel(const char* key) {
        w->PanelReadyFlag = false;
        w->ShowCommandPanel(QString::fromLatin1(key), false);
        w->PanelReadyFlag = true;
    }

    // Picks an item of a shown combo's list (a click on it) or types a text.
    void Edit(const PanelEdit& e) {
        ComboBox* combo = w->Panel->Combo(e.control);
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(OwnVisible(combo)) << combo->objectName().toStdString();
        if (e.how == PanelEdit::How::Type) {
            combo->setText(QString::fromLatin1(e.text));
            return;
        }
        int index = -1;
        for (int i = 0; i < combo->count() && index < 0; ++i)
            if (combo->itemText(i) == QLatin1String(e.text)) index = i;
        ASSERT_GE(index, 0) << e.text << " is no item of " << combo->objectName().toStdString();
        combo->setListIndex(index);
    }

    // Presses "Send" and returns the one request that reached the controller
    // from its third byte on, once its reply has been handled (a write's or
    // an input read's inside the Send, a read's on arrival).
    QByteArray SendFromPanel() {
        const std::size_t before = fake.Requests().size();
        const uint16_t id = NextId();
        w->Send_Button_Click();
        EXPECT_TRUE(AwaitRequests(before + 1));
        const std::vector<fake::Request> requests = fake.Requests();
        EXPECT_EQ(requests.size(), before + 1);
        if (requests.size() <= before) return QByteArray();
        const fake::Request& request = requests.back();
        EXPECT_EQ(engine_test::IdOf(request), id);
        if (request.functionCode() == 3) {
            EXPECT_TRUE(engine_test::PumpUntil(
                [&] { return engine_test::LogRowOf(*w->FC3_ResponseFlexGrid, id) > 0; }));
        }
        return engine_test::ToQ(request.bytes).mid(2);
    }
};
