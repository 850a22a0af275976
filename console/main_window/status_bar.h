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
    int bitmap_ = 0;
};

// The command buttons that an outstanding request locks: the panel's Send
// button, "&Send", both zero buttons, "Current Values" and the polling
// switch. While a batch run is in progress the panel's Send and "&Send" stay
// disabled, so that no command slips in between the rows of the macro
// program being downloaded.
class CommandButtonLock {
  public:
    CommandButtonLock(QPushButton& Send_Button, QAction& mnu_SendCommand,
                      QPushButton& LP_To_ZERO_Button, QPushButton& EP_To_ZERO_Button,
                      QPushButton& CurrentValuesButton, QPushButton& TimerSwitchButton,
                      bool& EnableSendButton, const bool& RunInProgress);

    // ShowDisableCommandButton: disables each of them that is enabled
    // ("&Send" together with the Send button), except the polling switch
    // while it reads "Disable": switching polling off sends nothing, so it
    // stays possible however long a request waits. EnableSendButton stays.
    void Lock();
    // ShowEnableCommandButton: enables them all, "Current Values" only while
    // polling is off (the switch reads "Enable"), Send and "&Send" only while
    // no batch run is in progress; sets EnableSendButton.
    void Release();
    // The Send button (with "&Send" too, for the Run menu opening and a batch
    // run starting or ending) shows whether a Send may go out now: ready
    // (EnableSendButton) and no batch run in progress.
    void SendFollowsReadyFlag();
    void SendEntriesFollowReadyFlag();

  private:
    bool SendAllowed() const { return enableSendButton_ && !runInProgress_; }

    QPushButton& send_;
    QAction& sendEntry_;
    QPushButton& zeroLP_;
    QPushButton& zeroEP_;
    QPushButton& currentValues_;
    QPushButton& pollingSwitch_;
    bool& enableSendButton_;
    const bool& runInProgress_;
};
