// Position polling at 50 ms and at 10 ms, 30 s each, with full logs: the
// console's CPU time while it polls the fake controller on loopback, as a
// percentage of one core, and before it, for 30 s as well, a minimal window's. Before polling
// starts, 1000 function-code-16 requests and 1000 position queries fill the four logs, so every
// poll writes into a full log.
//
// The fake controller runs in a child process of its own, so the CPU time of
// this process (getrusage) is the console's alone.
//
// cpu_percent: CPU time (user + system) / wall time * 100.
// ratio_to_raw: the CPU time of one poll divided by the mean plain-socket
// round trip, measured just before and after polling (the lower).
// minimal_cpu_percent: for scale, a minimal Qt Widgets window polling the
// same controller just before, for as long and at the same interval (see
// MinimalPolling); ratio_to_minimal is the console's CPU time over it. On a
// virtual machine, the CPU time of a wake-up varies from hour to hour by more
// than any change to the console moves it; the two side by side tell the
// one from the other.
// DRIVIX_BENCH_POLL_SECONDS shortens or lengthens the 30 s.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTcpSocket>
#include <QTimer>

#include "bench_support.h"
#include "fake_controller.h"
#include "main_window/position_poller.h"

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

// Runs the event loop for the given time. It wakes only for the events
// themselves (WaitMilliseconds would also wake every few milliseconds, and
// count those wake-ups in the CPU time measured).
void RunEventLoopFor(int seconds) {
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// What polling costs a minimal Qt Widgets program: a window of the given
// size with one label, a socket to the controller sending the console's
// position query every intervalMs (the timer started again with each reply,
// as the console's is) and the label showing the last reply's bytes, set
// at most ten times a second (the console's repaint pace while it polls).
// Nothing is logged. It runs in the console's process, the console's window
// shown and idle beside it. Returns the CPU time as a percentage of one
// core, or -1 when the controller did not answer.
double MinimalPolling(int intervalMs, int seconds, QSize size, bool withVelocity) {
    QWidget window;
    window.resize(size);
    auto* label = new QLabel(&window);
    label->setGeometry(10, 10, size.width() - 20, 40);
    window.show();
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), g_port);
    if (!socket.waitForConnected(2000)) return -1;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    ProcessPendingEvents();

    uint16_t id = 1;
    int64_t replies = 0;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(intervalMs);
    QObject::connect(&timer, &QTimer::timeout,
                     [&] { socket.write(PositionQueryFrame(id++, 1, withVelocity)); });
    QElapsedTimer shown;
    shown.start();
    QObject::connect(&socket, &QIODevice::readyRead, [&] {
        const QByteArray reply = socket.readAll();
        ++replies;
        if (shown.elapsed() >= 100) {
            label->setText(QString::fromLatin1(reply.toHex(' ')));
            shown.restart();
        }
        timer.start();
    });

    const double cpuStart = CpuSeconds();
    const double wallStart = bench::Now();
    timer.start();
    RunEventLoopFor(seconds);
    timer.stop();
    const double cpu = CpuSeconds() - cpuStart;
    const double wall = bench::Now() - wallStart;
    return replies > 0 ? cpu / wall * 100 : -1;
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
        if (!session.SendFc16(bench::ConsoleSession::SetVFrame())) {
            state.SkipWithError("a reply was not handled while filling the logs");
            return;
        }
        if (!session.QueryPositions()) {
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
    double minimal = 0;
    for (auto _ : state) {
        minimal = MinimalPolling(intervalMs, seconds, w.size(),
                                 w.chkGetVelocity->checkState() == Qt::Checked);
        if (minimal < 0) {
            state.SkipWithError("the minimal window's polls were not answered");
            break;
        }
        ProcessPendingEvents();
        w.TextBox_TimeInterval->setText(QString::number(intervalMs));
        const double cpuStart = CpuSeconds();
        const double wallStart = bench::Now();
        w.TimerSwitchButton_Click();
        if (!w.PollingFlag) {
            state.SkipWithError("polling did not start");
            break;
        }
        RunEventLoopFor(seconds);
        w.TimerSwitchButton_Click();
        const double wall = bench::Now() - wallStart;
        cpu = CpuSeconds() - cpuStart;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = cpu / wall * 100;
        state.counters["minimal_cpu_percent"] = minimal;
        if (minimal > 0) state.counters["ratio_to_minimal"] = cpu / wall * 100 / minimal;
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
