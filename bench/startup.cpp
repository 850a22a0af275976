// Start-up: from starting a program to its first painted window, and the
// program's peak memory, for the console beside a minimal Qt Widgets
// program whose window holds a 1000 x 14 table with a text in every cell.
//
// Each start is a child process (this program again, with --child=console or
// --child=minimal), so each has a peak memory of its own (ru_maxrss from
// wait4). The child reports on its standard output once its window has been
// painted, after the paint has finished, and ends at once. The console child
// starts the way drivix_utility does (its application object, then
// RunConsole), on the display QT_QPA_PLATFORM names (offscreen unless set).
//
// startup_ms, peak_MiB: means over the iterations.
// ratio_to_raw: the start-up time divided by the mean plain-socket round
// trip, measured just before and after (the lower). The console's ratio_to_minimal and
// memory_to_minimal compare it with the minimal program measured just before.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench_support.h"
#include "fake_controller.h"
#include "main_window/run_console.h"

extern char** environ;

namespace {

// ---- The child --------------------------------------------------------------------

// Reports the first paint of any widget once that paint has finished, and
// ends the program.
class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

  private:
    bool seen_ = false;
};

int MinimalWindow() {
    QMainWindow window;
    auto* table = new QTableWidget(1000, 14, &window);
    for (int r = 0; r < 1000; ++r)
        for (int c = 0; c < 14; ++c)
            table->setItem(r, c, new QTableWidgetItem(QString::number(r * 14 + c)));
    window.setCentralWidget(table);
    window.resize(1260, 880);
    window.show();
    return QApplication::exec();
}

int Child(int argc, char** argv, const std::string& which) {
    QApplication app(argc, argv);
    FirstPaint firstPaint;
    app.installEventFilter(&firstPaint);
    if (which == "console") {
        QApplication::setApplicationName(QStringLiteral("drivix_utility"));
        return RunConsole();
    }
    return MinimalWindow();
}

// ---- The parent -------------------------------------------------------------------

struct Start {
    bool ok = false;
    double seconds = 0;  // until the child reported its first paint
    double peakMiB = 0;
};

Start StartChild(const char* which) {
    Start result;
    int out[2];
    if (::pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = "/proc/self/exe";
    std::string option = std::string("--child=") + which;
    char* args[] = {self.data(), option.data(), nullptr};
    pid_t pid = 0;
    const double start = bench::Now();
    const int spawned = ::posix_spawn(&pid, self.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return result;
    }
    std::string text;
    char buffer[64];
    ssize_t n;
    while (text.find('\n') == std::string::npos && (n = ::read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    result.seconds = bench::Now() - start;
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.peakMiB = double(usage.ru_maxrss) / 1024.0;
    result.ok = text == "painted\n" && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

double RawRoundTrip() {
    static fake::FakeController controller;
    bench::RawSocket raw(controller.port());
    const double seconds = raw.MeanRoundTrip();
    controller.ClearRequests();
    return seconds;
}

struct Means {
    double seconds = 0;
    double peakMiB = 0;
};
Means g_minimal;

// Starts the child `which` once per iteration; false after a failed start.
bool Measure(benchmark::State& state, const char* which, Means& means) {
    double rawSeconds = RawRoundTrip();
    if (rawSeconds <= 0) {
        state.SkipWithError("plain socket round trip failed");
        return false;
    }
    double seconds = 0, peak = 0;
    int64_t starts = 0;
    for (auto _ : state) {
        const Start s = StartChild(which);
        if (!s.ok) {
            state.SkipWithError("the child did not report a painted window");
            return false;
        }
        state.SetIterationTime(s.seconds);
        seconds += s.seconds;
        peak += s.peakMiB;
        ++starts;
    }
    const double rawAfter = RawRoundTrip();
    if (rawAfter > 0) rawSeconds = std::min(rawSeconds, rawAfter);
    means.seconds = seconds / double(starts);
    means.peakMiB = peak / double(starts);
    state.counters["startup_ms"] = means.seconds * 1e3;
    state.counters["peak_MiB"] = means.peakMiB;
    state.counters["raw_us"] = rawSeconds * 1e6;
    state.counters["ratio_to_raw"] = means.seconds / rawSeconds;
    return true;
}

void StartupMinimalTable(benchmark::State& state) {
    Measure(state, "minimal", g_minimal);
}

void StartupConsole(benchmark::State& state) {
    Means console;
    if (!Measure(state, "console", console)) return;
    if (g_minimal.seconds > 0) {
        state.counters["ratio_to_minimal"] = console.seconds / g_minimal.seconds;
        state.counters["memory_to_minimal"] = console.peakMiB / g_minimal.peakMiB;
    }
}

}  // namespace

BENCHMARK(StartupMinimalTable)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartupConsole)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const char* prefix = "--child=";
    if (argc == 2 && std::strncmp(argv[1], prefix, std::strlen(prefix)) == 0) {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        int childArgc = 1;
        return Child(childArgc, argv, argv[1] + std::strlen(prefix));
    }
    return bench::Main(argc, argv);
}
