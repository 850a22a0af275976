// MotionControlProgrammTest: the console's main window and start-up object.
// Creating it runs Form_Initialize (program folder, Param.log); showing it
// loads it first (Form_Load gives every part of the window its initial
// state); closing it runs Form_Unload, which saves the settings and ends the
// program.
//
// The class is a shell: the controls, the variables the console's
// procedures share, the Form_* lifecycle and one-line forwarders under the
// procedures' names. The behaviour lives in modules that get narrow
// references from the shell (never the shell itself):
//   modbus_engine     the socket Winsock1, the reply framer, the one sender
//                     (the FrameSender of every road) and its wait, data
//                     arrival, the response-time display; it owns the
//                     exchange (the open requests and their transaction ids,
//                     log counters, SendTick, the pending settings frame)
//   connection_state  the connected and disconnected state, connecting
//   reply_handlers    FC16_Response, FC3_Response, FC4_Response: each reply
//                     handed over as an argument; response logs, exception
//                     messages, read-back, settings replies
//   frame_logs        the four frame logs: request rows, row texts
//   position_poller   polling, the position display, zeroing
//   emergency_stop    the stop button and its blink
//   status_bar        the status panels and the command-button lock
//   panels/           the parameter panel: dispatcher, build, scrolling
//   panel_table_sync  panel combo edits into the command table's row
//   key_filters       the combos' key filters and completion
//   combo_events      the in-grid editors' and panel combos' events
//   menus_toolbar     toolbar table, menus, Send, exit
//   command_tree      the group combo, the command tree and its node click
//   firmware_download the firmware download and its progress timers
//   sending/          the send roads on a SendContext (the engine as sender,
//                     what the roads read): command_dispatch (the panel's
//                     Send, reads, network-settings frames), table_dispatch
//                     (a command-table row sent as its frame, read or
//                     library call), machine_data (READ_MD and WRITE_MD
//                     through the device library)
//   command_table/    the command table's row helpers (CommandTable) and its
//                     row operations and pointer handling (RowOperations)
//   row_initialiser   a command name entered in a row lays the row out
//   batch_commands    batch files (open, save) and the batch run
//   batch_mode        the one writer of RunBatchInProc and BatchEndPending
// A new feature adds its module, creates it in CreateModules() and adds its
// forwarders here.
//
// The window's client area is laid out the way the console's procedures
// compute it, in pixels: the toolbar along the top and the status bar along
// the bottom follow the window's size; every other control is placed once,
// at load.
#pragma once

#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTcpSocket>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <array>
#include <cstdint>
#include <memory>

#include "command_table/command_table.h"
#include "panels/parameter_panel.h"
#include "platform/combo_box.h"
#include "platform/flex_grid/flex_grid.h"
#include "platform/picture_box.h"
#include "platform/tab_container.h"

class BatchMode;
class CommandButtonLock;
class CommandTreeClick;
class ConnectionState;
class EmergencyStop;
class FirmwareDownload;
class FrameLogs;
class MSComm;
class ModbusEngine;
class PositionPoller;
class RepaintThrottle;
class ReplyHandlers;
class RowOperations;
class StatusPanels;
class ToolbarDispatch;
class PanelScrolling;
struct PanelArea;
struct PanelTableSync;
struct RowInitialiserPeers;
struct SendContext;
struct BatchRunPeers;

class MotionControlProgrammTest : public QMainWindow {
    Q_OBJECT
  public:
    // Design size of the client area, in pixels.
    static constexpr int kDesignClientWidth = 1260;
    static constexpr int kDesignClientHeight = 880;
    // Design height of the panel viewport BasePicture, in pixels.
    static constexpr int kBasePictureDesignHeight = 430;
    // Socket state "connected".
    static constexpr int kSocketConnected = 7;

    // Runs Form_Initialize, builds the window's controls and its modules.
    explicit MotionControlProgrammTest(QWidget* parent = nullptr);
    ~MotionControlProgrammTest() override;

    // The main window of the program, or nullptr. Nothing outside the shell
    // calls it: modules and dialogs get narrow references instead.
    static MotionControlProgrammTest* Instance();

    // ==== Lifecycle ==========================================================

    // Makes the program folder the current folder and loads Param.log.
    void Form_Initialize();
    // Loads the window (runs Form_Load) unless it is loaded already.
    void Load();
    bool IsLoaded() const { return loaded_; }
    // The window's initial state; runs once.
    void Form_Load();
    // The layout is computed once, at load; resizing changes nothing.
    void Form_Resize() {}
    // Saves the settings and ends the program; runs once.
    void Form_Unload();

    // Showing the window loads it first.
    void setVisible(bool visible) override;

    // ==== Forwarders =========================================================

    // -- Layout at load and shared helpers --
    // A byte as exactly two upper-case hexadecimal digits ("05", "AB").
    static QString ByteToHex(uint8_t bDecValue);
    // Places the two tab containers.
    void LayoutTabContainers();
    // Lays out the command table and heads the four frame logs.
    void InitialiseGrids();
    // Builds the status bar's panels.
    void InitialiseStatusBar();
    // Writes the row numbers into column 0 of the command table.
    void RowIndexNumberDisplay();
    // The panel viewport's scroll bar on (set to the sheet) or off.
    void ScrollBarProperty(bool bDisplay);
    // Waits TT milliseconds while events are delivered. false when it ended
    // because the program is ending; the caller then returns at once.
    bool TimeDelay(int32_t TT);

    // -- command_tree --
    void LoadCommandGroups();
    void LoadMacroProgramTree();
    void LoadCommandTree(const QString& groupCaption);
    void cboCmdStructure_Click();
    // Hides the command table's cell editors.
    void Command_TreeView_MouseMove();
    // Opens the node's panel and makes the next free table row active.
    void Command_TreeView_NodeClick(QTreeWidgetItem* Node);

    // -- modbus_engine --
    void FC16_Send(const QByteArray& bCmdSend);
    void FC3_Send(const QByteArray& bFC3Send);
    void FC4_Send(const QByteArray& bFC4Send);
    // One whole reply at a time.
    void Winsock1_DataArrival(const QByteArray& reply);
    void Winsock1_SendProgress();
    void Winsock1_SendComplete();
    void Timer1_Timer();
    // 0 closed, 7 connected, other values in between.
    int Winsock1State() const;
    bool Winsock1ConnectPending() const;
    void StartWinsock1Connect(const QString& address);

    // The send roads: the engine as the sender, with what the roads read.
    const SendContext& Roads() const;

    // -- connection_state --
    void Winsock1_Connect();
    void Winsock1_Close();
    void Winsock1_Error();
    // The toolbar's "Connect" (waits ConnectionTimeout) and "Disconnect".
    void Toolbar1_Connect();
    void Toolbar1_Disconnect();

    // -- menus_toolbar --
    void ShowDisableCommandButton();
    void ShowEnableCommandButton();
    // Dispatches on the clicked button's caption.
    void Toolbar1_ButtonClick(QAction* Button);
    // "E&xit" and the toolbar's "Exit  ": close the socket, then unload;
    // ignored while a firmware download runs.
    void mnu_Exit_Click();
    void mnu_Abort_Click();
    void mnu_Resume_Click();
    // The panel's "Send" and "&Send".
    void Send_Button_Click();
    void Send_Button_MouseMove();
    // The Run menu opens.
    void mnu_Run_Click();
    void mnu_Graph_Click();
    // "Run &Batch" and the toolbar's "Run Batch".
    void mnu_RunBatch_Click();
    // Status-bar panel 1 to 8 (nullptr for a panel not built yet), and the
    // resource bitmap panel 1 shows (101, 102; 0 before it is built).
    QLabel* StatusPanel(int index) const;
    int StatusBitmap() const;
    // The toolbar button with a key ("ConnectDisconnect", "RunBatch").
    QAction* ToolbarButton(const QString& key) const;

    // -- position_poller --
    // Switches polling on ("Enable") or off ("Disable").
    void TimerSwitchButton_Click();
    void CurrentPositionTimer_Timer();
    void RequestCurrentValues();
    void CurrentValuesButton_Click();
    // A function-code-3 reply for the position display (a panel GET_CV read
    // names its axis by bSendFC3).
    void DisplayCurrentValues(const QByteArray& bCurrentValues);
    void LP_To_ZERO_Button_Click();
    void EP_To_ZERO_Button_Click();
    void chkGetVelocity_Click();
    void CurrentValuesButton_MouseMove();
    void LP_To_ZERO_Button_MouseMove();
    void EP_To_ZERO_Button_MouseMove();
    // Unused by the console itself: "0" into the box a command code and an
    // axis mask choose; the axis mask of an axis set (or a bVAR code).
    void FunctionCallReturnValue(const QString& FunctionName, const QString& axis, int length);
    QString GetAxisHex(const QString& axis);

    // -- emergency_stop --
    void cmdEmgStop_Click();
    void BackkColorTimer_Timer();

    // -- panels --
    // Records Key in TreeString and shows its panel (or hides the sheet).
    void ShowCommandPanel(const QString& Key, bool FromRow);
    void ResetParameterPanel();
    void FillAxisMaskList();

    // -- panel_table_sync, key_filters, combo_events --
    void ClickInputComboBox(ComboBox* InputComboBox);
    // Fills the shown panel from the active row.
    void LoadTableRowIntoPanel();
    // The panel's "Add To Batch".
    void cmdAddToList_Click();
    // Key filters of the choice, value and command-name combos.
    void FilterKeyInput(int& KeyAscii, ComboBox* Combo);
    void CharInput(int& KeyAscii, ComboBox* Combo);
    void Column1_FlexGridKeyInput(int& KeyAscii, ComboBox* Combo);
    // Change handling of the parameter combos: completion, field switch, row.
    void ControlKeyBoardInput(ComboBox* IComboBox);
    void DropDownWith(ComboBox* cmbBox);
    // -- firmware_download --
    void tmrUpdtFirmware1_Timer();
    void tmrUpdtFirmware2_Timer();

    // -- command table: row helpers and row operations --
    // Paints the active row (RowPosition) and makes it the current cell.
    void HighlightActiveRow();
    // Blanks the active row from a column on and drops unused trailing columns.
    void ClearRowFromColumn(int FromColumn);
    // Keeps two empty rows at the end of the table.
    void KeepBlankRowsAtEnd();
    // Grows the table to ColumnNumber columns ("Var1", "Var2", ...).
    void CreateNewColumn(int32_t ColumnNumber);
    // Gives the number column its button face again.
    void Column1BackgroundColour();
    // Makes the first empty row after the last named row the active row.
    void ColourNextInputLine();
    // Edit menu "Delete &Table Content".
    void mnu_DeleteTableContent_Click();
    // Edit menu and pop-up menu: clear, delete and insert the highlighted row.
    void ClearContentOfActiveRow();
    void DeleteActiveRow();
    void InsertNewRow();

    // -- row_initialiser --
    // Lays out the active row for the name entered in its column 1: the
    // command's columns and defaults and its panel bound to the row; any
    // other name blanks the row from column 2 on.
    void InitialiseCommandRow(const QString& name);

    // -- batch_commands --
    // "&Open Batch..." / "Open Batch" and "&Save Batch..." / "Save Batch".
    void OpenMacroFile();
    void SaveMacroTable();
    // The batch run ("Run &Batch" sets its flags first).
    void DownLoadMacroTable();

    // ==== Public variables ===================================================

    int32_t ConnectionTimeout = 1000;
    int32_t MBResponseTimeout = 5000;
    bool RunBatchInProc = false;
    bool SendBtnflg = false;
    bool ShowInput = true;
    bool UpdateFlexGrid = false;
    bool ClickFlexFlag = false;
    bool BackColorFlag = false;
    bool intBackSpace = false;
    uint8_t bSendFC3 = 0;
    QString TreeString;
    int16_t RowPosition = 1;
    int16_t ColumnPosition = 1;
    // The row the row button cmdFixedRow stands for.
    int32_t PointerRow = 0;
    int32_t PicturBoxTop = 0;
    int32_t PicturBoxLeft = 0;

    // State of the window's own handlers.
    bool AbortFlag = false;
    bool PollingFlag = false;
    bool BatchEndPending = false;
    bool PanelReadyFlag = true;
    bool ScrollBarActive = false;

    // ==== Controls ===========================================================

    // Menus: each entry is a QAction whose objectName is the entry's name; a
    // submenu's QMenu and its menuAction() carry the submenu's name.
    QMenu* mnu_File = nullptr;
    QAction* mnu_OpenBatch = nullptr;
    QAction* mnu_SaveBatch = nullptr;
    QAction* mnu_Line1 = nullptr;
    QAction* mnu_Exit = nullptr;
    QMenu* mnu_Edit = nullptr;
    QAction* mnu_ClearContents = nullptr;
    QAction* menu_DeleteRow = nullptr;
    QAction* mnu_InsertNewRow = nullptr;
    QAction* mnu_DeleteTableContent = nullptr;
    QAction* mnu_Line2 = nullptr;
    QAction* mnu_CheckMP = nullptr;
    QMenu* mnu_Connect = nullptr;
    QAction* menu_ConnectToNX_K4720B = nullptr;
    QAction* mnu_Disconnect = nullptr;
    QMenu* mnu_Run = nullptr;
    QAction* mnu_RunBatch = nullptr;
    QAction* mnu_SendCommand = nullptr;
    QMenu* mnu_Setting = nullptr;
    QAction* mnu_Timeout = nullptr;
    QMenu* mnu_ModbusResponse = nullptr;
    QAction* mnu_Abort = nullptr;
    QAction* mnu_Resume = nullptr;
    QAction* mnu_Line3 = nullptr;
    QMenu* mnu_NX_K4720B_Setting = nullptr;
    QAction* mnu_ByEthernet = nullptr;
    QMenu* mnu_ByCOMport = nullptr;
    QAction* mnu_ByComNetwork = nullptr;
    QAction* mnu_ByComFirmware = nullptr;
    QAction* mnu_Graph = nullptr;
    QMenu* mnu_Help = nullptr;
    QAction* mnu_FLineTable = nullptr;
    QAction* mnu_About = nullptr;
    // The command table's pop-up menu, not on the menu bar.
    QMenu* PopupFlexGrid = nullptr;
    QAction* ClearContents = nullptr;
    QAction* DeleteRow = nullptr;
    QAction* InsertRow = nullptr;
    QAction* popup_Line1 = nullptr;
    QAction* popup_CheckMP = nullptr;

    QWidget* ClientArea = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    ImageComboBox* cboCmdStructure = nullptr;
    QTreeWidget* Command_TreeView = nullptr;

    // The parameter panel's viewport, its scrolled sheet and the spare bar.
    PictureBox* BasePicture = nullptr;
    PictureBox* InnerPicture = nullptr;
    QScrollBar* VScroll1 = nullptr;
    std::unique_ptr<ParameterPanel> Panel;

    // Frame logs (tabs "Read Holding Register" and "Write Multiple Register").
    TabContainer* SSTab1 = nullptr;
    FlexGrid* FC3_RequestFlexGrid = nullptr;
    FlexGrid* FC3_ResponseFlexGrid = nullptr;
    FlexGrid* FC16_RequestFlexGrid = nullptr;
    FlexGrid* FC16_ResponseFlexGrid = nullptr;

    // Tabs "Current Readings" and "Batch / Macro".
    TabContainer* SSTab2 = nullptr;
    std::unique_ptr<CommandTable> Table;

    // Position display and polling.
    QGroupBox* Frame4 = nullptr;
    ComboBox* cmbCardNo = nullptr;
    QLineEdit* TextBox_TimeInterval = nullptr;
    QPushButton* TimerSwitchButton = nullptr;
    QGroupBox* Frame_CurrentPosition = nullptr;
    QPushButton* CurrentValuesButton = nullptr;
    QGroupBox* CurrentPos = nullptr;
    std::array<QLineEdit*, 4> LP_Value{};  // x_LP_Value ... u_LP_Value
    QPushButton* LP_To_ZERO_Button = nullptr;
    QGroupBox* Frame6 = nullptr;
    std::array<QLineEdit*, 4> EP_Value{};  // x_EP_Value ... u_EP_Value
    QPushButton* EP_To_ZERO_Button = nullptr;
    QGroupBox* Frame5 = nullptr;
    QCheckBox* chkGetVelocity = nullptr;
    std::array<QLineEdit*, 4> Velocity_Value{};  // x_Velocity_Value ... u_Velocity_Value

    QPushButton* cmdEmgStop = nullptr;

    QTimer* Timer1 = nullptr;
    QTimer* CurrentPositionTimer = nullptr;
    QTimer* BackkColorTimer = nullptr;
    QTimer* tmrUpdtFirmware1 = nullptr;
    QTimer* tmrUpdtFirmware2 = nullptr;

    // The console's TCP client socket.
    QTcpSocket* Winsock1 = nullptr;
    // The serial port the serial network settings and the firmware update use.
    MSComm* MSComm1 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The controls as designed (main_window_controls.cpp).
    void BuildMenus();
    void BuildToolbar();
    void BuildClientArea();
    void BuildCurrentReadings(QWidget* page);
    void BuildFrameLogs();
    void BuildTimersAndSocket();
    // Keeps the toolbar along the top and the status bar along the bottom.
    void AlignBars();

    // Creates the modules with the references each needs, and the makers of
    // the dialogs that take references.
    void CreateModules();
    // Connects the controls' events to their forwarders.
    void WireEvents();

    // ==== Modules ============================================================
    // Paces the repaints of the console's windows (made first, gone last).
    std::unique_ptr<RepaintThrottle> repaints_;
    std::unique_ptr<StatusPanels> status_;
    std::unique_ptr<CommandButtonLock> commandButtons_;
    std::unique_ptr<ToolbarDispatch> toolbar_;
    std::unique_ptr<BatchMode> batchMode_;
    std::unique_ptr<PositionPoller> poller_;
    std::unique_ptr<EmergencyStop> emergencyStop_;
    std::unique_ptr<FrameLogs> frameLogs_;
    std::unique_ptr<ReplyHandlers> replies_;
    std::unique_ptr<ModbusEngine> engine_;
    std::unique_ptr<ConnectionState> connection_;
    std::unique_ptr<PanelScrolling> scrolling_;
    std::unique_ptr<PanelArea> panelArea_;
    std::unique_ptr<PanelTableSync> panelSync_;
    std::unique_ptr<CommandTreeClick> treeClick_;
    std::unique_ptr<FirmwareDownload> firmware_;
    std::unique_ptr<SendContext> sendContext_;
    std::unique_ptr<RowOperations> rowOperations_;
    std::unique_ptr<RowInitialiserPeers> rowInitialiser_;
    std::unique_ptr<BatchRunPeers> batchRun_;

    bool loaded_ = false;
    bool unloaded_ = false;
};
