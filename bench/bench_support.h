// Shared by the console benchmarks: a program environment of their own, the
// plain-socket round trip every figure is divided by, and a shown main
// window connected to a controller on loopback.
//
// Every benchmark states its figure as a ratio to the round trip of one
// function-code-16 request written and its reply read on a plain socket, to
// the same controller, measured in the same run.
//
// Where the figure is the console's own exchanges (a Send, a batch row), the
// round trip divided by is taken in blocks between blocks of those
// exchanges (RawSocket::TakeInTurn). Measured on its own, a plain socket's
// back-to-back round trips lead the scheduler to run the controller's thread
// on the client's CPU, which halves the round trip on a virtual machine;
// between the console's exchanges, which keep its CPU busy, the controller's
// thread runs on another CPU, for the console's requests and the plain
// socket's alike. Dividing by the round trip measured apart would count that
// placement as the console's cost. Both are reported: raw_us (divided by)
// and raw_apart_us. With all threads on one CPU (BENCH_CPUS in
// scripts/bench.sh) the two agree.
#pragma once

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QStringList>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "event_pump.h"
#include "main_window/connect_form.h"
#include "main_window/main_window.h"
#include "platform/event_wait.h"
#include "platform/program.h"
#include "platform/visibility.h"
#include "platform/window_registry.h"
#include "scripted_messages.h"
#include "state/global_variables.h"

namespace bench {

// The request SET_V on card 1, axis X, velocity 1000, and its reply length.
inline constexpr uint8_t kSetV[] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x01,
                                    0x10, 0x1F, 0x40, 0x00, 0x04, 0x08, 0x0A,
                                    0x48, 0x00, 0x01, 0x00, 0x00, 0x03, 0xE8};
inline constexpr size_t kSetVReplyLength = 12;

// A folder of its own for the console's settings and the library's store,
// the offscreen display unless another is chosen, and no serial ports: a
// benchmark never touches the operator's files or devices. The folder is
// removed when the object goes.
class ProgramEnvironment {
  public:
    ProgramEnvironment() {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "drivix-bench.XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            folder_ = pattern;
            std::filesystem::create_directories(folder_ / "home");
            std::filesystem::create_directories(folder_ / "run");
            std::filesystem::permissions(folder_ / "run", std::filesystem::perms::owner_all);
            ::setenv("DRIVIX_HOME", (folder_ / "home").c_str(), 1);
            ::setenv("NXK_STORE_DIR", (folder_ / "store").c_str(), 1);
            if (!std::getenv("XDG_RUNTIME_DIR"))
                ::setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
        }
        ::unsetenv("NXK_MODBUS_PORT");
    }
    ~ProgramEnvironment() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    ProgramEnvironment(const ProgramEnvironment&) = delete;
    ProgramEnvironment& operator=(const ProgramEnvironment&) = delete;

  private:
    std::filesystem::path folder_;
};

// Seconds on the monotonic clock.
inline double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A plain TCP connection to a controller on 127.0.0.1.
class RawSocket {
  public:
    explicit RawSocket(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~RawSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool ok() const { return fd_ >= 0; }

    // One request written and its whole reply read.
    bool RoundTrip() {
        if (::send(fd_, kSetV, sizeof kSetV, MSG_NOSIGNAL) != ssize_t(sizeof kSetV)) return false;
        uint8_t reply[64];
        size_t got = 0;
        while (got < kSetVReplyLength) {
            const ssize_t n = ::recv(fd_, reply + got, sizeof reply - got, 0);
            if (n <= 0) return false;
            got += size_t(n);
        }
        return got == kSetVReplyLength;
    }

    // The round trip in seconds: the median of five batch means of n / 5
    // round trips each, so that one burst of load on the machine does not
    // move it; 0 when one failed. A benchmark measures it before and after
    // its own figure and keeps the lower (Lower).
    double MeanRoundTrip(int n = 2000) {
        for (int i = 0; i < 50; ++i)
            if (!RoundTrip()) return 0;  // warm-up
        const int batch = std::max(1, n / 5);
        std::array<double, 5> means{};
        for (double& mean : means) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < batch; ++i)
                if (!RoundTrip()) return 0;
            mean = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                   batch;
        }
        std::sort(means.begin(), means.end());
        return means[2];
    }

    // The lower of a round trip measured before and one measured now (a
    // failed measurement does not count).
    double Lower(double before) {
        const double after = MeanRoundTrip();
        return after > 0 && (before <= 0 || after < before) ? after : before;
    }

    // n round trips timed and added to those taken in turn with the
    // figure's own work (TakenInTurn). The speed of a virtual machine's
    // loopback drifts by up to twice over seconds; round trips taken in
    // blocks between the figure's own blocks see the machine as the figure
    // did. False when one failed.
    bool TakeInTurn(int n) {
        const double start = Now();
        for (int i = 0; i < n; ++i)
            if (!RoundTrip()) return false;
        inTurnSeconds_ += Now() - start;
        inTurnCount_ += n;
        return true;
    }
    // The mean of the round trips taken in turn; 0 when none was.
    double TakenInTurn() const {
        return inTurnCount_ > 0 ? inTurnSeconds_ / double(inTurnCount_) : 0;
    }

  private:
    int fd_ = -1;
    double inTurnSeconds_ = 0;
    int64_t inTurnCount_ = 0;
};

// Delivers events until the condition holds; false after limitMs.
using test_support::PumpUntil;

// The console's main window, shown (offscreen) and loaded, with the scripted
// message service, connected through its toolbar to the controller on the
// given loopback port as an operator connects it.
class ConsoleSession {
  public:
    explicit ConsoleSession(uint16_t port) {
        ::setenv("NXK_MODBUS_PORT", std::to_string(port).c_str(), 1);
        ClearProgramEnding();
        Globals() = GlobalVariables{};
        w = std::make_unique<MotionControlProgrammTest>();
        w->show();
        ProcessPendingEvents();
        Forms::Get<ConnectForm>().ServeripText->setText(QStringLiteral("127.0.0.1"));
    }
    ~ConsoleSession() {
        w.reset();
        ClearProgramEnding();
    }
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    bool Connect() {
        w->ConnectionTimeout = 500;
        w->Toolbar1_ButtonClick(w->ToolbarButton(QStringLiteral("ConnectDisconnect")));
        return w->Winsock1State() == MotionControlProgrammTest::kSocketConnected;
    }

    // A tree click on a command: its panel is built and shown.
    void ShowPanel(const QString& key) {
        w->PanelReadyFlag = false;
        w->ShowCommandPanel(key, false);
        w->PanelReadyFlag = true;
    }

    // Types the texts into the panel's shown parameter combos, in sending
    // order; false when the panel shows another number of them.
    bool FillPanel(const QStringList& texts) {
        std::vector<ComboBox*> shown;
        for (ComboBox* c : w->Panel->ParameterCombosInSlotOrder())
            if (OwnVisible(c)) shown.push_back(c);
        if (shown.size() != size_t(texts.size())) return false;
        for (size_t i = 0; i < shown.size(); ++i) shown[i]->setText(texts[qsizetype(i)]);
        return true;
    }

    // Runs send, which puts one request on the wire, and waits until its
    // reply has been handled: the reply log shows the request's transaction
    // id in the row the request took (the one whose id cell send changed).
    // That row; 0 when nothing was logged or no reply came within 5 s.
    int AwaitLoggedReply(const FlexGrid& requests, const FlexGrid& replies,
                         const std::function<void()>& send) {
        std::vector<QString> before;
        for (int r = 0; r < requests.rows(); ++r) before.push_back(requests.textMatrix(r, 1));
        send();
        for (int r = 1; r < requests.rows(); ++r) {
            const QString id = requests.textMatrix(r, 1);
            if (size_t(r) < before.size() && id == before[size_t(r)]) continue;
            const bool handled =
                PumpUntil([&] { return replies.rows() > r && replies.textMatrix(r, 1) == id; });
            return handled ? r : 0;
        }
        return 0;
    }

    // Sends one function-code-16 request through the engine and waits for
    // its reply to be handled; false when no reply was handled.
    bool SendFc16(const QByteArray& frame) {
        return AwaitLoggedReply(*w->FC16_RequestFlexGrid, *w->FC16_ResponseFlexGrid,
                                [&] { w->FC16_Send(frame); }) > 0;
    }

    // One position query ("Current Values"), its reply handled; false when
    // no reply was handled.
    bool QueryPositions() {
        return AwaitLoggedReply(*w->FC3_RequestFlexGrid, *w->FC3_ResponseFlexGrid,
                                [&] { w->CurrentValuesButton_Click(); }) > 0;
    }

    // Empties the two function-code-16 logs as after loading: the header row
    // and one empty row, the next request logged in row 1. The rows go round
    // to row 1 after row 1000, so requests fill the logs up to row 1000
    // first, with the window's updates suspended; then the window repaints
    // once, with the logs emptied, before this returns (the repaint comes
    // at the throttle's pace, within a busy frame). False when one of the
    // requests was not answered.
    bool EmptyFc16Logs() {
        const bool updates = w->updatesEnabled();
        w->setUpdatesEnabled(false);
        const bool filled = FillFc16LogsTo1000();
        w->FC16_RequestFlexGrid->setRows(2);
        w->FC16_ResponseFlexGrid->setRows(2);
        w->setUpdatesEnabled(updates);
        if (updates) {
            test_support::RepaintCounter repainted;
            w->installEventFilter(&repainted);
            PumpUntil([&] { return repainted.repaints > 0; }, 1000);
            w->removeEventFilter(&repainted);
        }
        ProcessPendingEvents();
        return filled;
    }

    // Sends requests until the last one is logged in row 1000.
    bool FillFc16LogsTo1000() {
        int row = AwaitLoggedReply(*w->FC16_RequestFlexGrid, *w->FC16_ResponseFlexGrid,
                                   [&] { w->FC16_Send(SetVFrame()); });
        if (row == 0) return false;
        for (; row < 1000; ++row) {
            if (w->Winsock1State() != MotionControlProgrammTest::kSocketConnected) return false;
            w->FC16_Send(SetVFrame());
            if (w->StatusPanel(4)->text() != QLatin1String("Send Status: Response Arrived"))
                return false;
        }
        return true;
    }

    // The SET_V frame; the engine writes the transaction id into it.
    static QByteArray SetVFrame() {
        return QByteArray(reinterpret_cast<const char*>(kSetV), sizeof kSetV);
    }

    ScriptedMessages messages;
    std::unique_ptr<MotionControlProgrammTest> w;
};

// The resets of the objects Kept made, in the order they were made.
inline std::vector<std::function<void()>>& KeptResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

// What a benchmark keeps between its runs (a connected window, a
// controller), made on first use and destroyed by Main while the
// application object still exists.
template <typename T>
T& Kept() {
    static std::unique_ptr<T> kept;
    if (!kept) {
        kept = std::make_unique<T>();
        KeptResets().push_back([] { kept.reset(); });
    }
    return *kept;
}

// main() of a console benchmark program: its own environment, the
// application object the windows need, then the benchmarks.
inline int Main(int argc, char** argv) {
    ProgramEnvironment environment;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto reset = KeptResets().rbegin(); reset != KeptResets().rend(); ++reset) (*reset)();
    return 0;
}

}  // namespace bench
