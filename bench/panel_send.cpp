// An operator's Send from the parameter panel: SET_V on card 1 (axis X,
// velocity 1000) sent through the console's engine to the fake controller on
// loopback, its request and reply logged in the function-code-16 logs, and
// the events that follow delivered (the logs, on the tab in front,
// repainted). Once with the logs
// emptied before every Send, once with 1000 rows logged: logging must cost
// the same whatever the logs hold. A third run, with the window's updates
// suspended, shows what the Send costs without painting. A fourth starts at
// 100 logged rows and makes 300 Sends, each adding a row to both logs: the
// cost while the logs grow.
//
// The logs are emptied as after loading, the next request logged in row 1:
// since the rows go round to row 1 after row 1000, requests fill them up to
// row 1000 first, and the window repaints with the logs emptied
// (bench::ConsoleSession::EmptyFc16Logs), outside the time measured.
//
// ratio_to_raw: the mean time of one Send divided by the mean plain-socket
// round trip of the same request, taken in blocks of kBlock between blocks
// of kBlock Sends (raw_us); raw_apart_us is the round trip measured on its
// own just before and after (the lower). See bench_support.h for why the
// first is the one divided by.
#include "bench_support.h"
#include "fake_controller.h"

namespace {

// Sends between two blocks of raw round trips.
constexpr int64_t kBlock = 50;

// An input read of register 0 on card 1 (function code 4, not logged).
const QByteArray kInputRead = QByteArray::fromHex("000000000006010400000001");

struct SendSetup {
    fake::FakeController controller;
    bench::ConsoleSession session{controller.port()};
    bool connected = session.Connect();
};

SendSetup& Setup() {
    return bench::Kept<SendSetup>();
}

// Sends from the panel with `logged` rows in the logs at the start; with
// emptyEach the logs are emptied before every Send, otherwise they keep
// what the Sends add.
void RunSends(benchmark::State& state, int logged, bool painted, bool emptyEach) {
    SendSetup& s = Setup();
    MotionControlProgrammTest& w = *s.session.w;
    if (!s.connected) {
        state.SkipWithError("the console did not connect");
        return;
    }
    s.session.ShowPanel(QStringLiteral("SET_V"));
    w.Panel->CardNo_ComboBox->setText(QStringLiteral("1"));
    if (!s.session.FillPanel({QStringLiteral("X"), QStringLiteral("1000")})) {
        state.SkipWithError("the SET_V panel does not show two parameters");
        return;
    }

    // The operator watches the function-code-16 logs.
    w.SSTab1->setCurrentWidget(w.FC16_RequestFlexGrid->parentWidget());
    if (!s.session.EmptyFc16Logs()) {
        state.SkipWithError("a reply was not handled while emptying the logs");
        return;
    }
    for (int i = 0; i < logged; ++i) {
        if (!s.session.SendFc16(bench::ConsoleSession::SetVFrame())) {
            state.SkipWithError("a reply was not handled while filling the logs");
            return;
        }
    }
    // The window as the operator sees it before the first timed Send: its
    // repaints (which come at the display's pace, not at once) done.
    WaitMilliseconds(250);
    s.controller.ClearRequests();

    bench::RawSocket raw(s.controller.port());
    double rawSeconds = raw.MeanRoundTrip();
    if (rawSeconds <= 0) {
        state.SkipWithError("plain socket round trip failed");
        return;
    }

    w.setUpdatesEnabled(painted);
    double sendSeconds = 0;
    int64_t sends = 0;
    for (auto _ : state) {
        if (emptyEach) {
            state.PauseTiming();
            const bool emptied = s.session.EmptyFc16Logs();
            // A few exchanges that log nothing (input reads) right before the
            // Send: it follows exchanges, as in a run of Sends, not a pause.
            for (int i = 0; i < 3; ++i) w.FC4_Send(kInputRead);
            ProcessPendingEvents();
            state.ResumeTiming();
            if (!emptied) {
                state.SkipWithError("a reply was not handled while emptying the logs");
                break;
            }
        }
        // The controller's record holds this Send's request alone.
        s.controller.ClearRequests();
        const double start = bench::Now();
        w.Send_Button_Click();
        ProcessPendingEvents();
        sendSeconds += bench::Now() - start;
        ++sends;
        // The Send put its request on the wire, and a reply answered it (the
        // panel shows it arrived; a wait that ended without it says no
        // response came).
        if (s.controller.Requests().size() != 1 ||
            w.StatusPanel(4)->text() != QLatin1String("Send Status: Response Arrived")) {
            state.SkipWithError("the Send's reply was not handled");
            break;
        }
        if (sends % kBlock == 0) {
            state.PauseTiming();
            const bool rawOk = raw.TakeInTurn(kBlock);
            state.ResumeTiming();
            if (!rawOk) {
                state.SkipWithError("plain socket round trip failed");
                break;
            }
        }
    }
    w.setUpdatesEnabled(true);
    ProcessPendingEvents();
    if (!s.session.messages.shown.empty()) state.SkipWithError("a message box was shown");
    rawSeconds = raw.Lower(rawSeconds);
    s.controller.ClearRequests();
    state.counters["raw_apart_us"] = rawSeconds * 1e6;
    if (raw.TakenInTurn() > 0) rawSeconds = raw.TakenInTurn();
    state.counters["raw_us"] = rawSeconds * 1e6;
    if (sends > 0) {
        state.counters["send_us"] = sendSeconds / double(sends) * 1e6;
        state.counters["ratio_to_raw"] = sendSeconds / double(sends) / rawSeconds;
    }
    state.counters["log_rows"] = w.FC16_RequestFlexGrid->rows();
}

void PanelSend(benchmark::State& state) {
    const int logged = static_cast<int>(state.range(0));
    RunSends(state, logged, state.range(1) != 0, logged == 0);
}

void PanelSendWhileLogsGrow(benchmark::State& state) {
    RunSends(state, 100, true, false);
}

}  // namespace

// 300 Sends from 100 logged rows: the logs grow to 403 rows. Run first: a
// run after the unpainted run below (the window's updates suspended and
// resumed) has been seen to measure much less drawing, which would hide
// what growing logs cost.
BENCHMARK(PanelSendWhileLogsGrow)->Iterations(300)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The logs emptied before each of 100 Sends: emptying them takes up to
// 1000 requests and a repaint each time (outside the time measured), so the
// number of Sends is fixed.
BENCHMARK(PanelSend)
    ->ArgNames({"logged_rows", "painted"})
    ->Args({0, 1})
    ->Iterations(100)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(PanelSend)
    ->ArgNames({"logged_rows", "painted"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
