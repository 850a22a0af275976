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

    QGroupBox* Frame1 = nullptr;
    QLabel* ServerIPLabel = nullptr;
    QLineEdit* ServeripText = nullptr;
    QPushButton* cmdConnectDisconnect = nullptr;

  protected:
    void Form_Load() override;
    void Form_Unload() override;
};
