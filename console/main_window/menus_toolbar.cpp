/*
 * Turns toolbar clicks into actions and carries out the menu entries that act on their own. A
 * clicked caption is looked up in kToolbarEntries, and the resulting command indexes an array of
 * callbacks that the shell fills with On. The Send path locks the command buttons and pauses
 * polling, calls the dispatcher, then decides from the transaction id and the open request whether
 * the reply handler will undo that or it must be undone here.
 */
#include "main_window/menus_toolbar.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include "aux_windows/nx_k4720b_set_form.h"
#include "main_window/connection_state.h"
#include "main_window/status_bar.h"
#include "platform/window_registry.h"
#include "sending/command_dispatch.h"

// ---- Toolbar ---------------------------------------------------------------------------

std::optional<ToolbarCommand> ToolbarCommandOf(QStringView caption) {
    // Linear scan, first equal caption wins. The entry's string_view is not null-terminated, so
    // data and size are passed explicitly.
    for (const ToolbarEntry& entry : kToolbarEntries) {
        if (caption == QLatin1String(entry.caption.data(), entry.caption.size()))
            return entry.command;
    }
    return std::nullopt;
}

QAction* FindToolbarButton(const QToolBar& toolbar, const QString& key) {
    // Returns the first action with that object name; toolbar.actions() also holds actions without
    // names.
    for (QAction* action : toolbar.actions()) {
        if (action->objectName() == key) return action;
    }
    return nullptr;
}

void ToolbarDispatch::On(ToolbarCommand command, std::function<void()> action) {
    // The enum's values 0 to 8 index an array sized by kToolbarEntries. A second On for the same
    // command replaces the first.
    actions_[static_cast<std::size_t>(command)] = std::move(action);
}

void ToolbarDispatch::ButtonClick(const QString& caption) const {
    const std::optional<ToolbarCommand> command = ToolbarCommandOf(caption);
    if (!command) return;
    // An unknown caption or an empty callback does nothing.
    if (const auto& action = actions_[static_cast<std::size_t>(*command)]) action();
}

// ---- Menu entries ----------------------------------------------------------------------

void SetAbortMode(bool abort, bool& AbortFlag, QAction& mnu_Abort, QAction& mnu_Resume) {
    AbortFlag = abort;
    // Both marks are set each time, so exactly one is checked.
    mnu_Abort.setChecked(abort);
    mnu_Resume.setChecked(!abort);
}

void ShowNetworkSettingsByEthernet() {
    Forms::Get<NX_K4720B_SetForm>().ClearSetupStatus();
    Forms::Show<NX_K4720B_SetForm>();
}

// ---- Send ------------------------------------------------------------------------------

void SendPanelCommand(const PanelSendPeers& p,
                      const std::function<SendResult()>& DispatchPanelCommand) {
    // Returns before touching the timer, the flag or the buttons.
    if (p.commandButtons.RunInProgress()) return;
    p.CurrentPositionTimer.stop();
    // Saved so the failure paths can put the flag back.
    const bool sendBtnflgBefore = p.SendBtnflg;
    p.commandButtons.AwaitReply();
    p.SendBtnflg = true;
    p.batch.PanelSend();
    // Each request takes the next id as it goes on the wire.
    const int16_t idBefore = p.sender.TransactionId();
    if (DispatchPanelCommand() == SendResult::NotConnected) {
        // Nothing went out, so no reply handler will run; the state is restored here.
        p.commandButtons.ReadyWithoutRelease();
        p.SendBtnflg = sendBtnflgBefore;
        ShowNotConnected();
        return;
    }
    // What the Send put on the wire has been answered, its handler having
    // released the buttons, or its handler will when it closes. A position
    // query open meanwhile is no request of the Send's.
    const bool onTheWire = p.sender.TransactionId() != idBefore;
    if (onTheWire && (p.commandButtons.Ready() || p.sender.Outstanding())) return;
    // Reached when nothing went on the wire (id unchanged, e.g. 5 before and after), or when a
    // request went out but the buttons are still locked and nothing is outstanding.
    p.SendBtnflg = sendBtnflgBefore;
    p.commandButtons.Release();
    // Polling resumes only if it was switched on.
    if (p.PollingFlag) p.CurrentPositionTimer.start();
}

// ---- Graph, batch run, exit ------------------------------------------------------------

void ShowGraphWithFastPolling(const std::function<void()>& showGraph, bool connected,
                              QPushButton& TimerSwitchButton, QLineEdit& TextBox_TimeInterval,
                              const std::function<void()>& TimerSwitchButton_Click) {
    // The graph is shown whatever the polling state.
    showGraph();
    if (TimerSwitchButton.isEnabled() && connected &&
        TimerSwitchButton.text() == QLatin1String("Enable")) {
        TextBox_TimeInterval.setText(QStringLiteral("50"));
        TimerSwitchButton_Click();
    }
}

void RunBatch(bool runInProgress, bool connected, BatchMode& batch,
              const std::function<void()>& DownLoadMacroTable) {
    // These checks come before the connection check, so a second start or an empty
    // DownLoadMacroTable shows no message either.
    if (runInProgress || !DownLoadMacroTable) return;
    if (!connected) {
        ShowNotConnected();
        return;
    }
    // The batch mode is started before the download begins.
    batch.Start();
    DownLoadMacroTable();
}

void ExitConsole(bool DownloadBusy, const std::function<void()>& closeSocket, QWidget& window) {
    if (DownloadBusy) return;
    // The socket is closed before the window.
    closeSocket();
    window.close();
}
