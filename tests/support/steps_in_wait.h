// What a test does inside a sender's wait, in order, each step once its
// condition holds, and only then lets the awaited reply come (or ends the
// wait otherwise).
//
// A test that looks at the window during a wait must look before the reply
// that ends it, however busy the machine: a reply sent after a fixed delay
// can be taken in before a timer that should have fired first. Here the
// reply is gated at the fake controller (Behaviour::Gated, or
// gateLastPiece) and the gate opens only after the last step; the steps
// follow conditions, not times.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "fake_controller.h"

namespace test_support {

class StepsInWait {
  public:
    struct Step {
        std::function<bool()> when;  // empty: at once
        std::function<void()> then;
    };

    // Starts looking at once: every 2 ms while events are delivered, the
    // first step not yet taken is tried. After the last step, or when a
    // step has waited limitMs, the controller's gate opens.
    StepsInWait(fake::FakeController& fake, std::vector<Step> steps, int limitMs = 3000)
        : StepsInWait(
              std::move(steps), [&fake] { fake.OpenGate(); }, limitMs) {}
    // The same, ending with end instead: what ends the wait when no reply
    // is to come (Abort, a disconnect).
    StepsInWait(std::vector<Step> steps, std::function<void()> end, int limitMs = 3000)
        : steps_(std::move(steps)), end_(std::move(end)), limitMs_(limitMs) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Try(); });
        stepWait_.start();
        timer_.start(2);
    }
    // Ends the wait if no step did, so that a failed test leaves no reply
    // held.
    ~StepsInWait() {
        if (timer_.isActive()) end_();
    }
    StepsInWait(const StepsInWait&) = delete;
    StepsInWait& operator=(const StepsInWait&) = delete;

    // All steps were taken: none ran out of time.
    bool allTaken() const { return taken_ == steps_.size(); }

  private:
    void Try() {
        // A step that sends waits in turn, and that wait delivers this
        // timer's events: the steps go on only once the step is done.
        if (inStep_) return;
        while (taken_ < steps_.size()) {
            const Step& step = steps_[taken_];
            if (step.when && !step.when()) {
                if (stepWait_.elapsed() < limitMs_) return;
                break;  // out of time: the reply may come now
            }
            inStep_ = true;
            if (step.then) step.then();
            inStep_ = false;
            ++taken_;
            stepWait_.restart();
        }
        timer_.stop();
        end_();
    }

    std::vector<Step> steps_;
    std::function<void()> end_;
    int limitMs_;
    std::size_t taken_ = 0;
    bool inStep_ = false;
    QElapsedTimer stepWait_;
    QTimer timer_;
};

// A step condition: the controller has sent the next reply piece (the first
// after this call), and the wait has had the time to take it in: three more
// looks and 50 ms since this first saw it sent. The wait reads the socket
// between its passes of event delivery, so a piece sent before one look is
// read before the next.
inline std::function<bool()> NextPieceTakenIn(const fake::FakeController& fake) {
    struct State {
        int looks = 0;
        QElapsedTimer since;
    };
    const std::size_t n = fake.PiecesSent() + 1;
    return [&fake, n, state = std::make_shared<State>()] {
        if (fake.PiecesSent() < n) return false;
        if (!state->since.isValid()) state->since.start();
        return ++state->looks > 3 && state->since.elapsed() >= 50;
    };
}

}  // namespace test_support
