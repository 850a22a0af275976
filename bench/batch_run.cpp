// A batch of 500 command rows sent to the fake controller on loopback.
//
// The console has no batch run yet ("Run Batch" reaches nothing), so this
// measures what such a run is made of: 500 consecutive row dispatches, each
// the row's frame built from its texts (SET_V on card 1, axis X, velocity
// 1000) and sent through the engine's FC16_Send, which waits for the reply
// and hands it to the reply handler; the logs record every row. Once the
// batch run exists, this should drive it through the function the menu
// calls, over a table of 500 such rows.
//
// ratio_to_raw: the time of the 500 rows divided by 500 plain-socket round
// trips of the same request, measured just before and after (the lower).
#include "bench_support.h"
#include "encoding/command_catalogue.h"
#include "encoding/command_frames.h"
#include "fake_controller.h"

namespace {

constexpr int kRows = 500;

struct BatchSetup {
    fake::FakeController controller;
    bench::ConsoleSession session{controller.port()};
    bool connected = session.Connect();
};

BatchSetup& Setup() {
    return bench::Kept<BatchSetup>();
}

void BatchOf500Rows(benchmark::State& state) {
    BatchSetup& s = Setup();
    MotionControlProgrammTest& w = *s.session.w;
    if (!s.connected) {
        state.SkipWithError("the console did not connect");
        return;
    }
    const CommandEntry* command = FindCommand(u"SET_V");
    if (!command) {
        state.SkipWithError("SET_V is not in the catalogue");
        return;
    }
    TableRowTexts row;
    row.cells = {QString(), QStringLiteral("SET_V"), QStringLiteral("1"), QStringLiteral("X"),
                 QStringLiteral("1000")};

    bench::RawSocket raw(s.controller.port());
    double rawSeconds = raw.MeanRoundTrip();
    if (rawSeconds <= 0) {
        state.SkipWithError("plain socket round trip failed");
        return;
    }
    s.controller.ClearRequests();

    double runSeconds = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const double start = bench::Now();
        w.RunBatchInProc = true;
        bool ok = true;
        for (int r = 0; r < kRows && ok; ++r) {
            const FrameBuild build =
                BuildRowCommandFrame(*command, row, static_cast<uint16_t>(w.iTransactionID));
            ok = build.ok() && s.session.SendFc16(build.frame);
        }
        w.RunBatchInProc = false;
        ProcessPendingEvents();
        runSeconds += bench::Now() - start;
        ++runs;
        s.controller.ClearRequests();
        if (!ok) {
            state.SkipWithError("a row was not sent or its reply not handled");
            break;
        }
    }
    if (!s.session.messages.shown.empty()) state.SkipWithError("a message box was shown");
    rawSeconds = raw.Lower(rawSeconds);
    state.counters["raw_us"] = rawSeconds * 1e6;
    if (runs > 0) {
        state.counters["row_us"] = runSeconds / double(runs * kRows) * 1e6;
        state.counters["ratio_to_raw"] = runSeconds / double(runs) / (kRows * rawSeconds);
    }
}

}  // namespace

BENCHMARK(BatchOf500Rows)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
