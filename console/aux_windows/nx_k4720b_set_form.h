// NX_K4720B_SetForm: the controller's network settings (tab "Network") and
// IP filter (tab "IP Security") over Ethernet. The main window writes the
// window only through its methods: the connect event the setup status, the
// reply handlers the filter status and the octet boxes. The window's buttons
// send the settings frames on the console's own connection; after new
// settings have been written it moves that connection to the new address.
//
// The buttons' procedures wait while events are delivered, so the operator
// may close the window meanwhile: a procedure then goes on without it (a
// started reconnect still follows the controller to its new address) and
// leaves any window loaded later alone.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringView>
#include <QTabWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "encoding/settings_frames.h"
#include "platform/window_registry.h"

struct SendContext;

// What the window needs of the console's connection and main window.
struct NetworkSettingsHost {
    // The socket's state: 0 closed, 7 connected, other values in between.
    std::function<int()> SocketState;
    // The PC's own address as the socket knows it (dotted IPv4 text).
    std::function<QString()> LocalAddress;
    // TimeDelay: waits ms milliseconds while events are delivered; false
    // when it ended because the program is ending.
    std::function<bool(int32_t ms)> TimeDelay;
    // Writes the connect dialog's address box (loading the dialog unseen).
    std::function<void(const QString& address)> SetServerAddress;
    // The connect dialog's ConnectDisconnect.
    std::function<void()> ConnectDisconnect;
    // The caption of the toolbar's connect button ("Connect", "Disconnect").
    std::function<QString()> ToolbarConnectCaption;
    // Closes the socket and shows the disconnected state.
    std::function<void()> CloseConnection;
    // The send roads the settings frames go out on; none: nothing is sent.
    const SendContext* roads = nullptr;
};

class NX_K4720B_SetForm : public Form {
    Q_OBJECT
  public:
    // Waits of the procedures, in milliseconds.
    static constexpr int32_t kReplyWaitMs = 500;       // "Get Setting", "Lock", "Unlock"
    static constexpr int32_t kTakeOverWaitMs = 9000;   // the controller takes over new settings
    static constexpr int32_t kReconnectWaitMs = 1000;  // between closing and reconnecting

    explicit NX_K4720B_SetForm(NetworkSettingsHost host);

    // The handlers. The buttons and the tab row run them once the click has
    // been delivered.
    void cmdGetSetting_Click();
    // Checks the twelve boxes, writes them, waits for the controller and
    // reconnects to the new address.
    void cmdSetConnection_Click();
    void LockButton_Click();
    void UnlockBtn_Click();
    // Any tab clicked: asks for the filter state; while lblStatus shows
    // "Unlock" both range rows propose the PC's own address.
    void SettingTabs_Click();
    void cmdExit_Click();

    // The status label of the "Network" tab: "Setup OK!" after every
    // connect; emptied before the window is shown from the menu.
    void SetSetupStatus(const QString& text);
    void ClearSetupStatus();

    // lblStatus, the IP filter's state: "Lock", "Unlock" or "Exception".
    void ShowFilterStatus(const QString& status);
    // The IP filter's range: txt_FrmIP1 to txt_FrmIP4 and txt_ToIP1 to
    // txt_ToIP4, each octet as decimal text.
    void ShowFilterRange(const std::array<uint8_t, 4>& from, const std::array<uint8_t, 4>& to);
    // Device address, mask and gateway: txtSetIP1 to txtSetIP4, txtSetMask1
    // to txtSetMask4, txtSetGate1 to txtSetGate4, each octet as decimal text.
    void ShowNetworkSettings(const std::array<uint8_t, 4>& address,
                             const std::array<uint8_t, 4>& mask,
                             const std::array<uint8_t, 4>& gateway);

    QTabWidget* SettingTabs = nullptr;

    // "Network": device address, mask, gateway, one octet per box.
    QLineEdit* txtSetIP1 = nullptr;
    QLineEdit* txtSetIP2 = nullptr;
    QLineEdit* txtSetIP3 = nullptr;
    QLineEdit* txtSetIP4 = nullptr;
    QLineEdit* txtSetMask1 = nullptr;
    QLineEdit* txtSetMask2 = nullptr;
    QLineEdit* txtSetMask3 = nullptr;
    QLineEdit* txtSetMask4 = nullptr;
    QLineEdit* txtSetGate1 = nullptr;
    QLineEdit* txtSetGate2 = nullptr;
    QLineEdit* txtSetGate3 = nullptr;
    QLineEdit* txtSetGate4 = nullptr;
    QPushButton* cmdGetSetting = nullptr;
    QPushButton* cmdSetConnection = nullptr;
    QLabel* lblSetStatus = nullptr;

    // "IP Security": the allowed address range and the filter state.
    QLineEdit* txt_FrmIP1 = nullptr;
    QLineEdit* txt_FrmIP2 = nullptr;
    QLineEdit* txt_FrmIP3 = nullptr;
    QLineEdit* txt_FrmIP4 = nullptr;
    QLineEdit* txt_ToIP1 = nullptr;
    QLineEdit* txt_ToIP2 = nullptr;
    QLineEdit* txt_ToIP3 = nullptr;
    QLineEdit* txt_ToIP4 = nullptr;
    QPushButton* LockButton = nullptr;
    QPushButton* UnlockBtn = nullptr;
    QLabel* lblStatus = nullptr;

    QPushButton* cmdExit = nullptr;

  protected:
    void Form_Load() override;
    // Every time the window comes to the front: reads the network settings.
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // "Lock" and "Unlock": the write of name, then the reply wait. With
    // sendsRange a range box that cannot become its byte stops it first.
    void FilterWrite(QPushButton* NX_K4720B_SetForm::*button, QStringView name, bool sendsRange);

    NetworkSettingsHost host_;
};

// The texts of the window's twenty octet boxes, as the settings frames read
// them.
NetworkSettingsTexts NetworkSettingsBoxes(const NX_K4720B_SetForm& form);
