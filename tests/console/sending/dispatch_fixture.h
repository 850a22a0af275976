// Shared by the send, command-table and machine-data tests: the loaded main
// window of the engine tests (its socket and the device library both reach
// the fake controller), with helpers to show panels, fill table rows and read
// what the controller received.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <cstdlib>
#include <string>
#include <vector>

#include "../main_window/engine_fixture.h"
#include "platform/visibility.h"
#include "sending/command_dispatch.h"

namespace dispatch_test {

using namespace engine_test;

inline QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));  // blanks are skipped
}

inline QByteArray Id(uint16_t id) {
    QByteArray b;
    Put16(b, id);
    return b;
}

// The main window with a command panel to show and the requests the
// controller received.
class PanelSendTest : public EngineTest {
  protected:
    // A tree click on a command: its panel is built and shown.
    void ShowPanel(const QString& key) {
        w->PanelReadyFlag = false;
        w->ShowCommandPanel(key, false);
        w->PanelReadyFlag = true;
    }

    // The visible parameter combos in sending order.
    std::vector<ComboBox*> VisibleCombos() const {
        std::vector<ComboBox*> shown;
        for (ComboBox* c : w->Panel->ParameterCombosInSlotOrder())
            if (OwnVisible(c)) shown.push_back(c);
        return shown;
    }
    // Writes texts into the visible parameter combos, in sending order.
    void Fill(const QStringList& texts) {
        const std::vector<ComboBox*> shown = VisibleCombos();
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(texts.size()));
        for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->setText(texts[qsizetype(i)]);
    }
    QStringList VisibleComboNames() const {
        QStringList names;
        for (ComboBox* c : VisibleCombos()) names << c->objectName();
        return names;
    }

    // Waits for the n-th request and returns it. The socket writes while
    // events are delivered.
    fake::Request RequestNo(std::size_t n) {
        EXPECT_TRUE(PumpUntil([&] { return fake.Requests().size() >= n; }));
        const std::vector<fake::Request> all = fake.Requests();
        return all.size() >= n ? all[n - 1] : fake::Request{0, {}};
    }
    QByteArray Request(std::size_t n) { return ToQ(RequestNo(n).bytes); }
};

class DispatchTest : public PanelSendTest {
  protected:
    void SetUp() override {
        PanelSendTest::SetUp();
        // The saved address too is the fake controller's: whichever address
        // the device library were given, it stays on this machine.
        Globals().ServerIP = QStringLiteral("127.0.0.1");
        Grid().setCols(15);
    }
    void TearDown() override {
        w->RunBatchInProc = false;
        PanelSendTest::TearDown();
    }

    FlexGrid& Grid() { return *w->Table->MSFlexGrid1; }

    // Row r from column 1 on: name, card, parameters; the rest of the row
    // emptied.
    void SetRow(int r, const QStringList& cells) {
        for (int col = 1; col < Grid().cols(); ++col)
            Grid().setTextMatrix(r, col, col - 1 < cells.size() ? cells[col - 1] : QString());
    }

    // Nothing more reaches the controller for a while.
    void ExpectRequestCount(std::size_t n) {
        PumpFor(50);
        EXPECT_EQ(fake.Requests().size(), n);
    }

    // The device library and the console's socket connect to this port.
    static void UsePort(uint16_t port) {
        ::setenv("NXK_MODBUS_PORT", std::to_string(port).c_str(), 1);
    }
};

}  // namespace dispatch_test
