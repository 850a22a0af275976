// SIGTERM, SIGINT and SIGHUP delivered into the event loop.
//
// A signal handler may do almost nothing safely, so it only writes the
// signal's number into a pipe (a self-pipe); a socket notifier on the
// pipe's other end hands it to the callback from the event loop, in the
// order the signals came. Any loop that delivers events delivers them: the
// main loop, a wait for a reply, a modal box. Signals that arrive before the
// loop runs wait in the pipe.
//
// One instance at a time; it restores the signals' previous handlers when it
// goes, unless it was told to ignore them from then on.
#pragma once

#include <QObject>
#include <csignal>
#include <functional>
#include <iterator>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    // Catches the three signals from now on. onSignal runs in the event
    // loop for the signals that arrived, in their order. A signal that comes
    // again before the loop took it is dropped, and it stays blocked until
    // the loop has taken the first: any more of it meanwhile wait as one
    // pending signal, delivered once more after the first. Of two alike
    // before the loop takes them one is delivered, of three or more two (a
    // repeat only asks for the end again).
    explicit TerminationSignals(std::function<void(int signal)> onSignal,
                                QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the signals are caught (false when the pipe could not be made;
    // they then keep their previous handlers).
    bool Active() const { return active_; }

    // For a program whose end has begun: from now on the signals are
    // ignored, nothing more is delivered, and they stay ignored after this
    // instance goes, so that a late signal cannot end the process another
    // way. Does nothing on an instance that does not catch the signals.
    void IgnoreFromNow();

    // The signals caught.
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

  private:
    void Deliver();

    std::function<void(int)> onSignal_;
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[std::size(kSignals)] = {};
    bool active_ = false;
};
