// "Open Batch" of a batch file at the format's limits: 32767 rows by 64
// columns, the headers, the row numbers and a short text in every other
// cell, opened into the shown main window the way the File menu opens it
// (the file name comes from the scripted file dialog).
//
// open_ms: from the menu action to the laid-out table, per open.
// longest_stall_ms: the longest time during an open in which the event loop
// delivered nothing, measured with a zero-interval timer that notes each of
// its timeouts.
// ratio_to_raw: open_ms divided by one plain-socket round trip of a
// function-code-16 request to the fake controller, measured just before and
// after (the lower).
#include <QByteArray>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "bench_support.h"
#include "command_table/batch_file.h"
#include "fake_controller.h"
#include "scripted_file_dialogs.h"

namespace {

constexpr int kRows = 32767;
constexpr int kColumns = 64;

struct OpenSetup {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("limits.dat"));
    bool written = Write();
    fake::FakeController controller;
    bench::ConsoleSession session{controller.port()};
    ScriptedFileDialogs dialogs;

    bool Write() const {
        BatchTable table = BatchTable::Blank(kRows, kColumns);
        table.cell(0, 1) = "Function Name";
        table.cell(0, 2) = "Card No";
        for (int c = 3; c < kColumns; ++c) table.cell(0, c) = "Var" + QByteArray::number(c - 2);
        for (int r = 1; r < kRows; ++r) {
            table.cell(r, 0) = QByteArray::number(r);
            for (int c = 1; c < kColumns; ++c) table.cell(r, c) = "P" + QByteArray::number(c);
        }
        return !WriteBatchFiles({path, folder.filePath(QStringLiteral("limits.xls"))}, table);
    }
};

void OpenBatchAtTheLimits(benchmark::State& state) {
    OpenSetup& s = bench::Kept<OpenSetup>();
    if (!s.written) {
        state.SkipWithError("the batch file could not be written");
        return;
    }
    MotionControlProgrammTest& w = *s.session.w;
    bench::RawSocket raw(s.controller.port());
    double rawSeconds = raw.MeanRoundTrip();
    if (rawSeconds <= 0) {
        state.SkipWithError("plain socket round trip failed");
        return;
    }

    // Notes the longest gap between two timeouts of a zero-interval timer.
    double lastTick = 0;
    double longestStall = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = bench::Now();
        longestStall = std::max(longestStall, now - lastTick);
        lastTick = now;
    });

    double openSeconds = 0;
    int64_t opens = 0;
    for (auto _ : state) {
        // A small table before each open, as the operator's would be.
        w.mnu_DeleteTableContent_Click();
        w.Table->MSFlexGrid1->setCols(3);
        w.Table->MSFlexGrid1->setRows(30);
        ProcessPendingEvents();
        s.dialogs.names.push_back(s.path);
        ticker.start();
        lastTick = bench::Now();
        const double start = lastTick;
        w.mnu_OpenBatch->trigger();
        const double end = bench::Now();
        longestStall = std::max(longestStall, end - lastTick);
        ticker.stop();
        openSeconds += end - start;
        ++opens;
        if (w.Table->MSFlexGrid1->rows() != kRows || w.Table->MSFlexGrid1->cols() != kColumns) {
            state.SkipWithError("the file was not opened");
            break;
        }
    }
    if (!s.session.messages.shown.empty()) state.SkipWithError("a message box was shown");
    rawSeconds = raw.Lower(rawSeconds);
    state.counters["raw_us"] = rawSeconds * 1e6;
    if (opens > 0) {
        state.counters["open_ms"] = openSeconds / double(opens) * 1e3;
        state.counters["longest_stall_ms"] = longestStall * 1e3;
        state.counters["ratio_to_raw"] = openSeconds / double(opens) / rawSeconds;
    }
}

}  // namespace

BENCHMARK(OpenBatchAtTheLimits)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
