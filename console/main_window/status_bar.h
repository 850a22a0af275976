// The status bar's panels and the lock of the command buttons while a
// request is outstanding: what the engine, the reply handlers, the
// connection state and the poller write besides their own controls.
#pragma once

#include <QString>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QStatusBar;

// Status panel 4 after the socket reported an error.
inline constexpr char kSocketErrorStatus[] = "Send Status: Socket Error";

// The panels of the status bar StatusBar1, numbered 1 to 8 as the console
// names them. Panel 1 shows a bitmap: 101 disconnected, 102 connected.
class StatusPanels {
  public:
    // Adds the one panel the bar has from its design.
    explicit StatusPanels(QStatusBar& bar);

    // InitialiseStatusBar: adds panels 2 to 8 and gives each its width (30,
    // 200, 30, 200, 30, 200, 30; panel 8 fills the rest). The texts and the
    // bitmap of the connection come from the connection state.
    void Initialise();

    // Panel 1 to 8; nullptr for a panel not built yet.
    QLabel* Panel(int index) const;
    // Sets (or empties) the text of a panel; nothing while it is not built.
    void SetText(int index, const QString& text);
    // Sets a text that lasts: EmptyUnlessLasting leaves it, and only the
    // next SetText of the panel replaces it (the end of a batch run, which
    // the position poll must not wipe away).
    void SetLastingText(int index, const QString& text);
    // Empties a panel unless it shows a lasting text.
    void EmptyUnlessLasting(int index);
    // The text of a panel; empty while it is not built.
    QString Text(int index) const;
    // Panel 1 shows resource bitmap 101 or 102.
    void ShowBitmap(int id);
    // The bitmap panel 1 shows; 0 before the bar is built.
    int Bitmap() const { return bitmap_; }

  private:
    QLabel* AddPanel();

    QStatusBar& bar_;
    std::vector<QLabel*> panels_;
    // The panel showing a lasting text (0: none).
    int lasting_ = 0;
    int bitmap_ = 0;
};

// The command buttons that an outstanding request locks, and the ready flag
// EnableSendButton, which this lock alone writes: the panel's Send button,
// "&Send", both zero buttons, "Current Values" and the polling switch.
// While a batch run is in progress Send, "&Send", the zero buttons and
// "Current Values" stay disabled, so that no command slips in between the
// rows of the macro program being downloaded.
class CommandButtonLock {
  public:
    CommandButtonLock(QPushButton& Send_Button, QAction& mnu_SendCommand,
                      QPushButton& LP_To_ZERO_Button, QPushButton& EP_To_ZERO_Button,
                      QPushButton& CurrentValuesButton, QPushButton& TimerSwitchButton,
                      const bool& RunInProgress);

    // EnableSendButton: the command buttons are ready, no request of theirs
    // is outstanding.
    bool Ready() const { return ready_; }
    // A batch run is in progress.
    bool RunInProgress() const { return runInProgress_; }

    // ShowDisableCommandButton: disables each of them that is enabled
    // ("&Send" together with the Send button), except the polling switch
    // while it reads "Disable": switching polling off sends nothing, so it
    // stays possible however long a request waits. The ready flag stays.
    void Lock();
    // ShowEnableCommandButton: enables them all, "Current Values" only while
    // polling is off (the switch reads "Enable"), and all but the polling
    // switch only while no batch run is in progress; the buttons are ready.
    void Release();
    // A request goes out whose reply the buttons wait for (the panel's Send,
    // a zeroing): not ready until a reply handler releases them.
    void AwaitReply() { ready_ = false; }
    // Ready again without enabling anything (a Send that found the socket
    // not connected).
    void ReadyWithoutRelease() { ready_ = true; }
    // The connection is gone: locked and not ready.
    void LockNotReady();

    // The Send button (with "&Send" too, for the Run menu opening) shows
    // whether a Send may go out now: ready (EnableSendButton) and no batch
    // run in progress.
    void SendFollowsReadyFlag();
    void SendEntriesFollowReadyFlag();
    // A batch run starts or ends: Send, "&Send", the zero buttons and
    // "Current Values" are disabled for the run; at its end they follow the
    // ready flag ("Current Values" only while polling is off).
    void FollowRun();
    // The mouse-move guard of "Current Values" and the zero buttons: while
    // the buttons are not ready, the one the pointer moves over is disabled.
    void GuardMouseMove(QPushButton& button);

  private:
    bool SendAllowed() const { return ready_ && !runInProgress_; }
    bool PollingOff() const;

    QPushButton& send_;
    QAction& sendEntry_;
    QPushButton& zeroLP_;
    QPushButton& zeroEP_;
    QPushButton& currentValues_;
    QPushButton& pollingSwitch_;
    const bool& runInProgress_;
    bool ready_ = false;
};
