// SIGTERM, SIGINT and SIGHUP reaching the event loop through the self-pipe.
#include "platform/termination_signals.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "platform/event_wait.h"
#include "platform/program.h"

namespace {

sighandler_t CurrentHandler(int signal) {
    struct sigaction current = {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

}  // namespace

TEST(TerminationSignals, EachSignalReachesTheCallbackFromTheEventLoopInOrder) {
    std::vector<int> delivered;
    TerminationSignals signals_([&](int signal) { delivered.push_back(signal); });
    ASSERT_TRUE(signals_.Active());

    // The handler itself only notes the signal.
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(delivered.empty());
    ProcessPendingEvents();
    EXPECT_EQ(delivered, std::vector<int>{SIGTERM});

    // Several before the loop runs: each once, in order.
    delivered.clear();
    for (int s : {SIGHUP, SIGINT, SIGTERM}) ::raise(s);
    ProcessPendingEvents();
    EXPECT_EQ(delivered, (std::vector<int>{SIGHUP, SIGINT, SIGTERM}));
    ProcessPendingEvents();
    EXPECT_EQ(delivered.size(), 3u);
}

TEST(TerminationSignals, ASignalDuringAWaitEndsTheWaitThroughTheCallback) {
    ClearProgramEnding();
    int calls = 0;
    TerminationSignals signals_([&](int) {
        ++calls;
        EndProgram();
    });
    QTimer::singleShot(20, [] { ::raise(SIGINT); });
    EXPECT_FALSE(WaitMilliseconds(20000));
    EXPECT_EQ(calls, 1);
    ClearProgramEnding();
}

TEST(TerminationSignals, ThePreviousHandlersComeBackAndOnlyOneInstanceCatches) {
    constexpr int kCaught[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before[3] = {};
    for (int i = 0; i < 3; ++i) ::sigaction(kCaught[i], &ignore, &before[i]);

    std::vector<int> first;
    std::vector<int> second;
    {
        TerminationSignals one([&](int s) { first.push_back(s); });
        for (int s : kCaught) EXPECT_NE(CurrentHandler(s), SIG_IGN);
        {
            TerminationSignals two([&](int s) { second.push_back(s); });
            EXPECT_FALSE(two.Active());
        }
        // The second one leaves the first one's handlers alone.
        ::raise(SIGHUP);
        ProcessPendingEvents();
        EXPECT_EQ(first, std::vector<int>{SIGHUP});
        EXPECT_TRUE(second.empty());
    }
    for (int s : kCaught) EXPECT_EQ(CurrentHandler(s), SIG_IGN);

    // Caught again by a new instance.
    {
        TerminationSignals again([&](int s) { second.push_back(s); });
        ::raise(SIGTERM);
        ProcessPendingEvents();
        EXPECT_EQ(second, std::vector<int>{SIGTERM});
    }
    for (int i = 0; i < 3; ++i) ::sigaction(kCaught[i], &before[i], nullptr);
}

TEST(TerminationSignals, OnceToldToIgnoreNothingMoreIsDeliveredAndTheSignalsStayIgnored) {
    constexpr int kCaught[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    struct sigaction before[3] = {};
    for (int i = 0; i < 3; ++i) ::sigaction(kCaught[i], &byDefault, &before[i]);

    std::vector<int> first;
    std::vector<int> second;
    {
        TerminationSignals one([&](int s) { first.push_back(s); });
        {
            // An instance that does not catch the signals leaves them alone.
            TerminationSignals two([&](int s) { second.push_back(s); });
            two.IgnoreFromNow();
        }
        for (int s : kCaught) EXPECT_NE(CurrentHandler(s), SIG_IGN);

        ::raise(SIGINT);  // waits in the pipe
        one.IgnoreFromNow();
        for (int s : kCaught) EXPECT_EQ(CurrentHandler(s), SIG_IGN);
        // Were any of them still caught or back at its default, the process
        // would end here or the callback would run.
        for (int s : kCaught) ::raise(s);
        ProcessPendingEvents();
        EXPECT_TRUE(first.empty());
        EXPECT_TRUE(second.empty());
    }
    for (int s : kCaught) EXPECT_EQ(CurrentHandler(s), SIG_IGN);
    for (int i = 0; i < 3; ++i) ::sigaction(kCaught[i], &before[i], nullptr);
}

// Signals that keep coming as fast as another thread can send them must not
// hold the event loop: a quit asked for meanwhile still ends the loop while
// the stream goes on.
TEST(TerminationSignals, AStreamOfSignalsLeavesTheEventLoopFreeToEnd) {
    std::atomic<long> delivered{0};
    TerminationSignals signals_([&](int) { ++delivered; });
    ASSERT_TRUE(signals_.Active());

    std::atomic<bool> stop{false};
    std::atomic<bool> streaming{true};
    std::thread sender([&] {
        // The signals go to the process; blocked here, they reach the loop's
        // thread.
        sigset_t all;
        sigemptyset(&all);
        sigaddset(&all, SIGHUP);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!stop && std::chrono::steady_clock::now() < until) ::kill(::getpid(), SIGHUP);
        streaming = false;
    });
    // The loop runs until the stream has been delivered for a while.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (delivered > 1000) loop.quit();
    });
    check.start(10);
    loop.exec();
    const bool endedDuringTheStream = streaming;
    stop = true;
    sender.join();
    ProcessPendingEvents();
    EXPECT_TRUE(endedDuringTheStream);
}
