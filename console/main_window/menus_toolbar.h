// The main window's command surface: the toolbar's caption -> action table,
// and the menu entries and buttons that act by themselves (Send, the Run
// menu, "&Graph", "Run &Batch", "E&xit", "Abort"/"Resume", "By
// Ethernert..."). The status bar's panels and the command-button lock are
// status_bar.h. The menus and the toolbar are built with the window's other
// controls (main_window_controls.cpp); the shell connects each entry to its
// forwarder.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "command_table/batch_mode.h"
#include "sending/send_context.h"

class CommandButtonLock;
class FrameSender;
class QAction;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolBar;
class QWidget;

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

// What the panel's Send uses besides its road.
struct PanelSendPeers {
    // The position poll: it does not fire during the send, and goes on when
    // the Send leaves no request open.
    QTimer& CurrentPositionTimer;
    const bool& PollingFlag;
    bool& SendBtnflg;
    BatchMode& batch;
    // The command buttons: not ready until the reply; whether a batch run
    // is in progress.
    CommandButtonLock& commandButtons;
    // Whether the Send put a request on the wire (the next transaction id
    // moved on), and whether a request is left open, whose handler releases
    // the buttons.
    const FrameSender& sender;
};

// Send_Button_Click and "&Send": nothing at all while a batch run is in
// progress, so that no command goes out between the rows of the macro
// program being downloaded. Otherwise the position poll does not fire
// during the send (CurrentPositionTimer off), the command buttons are not
// ready until the reply, the send is interactive (never synchronous), then
// DispatchPanelCommand sends the command the panel shows.
//  - A command whose road needs the socket while it is not connected
//    (NotConnected) sent nothing: ShowNotConnected, the buttons ready again
//    and SendBtnflg as it was, since no reply will come.
//  - A Send that put nothing on the console's socket (a refused parameter,
//    "Wrong Command", machine data through the device library) gets no
//    reply either, whatever else is open: the buttons are released,
//    SendBtnflg is as it was and polling goes on at once when it is on.
void SendPanelCommand(const PanelSendPeers& peers,
                      const std::function<SendResult()>& DispatchPanelCommand);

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
void RunBatch(bool runInProgress, bool connected, BatchMode& batch,
              const std::function<void()>& DownLoadMacroTable);

// "E&xit" and the toolbar's "Exit  ": closes the socket, then the window,
// whose unload saves the settings and ends the program. While a firmware
// download runs (DownloadBusy) nothing happens: the download must not be cut
// off.
void ExitConsole(bool DownloadBusy, const std::function<void()>& closeSocket, QWidget& window);
