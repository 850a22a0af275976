// ConnectForm: the controller's address and the connect/disconnect button.
// The main window loads it unseen at start; its load copies ServerIP into the
// address box, its unload copies the box back into ServerIP. While it is
// loaded, the text of ServeripText is the address every connect uses.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/window_registry.h"

class ConnectForm : public Form {
    Q_OBJECT
  public:
    ConnectForm();

    // Disconnects Winsock1 when it is connected; otherwise connects it to the
    // address in ServeripText, waiting a fixed 1000 ms for the connection. A
    // successful connect unloads the dialog; a failed one leaves it open
    // with the disconnected state. Ignored while a connect is still pending.
    void ConnectDisconnect();

    void cmdConnectDisconnect_Click();
    // Every typed key; Enter (13) connects or disconnects like the button.
    void ServeripText_KeyPress(int KeyAscii);

    QGroupBox* Frame1 = nullptr;
    QLabel* ServerIPLabel = nullptr;
    QLineEdit* ServeripText = nullptr;
    QPushButton* cmdConnectDisconnect = nullptr;

  protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
