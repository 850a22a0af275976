// The main window's command surface: the status bar's panels, the lock of
// the command buttons while a request is outstanding, the toolbar's
// caption -> action table, and the menu entries and buttons that act by
// themselves (Send, the Run menu, "&Graph", "Run &Batch", "E&xit",
// "Abort"/"Resume", "By Ethernert..."). The menus and the toolbar are built
// with the window's other controls (main_window_controls.cpp); the shell
// connects each entry to its forwarder.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "encoding/command_dispatch.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QWidget;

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
// switch.
class CommandButtonLock {
  public:
    CommandButtonLock(QPushButton& Send_Button, QAction& mnu_SendCommand,
                      QPushButton& LP_To_ZERO_Button, QPushButton& EP_To_ZERO_Button,
                      QPushButton& CurrentValuesButton, QPushButton& TimerSwitchButton,
                      bool& EnableSendButton);

    // ShowDisableCommandButton: disables each of them that is enabled
    // ("&Send" together with the Send button). EnableSendButton stays.
    void Lock();
    // ShowEnableCommandButton: enables them all, "Current Values" only while
    // polling is off (the switch reads "Enable"); sets EnableSendButton.
    void Release();

  private:
    QPushButton& send_;
    QAction& sendEntry_;
    QPushButton& zeroLP_;
    QPushButton& zeroEP_;
    QPushButton& currentValues_;
    QPushButton& pollingSwitch_;
    bool& enableSendButton_;
};

// What the toolbar's buttons do, by caption.
enum class ToolbarCommand {
    OpenBatch,
    SaveBatch,
    Connect,
    Disconnect,
    CreateMP,
    RunBatch,
    CallMP,
    Exit,
    FLineTable,
};

struct ToolbarEntry {
    std::string_view caption;
    ToolbarCommand command;
};

// The captions in the order they are compared; the first equal caption
// (case-sensitive, blanks count) selects the command.
inline constexpr std::array<ToolbarEntry, 9> kToolbarEntries{{
    {"Open Batch", ToolbarCommand::OpenBatch},
    {"Save Batch", ToolbarCommand::SaveBatch},
    {"Connect", ToolbarCommand::Connect},
    {"Disconnect", ToolbarCommand::Disconnect},
    {"Create MP", ToolbarCommand::CreateMP},
    {"Run Batch", ToolbarCommand::RunBatch},
    {"Call MP", ToolbarCommand::CallMP},
    {"Exit  ", ToolbarCommand::Exit},
    {"FLine Table", ToolbarCommand::FLineTable},
}};

// The command of a button caption; nullopt for any other caption.
std::optional<ToolbarCommand> ToolbarCommandOf(QStringView caption);

// The toolbar button whose objectName is key ("ConnectDisconnect",
// "RunBatch"); nullptr when there is none.
QAction* FindToolbarButton(const QToolBar& toolbar, const QString& key);

// Toolbar1_ButtonClick: runs the action of the clicked button's command; a
// command without an action does nothing.
class ToolbarDispatch {
  public:
    void On(ToolbarCommand command, std::function<void()> action);
    void ButtonClick(const QString& caption) const;

  private:
    std::array<std::function<void()>, kToolbarEntries.size()> actions_;
};

// "Abort" (abort true) and "Resume" of "MODBUS &Response": a radio pair of
// check marks over AbortFlag.
void SetAbortMode(bool abort, bool& AbortFlag, QAction& mnu_Abort, QAction& mnu_Resume);

// "By Ethernert...": clears the network-settings window's status label,
// then shows the window.
void ShowNetworkSettingsByEthernet();

// Send_Button_Click and "&Send": the position poll does not fire during the
// send (CurrentPositionTimer off), the send buttons are not ready until the
// reply, the send is interactive (never synchronous), then
// DispatchPanelCommand sends the command the panel shows. A command whose
// road needs the socket while it is not connected (NotConnected) sent
// nothing: ShowNotConnected, the send buttons ready again and SendBtnflg as
// it was, since no reply will come.
void SendPanelCommand(QTimer& CurrentPositionTimer, bool& EnableSendButton, bool& SendBtnflg,
                      bool& RunBatchInProc,
                      const std::function<SendResult()>& DispatchPanelCommand);

// Send_Button_MouseMove: the Send button takes the ready flag.
void SendButtonFollowsReadyFlag(bool EnableSendButton, QPushButton& Send_Button);

// mnu_Run_Click (the Run menu opens): the Send button and "&Send" take the
// ready flag.
void SendEntriesFollowReadyFlag(bool EnableSendButton, QPushButton& Send_Button,
                                QAction& mnu_SendCommand);

// mnu_Graph_Click: shows the graph window (showGraph). While connected, with
// polling off (the switch reads "Enable") and the switch enabled, the
// interval becomes "50" and one click of the switch starts polling at
// 50 ms; the interval text stays "50".
void ShowGraphWithFastPolling(const std::function<void()>& showGraph, bool connected,
                              QPushButton& TimerSwitchButton, QLineEdit& TextBox_TimeInterval,
                              const std::function<void()>& TimerSwitchButton_Click);

// "Run &Batch" and the toolbar's "Run Batch": synchronous sending
// (RunBatchInProc), no batch end pending, then the batch run. A second start
// while a run is in progress (runInProgress), or an empty DownLoadMacroTable
// (no batch run yet), sets nothing and runs nothing. While the socket is not
// connected only ShowNotConnected.
void RunBatch(bool runInProgress, bool connected, bool& RunBatchInProc, bool& BatchEndPending,
              const std::function<void()>& DownLoadMacroTable);

// "E&xit" and the toolbar's "Exit  ": closes the socket, then the window,
// whose unload saves the settings and ends the program. While a firmware
// download runs (DownloadBusy) nothing happens: the download must not be cut
// off.
void ExitConsole(bool DownloadBusy, const std::function<void()>& closeSocket, QWidget& window);
