// GetNetByComForm ("Network Setting By COM Port"): reads and writes the
// controller's device address, mask and gateway over its serial console,
// for a controller that cannot be reached over Ethernet. It borrows the main
// window's serial-port control for each exchange and closes it afterwards.
//
// While one of its exchanges runs (including the message box that reports
// it), "Exit" and the close box do nothing; while anyone else holds the
// serial port, "Get" and "Set" do nothing.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <optional>

#include "aux_windows/serial_console_text.h"
#include "platform/combo_box.h"
#include "platform/ms_comm.h"
#include "platform/window_registry.h"

class FrameSender;

class GetNetByComForm : public Form {
    Q_OBJECT
  public:
    // The serial exchanges pause this long after writing their command.
    static constexpr int kReplyPauseMs = 200;

    // port: the main window's serial-port control; tcp: the console's own
    // connection, of which only whether it is connected is asked.
    GetNetByComForm(MSComm& port, const FrameSender& tcp);

    // The open routine: opens the chosen port with the console's line
    // settings; a port that does not open is reported ("COM Error").
    void cmdOpenCom_Click();
    // The close routine: closes the port if this dialog opened it.
    void cmdCloseCom_Click();
    void cmdGetSetting_Click();
    void cmdSetConnection_Click();
    void cmdDefault_Click();
    void cmdHelp_Click();
    void cmdExit_Click();

    ComboBox* Combo1 = nullptr;  // "COM1" to "COM15"; port number = index + 1
    QGroupBox* fraNetwork = nullptr;
    std::array<QLineEdit*, 4> txtIP{};
    std::array<QLineEdit*, 4> txtMask{};
    std::array<QLineEdit*, 4> txtGateway{};
    QPushButton* cmdGetSetting = nullptr;
    QPushButton* cmdSetConnection = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdOpenCom = nullptr;   // hidden
    QPushButton* cmdCloseCom = nullptr;  // hidden
    QLabel* lblMsg = nullptr;
    QGroupBox* fraNote = nullptr;
    std::array<QLabel*, 7> lblNote{};  // the seven step lines

    // The dialog has opened the port.
    bool PortOpenFlag = false;
    // The last command written and the reply collected for it.
    QString CommandText;
    QString ReplyText;

  protected:
    void Form_Load() override;
    void Form_Unload() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Runs one exchange of "Get" or "Set" on the open port and reports its
    // result: okText in lblMsg when the reply held settings, else the
    // not-found messages. nullopt when the program is ending or the dialog
    // went away meanwhile (the caller then returns at once).
    std::optional<NetSettingBytes> Exchange(const QString& command, const QString& okText);
    // No settings in the reply: what to do next depends on whether the
    // console is connected over TCP. false when the dialog went away.
    bool ReportNotFound();

    MSComm& port_;
    const FrameSender& tcp_;
    // "Get" or "Set" is running.
    bool busy_ = false;
};
