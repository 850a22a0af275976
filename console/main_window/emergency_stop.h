// The emergency stop: the button cmdEmgStop and its blink timer
// BackkColorTimer. The caption is the state: "EMG Stop" (ready) stops all
// four axes and any interpolation of controller 1 and turns the button into
// a blinking "Clear Stop"; "Clear Stop" clears the controller's stop state
// and returns the button to "EMG Stop". Position polling is paused while the
// frames are sent; polling a batch run has paused stays paused until the run
// ends.
//
// The frames are command frames to the command register, built from the
// catalogue's command codes by a pure function; always to unit 1, whatever
// card number the window shows.
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <string_view>

class FrameSender;
class PositionPoller;
class QPushButton;
class QTimer;

// The unit every emergency-stop frame goes to.
inline constexpr uint8_t kEmergencyStopUnit = 1;

// A command of the emergency stop and its parameter, encoded as one register
// (empty: none).
struct StopCommand {
    std::string_view name;
    std::string_view parameter;
};

// The commands the emergency stop sends, keyed by the catalogue's names.
inline constexpr std::array<StopCommand, 3> kStopCommands{{
    {"STOP_SUDDENLY", "XYZU"},  // every axis stops at once
    {"VSTOP_SUDDENLY", ""},     // any interpolation stops at once
    {"CLEAR_STOP", ""},         // the stop state is cleared
}};

// One state of the button: the caption that shows it, the commands a click
// sends in that state (in this order, each after the reply to the one
// before), and what the click turns the button into.
struct StopButtonState {
    std::string_view caption;
    std::array<std::string_view, 2> commands;  // empty names are skipped
    std::string_view nextCaption;
    std::string_view nextPicture;
    bool blink;  // the button blinks after the click
};

inline constexpr std::array<StopButtonState, 2> kStopButtonStates{{
    {"EMG Stop", {"STOP_SUDDENLY", "VSTOP_SUDDENLY"}, "Clear Stop", "CLEAR_STOP", true},
    {"Clear Stop", {"CLEAR_STOP", ""}, "EMG Stop", "EMG_STOP", false},
}};

// The function-code-16 command frame of one of kStopCommands to unit 1: the
// command code and, for STOP_SUDDENLY, the axis mask of "XYZU" (15), written
// to the command register 8000. Empty for any other name.
QByteArray EmergencyStopFrame(std::string_view command, uint16_t transactionId);

class EmergencyStop {
  public:
    // What the stop needs besides its button.
    struct Link {
        // The engine: each frame returns after its reply has been handled.
        FrameSender& sender;
        PositionPoller& poller;
    };

    EmergencyStop(QPushButton& cmdEmgStop, QTimer& BackkColorTimer, bool& BackColorFlag, Link link);

    // cmdEmgStop_Click. While Winsock1 is not connected nothing is sent and
    // the button stays as it is; the message " Error!", CR LF, "No
    // connection! Emergency stop not sent." says so.
    void Click();
    // BackkColorTimer_Timer: red and the button face in turns.
    void BlinkTick();

  private:
    QPushButton& button_;
    QTimer& blinkTimer_;
    bool& BackColorFlag_;
    Link link_;
};
