#include "platform/termination_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <ucontext.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstdio>

namespace {

// The pipe's write end for the handler; -1 while no instance catches.
std::atomic<int> g_writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may read it");

// The three signals as a set.
sigset_t CaughtSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : TerminationSignals::kSignals) sigaddset(&set, s);
    return set;
}

// Per signal: whether a byte of it waits in the pipe, not yet delivered.
std::atomic<bool> g_waiting[NSIG];
static_assert(std::atomic<bool>::is_always_lock_free, "the handler sets it");

extern "C" void OnTerminationSignal(int signal, siginfo_t*, void* context) {
    const int savedErrno = errno;
    const int fd = g_writeEnd.load(std::memory_order_relaxed);
    const auto byte = static_cast<unsigned char>(signal);
    if (g_waiting[signal].exchange(true)) {
        // The same signal again before the event loop took the last one:
        // this one is dropped (a byte of the last waits in the pipe), and the
        // thread goes on with the signal blocked until the loop took that
        // byte, so that the rest of a stream of it waits as one pending
        // signal instead of running this handler for each, which would leave
        // the program no time to start or end. Only the loop's thread is
        // unblocked then: another thread that took a signal sent to the
        // process keeps it blocked from then on.
        sigaddset(&static_cast<ucontext_t*>(context)->uc_sigmask, signal);
    } else if (fd < 0 || ::write(fd, &byte, 1) != 1) {
        g_waiting[signal].store(false);
    }
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (g_writeEnd.load() >= 0) {
        std::fputs("TerminationSignals: signals are caught already\n", stderr);
        return;
    }
    if (::pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Deliver);
    g_writeEnd.store(pipe_[1]);

    struct sigaction action = {};
    action.sa_sigaction = OnTerminationSignal;
    action.sa_mask = CaughtSet();
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &previous_[i]);
    active_ = true;
}

TerminationSignals::~TerminationSignals() {
    if (active_) {
        // Signals still pending behind the block were never delivered and
        // nothing reads the pipe any more: ignoring them discards them, so
        // that unblocking cannot hand them to the previous handlers.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        for (int s : kSignals) ::sigaction(s, &ignore, nullptr);
        const sigset_t set = CaughtSet();
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &previous_[i], nullptr);
        g_writeEnd.store(-1);
        for (int s : kSignals) g_waiting[s].store(false);
    }
    delete notifier_;
    for (int fd : pipe_)
        if (fd >= 0) ::close(fd);
}

void TerminationSignals::IgnoreFromNow() {
    if (!active_) return;
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &ignore, nullptr);
        previous_[i] = ignore;  // what the destructor puts back
    }
    // Ignored, a pending one is discarded: nothing is left to unblock for.
    const sigset_t set = CaughtSet();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    notifier_->setEnabled(false);
}

void TerminationSignals::Deliver() {
    // One read per notification: bytes that come while this runs wait for
    // the next pass of the loop, so that they cannot hold the loop here.
    unsigned char buffer[64];
    ssize_t n;
    do n = ::read(pipe_[0], buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    for (ssize_t i = 0; i < n; ++i) {
        g_waiting[buffer[i]].store(false);
        if (onSignal_) onSignal_(buffer[i]);
    }
    // The signals taken, the next ones may come (one left pending behind
    // the block runs the handler as it is unblocked, and its byte is read on
    // a later pass of the loop).
    if (active_ && notifier_->isEnabled()) {
        const sigset_t set = CaughtSet();
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
}
