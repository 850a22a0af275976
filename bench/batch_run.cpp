// A batch run of 500 command rows to the fake controller on loopback: the
// table holds 500 rows of SET_V on card 1 (axis X, velocity 1000) and an
// empty last row, and the run is started the way "Run &Batch" starts it. The
// run checks the table's blocks, then sends every row in table order through
// the engine, waiting for each reply; the logs record every row.
//
// ratio_to_raw: the time of the run divided by 500 plain-socket round trips
// of the same request, taken after each run (raw_us); raw_apart_us is the
// round trip measured on its own just before and after (the lower). See
// bench_support.h for why the first is the one divided by.
#include "bench_support.h"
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

void BatchRunOf500Rows(benchmark::State& state) {
    BatchSetup& s = Setup();
    MotionControlProgrammTest& w = *s.session.w;
    if (!s.connected) {
        state.SkipWithError("the console did not connect");
        return;
    }
    w.MBResponseTimeout = 600000;
    FlexGrid& table = *w.Table->MSFlexGrid1;
    table.setCols(15);
    table.setRows(kRows + 2);
    const QStringList row = {QStringLiteral("SET_V"), QStringLiteral("1"), QStringLiteral("X"),
                             QStringLiteral("1000")};
    for (int r = 1; r < table.rows(); ++r)
        for (int col = 1; col < table.cols(); ++col)
            table.setTextMatrix(r, col, r <= kRows && col - 1 < row.size() ? row[col - 1] : "");
    w.RowIndexNumberDisplay();
    ProcessPendingEvents();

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
        w.mnu_RunBatch_Click();
        ProcessPendingEvents();
        runSeconds += bench::Now() - start;
        ++runs;
        const size_t sent = s.controller.Requests().size();
        s.controller.ClearRequests();
        if (sent != size_t(kRows)) {
            state.SkipWithError("the run did not send every row once");
            break;
        }
        state.PauseTiming();
        const bool rawOk = raw.TakeInTurn(kRows);
        s.controller.ClearRequests();
        state.ResumeTiming();
        if (!rawOk) {
            state.SkipWithError("plain socket round trip failed");
            break;
        }
    }
    if (!s.session.messages.shown.empty()) state.SkipWithError("a message box was shown");
    rawSeconds = raw.Lower(rawSeconds);
    state.counters["raw_apart_us"] = rawSeconds * 1e6;
    if (raw.TakenInTurn() > 0) rawSeconds = raw.TakenInTurn();
    state.counters["raw_us"] = rawSeconds * 1e6;
    if (runs > 0) {
        state.counters["row_us"] = runSeconds / double(runs * kRows) * 1e6;
        state.counters["ratio_to_raw"] = runSeconds / double(runs) / (kRows * rawSeconds);
    }
}

}  // namespace

BENCHMARK(BatchRunOf500Rows)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
