/*
 * The console's main window: it builds its widgets, creates the modules that do the work, wires
 * widget signals to its handlers, and then mostly forwards each handler to one module.
 * CreateModules hands the modules references to the window's shared flags and counters (AbortFlag,
 * PollingFlag, RunBatchInProc, TreeString, RowPosition and others), so the state each module sees
 * is the window's own. The order of calls matters: construction reads the settings, builds the
 * widgets, creates the modules and only then wires events. Load runs once, just before the first
 * show, and Form_Unload runs once, on the first accepted close. The destructor unwires the
 * editors, closes the socket and drops the other windows.
 */
#include "main_window/main_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QLayout>
#include <QMenuBar>
#include <cmath>
#include <optional>

#include "aux_windows/about_form.h"
#include "aux_windows/firmware_download.h"
#include "aux_windows/get_net_by_com_form.h"
#include "aux_windows/graph_form.h"
#include "aux_windows/nx_k4720b_set_form.h"
#include "aux_windows/table_mp_func_line_form.h"
#include "aux_windows/update_firmware_form.h"
#include "command_table/batch_commands.h"
#include "command_table/batch_mode.h"
#include "command_table/cell_editor.h"
#include "command_table/combo_events.h"
#include "command_table/key_filters.h"
#include "command_table/panel_table_sync.h"
#include "command_table/row_initialiser.h"
#include "command_table/row_operations.h"
#include "main_window/command_tree.h"
#include "main_window/connect_form.h"
#include "main_window/connection_state.h"
#include "main_window/emergency_stop.h"
#include "main_window/frame_logs.h"
#include "main_window/menus_toolbar.h"
#include "main_window/modbus_engine.h"
#include "main_window/modbus_frame.h"
#include "main_window/position_poller.h"
#include "main_window/reply_handlers.h"
#include "main_window/status_bar.h"
#include "main_window/timeout_form.h"
#include "panels/panel_build.h"
#include "panels/panel_dispatcher.h"
#include "panels/panel_scrolling.h"
#include "platform/event_wait.h"
#include "platform/ms_comm.h"
#include "platform/program.h"
#include "platform/repaint_throttle.h"
#include "platform/window_registry.h"
#include "sending/command_dispatch.h"
#include "sending/send_context.h"
#include "state/global_variables.h"
#include "state/settings_record.h"

// Winsock1State returns the engine's state, so the window's kSocketConnected must equal the
// engine's for a comparison against either constant to mean the same thing; a change to one of
// them stops the build.
static_assert(MotionControlProgrammTest::kSocketConnected == ModbusEngine::kSocketConnected);

namespace {

// The window constructed last. It is set at the start of the constructor and cleared in the
// destructor only if it still points to that window. Instance returns it, so it is null before any
// window is built and after that window is destroyed.
MotionControlProgrammTest* g_instance = nullptr;

// The settings file "Param.log" in the program folder. Form_Initialize reads it and Form_Unload
// writes it, even when the program folder could not be entered.
QString SettingsPath() {
    return QDir(ProgramFolder()).filePath(QStringLiteral("Param.log"));
}

}  // namespace

MotionControlProgrammTest::MotionControlProgrammTest(QWidget* parent) : QMainWindow(parent) {
    // Set first, so that Instance already returns this window during the build steps below.
    g_instance = this;
    // The console's other windows are the main window's child windows.
    Forms::SetOwner(this);
    setObjectName(QStringLiteral("MotionControlProgrammTest"));
    setWindowTitle(QStringLiteral("Drivix"));
    // Runs before any widget exists; it only fills the globals from the settings file or the
    // defaults.
    Form_Initialize();

    // BuildMenus, BuildClientArea and BuildTimersAndSocket create the widgets, timers and socket
    // that CreateModules takes by reference. WireEvents connects to the modules, so each step
    // needs the ones before it.
    BuildMenus();
    BuildClientArea();
    BuildTimersAndSocket();
    CreateModules();
    WireEvents();

    // The menu bar's height is added so that the area below it gets the design height.
    resize(kDesignClientWidth, kDesignClientHeight + menuBar()->sizeHint().height());
}

MotionControlProgrammTest::~MotionControlProgrammTest() {
    // The editors let go of the modules first. A window still shown is closed
    // by ~QWidget, after the modules are gone: the editor holding the keyboard
    // focus loses it there, takes up an entry of its list that was typed into
    // it and raises Click, whose handler would reach the command table and the
    // panel through the modules.
    UnwireCellEditorEvents(*Table);
    // Both unwire calls come before engine_->Close and before the modules are destroyed, for the
    // reason given above.
    UnwirePanelComboEvents(*Panel);
    // The socket goes without raising its events.
    engine_->Close();
    // The other windows do not outlive the main window.
    Forms::DiscardAll();
    // The makers set in CreateModules capture this window and its modules. Each one is replaced by
    // an empty maker here.
    Forms::SetMaker<ConnectForm>({});
    Forms::SetMaker<TimeoutForm>({});
    Forms::SetMaker<GetNetByComForm>({});
    Forms::SetMaker<UpdateFirmwareForm>({});
    Forms::SetMaker<NX_K4720B_SetForm>({});
    // Cleared only while this window is still the owner, so an owner set by another window is
    // kept.
    if (Forms::Owner() == this) Forms::SetOwner(nullptr);
    // The same guard for Instance: a newer window's pointer is left alone.
    if (g_instance == this) g_instance = nullptr;
}

// Null before the first construction and after that window's destructor.
MotionControlProgrammTest* MotionControlProgrammTest::Instance() {
    return g_instance;
}

// ---- Modules and wiring ---------------------------------------------------------------

void MotionControlProgrammTest::CreateModules() {
    // The modules are created in dependency order: each one created later may take references to
    // the earlier ones.
    repaints_ = std::make_unique<RepaintThrottle>();
    // Groups the command buttons, the send menu entry and the table's RunInProgress flag. Lock and
    // Release switch them together.
    commandButtons_ = std::make_unique<CommandButtonLock>(
        *Panel->Send_Button, *mnu_SendCommand, *LP_To_ZERO_Button, *EP_To_ZERO_Button,
        *CurrentValuesButton, *TimerSwitchButton, Table->RunInProgress);
    toolbar_ = std::make_unique<ToolbarDispatch>();
    batchMode_ = std::make_unique<BatchMode>(RunBatchInProc, BatchEndPending);
    // The four log grids. The engine gets this object below and writes the request rows through
    // it.
    frameLogs_ = std::make_unique<FrameLogs>(*FC16_RequestFlexGrid, *FC16_ResponseFlexGrid,
                                             *FC3_RequestFlexGrid, *FC3_ResponseFlexGrid);
    // The reply handlers write the two response logs and share the window's flags, the batch mode,
    // the table, the panel and the command buttons. The three SettingsWindowPort callbacks pass
    // the filter status, the filter range and the network settings to the network-settings window
    // obtained through Forms::Get.
    replies_ = std::make_unique<ReplyHandlers>(ReplyContext{
        *FC16_ResponseFlexGrid,
        *FC3_ResponseFlexGrid,
        AbortFlag,
        PollingFlag,
        *batchMode_,
        SendBtnflg,
        TreeString,
        *Table,
        *Panel,
        *chkGetVelocity,
        SettingsWindowPort{
            [](const QString& status) { Forms::Get<NX_K4720B_SetForm>().ShowFilterStatus(status); },
            [](const Octets& from, const Octets& to) {
                Forms::Get<NX_K4720B_SetForm>().ShowFilterRange(from, to);
            },
            [](const Octets& address, const Octets& mask, const Octets& gateway) {
                Forms::Get<NX_K4720B_SetForm>().ShowNetworkSettings(address, mask, gateway);
            },
        },
        [this](const QByteArray& bCurrentValues, const RequestRecord& request) {
            // poller_ is read when a reply arrives, not here. It is created further down, so these
            // two callbacks must not run before CreateModules has finished.
            poller_->DisplayCurrentValues(bCurrentValues, request.FirstRegisterLowByte());
        },
        [this] { poller_->ShowValuesNotCurrent(); },
        *CurrentPositionTimer,
        *commandButtons_,
    });

    // The engine owns the socket traffic and the reply timer. Its socket events call the window's
    // Winsock1_Connect, Close and Error, which forward to connection_. connection_ is created
    // further down, so no socket event may come before CreateModules has finished.
    engine_ = std::make_unique<ModbusEngine>(
        *Winsock1, *Timer1, *status_, *commandButtons_, *frameLogs_, *replies_, *repaints_,
        ModbusEngine::Variables{MBResponseTimeout, AbortFlag, RunBatchInProc},
        ModbusEngine::SocketEvents{
            [this] { Winsock1_Connect(); },
            [this] { Winsock1_Close(); },
            [this] { Winsock1_Error(); },
        });

    // The poller drives the current-values timer and its display boxes: the four logical
    // positions, the four encoder positions and the four velocities, in that order. It sends its
    // requests through the engine.
    poller_ = std::make_unique<PositionPoller>(
        PollerControls{*TimerSwitchButton,
                       *TextBox_TimeInterval,
                       *CurrentValuesButton,
                       *chkGetVelocity,
                       *CurrentPositionTimer,
                       *cmbCardNo,
                       {LP_Value[0], LP_Value[1], LP_Value[2], LP_Value[3], EP_Value[0],
                        EP_Value[1], EP_Value[2], EP_Value[3], Velocity_Value[0], Velocity_Value[1],
                        Velocity_Value[2], Velocity_Value[3]},
                       *LP_To_ZERO_Button,
                       *EP_To_ZERO_Button,
                       *status_},
        PollerVariables{PollingFlag, SendBtnflg, AbortFlag, RunBatchInProc, TreeString, bSendFC3},
        PollerLink{
            *engine_,
            *commandButtons_,
            [] {
                // The graph plots only while its window is shown.
                const GraphForm* graph = Forms::IfLoaded<GraphForm>();
                // No graph data while the graph window is not loaded or is hidden.
                if (!graph || graph->isHidden()) return GraphSource::None;
                // The logical-position option is checked first, so it wins if both options are
                // checked.
                if (graph->optLogicPos->isChecked()) return GraphSource::LogicalPositions;
                if (graph->optEncoderPos->isChecked()) return GraphSource::EncoderPositions;
                // Neither option is checked: nothing is plotted.
                return GraphSource::None;
            },
            [](int32_t x, int32_t y, int32_t z) {
                // Draws only into a graph window that is already loaded. It does not load one.
                if (GraphForm* graph = Forms::IfLoaded<GraphForm>()) graph->DrawLine(x, y, z);
            },
        });
    // The emergency stop blinks through BackkColorTimer and BackColorFlag, and reaches the engine
    // and the poller.
    emergencyStop_ = std::make_unique<EmergencyStop>(*cmdEmgStop, *BackkColorTimer, BackColorFlag,
                                                     EmergencyStop::Link{*engine_, *poller_});
    // ConnectionState switches the caption, the status bar, the connect/disconnect and batch
    // entries, the emergency-stop button and Timer1 between the connected and the disconnected
    // state.
    connection_ = std::make_unique<ConnectionState>(
        ConnectionState::Controls{
            *this, *status_, *ToolbarButton(QStringLiteral("ConnectDisconnect")),
            *ToolbarButton(QStringLiteral("RunBatch")), *mnu_RunBatch, *mnu_ByEthernet,
            *mnu_Disconnect, *mnu_ByCOMport->menuAction(), *cmdEmgStop, *Timer1},
        ConnectionState::Peers{
            *engine_,
            *poller_,
            *commandButtons_,
            ConnectionTimeout,
            [](bool loadIfNeeded) -> ConnectForm* {
                // With loadIfNeeded the connect dialog is loaded on demand. Without it, the result
                // may be null when the dialog is not loaded.
                return loadIfNeeded ? &Forms::Get<ConnectForm>() : Forms::IfLoaded<ConnectForm>();
            },
            [](const QString& text) { Forms::Get<NX_K4720B_SetForm>().SetSetupStatus(text); },
        });

    // Scrolling of the panel sheet. Its offsets PicturBoxTop and PicturBoxLeft are the window's
    // variables, set in Form_Load.
    scrolling_ = std::make_unique<PanelScrolling>(
        PanelScrolling::Controls{*BasePicture, *InnerPicture, *VScroll1},
        PanelScrolling::Variables{PicturBoxTop, PicturBoxLeft, ScrollBarActive});
    // The area in which command panels are shown. Its callback turns the scroll bar on or off
    // through ScrollBarProperty.
    panelArea_ = std::make_unique<PanelArea>(
        PanelArea{*Panel, *BasePicture, *InnerPicture, *VScroll1,
                  [this](bool bDisplay) { ScrollBarProperty(bDisplay); }});
    // Keeps the panel and the active table row in step through the shared row and column positions
    // and the flags. A row is initialised through InitialiseCommandRow.
    panelSync_ = std::make_unique<PanelTableSync>(
        PanelTableSync{*Table, *Panel, RowPosition, ColumnPosition, TreeString, UpdateFlexGrid,
                       PanelReadyFlag, Panel->PanelBoundToRow, ClickFlexFlag, intBackSpace,
                       ShowInput, [this](const QString& name) { InitialiseCommandRow(name); }});
    // Handles clicks in the command tree. It opens a panel, renumbers the rows and highlights the
    // active row through the window's methods.
    treeClick_ = std::make_unique<CommandTreeClick>(CommandTreeClick::Peers{
        PanelReadyFlag,
        RowPosition,
        *Table->MSFlexGrid1,
        [this](const QString& key, bool fromRow) { ShowCommandPanel(key, fromRow); },
        [this] { RowIndexNumberDisplay(); },
        [this] { HighlightActiveRow(); },
    });
    // The row operations get their callbacks assigned after construction, below. Connect at
    // WireEvents needs them set.
    rowOperations_ = std::make_unique<RowOperations>(
        RowOperations::Controls{*Table, *PopupFlexGrid, *SSTab2, *BasePicture, *InnerPicture,
                                *Panel->Frame_Input, *Panel->cbo_Write[2], *Panel->cbo_Write[3],
                                *Panel->CardNo_ComboBox},
        RowOperations::Variables{ClickFlexFlag, PanelReadyFlag, PointerRow});
    // The Send button's enabled state follows the ready flag after a row operation.
    rowOperations_->SendFollowsReadyFlag = [this] { commandButtons_->SendFollowsReadyFlag(); };
    rowOperations_->ShowCommandPanel = [this](const QString& key, bool fromRow) {
        ShowCommandPanel(key, fromRow);
    };
    // The cell editor over the active cell.
    rowOperations_->ShowCellEditor = [this] {
        ::ShowCellEditor(CellEditorPeers{*Table, *InnerPicture,
                                         [this](bool bDisplay) { ScrollBarProperty(bDisplay); }});
    };
    // The active table row is loaded back into the panel.
    rowOperations_->LoadTableRowIntoPanel = [this] { LoadTableRowIntoPanel(); };
    rowInitialiser_ = std::make_unique<RowInitialiserPeers>(RowInitialiserPeers{
        *Table, RowPosition, PanelReadyFlag,
        [this](const QString& key, bool fromRow) { ShowCommandPanel(key, fromRow); }});

    // The send roads: the panel's Send, the reads, the batch rows, machine
    // data and the network-settings frames.
    sendContext_ = std::make_unique<SendContext>(SendContext{
        *engine_,
        TreeString,
        RunBatchInProc,
        RowPosition,
        bSendFC3,
        *Panel,
        *cmbCardNo,
        *Table->MSFlexGrid1,
        *TimerSwitchButton,
        *CurrentValuesButton,
        [] { return NetworkSettingsBoxes(Forms::Get<NX_K4720B_SetForm>()); },
        [] { return Forms::Get<ConnectForm>().ServerAddress(); },
    });

    // The connect dialog is built on first use, around connection_.
    Forms::SetMaker<ConnectForm>([this] { return new ConnectForm(*connection_); });
    // The timeout dialog edits the two time-outs that Form_Load sets.
    Forms::SetMaker<TimeoutForm>(
        [this] { return new TimeoutForm(ConnectionTimeout, MBResponseTimeout); });

    // The serial port and the two dialogs that use it.
    MSComm1 = new MSComm(this);
    // The object name is set so the port can be found by name.
    MSComm1->setObjectName(QStringLiteral("MSComm1"));
    // The firmware download uses the serial port, the two update timers and the "by COM network"
    // entry, and waits through TimeDelay.
    firmware_ = std::make_unique<FirmwareDownload>(
        FirmwareHost{*MSComm1, *tmrUpdtFirmware1, *tmrUpdtFirmware2, *mnu_ByComNetwork,
                     [this](int32_t ms) { return TimeDelay(ms); }});
    // The network dialog over COM uses both the serial port and the engine.
    Forms::SetMaker<GetNetByComForm>([this] { return new GetNetByComForm(*MSComm1, *engine_); });
    // The firmware-update dialog works through firmware_, which is created just above.
    Forms::SetMaker<UpdateFirmwareForm>([this] { return new UpdateFirmwareForm(*firmware_); });

    // The network-settings window over Ethernet.
    Forms::SetMaker<NX_K4720B_SetForm>([this] {
        // The host's callbacks reach the socket state, the local address, the wait, the connect
        // dialog's server address and its connect/disconnect, the connect button's text and a
        // dialog-caused disconnect. The send context is passed as a pointer that this window owns.
        return new NX_K4720B_SetForm(NetworkSettingsHost{
            [this] { return Winsock1State(); },
            [this] { return engine_->LocalHostIP(); },
            [this](int32_t ms) { return TimeDelay(ms); },
            [](const QString& address) {
                // Writes an address into the connect dialog, loading the dialog if needed.
                Forms::Get<ConnectForm>().ServeripText->setText(address);
            },
            [] { Forms::Get<ConnectForm>().ConnectDisconnect(); },
            [this] { return ToolbarButton(QStringLiteral("ConnectDisconnect"))->text(); },
            [this] { connection_->ApplyDisconnected(DisconnectReason::DialogDisconnect); },
            sendContext_.get(),
        });
    });

    // The batch run.
    batchRun_ = std::make_unique<BatchRunPeers>(BatchRunPeers{
        *Table,
        *batchMode_,
        AbortFlag,
        UpdateFlexGrid,
        *Panel->cmdAddToList,
        [this] { poller_->Pause(); },
        [this] { poller_->Resume(); },
        [this](const QString& text) { status_->SetLastingText(6, text); },
        [this] {
            // After a run both the command buttons and the RunBatch entries follow its state
            // again.
            commandButtons_->FollowRun();
            connection_->RunBatchFollowsRun();
        },
        *sendContext_,
    });
}

// Needs CreateModules first: it registers commands on toolbar_ and connects rowOperations_ and
// panelSync_.
void MotionControlProgrammTest::WireEvents() {
    using W = MotionControlProgrammTest;
    // Every toolbar action goes through Toolbar1_ButtonClick, which dispatches by the action's
    // text to the commands registered below.
    connect(Toolbar1, &QToolBar::actionTriggered, this, &W::Toolbar1_ButtonClick);
    // An unregistered command does nothing here; each On call binds one toolbar command to its
    // handler.
    toolbar_->On(ToolbarCommand::Connect, [this] { Toolbar1_Connect(); });
    toolbar_->On(ToolbarCommand::Disconnect, [this] { Toolbar1_Disconnect(); });
    toolbar_->On(ToolbarCommand::Exit, [this] { mnu_Exit_Click(); });
    toolbar_->On(ToolbarCommand::FLineTable, [] { Forms::Show<TableMpFuncLineForm>(); });
    toolbar_->On(ToolbarCommand::OpenBatch, [this] { OpenMacroFile(); });
    toolbar_->On(ToolbarCommand::SaveBatch, [this] { SaveMacroTable(); });
    toolbar_->On(ToolbarCommand::RunBatch, [this] { mnu_RunBatch_Click(); });
    // Both MP buttons open a panel by tree key, as a tree click would.
    toolbar_->On(ToolbarCommand::CreateMP,
                 [this] { treeClick_->OpenPanel(QStringLiteral("MP_CREATE")); });
    toolbar_->On(ToolbarCommand::CallMP,
                 [this] { treeClick_->OpenPanel(QStringLiteral("MP_CALL")); });

    // The menu entries call the same handlers as the toolbar buttons where both exist.
    connect(mnu_OpenBatch, &QAction::triggered, this, &W::OpenMacroFile);
    connect(mnu_SaveBatch, &QAction::triggered, this, &W::SaveMacroTable);
    connect(mnu_Exit, &QAction::triggered, this, &W::mnu_Exit_Click);
    // The Run menu refreshes its entries when it is about to show, not when it is clicked.
    connect(mnu_Run, &QMenu::aboutToShow, this, &W::mnu_Run_Click);
    connect(mnu_RunBatch, &QAction::triggered, this, &W::mnu_RunBatch_Click);
    connect(mnu_SendCommand, &QAction::triggered, this, &W::Send_Button_Click);
    // The Send button and the Send menu entry share one handler.
    connect(Panel->Send_Button, &QPushButton::clicked, this, &W::Send_Button_Click);
    // Mouse tracking makes Qt deliver move events without a pressed button. The event filter turns
    // them into Send_Button_MouseMove.
    Panel->Send_Button->setMouseTracking(true);
    Panel->Send_Button->installEventFilter(this);
    connect(mnu_Abort, &QAction::triggered, this, &W::mnu_Abort_Click);
    connect(mnu_Resume, &QAction::triggered, this, &W::mnu_Resume_Click);
    // The connect dialog is shown on demand. Disconnect goes through that dialog's
    // ConnectDisconnect.
    connect(menu_ConnectToNX_K4720B, &QAction::triggered, this, [] { Forms::Show<ConnectForm>(); });
    connect(mnu_Disconnect, &QAction::triggered, this,
            [] { Forms::Get<ConnectForm>().ConnectDisconnect(); });
    connect(mnu_Timeout, &QAction::triggered, this, [] { Forms::Show<TimeoutForm>(); });
    connect(mnu_ByEthernet, &QAction::triggered, this, &ShowNetworkSettingsByEthernet);
    connect(mnu_ByComNetwork, &QAction::triggered, this, [] { Forms::Show<GetNetByComForm>(); });
    connect(mnu_ByComFirmware, &QAction::triggered, this,
            [] { Forms::Show<UpdateFirmwareForm>(); });
    connect(mnu_Graph, &QAction::triggered, this, &W::mnu_Graph_Click);
    connect(mnu_FLineTable, &QAction::triggered, this, [] { Forms::Show<TableMpFuncLineForm>(); });
    connect(mnu_About, &QAction::triggered, this, [] { Forms::Show<AboutForm>(); });

    // Connects the row operations' own signals; rowOperations_ must exist first.
    rowOperations_->Connect();
    connect(mnu_ClearContents, &QAction::triggered, this, &W::ClearContentOfActiveRow);
    connect(menu_DeleteRow, &QAction::triggered, this, &W::DeleteActiveRow);
    connect(mnu_InsertNewRow, &QAction::triggered, this, &W::InsertNewRow);
    connect(mnu_DeleteTableContent, &QAction::triggered, this, &W::mnu_DeleteTableContent_Click);
    // The popup's entries share the handlers of the menu entries above.
    connect(ClearContents, &QAction::triggered, this, &W::ClearContentOfActiveRow);
    connect(DeleteRow, &QAction::triggered, this, &W::DeleteActiveRow);
    connect(InsertRow, &QAction::triggered, this, &W::InsertNewRow);

    // The group combo raises a Click callback rather than a Qt signal.
    cboCmdStructure->Click = [this] { cboCmdStructure_Click(); };
    connect(Command_TreeView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { Command_TreeView_NodeClick(node); });
    // Mouse moves over the tree's viewport reach eventFilter, which hides the table's cell
    // editors.
    Command_TreeView->viewport()->installEventFilter(this);
    connect(TimerSwitchButton, &QPushButton::clicked, this, &W::TimerSwitchButton_Click);
    connect(CurrentPositionTimer, &QTimer::timeout, this, &W::CurrentPositionTimer_Timer);
    connect(CurrentValuesButton, &QPushButton::clicked, this, &W::CurrentValuesButton_Click);
    connect(LP_To_ZERO_Button, &QPushButton::clicked, this, &W::LP_To_ZERO_Button_Click);
    connect(EP_To_ZERO_Button, &QPushButton::clicked, this, &W::EP_To_ZERO_Button_Click);
    // Fires on each check-state change, not only on clicks.
    connect(chkGetVelocity, &QCheckBox::stateChanged, this, &W::chkGetVelocity_Click);
    // The same mouse-move guard as the Send button, for the three value buttons.
    for (QPushButton* button : {CurrentValuesButton, LP_To_ZERO_Button, EP_To_ZERO_Button}) {
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }
    connect(cmdEmgStop, &QPushButton::clicked, this, &W::cmdEmgStop_Click);
    connect(BackkColorTimer, &QTimer::timeout, this, &W::BackkColorTimer_Timer);

    // The panel's combos and the cell editors are wired to panelSync_. The destructor unwires both
    // before the modules go.
    WirePanelComboEvents(*panelSync_);
    WireCellEditorEvents(*panelSync_);
    connect(Panel->cmdAddToList, &QPushButton::clicked, this, &W::cmdAddToList_Click);
    connect(tmrUpdtFirmware1, &QTimer::timeout, this, &W::tmrUpdtFirmware1_Timer);
    connect(tmrUpdtFirmware2, &QTimer::timeout, this, &W::tmrUpdtFirmware2_Timer);
}

// ---- Start-up and shutdown ---------------------------------------------------

void MotionControlProgrammTest::Form_Initialize() {
    // A program folder that cannot be entered leaves the current folder; the
    // settings file is still looked for in the program folder.
    EnterProgramFolder();

    // Defaults first; the settings file, when read, replaces both the settings and ParamRecord.
    GlobalVariables& g = Globals();
    ConsoleSettings settings = DefaultSettings();
    // A file that cannot be read (no value) keeps the defaults and leaves ParamRecord as it was.
    if (const std::optional<SettingsRecord> record = ReadSettingsFile(SettingsPath())) {
        g.ParamRecord = *record;
        settings = SettingsFromRecord(*record);
    }
    g.ServerIP = settings.serverIP;
    g.SetGraphRanges(settings.graphRanges);
    // No graph point is pending at start.
    g.FirstPointPending = false;
}

// show() calls setVisible(true), so Load runs just before the first show and never again.
void MotionControlProgrammTest::setVisible(bool visible) {
    // Only on showing: hiding a window that was never shown does not load it.
    if (visible && !loaded_) Load();
    QMainWindow::setVisible(visible);
}

void MotionControlProgrammTest::Load() {
    // A second call, from setVisible or elsewhere, does nothing.
    if (loaded_) return;
    loaded_ = true;
    // The layout below is computed from the window's geometry before it is
    // first shown.
    if (QLayout* frame = layout()) frame->activate();
    // The bars are aligned to the activated layout before Form_Load places the widgets relative to
    // them.
    AlignBars();
    // Runs once, after the layout has its geometry.
    Form_Load();
}

void MotionControlProgrammTest::Form_Load() {
    // Position polling off, its interval shown.
    Timer1->stop();
    // The current-values timer is stopped, so polling stays off until TimerSwitchButton enables
    // it.
    CurrentPositionTimer->stop();
    TimerSwitchButton->setText(QStringLiteral("Enable"));
    // The interval shown is the timer's own, so the box starts in step with it.
    TextBox_TimeInterval->setText(QString::number(CurrentPositionTimer->interval()));
    TextBox_TimeInterval->setEnabled(true);

    // No command panel bound to a table row; the command buttons locked.
    PollingFlag = false;
    Panel->PanelBoundToRow = false;
    // Locks the command buttons through commandButtons_ until a connection or a panel releases
    // them.
    ShowDisableCommandButton();

    // Reply waits not aborted.
    AbortFlag = false;
    // Abort and Resume are checked the opposite way; SetAbortMode keeps them so.
    mnu_Abort->setChecked(false);
    mnu_Resume->setChecked(true);

    // Time-outs.
    ConnectionTimeout = 1000;
    // The response time-out, editable through the timeout dialog.
    MBResponseTimeout = 5000;

    // Frame-log counters 0, no reply yet (transaction id 0, which no request
    // uses), transaction id 1, no exception reply.
    engine_->ClearExchange();

    // Input is shown from the start.
    ShowInput = true;

    // The group combo and the tree of "Macro Program Functions".
    LoadCommandGroups();
    // The tree is given the viewport's height before the viewport is placed below.
    LoadMacroProgramTree();

    // The panel viewport, level with the group combo, right of the tree.
    const int comboHeight = cboCmdStructure->height();
    // Example: a tree at x 10, width 200, y 40 and a combo 21 high give the viewport x 215, y 18
    // and height 22 plus the tree's height, so its top is level with the combo above the tree.
    BasePicture->setGeometry(Command_TreeView->x() + Command_TreeView->width() + 5,
                             Command_TreeView->y() - (comboHeight + 1), 300,
                             comboHeight + 1 + Command_TreeView->height());
    // Lengths inside the viewport, including PicturBoxTop and PicturBoxLeft below, are in this
    // scale, not in pixels.
    BasePicture->setScale(4000, 4990);

    // The scrolled sheet fills the viewport's inner area.
    BasePicture->placeChild(InnerPicture, 0, 0, BasePicture->scaleWidth(),
                            BasePicture->scaleHeight());
    // The sheet and its scroll bar stay hidden until a panel is shown.
    InnerPicture->hide();
    VScroll1->hide();

    // Needs the tree and the viewport placed: SSTab1 goes below the tree and SSTab2 to the right
    // of the viewport.
    LayoutTabContainers();
    // Needs SSTab2 placed, since the command table is sized from its page.
    InitialiseGrids();

    // Set after the grids are headed, so that panel events reach the table only once it is ready.
    PanelReadyFlag = true;
    InitialiseStatusBar();
    ScrollBarActive = false;

    // The sheet's place, in the viewport's scale.
    const QPoint origin = BasePicture->contentsRect().topLeft();
    // The sheet's pixel offset from the viewport's content origin, converted to scale units and
    // rounded to the nearest whole unit.
    PicturBoxTop = static_cast<int32_t>(
        std::lround(BasePicture->pixelsToUnitsY(InnerPicture->y() - origin.y())));
    PicturBoxLeft = static_cast<int32_t>(
        std::lround(BasePicture->pixelsToUnitsX(InnerPicture->x() - origin.x())));

    // The disconnected state: caption, status bar, the connect dialog
    // (loaded unseen), the entries that need a connection.
    connection_->ApplyDisconnected(DisconnectReason::AtLoad);

    // Emergency-stop blink and batch run off.
    BackColorFlag = false;
    // The emergency-stop blink is stopped with its flag cleared, so the button starts in its plain
    // colour.
    BackkColorTimer->stop();
    ClickFlexFlag = false;
    // No batch run is pending at load.
    batchMode_->Clear();

    // Firmware download and device-library socket cleared.
    GlobalVariables& g = Globals();
    // No firmware download is running, so closeEvent accepts the close box.
    g.DownloadBusy = false;
    g.DownloadComIndex = 0;
    g.DeviceSocket = 0;
}

void MotionControlProgrammTest::closeEvent(QCloseEvent* event) {
    // The close box is ignored while a firmware download runs.
    if (!unloaded_ && Globals().DownloadBusy) {
        // The window stays open while a firmware download is running.
        event->ignore();
        return;
    }
    event->accept();
    if (!unloaded_) {
        // Set before Form_Unload, so a close that arrives during unloading does not unload the
        // window twice.
        unloaded_ = true;
        Form_Unload();
    }
}

void MotionControlProgrammTest::Form_Unload() {
    GlobalVariables& g = Globals();
    // Only the server address and the graph ranges go into the new record; the rest of the record
    // read at start is replaced.
    g.ParamRecord = RecordFromSettings(ConsoleSettings{g.ServerIP, g.GraphRanges()});
    // Settings that cannot be written are not saved; nothing is shown.
    WriteSettingsFile(SettingsPath(), g.ParamRecord);
    // The panel's scroll bar is switched off before EndProgram.
    ScrollBarProperty(false);
    // Every other window goes without its unload handler; every wait ends.
    EndProgram();
}

bool MotionControlProgrammTest::eventFilter(QObject* watched, QEvent* event) {
    // Bars are aligned on each resize of the client area, but only once the status bar exists.
    if (watched == ClientArea && event->type() == QEvent::Resize && StatusBar1) AlignBars();
    // The null checks cover events that arrive before these widgets are built.
    if (Command_TreeView && watched == Command_TreeView->viewport() &&
        event->type() == QEvent::MouseMove)
        Command_TreeView_MouseMove();
    if (Panel && watched == Panel->Send_Button && event->type() == QEvent::MouseMove)
        Send_Button_MouseMove();
    // The three value buttons share the mouse-move guard.
    if (event->type() == QEvent::MouseMove) {
        if (watched == CurrentValuesButton) CurrentValuesButton_MouseMove();
        if (watched == LP_To_ZERO_Button) LP_To_ZERO_Button_MouseMove();
        if (watched == EP_To_ZERO_Button) EP_To_ZERO_Button_MouseMove();
    }
    // No event is consumed here: each one goes on to QMainWindow.
    return QMainWindow::eventFilter(watched, event);
}

// ---- Layout at load and shared helpers ----------------------------------------------

QString MotionControlProgrammTest::ByteToHex(uint8_t bDecValue) {
    // Delegates to the Modbus helper, so both give the same hexadecimal text.
    return modbus::ByteToHex(bDecValue);
}

void MotionControlProgrammTest::LayoutTabContainers() {
    const int clientWidth = ClientArea->width();

    // Example: a tree at y 40, 300 high, and the status bar at y 600 give SSTab1 top 355 and
    // height 245, across the full client width.
    const int top1 = Command_TreeView->y() + Command_TreeView->height() + 15;
    SSTab1->setGeometry(0, top1, clientWidth, StatusBar1->y() - top1);

    // SSTab2 starts 5 right of the viewport and runs to the right edge, with the viewport's top
    // and height.
    const int left2 = BasePicture->x() + BasePicture->width() + 5;
    SSTab2->setGeometry(left2, BasePicture->y(), clientWidth - left2, BasePicture->height());
}

void MotionControlProgrammTest::InitialiseGrids() {
    // The active cell starts at row 1, column 1, below the header row and right of the row
    // numbers.
    RowPosition = 1;
    ColumnPosition = 1;
    UpdateFlexGrid = true;
    // The command table is laid out from SSTab2's page size and the card combo's height, so
    // LayoutTabContainers must run first.
    Table->LayOut(SSTab2->pageSize(), Panel->CardNo_ComboBox->height());
    // Heads the four frame logs.
    frameLogs_->HeadColumns();
}

void MotionControlProgrammTest::InitialiseStatusBar() {
    status_->Initialise();
}

void MotionControlProgrammTest::RowIndexNumberDisplay() {
    Table->RowIndexNumberDisplay();
}

void MotionControlProgrammTest::ScrollBarProperty(bool bDisplay) {
    scrolling_->ScrollBarProperty(bDisplay);
}

// Returns WaitMilliseconds' result unchanged.
bool MotionControlProgrammTest::TimeDelay(int32_t TT) {
    return WaitMilliseconds(TT);
}

// ---- command_tree -----------------------------------------------------------------------

void MotionControlProgrammTest::LoadCommandGroups() {
    ::LoadCommandGroups(*cboCmdStructure);
}

// Fills the group combo's tree using the viewport's current height.
void MotionControlProgrammTest::LoadMacroProgramTree() {
    ::LoadMacroProgramTree(*Command_TreeView, *cboCmdStructure, BasePicture->height());
}

void MotionControlProgrammTest::LoadCommandTree(const QString& groupCaption) {
    ::LoadCommandTree(*Command_TreeView, groupCaption);
}

void MotionControlProgrammTest::cboCmdStructure_Click() {
    // Reloads the tree for the group whose caption the combo shows.
    LoadCommandTree(cboCmdStructure->text());
}

void MotionControlProgrammTest::Command_TreeView_MouseMove() {
    // Moving the mouse over the tree hides the table's cell editors.
    Table->HideCellEditors();
}

void MotionControlProgrammTest::Command_TreeView_NodeClick(QTreeWidgetItem* Node) {
    // The node's key is the text stored under Qt::UserRole in its column 0.
    treeClick_->NodeClick(Node->data(0, Qt::UserRole).toString());
}

// ---- modbus_engine ----------------------------------------------------------------------

void MotionControlProgrammTest::FC16_Send(const QByteArray& bCmdSend) {
    // Each send passes its function code with the frame. The engine logs the request and waits for
    // the reply.
    engine_->Send(FunctionCode::FC16, bCmdSend);
}

void MotionControlProgrammTest::FC3_Send(const QByteArray& bFC3Send) {
    engine_->Send(FunctionCode::FC3, bFC3Send);
}

void MotionControlProgrammTest::FC4_Send(const QByteArray& bFC4Send) {
    engine_->Send(FunctionCode::FC4, bFC4Send);
}

// Received bytes go straight to the engine, which matches them to the pending request.
void MotionControlProgrammTest::Winsock1_DataArrival(const QByteArray& reply) {
    engine_->DataArrival(reply);
}

void MotionControlProgrammTest::Winsock1_SendProgress() {
    engine_->SendProgress();
}

void MotionControlProgrammTest::Winsock1_SendComplete() {
    engine_->SendComplete();
}

void MotionControlProgrammTest::Timer1_Timer() {
    // Timer1 drives the engine's reply wait.
    engine_->Timer1Tick();
}

int MotionControlProgrammTest::Winsock1State() const {
    // Compared against kSocketConnected, which the static_assert keeps equal to the engine's
    // constant.
    return engine_->State();
}

bool MotionControlProgrammTest::Winsock1ConnectPending() const {
    // True while a connect has been started and has not yet finished.
    return engine_->ConnectPending();
}

void MotionControlProgrammTest::StartWinsock1Connect(const QString& address) {
    engine_->StartConnect(address);
}

const SendContext& MotionControlProgrammTest::Roads() const {
    // The send context built in CreateModules; valid while the window lives.
    return *sendContext_;
}

// ---- connection_state -------------------------------------------------------------------

void MotionControlProgrammTest::Winsock1_Connect() {
    // Socket events reach the connection state only through these three handlers.
    connection_->ApplyConnected();
}

void MotionControlProgrammTest::Winsock1_Close() {
    connection_->ControllerClosed();
}

void MotionControlProgrammTest::Winsock1_Error() {
    connection_->SocketError();
}

void MotionControlProgrammTest::Toolbar1_Connect() {
    // The toolbar's connect and disconnect go through the connection state, like the socket events
    // above.
    connection_->ToolbarConnect();
}

void MotionControlProgrammTest::Toolbar1_Disconnect() {
    connection_->ToolbarDisconnect();
}

// ---- menus_toolbar ----------------------------------------------------------------------

void MotionControlProgrammTest::ShowDisableCommandButton() {
    // Locks every command button together through commandButtons_.
    commandButtons_->Lock();
}

void MotionControlProgrammTest::ShowEnableCommandButton() {
    commandButtons_->Release();
}

void MotionControlProgrammTest::Toolbar1_ButtonClick(QAction* Button) {
    // Dispatch is by the action's visible text, so a change to a button's text changes which
    // registered command it reaches.
    toolbar_->ButtonClick(Button->text());
}

void MotionControlProgrammTest::mnu_Exit_Click() {
    // Exit is left to ExitConsole, which is given whether a download is running and how to close
    // the socket.
    ExitConsole(
        Globals().DownloadBusy, [this] { engine_->Close(); }, *this);
}

void MotionControlProgrammTest::mnu_Abort_Click() {
    // Abort and Resume both go through SetAbortMode, which sets AbortFlag and the two check marks.
    SetAbortMode(true, AbortFlag, *mnu_Abort, *mnu_Resume);
}

void MotionControlProgrammTest::mnu_Resume_Click() {
    SetAbortMode(false, AbortFlag, *mnu_Abort, *mnu_Resume);
}

void MotionControlProgrammTest::Send_Button_Click() {
    // The dispatcher runs inside SendPanelCommand, which holds the timer, the polling and send
    // flags, the batch mode, the buttons and the engine.
    SendPanelCommand(PanelSendPeers{*CurrentPositionTimer, PollingFlag, SendBtnflg, *batchMode_,
                                    *commandButtons_, *engine_},
                     [this] { return DispatchPanelCommand(*sendContext_); });
}

void MotionControlProgrammTest::Send_Button_MouseMove() {
    // The Send button's enabled state follows the ready flag whenever the mouse crosses it.
    commandButtons_->SendFollowsReadyFlag();
}

void MotionControlProgrammTest::mnu_Run_Click() {
    // The Run menu's send entries follow the ready flag each time the menu opens.
    commandButtons_->SendEntriesFollowReadyFlag();
}

void MotionControlProgrammTest::mnu_Graph_Click() {
    // The graph is shown with fast polling. Whether it is connected, and the poll switch and
    // interval, come from the window.
    ShowGraphWithFastPolling([] { Forms::Show<GraphForm>(); }, engine_->Connected(),
                             *TimerSwitchButton, *TextBox_TimeInterval,
                             [this] { TimerSwitchButton_Click(); });
}

void MotionControlProgrammTest::mnu_RunBatch_Click() {
    // A batch runs only through RunBatch, which checks the run flag and the connection and then
    // downloads the table.
    RunBatch(Table->RunInProgress, engine_->Connected(), *batchMode_,
             [this] { DownLoadMacroTable(); });
}

QLabel* MotionControlProgrammTest::StatusPanel(int index) const {
    // Panels are counted from 1.
    return status_->Panel(index);
}

int MotionControlProgrammTest::StatusBitmap() const {
    return status_->Bitmap();
}

QAction* MotionControlProgrammTest::ToolbarButton(const QString& key) const {
    // Finds a toolbar action by key, such as "ConnectDisconnect" or "RunBatch".
    return FindToolbarButton(*Toolbar1, key);
}

// ---- position_poller --------------------------------------------------------------------

void MotionControlProgrammTest::TimerSwitchButton_Click() {
    // The poll switch, the timer tick and the value buttons all go to the poller.
    poller_->SwitchButtonClick();
}

void MotionControlProgrammTest::CurrentPositionTimer_Timer() {
    poller_->TimerTick();
}

void MotionControlProgrammTest::RequestCurrentValues() {
    poller_->RequestCurrentValues();
}

void MotionControlProgrammTest::CurrentValuesButton_Click() {
    poller_->CurrentValuesClick();
}

void MotionControlProgrammTest::DisplayCurrentValues(const QByteArray& bCurrentValues) {
    // Displays a current-values reply through the poller.
    poller_->DisplayCurrentValues(bCurrentValues);
}

void MotionControlProgrammTest::LP_To_ZERO_Button_Click() {
    // Both zero buttons share one poller call and differ only in the target.
    poller_->ZeroClick(ZeroTarget::LogicalPositions);
}

void MotionControlProgrammTest::EP_To_ZERO_Button_Click() {
    poller_->ZeroClick(ZeroTarget::EncoderPositions);
}

void MotionControlProgrammTest::chkGetVelocity_Click() {
    poller_->GetVelocityClick();
}

void MotionControlProgrammTest::CurrentValuesButton_MouseMove() {
    // Each value button's mouse move goes through the same guard in commandButtons_.
    commandButtons_->GuardMouseMove(*CurrentValuesButton);
}

void MotionControlProgrammTest::LP_To_ZERO_Button_MouseMove() {
    commandButtons_->GuardMouseMove(*LP_To_ZERO_Button);
}

void MotionControlProgrammTest::EP_To_ZERO_Button_MouseMove() {
    commandButtons_->GuardMouseMove(*EP_To_ZERO_Button);
}

void MotionControlProgrammTest::FunctionCallReturnValue(const QString& FunctionName,
                                                        const QString& axis, int length) {
    // Passes the function name, axis and length on to the poller.
    poller_->FunctionCallReturnValue(FunctionName, axis, length);
}

QString MotionControlProgrammTest::GetAxisHex(const QString& axis) {
    return ::GetAxisHex(axis);
}

// ---- emergency_stop ---------------------------------------------------------------------

void MotionControlProgrammTest::cmdEmgStop_Click() {
    // The click and the blink ticks both go to the emergency stop.
    emergencyStop_->Click();
}

void MotionControlProgrammTest::BackkColorTimer_Timer() {
    emergencyStop_->BlinkTick();
}

// ---- panels -----------------------------------------------------------------------------

void MotionControlProgrammTest::ShowCommandPanel(const QString& Key, bool FromRow) {
    ::ShowCommandPanel(Key, FromRow, *panelArea_, TreeString);
}

void MotionControlProgrammTest::ResetParameterPanel() {
    ::ResetParameterPanel(*panelArea_);
}

void MotionControlProgrammTest::FillAxisMaskList() {
    ::FillAxisMaskList(*Panel);
}

// ---- panel_table_sync -------------------------------------------------------------------

void MotionControlProgrammTest::ClickInputComboBox(ComboBox* InputComboBox) {
    ::ClickInputComboBox(*InputComboBox, *panelSync_);
}

// Loads the active row back into the panel through panelSync_.
void MotionControlProgrammTest::LoadTableRowIntoPanel() {
    ::LoadTableRowIntoPanel(*panelSync_);
}

void MotionControlProgrammTest::cmdAddToList_Click() {
    ::cmdAddToList_Click(*panelSync_);
}

// The key handlers take KeyAscii by reference, so panelSync_ may change or clear the key before it
// is used.
void MotionControlProgrammTest::FilterKeyInput(int& KeyAscii, ComboBox* Combo) {
    ::FilterKeyInput(KeyAscii, *Combo, *panelSync_);
}

void MotionControlProgrammTest::CharInput(int& KeyAscii, ComboBox* Combo) {
    ::CharInput(KeyAscii, *Combo, *panelSync_);
}

void MotionControlProgrammTest::Column1_FlexGridKeyInput(int& KeyAscii, ComboBox* Combo) {
    ::Column1_FlexGridKeyInput(KeyAscii, *Combo, *panelSync_);
}

void MotionControlProgrammTest::ControlKeyBoardInput(ComboBox* IComboBox) {
    ::ControlKeyBoardInput(*IComboBox, *panelSync_);
}

// Sets how wide the combo's list drops down.
void MotionControlProgrammTest::DropDownWith(ComboBox* cmbBox) {
    ::DropDownWith(*cmbBox);
}

// ---- firmware_download ------------------------------------------------------------------

void MotionControlProgrammTest::tmrUpdtFirmware1_Timer() {
    // Both firmware timers are handled by the download module.
    firmware_->tmrUpdtFirmware1_Timer();
}

void MotionControlProgrammTest::tmrUpdtFirmware2_Timer() {
    firmware_->tmrUpdtFirmware2_Timer();
}

// ---- command table ----------------------------------------------------------------------

void MotionControlProgrammTest::HighlightActiveRow() {
    // The table methods below go straight to the command table.
    Table->HighlightActiveRow();
}

void MotionControlProgrammTest::ClearRowFromColumn(int FromColumn) {
    Table->ClearRowFromColumn(FromColumn);
}

void MotionControlProgrammTest::KeepBlankRowsAtEnd() {
    Table->KeepBlankRowsAtEnd();
}

void MotionControlProgrammTest::CreateNewColumn(int32_t ColumnNumber) {
    Table->CreateNewColumn(ColumnNumber);
}

void MotionControlProgrammTest::Column1BackgroundColour() {
    Table->Column1BackgroundColour();
}

void MotionControlProgrammTest::ColourNextInputLine() {
    Table->ColourNextInputLine();
}

void MotionControlProgrammTest::mnu_DeleteTableContent_Click() {
    Table->DeleteTableContent();
}

void MotionControlProgrammTest::ClearContentOfActiveRow() {
    // Row edits from the menus and the popup go through the row operations.
    rowOperations_->ClearContentOfActiveRow();
}

void MotionControlProgrammTest::DeleteActiveRow() {
    rowOperations_->DeleteActiveRow();
}

void MotionControlProgrammTest::InsertNewRow() {
    rowOperations_->InsertNewRow();
}

// Fills a new command row for the named command.
void MotionControlProgrammTest::InitialiseCommandRow(const QString& name) {
    ::InitialiseCommandRow(name, *rowInitialiser_);
}

// ---- batch files and batch run ------------------------------------------------------

void MotionControlProgrammTest::OpenMacroFile() {
    ::OpenMacroFile(*Table);
}

// Saves the command table to a batch file.
void MotionControlProgrammTest::SaveMacroTable() {
    ::SaveMacroTable(*Table);
}

// Downloads the table as a batch run through batchRun_.
void MotionControlProgrammTest::DownLoadMacroTable() {
    ::DownLoadMacroTable(*batchRun_);
}
