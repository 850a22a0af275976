// Shared by the request-engine and connection tests: a loaded main window
// whose socket talks to the fake controller, the scripted message service,
// frame builders, a clock the test moves, and what the window and the
// controller show of the exchange: the transaction ids on the wire, the rows
// of the frame logs and the ready flag of the command buttons.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>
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
#include "platform/flex_grid/flex_grid.h"
#include "platform/program.h"
#include "platform/tick_count.h"
#include "platform/window_registry.h"
#include "scripted_messages.h"
#include "state/global_variables.h"
#include "steps_in_wait.h"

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

// Two replies the fake controller sends for one request: the first at once,
// the second once the test opens the controller's gate.
inline fake::Behaviour SecondReplyGated(const QByteArray& first, const QByteArray& second) {
    fake::Behaviour both = fake::Behaviour::Raw(fake::Bytes(first.begin(), first.end()));
    both.raw->insert(both.raw->end(), second.begin(), second.end());
    both.splitAt = {static_cast<size_t>(first.size())};
    both.splitPauseMs = 0;
    both.gateLastPiece = true;
    return both;
}

// The transaction id a frame carries in its bytes 0 and 1 (0 for a frame
// too short to hold one).
inline uint16_t IdOf(const fake::Bytes& frame) {
    return frame.size() < 2 ? 0 : static_cast<uint16_t>(frame[0] << 8 | frame[1]);
}
inline uint16_t IdOf(const fake::Request& request) {
    return IdOf(request.bytes);
}

// How a frame log shows a transaction id: both bytes in hex, two blanks
// between them ("00  05").
inline QString IdCell(uint16_t id) {
    return QStringLiteral("%1  %2")
        .arg(id >> 8, 2, 16, QLatin1Char('0'))
        .arg(id & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The row of a frame log whose transaction-id cell shows id; 0 when none.
inline int LogRowOf(const FlexGrid& log, uint16_t id) {
    const QString cell = IdCell(id);
    for (int r = 1; r < log.rows(); ++r)
        if (log.textMatrix(r, 1) == cell) return r;
    return 0;
}

// The texts of row r of a grid, columns from to to.
inline QStringList RowTexts(const FlexGrid& grid, int r, int from, int to) {
    QStringList texts;
    for (int c = from; c <= to; ++c) texts << grid.textMatrix(r, c);
    return texts;
}

using test_support::NextPieceTakenIn;
using test_support::PumpFor;
using test_support::PumpUntil;
using test_support::StepsInWait;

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

    // Switches polling on at interval (milliseconds, as typed).
    void PollingOn(const char* interval) {
        w->TextBox_TimeInterval->setText(QString::fromLatin1(interval));
        w->TimerSwitchButton_Click();
        ASSERT_EQ(w->TimerSwitchButton->text(), "Disable");
    }
    // The requests the controller received of a function code (0: any) on a
    // connection (1 for the first; 0: any).
    std::size_t RequestCount(uint8_t functionCode = 0, int connection = 0) const {
        std::size_t n = 0;
        for (const fake::Request& r : fake.Requests())
            n += (functionCode == 0 || r.functionCode() == functionCode) &&
                         (connection == 0 || r.connection == connection)
                     ? 1
                     : 0;
        return n;
    }
    QString Panel(int i) const { return w->StatusPanel(i)->text(); }
    // A step condition: panel 6 shows a wait's response time of ms, as
    // Timer1 counts it.
    std::function<bool()> ResponseTimeShown(int ms) const {
        const QString text = QStringLiteral("(FC16) Response Time:  %1 [ms]").arg(ms);
        return [this, text] { return Panel(6) == text; };
    }

    // The transaction id of the last request the controller received (0
    // before any), whichever connection it came on.
    uint16_t LastId() const {
        const std::vector<fake::Request> requests = fake.Requests();
        return requests.empty() ? 0 : IdOf(requests.back());
    }
    // The id the next request of the console takes while none is open: the
    // one after the last on the wire (1 after 3001), 1 before any.
    uint16_t NextId() const {
        const uint16_t last = LastId();
        return last >= 3001 ? 1 : static_cast<uint16_t>(last + 1);
    }

    // The transaction id the next request takes, as a function-code-4 read
    // sent now shows on the wire.
    uint16_t IdOfNextRequest() {
        MoveIdOn(1);
        return LastId();
    }
    // Moves the transaction id on by n: n function-code-4 reads, each one
    // waited for. Function code 4 is not logged, so the logs stay as they
    // are.
    void MoveIdOn(int n) {
        for (int i = 0; i < n; ++i) w->FC4_Send(ReadRequest(0, 1, 4, 0, 1));
    }

    // Moves the rows of a function code's logs on by n: n writes of register
    // 8000 (functionCode 16) or n reads of registers from 90 on (3; sent in
    // the synchronous mode of a batch run, so that each is waited for; the
    // read-reply log is then as wide as their replies).
    void FillLogRows(uint8_t functionCode, int n, uint16_t registers = 16) {
        const bool batch = w->RunBatchInProc;
        w->RunBatchInProc = true;
        for (int i = 0; i < n; ++i) {
            if (functionCode == 16)
                w->FC16_Send(Fc16Request(0, 1, 8000, {0x0A0A}));
            else
                w->FC3_Send(ReadRequest(0, 1, 3, 90, registers));
        }
        w->RunBatchInProc = batch;
    }

    // The reply to the request with transaction id (or the zeros of a wait
    // given up) has been handled: it shows in the write- or the read-reply
    // log.
    bool ReplyLogged(uint16_t id) const {
        const int write = LogRowOf(*w->FC16_RequestFlexGrid, id);
        const int read = LogRowOf(*w->FC3_RequestFlexGrid, id);
        return (write > 0 && !w->FC16_ResponseFlexGrid->textMatrix(write, 1).isEmpty()) ||
               (read > 0 && !w->FC3_ResponseFlexGrid->textMatrix(read, 1).isEmpty());
    }

    // Waits until the controller has received n requests in all.
    bool AwaitRequests(std::size_t n) {
        return PumpUntil([&] { return fake.Requests().size() >= n; });
    }
    // Runs send, which puts one function-code-3 request on the wire that
    // nobody waits for (an interactive read, a position query), and waits
    // until its handler has written the request's row of the read-reply log:
    // its reply, the zeros of the abort mode, or the zeros of a query given
    // up. The request's transaction id, as its log row shows it; 0 when
    // nothing went out.
    //
    // The reply is handled from the event loop, which send does not run: the
    // request's row is the one whose id cell send changed, and its reply
    // cell is emptied here for the handler to fill.
    uint16_t AwaitRead(const std::function<void()>& send) {
        FlexGrid& requests = *w->FC3_RequestFlexGrid;
        FlexGrid& replies = *w->FC3_ResponseFlexGrid;
        QStringList before;
        for (int r = 1; r < requests.rows(); ++r) before << requests.textMatrix(r, 1);
        send();
        int row = 0;
        for (int r = 1; r < requests.rows() && row == 0; ++r)
            if (r > before.size() || requests.textMatrix(r, 1) != before[r - 1]) row = r;
        if (row == 0) {
            ADD_FAILURE() << "no read went out";
            return 0;
        }
        if (replies.rows() > row) replies.setTextMatrix(row, 1, QString());
        EXPECT_TRUE(PumpUntil([&] {
            return replies.rows() > row && !replies.textMatrix(row, 1).isEmpty();
        })) << "no reply handled for the read in row "
            << row;
        return static_cast<uint16_t>(
            QString(requests.textMatrix(row, 1)).remove(QLatin1Char(' ')).toUInt(nullptr, 16));
    }

    // The ready flag of the command buttons (no request of theirs
    // outstanding), as the mouse-move guard of "Zero LP" reads it: the button
    // stays enabled only while they are ready. The button is left as it was.
    bool ButtonsReady() {
        QPushButton& button = *w->LP_To_ZERO_Button;
        const bool enabled = button.isEnabled();
        button.setEnabled(true);
        w->LP_To_ZERO_Button_MouseMove();
        const bool ready = button.isEnabled();
        button.setEnabled(enabled);
        return ready;
    }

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
