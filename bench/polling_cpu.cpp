// Position polling at 50 ms and at 10 ms, 30 s each, with full logs: the
// console's CPU time while it polls the fake controller on loopback, as a
// percentage of one core. Before polling starts, 1000 function-code-16 requests and 1000
// position queries fill the four logs, so every poll writes into a full log.
//
// The fake controller runs in a child process of its own, so the CPU time of
// this process (getrusage) is the console's alone.
//
// cpu_percent: CPU time (user + system) / wall time * 100.
// ratio_to_raw: the CPU time of one poll divided by the mean plain-socket
// round trip, measured just before and after polling (the lower).
// DRIVIX_BENCH_POLL_SECONDS shortens or lengthens the 30 s.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QEventLoop>
#include <QTimer>

#include "bench_support.h"
#include "fake_controller.h"

namespace {

uint16_t g_port = 0;

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int PollSeconds() {
    const char* text = std::getenv("DRIVIX_BENCH_POLL_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 30;
}

void Polling(benchmark::State& state) {
    const int intervalMs = static_cast<int>(state.range(0));
    bench::ConsoleSession session(g_port);
    MotionControlProgrammTest& w = *session.w;
    if (!session.Connect()) {
        state.SkipWithError("the console did not connect");
        return;
    }
    // Full logs: rows 1 to 1000 of each.
    for (int i = 0; i < 1000; ++i) {
        if (!session.SendFc16(bench::SetVFrame(w.iTransactionID()))) {
            state.SkipWithError("a reply was not handled while filling the logs");
            return;
        }
        const int16_t id = w.iTransactionID();
        w.CurrentValuesButton_Click();
        if (!bench::PumpUntil([&] { return w.iTransactionID() != id; })) {
            state.SkipWithError("a position reply was not handled while filling the logs");
            return;
        }
    }
    ProcessPendingEvents();

    bench::RawSocket raw(g_port);
    double rawSeconds = raw.MeanRoundTrip();
    if (rawSeconds <= 0) {
        state.SkipWithError("plain socket round trip failed");
        return;
    }

    int64_t polls = 0;
    QObject::connect(w.CurrentPositionTimer, &QTimer::timeout, [&] { ++polls; });
    const int seconds = PollSeconds();
    double cpu = 0;
    for (auto _ : state) {
        w.TextBox_TimeInterval->setText(QString::number(intervalMs));
        const double cpuStart = CpuSeconds();
        const double wallStart = bench::Now();
        w.TimerSwitchButton_Click();
        if (!w.PollingFlag) {
            state.SkipWithError("polling did not start");
            break;
        }
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        w.TimerSwitchButton_Click();
        const double wall = bench::Now() - wallStart;
        cpu = CpuSeconds() - cpuStart;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = cpu / wall * 100;
    }
    if (!session.messages.shown.empty()) state.SkipWithError("a message box was shown");
    rawSeconds = raw.Lower(rawSeconds);
    state.counters["polls"] = double(polls);
    state.counters["raw_us"] = rawSeconds * 1e6;
    if (polls > 0) {
        state.counters["cpu_per_poll_us"] = cpu / double(polls) * 1e6;
        state.counters["ratio_to_raw"] = cpu / double(polls) / rawSeconds;
    }
}

// Runs the fake controller in a child process until the parent closes the
// pipe; returns its id, with its port in g_port (0 on failure).
pid_t StartController() {
    int toParent[2], toChild[2];
    if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(toParent[0]);
        ::close(toChild[1]);
        {
            fake::FakeController controller;
            const uint16_t port = controller.port();
            if (::write(toParent[1], &port, sizeof port) != ssize_t(sizeof port)) ::_exit(1);
            char c;
            while (::read(toChild[0], &c, 1) > 0) {
            }
        }
        ::_exit(0);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    if (pid > 0 && ::read(toParent[0], &g_port, sizeof g_port) != ssize_t(sizeof g_port))
        g_port = 0;
    ::close(toParent[0]);
    // The write end stays open while this process lives; the child ends when
    // it closes.
    return pid;
}

}  // namespace

BENCHMARK(Polling)
    ->ArgName("interval_ms")
    ->Arg(50)
    ->Arg(10)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    const pid_t controller = StartController();
    if (controller <= 0 || g_port == 0) return 1;
    const int result = bench::Main(argc, argv);
    ::kill(controller, SIGTERM);
    ::waitpid(controller, nullptr, 0);
    return result;
}
