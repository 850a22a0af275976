// Drawing a whole log view: a grid of 1003 rows and 25 columns of short
// texts (a full frame log's shape), 600 x 300 pixels on the offscreen
// display, drawn whole again and again, by the grid itself and, for
// comparison in the same run, by the table it is built on (which draws
// whenever a cell is selected: here one out of view).
//
// own_us, table_us: one drawing of the whole view.
// own_to_table: own_us / table_us.
#include <QApplication>
#include <QItemSelectionModel>
#include <QWindow>

#include "bench_support.h"
#include "platform/flex_grid/flex_grid.h"

namespace {

void DrawWholeLogView(benchmark::State& state) {
    FlexGrid grid(1004, 25, 1, 1);
    grid.resize(600, 300);
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            grid.setTextMatrix(r, c, QStringLiteral("%1").arg(r * 100 + c, 4, 16, QChar('0')));
    grid.setTopRow(500);
    grid.show();
    if (!bench::PumpUntil(
            [&] { return grid.windowHandle() && grid.windowHandle()->isExposed(); })) {
        state.SkipWithError("the grid was not shown");
        return;
    }
    const auto drawings = [&](bool byTable, int count) {
        if (byTable) {
            grid.selectionModel()->select(grid.model()->index(1003, 24),
                                          QItemSelectionModel::Select);
        } else {
            grid.selectionModel()->clear();
        }
        for (int i = 0; i < 20; ++i) grid.viewport()->repaint();
        const double start = bench::Now();
        for (int i = 0; i < count; ++i) grid.viewport()->repaint();
        return (bench::Now() - start) / count;
    };
    double own = 0, table = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        own += drawings(false, 100);
        table += drawings(true, 100);
        ++rounds;
    }
    if (rounds == 0) return;
    state.counters["own_us"] = own / double(rounds) * 1e6;
    state.counters["table_us"] = table / double(rounds) * 1e6;
    state.counters["own_to_table"] = own / table;
}

}  // namespace

BENCHMARK(DrawWholeLogView)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
