#include "platform/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstdio>

namespace {

// The pipe's write end for the handler; -1 while no instance catches.
std::atomic<int> g_writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may read it");

extern "C" void OnTerminationSignal(int signal) {
    const int savedErrno = errno;
    const int fd = g_writeEnd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        // A full pipe drops the byte: the signals waiting in it still end
        // the program.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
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
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &previous_[i]);
    active_ = true;
}

TerminationSignals::~TerminationSignals() {
    if (active_) {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &previous_[i], nullptr);
        g_writeEnd.store(-1);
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
    notifier_->setEnabled(false);
}

void TerminationSignals::Deliver() {
    unsigned char buffer[64];
    for (;;) {
        const ssize_t n = ::read(pipe_[0], buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return;
        }
        for (ssize_t i = 0; i < n; ++i)
            if (onSignal_) onSignal_(buffer[i]);
    }
}
