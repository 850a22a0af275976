// Shared by the tests of the serial dialogs: a loaded main window, the
// scripted message service, a pseudo-terminal as "COM3" with the test
// playing the controller, a plain sleep that takes no time (and is the
// controller's turn to answer), and a tick count that moves on by a fixed
// step every time it is read.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main_window/main_window.h"
#include "platform/plain_sleep.h"
#include "platform/program.h"
#include "platform/tick_count.h"
#include "pty_pair.h"
#include "scripted_messages.h"
#include "state/global_variables.h"

namespace serial_test {

inline std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class SerialFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearProgramEnding();
        Globals() = GlobalVariables{};
        pty.UseAsPort(3);
        SetPlainSleeper([this](int ms) {
            sleeps.push_back(ms);
            // A copy: the hook may replace itself.
            if (const auto hook = onSleep) hook(ms);
        });
        SetTickClock([this] {
            now += tickStep;
            if (const auto hook = onTick) hook();
            return now;
        });
        window = std::make_unique<MotionControlProgrammTest>();
        window->show();
    }
    void TearDown() override {
        window.reset();
        DeleteDiscarded();
        SetPlainSleeper({});
        SetTickClock({});
        ::unsetenv("NXK_COM3");
        ClearProgramEnding();
    }

    // The controller answers a command of `length` characters with `reply`
    // during the pause that follows it; the command is kept in `written`.
    void Answer(size_t length, const std::string& reply) {
        onSleep = [this, length, reply](int) {
            onSleep = nullptr;
            written = Text(pty.Receive(length));
            if (!reply.empty()) {
                ASSERT_TRUE(pty.SendDelivered(reply));
            }
        };
    }

    // Windows unloaded during the test are deleted now.
    static void DeleteDiscarded() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ScriptedMessages messages;
    fake::PtyPair pty;
    std::unique_ptr<MotionControlProgrammTest> window;
    std::vector<int> sleeps;
    std::function<void(int ms)> onSleep;
    std::string written;
    uint32_t now = 1000;
    uint32_t tickStep = 25;
    std::function<void()> onTick;
};

}  // namespace serial_test
