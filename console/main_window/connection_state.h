// The connection's state on screen: ApplyConnected() and
// ApplyDisconnected(reason) are the only code that sets, for the
// connection, the window caption, the status panels 1, 2 and 4, the captions
// of the toolbar's and the connect dialog's connect buttons, the menu
// entries and buttons that work only while connected, the command-button
// lock and the greyed look of the value boxes once the connection is gone.
// Also here: the one message of a command refused for want of a
// connection, the connect attempt with its wait that the toolbar and the
// connect dialog share, the toolbar's "Connect" and "Disconnect", and the
// socket's connect, close and error events.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "main_window/connect_form.h"

class QAction;
class QPushButton;
class QTimer;
class QWidget;
class CommandButtonLock;
class ModbusEngine;
class PositionPoller;
class StatusPanels;

// "Drivix - Client host name: <hostName>;   IP: <localIP>;        Remote Host
// IP: <remote>"; while disconnected remote is " DISCONNECTED".
QString ConnectionCaption(const QString& hostName, const QString& localIP, const QString& remote);

// The answer to an operator's command that needs the controller while the
// console's socket is not connected ("Run Batch", switching polling on,
// "Current Values", "Zero LP", "Zero EP", a panel Send on the socket): one
// box "Not connected to the NX-K4720B!", titled "No Connection", with the
// exclamation icon and an OK button. Only the handlers of those commands
// show it; the poll timer and the emergency stop never do.
void ShowNotConnected();

// Why the console shows the disconnected state; each reason takes its own
// steps of it (see the table in connection_state.cpp).
enum class DisconnectReason {
    AtLoad,                // the window's load
    ControllerClosed,      // the socket's close event
    SocketError,           // the socket's error event
    ToolbarDisconnect,     // the toolbar's "Disconnect"
    ToolbarConnectFailed,  // the toolbar's "Connect" did not connect in time
    DialogDisconnect,      // the connect dialog (button, Enter, "Di&sconnect")
    DialogConnectFailed,   // the connect dialog's connect did not connect in time
};

class ConnectionState final : public ConnectFormLink {
  public:
    // The controls whose state follows the connection.
    struct Controls {
        QWidget& window;           // its caption
        StatusPanels& status;      // panels 1, 2, 4, 6
        QAction& toolbarConnect;   // the toolbar's "ConnectDisconnect"
        QAction& toolbarRunBatch;  // the toolbar's "RunBatch"
        QAction& mnu_RunBatch;
        QAction& mnu_ByEthernet;
        QAction& mnu_Disconnect;
        QAction& mnu_ByCOMport;  // the submenu's entry
        QPushButton& cmdEmgStop;
        QTimer& Timer1;
    };
    // What the connection asks of the other parts.
    struct Peers {
        ModbusEngine& engine;
        PositionPoller& poller;
        // The command buttons, their ready flag, and whether a batch run is
        // in progress.
        CommandButtonLock& commandButtons;
        const int32_t& ConnectionTimeout;
        // The connect dialog, loaded unseen if needed; with loadIfNeeded
        // false, nullptr while it is not loaded.
        std::function<ConnectForm*(bool loadIfNeeded)> connectForm;
        // The status label of the network-settings window ("Setup OK!").
        std::function<void(const QString&)> setNetworkSetupStatus;
    };

    ConnectionState(Controls controls, Peers peers);

    // Winsock1_Connect: the connected state; polling that was on resumes.
    void ApplyConnected();
    // The disconnected state, with the steps of the reason.
    void ApplyDisconnected(DisconnectReason reason);
    // "Run &Batch" and the toolbar's "Run Batch" are enabled while connected
    // and no batch run is in progress (a run starts or ends).
    void RunBatchFollowsRun();

    // Winsock1_Close: the controller closed the connection. Menus, caption
    // and PollingFlag stay, so that a later connect resumes polling.
    void ControllerClosed();
    // Winsock1_Error: the disconnected state, then the question whether to
    // reconnect; Yes reconnects through the connect dialog.
    void SocketError();

    // The toolbar's "Connect": waits ConnectionTimeout for the connection to
    // the connect dialog's address.
    void ToolbarConnect();
    // The toolbar's "Disconnect".
    void ToolbarDisconnect();

    // ConnectFormLink
    bool IsConnected() const override;
    bool BeginConnectOrDisconnect() override;
    void DisconnectFromDialog() override;
    ConnectResult ConnectAndWait(const QString& address, int32_t waitMs,
                                 const std::function<void(bool)>& setButtonEnabled) override;
    void DialogConnectFailed() override;

  private:
    Controls c_;
    Peers p_;
};
