// An operator's Send from the parameter panel: SET_V on card 1 (axis X,
// velocity 1000) sent through the console's engine to the fake controller on
// loopback, its request and reply logged in the function-code-16 logs, and
// the events that follow delivered (the logs repainted). Once with the logs
// emptied before every Send, once with 1000 rows logged: logging must cost
// the same whatever the logs hold.
//
// ratio_to_raw: the mean time of one Send divided by the mean plain-socket
// round trip of the same request, measured just before.
#include "bench_support.h"
#include "fake_controller.h"

namespace {

struct SendSetup {
    fake::FakeController controller;
    bench::ConsoleSession session{controller.port()};
    bool connected = session.Connect();
};

SendSetup& Setup() {
    static SendSetup setup;
    return setup;
}

void PanelSend(benchmark::State& state) {
    const int logged = static_cast<int>(state.range(0));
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

    s.session.EmptyFc16Logs();
    for (int i = 0; i < logged; ++i) {
        if (!s.session.SendFc16(bench::SetVFrame(w.iTransactionID))) {
            state.SkipWithError("a reply was not handled while filling the logs");
            return;
        }
    }
    ProcessPendingEvents();
    s.controller.ClearRequests();

    bench::RawSocket raw(s.controller.port());
    const double rawSeconds = raw.MeanRoundTrip();
    if (rawSeconds <= 0) {
        state.SkipWithError("plain socket round trip failed");
        return;
    }

    double sendSeconds = 0;
    int64_t sends = 0;
    for (auto _ : state) {
        if (logged == 0) {
            state.PauseTiming();
            s.session.EmptyFc16Logs();
            ProcessPendingEvents();
            state.ResumeTiming();
        }
        const int16_t id = w.iTransactionID;
        const double start = bench::Now();
        w.Send_Button_Click();
        ProcessPendingEvents();
        sendSeconds += bench::Now() - start;
        ++sends;
        if (w.iTransactionID == id) {
            state.SkipWithError("the Send's reply was not handled");
            break;
        }
        if (sends % 4096 == 0) s.controller.ClearRequests();
    }
    if (!s.session.messages.shown.empty()) state.SkipWithError("a message box was shown");
    s.controller.ClearRequests();
    state.counters["raw_us"] = rawSeconds * 1e6;
    if (sends > 0) {
        state.counters["send_us"] = sendSeconds / double(sends) * 1e6;
        state.counters["ratio_to_raw"] = sendSeconds / double(sends) / rawSeconds;
    }
    state.counters["log_rows"] = w.FC16_RequestFlexGrid->rows();
}

}  // namespace

BENCHMARK(PanelSend)
    ->ArgName("logged_rows")
    ->Arg(0)
    ->Arg(1000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
