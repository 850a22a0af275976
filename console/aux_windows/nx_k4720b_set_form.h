// NX_K4720B_SetForm: the controller's network settings (tab "Network") and
// IP filter (tab "IP Security") over Ethernet. The main window writes the
// window only through its methods: the connect event the setup status, the
// reply handlers the filter status and the octet boxes. The settings requests
// of its buttons join with the settings frames.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <cstdint>

#include "encoding/settings_frames.h"
#include "platform/window_registry.h"

class NX_K4720B_SetForm : public Form {
    Q_OBJECT
  public:
    NX_K4720B_SetForm();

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
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The texts of the window's twenty octet boxes, as the settings frames read
// them.
NetworkSettingsTexts NetworkSettingsBoxes(const NX_K4720B_SetForm& form);
