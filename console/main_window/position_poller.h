// Position polling: the switch TimerSwitchButton ("Enable" = polling off,
// "Disable" = on) with the poll timer CurrentPositionTimer and PollingFlag.
// The poll itself (the timer's handler), the position display and the
// zeroing of positions join this module with their features.
#pragma once

class QByteArray;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;

class PositionPoller {
  public:
    PositionPoller(QPushButton& TimerSwitchButton, QLineEdit& TextBox_TimeInterval,
                   QPushButton& CurrentValuesButton, QCheckBox& chkGetVelocity,
                   QTimer& CurrentPositionTimer, bool& PollingFlag);

    // TimerSwitchButton_Click. "Enable": starts polling at the interval of
    // TextBox_TimeInterval, a whole number of 1 to 65535 ms (any other text
    // leaves polling off), and locks the interval, "Current Values" and
    // "Get Velocity". "Disable": stops polling and unlocks them.
    void SwitchButtonClick();

    // Polling is on: the switch reads "Disable".
    bool PollingOn() const;
    // Switches polling off when it is on (one click of the switch).
    void SwitchOff();
    // A new connection: polling that was on (PollingFlag) starts again.
    void ResumeAfterConnect();
    // Stops the poll timer only; PollingFlag and the switch stay as they are.
    void StopTimer();

    // Seam: shows a function-code-3 reply (positions, velocities, a GET_CV
    // read from the panel) and re-arms the poll. The reply handlers call it
    // for every read reply that is neither an exception nor a settings reply,
    // and for every function-code-3 reply in the abort mode. Shows nothing
    // yet; the position display fills it.
    void DisplayCurrentValues(const QByteArray& bCurrentValues);

  private:
    QPushButton& switch_;
    QLineEdit& interval_;
    QPushButton& currentValues_;
    QCheckBox& getVelocity_;
    QTimer& timer_;
    bool& pollingFlag_;
};
