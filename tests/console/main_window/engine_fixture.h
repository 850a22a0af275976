// Shared by the request-engine and connection tests: a loaded main window
// whose socket talks to the fake controller, the scripted message service,
// frame builders and a clock the test moves.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "event_pump.h"
#include "fake_controller.h"
#include "main_window/connect_form.h"
#include "main_window/main_window.h"
#include "main_window/resource_images.h"
#include "platform/event_wait.h"
#include "platform/program.h"
#include "platform/tick_count.h"
#include "platform/window_registry.h"
#include "scripted_messages.h"
#include "state/global_variables.h"

namespace engine_test {

inline QByteArray ToQ(const fake::Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

inline void Put16(QByteArray& b, uint16_t v) {
    b.append(static_cast<char>(v >> 8));
    b.append(static_cast<char>(v & 0xFF));
}

// A function-code-16 request of the given registers.
inline QByteArray Fc16Request(uint16_t tid, uint8_t unit, uint16_t start,
                              const std::vector<uint16_t>& registers) {
    QByteArray f;
    Put16(f, tid);
    Put16(f, 0);
    Put16(f, static_cast<uint16_t>(7 + 2 * registers.size()));
    f.append(static_cast<char>(unit));
    f.append(static_cast<char>(16));
    Put16(f, start);
    Put16(f, static_cast<uint16_t>(registers.size()));
    f.append(static_cast<char>(2 * registers.size()));
    for (uint16_t r : registers) Put16(f, r);
    return f;
}

// A 12-byte read request (function code 3 or 4).
inline QByteArray ReadRequest(uint16_t tid, uint8_t unit, uint8_t functionCode, uint16_t start,
                              uint16_t count) {
    QByteArray f;
    Put16(f, tid);
    Put16(f, 0);
    Put16(f, 6);
    f.append(static_cast<char>(unit));
    f.append(static_cast<char>(functionCode));
    Put16(f, start);
    Put16(f, count);
    return f;
}

// The fake controller's reply frames.
inline QByteArray Fc16Reply(uint16_t tid, uint8_t unit, uint16_t start, uint16_t count) {
    return ToQ(fake::Frame(
        tid, unit, {16, uint8_t(start >> 8), uint8_t(start), uint8_t(count >> 8), uint8_t(count)}));
}

// Two replies the fake controller sends for one request, the second pauseMs
// after the first.
inline fake::Behaviour TwoRepliesApart(const QByteArray& first, const QByteArray& second,
                                       int pauseMs) {
    fake::Behaviour both = fake::Behaviour::Raw(fake::Bytes(first.begin(), first.end()));
    both.raw->insert(both.raw->end(), second.begin(), second.end());
    both.splitAt = {static_cast<size_t>(first.size())};
    both.splitPauseMs = pauseMs;
    return both;
}

using test_support::PumpFor;
using test_support::PumpUntil;

// A tick count the test sets; optionally moved on by a timer while events
// are delivered.
class TestClock {
  public:
    explicit TestClock(uint32_t start) : now(start) {
        SetTickClock([this] { return now; });
    }
    ~TestClock() { SetTickClock({}); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    // Every real millisecond or so, the tick count moves on by step.
    void Run(uint32_t step) {
        ticker_ = std::make_unique<QTimer>();
        ticker_->setInterval(1);
        QObject::connect(ticker_.get(), &QTimer::timeout, [this, step] { now += step; });
        ticker_->start();
    }
    void Stop() { ticker_.reset(); }

    uint32_t now;

  private:
    std::unique_ptr<QTimer> ticker_;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearProgramEnding();
        Globals() = GlobalVariables{};
        fake.UseAsController();
        w = std::make_unique<MotionControlProgrammTest>();
        w->show();
        Dialog().ServeripText->setText(QStringLiteral("127.0.0.1"));
    }
    void TearDown() override {
        SetTickClock({});
        w.reset();
        ClearProgramEnding();
    }

    // Connects through the toolbar, which waits ConnectionTimeout.
    void Connect() {
        w->ConnectionTimeout = 200;
        w->Toolbar1_ButtonClick(w->ToolbarButton(QStringLiteral("ConnectDisconnect")));
        ASSERT_EQ(w->Winsock1State(), 7);
    }

    ConnectForm& Dialog() { return Forms::Get<ConnectForm>(); }
    QString Panel(int i) const { return w->StatusPanel(i)->text(); }

    // The command buttons that a request outstanding for too long locks.
    std::vector<bool> CommandButtonsEnabled() const {
        return {w->Panel->Send_Button->isEnabled(),  w->mnu_SendCommand->isEnabled(),
                w->LP_To_ZERO_Button->isEnabled(),   w->EP_To_ZERO_Button->isEnabled(),
                w->CurrentValuesButton->isEnabled(), w->TimerSwitchButton->isEnabled()};
    }

    // The entries that follow the connection: the toolbar's "RunBatch",
    // "Run &Batch", "By Ethernert...", "Di&sconnect", cmdEmgStop, "By COM Port".
    std::vector<bool> ConnectionEntries() const {
        return {w->ToolbarButton(QStringLiteral("RunBatch"))->isEnabled(),
                w->mnu_RunBatch->isEnabled(),
                w->mnu_ByEthernet->isEnabled(),
                w->mnu_Disconnect->isEnabled(),
                w->cmdEmgStop->isEnabled(),
                w->mnu_ByCOMport->menuAction()->isEnabled()};
    }

    fake::FakeController fake;
    ScriptedMessages messages;
    std::unique_ptr<MotionControlProgrammTest> w;
};

inline const std::vector<bool> kAllEnabled(6, true);
inline const std::vector<bool> kAllDisabled(6, false);
inline const std::vector<bool> kConnectedEntries = {true, true, true, true, true, false};
inline const std::vector<bool> kDisconnectedEntries = {false, false, false, false, false, true};

}  // namespace engine_test
