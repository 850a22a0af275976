// MotionControlProgrammTest: the console's main window and start-up object.
// Creating it runs Form_Initialize (program folder, Param.log); showing it
// loads it first (Form_Load gives every part of the window its initial
// state); closing it runs Form_Unload, which saves the settings and ends the
// program.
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
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "command_table/command_table.h"
#include "main_window/reply_framer.h"
#include "panels/parameter_panel.h"
#include "platform/combo_box.h"
#include "platform/flex_grid.h"
#include "platform/picture_box.h"
#include "platform/tab_container.h"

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

    // Runs Form_Initialize and builds the window's controls.
    explicit MotionControlProgrammTest(QWidget* parent = nullptr);
    ~MotionControlProgrammTest() override;

    // The main window of the program, or nullptr.
    static MotionControlProgrammTest* Instance();

    // ---- Start-up and shutdown --------------------------------------------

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

    // ---- Public methods -----------------------------------------------------

    // A byte as exactly two upper-case hexadecimal digits ("05", "AB").
    static QString ByteToHex(uint8_t bDecValue);

    // Places the two tab containers (once, at load).
    void LayoutTabContainers();
    // Heads the four frame logs and lays out the command table (once, at load).
    void InitialiseGrids();
    // Builds the status bar's panels (once, at load).
    void InitialiseStatusBar();

    // The command-group combo and the command tree.
    void LoadCommandGroups();
    void LoadMacroProgramTree();
    void LoadCommandTree(const QString& groupCaption);

    // Locks and releases the command buttons while a request is outstanding.
    void ShowDisableCommandButton();
    void ShowEnableCommandButton();

    // ---- Requests and replies -------------------------------------------------

    // The senders. Each takes a finished request frame and sends it on
    // Winsock1 while it is connected; otherwise it returns at once and
    // changes nothing. FC16_Send and FC4_Send then wait for the reply that
    // carries the transaction id written in the frame (or for the
    // operator's abort) and call the reply handler of their function code;
    // FC3_Send waits only while RunBatchInProc is set, and otherwise leaves
    // the reply to the data-arrival handler. Function codes 16 and 3 are
    // logged.
    void FC16_Send(const QByteArray& bCmdSend);
    void FC3_Send(const QByteArray& bFC3Send);
    void FC4_Send(const QByteArray& bFC4Send);

    // The reply handlers, one per function code, each on its reply buffer.
    // Every one ends by advancing iTransactionID and releasing the command
    // buttons.
    void FC16_Response();
    void FC3_Response();
    void FC4_Response();

    // With false: detaches the panel viewport's scroll bar, if one is attached.
    void ScrollBarProperty(bool bDisplay);

    // Waits TT milliseconds while events are delivered. false when it ended
    // because the program is ending; the caller then returns at once.
    bool TimeDelay(int32_t TT);

    // Writes the row numbers into column 0 of the command table.
    void RowIndexNumberDisplay();

    // "Drivix - Client host name: <name>;   IP: <address>;        Remote Host IP:  DISCONNECTED"
    static QString DisconnectedCaption();

    // State of Winsock1: 0 closed, 7 connected, other values in between.
    int Winsock1State() const;
    // A connect has been started and has neither succeeded nor failed yet.
    bool Winsock1ConnectPending() const;
    // Starts connecting Winsock1 to the address a text names (blanks and NULs
    // around it ignored), on the controller port. A text that names no IPv4
    // address starts nothing: the socket simply stays closed.
    void StartWinsock1Connect(const QString& address);
    // Closes Winsock1 without raising its close event; whatever was
    // collected of a reply is dropped.
    void CloseWinsock1();

    // The disconnected state's texts: status panel 2 "TCP/IP Status:
    // Disconnected", panel 1 bitmap 101, the window caption.
    void ShowDisconnectedStatus();
    // Disables what only works while connected (the toolbar's "RunBatch",
    // "Run &Batch", cmdEmgStop, "By Ethernert...", "Di&sconnect") and
    // enables "By COM Port".
    void DisableConnectedEntries();
    // Status panel 1 shows bitmap 101 (disconnected) or 102 (connected).
    void SetStatusBitmap(int id);
    // The resource bitmap status panel 1 shows (0 before the status bar is
    // built).
    int StatusBitmap() const { return statusBitmap_; }

    // The toolbar button with a key ("ConnectDisconnect", "RunBatch").
    QAction* ToolbarButton(const QString& key) const;
    // Status-bar panel 1 to 8 (nullptr for a panel not built yet).
    QLabel* StatusPanel(int index) const;

    // ---- Handlers -----------------------------------------------------------

    // "E&xit" and the toolbar's "Exit  ": close the socket, then unload.
    void mnu_Exit_Click();
    void mnu_Abort_Click();
    void mnu_Resume_Click();
    // The toolbar dispatches on the clicked button's caption.
    void Toolbar1_ButtonClick(QAction* Button);
    // The toolbar's "Connect" (waits ConnectionTimeout for the connection)
    // and "Disconnect".
    void Toolbar1_Connect();
    void Toolbar1_Disconnect();
    // Switches position polling on ("Enable") or off ("Disable").
    void TimerSwitchButton_Click();

    // Winsock1's events. DataArrival receives one whole reply at a time.
    void Winsock1_Connect();
    void Winsock1_Close();
    void Winsock1_Error();
    void Winsock1_DataArrival(const QByteArray& reply);
    void Winsock1_SendProgress();
    void Winsock1_SendComplete();
    // The response-time display while a request is outstanding.
    void Timer1_Timer();
    void cboCmdStructure_Click();
    void Command_TreeView_MouseMove();

    // ---- Public variables ----------------------------------------------------

    int16_t iTransactionID = 1;
    int32_t ConnectionTimeout = 1000;
    int32_t MBResponseTimeout = 5000;
    int32_t lCounterFC16 = 0;
    int32_t lCounterFC3 = 0;
    bool RunBatchInProc = false;
    bool EnableSendButton = false;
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
    int32_t PicturBoxTop = 0;
    int32_t PicturBoxLeft = 0;

    // State of the window's own handlers.
    bool AbortFlag = false;
    bool PollingFlag = false;
    bool BatchErrorFlag = false;
    bool BatchEndPending = false;
    bool PanelReadyFlag = true;
    bool ScrollBarActive = false;
    uint32_t SendTick = 0;
    QByteArray FC16ReplyBuffer;
    QByteArray FC3ReplyBuffer;
    QByteArray FC4ReplyBuffer;

    // ---- Controls -------------------------------------------------------------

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

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenus();
    void BuildToolbar();
    void BuildClientArea();
    void BuildCurrentReadings(QWidget* page);
    void BuildFrameLogs();
    // Keeps the toolbar along the top and the status bar along the bottom.
    void AlignBars();

    // Connects Winsock1's and Timer1's signals to their handlers.
    void WireEvents();
    // Feeds the arrived bytes to the framer and hands on every whole reply.
    void OnWinsock1ReadyRead();
    // Raises the error event once, after the socket's own signal has
    // returned (its handler may wait and reconnect the same socket).
    void ReportWinsock1Error();
    // Puts a frame on the socket; false (after reporting a socket error)
    // when it could not be sent.
    bool SendOnWinsock1(const QByteArray& frame);

    enum class WaitEnd { Answered, Aborted, ProgramEnding };
    // Waits until replyBuffer holds the reply with the request's transaction
    // id, AbortFlag is set, or the operator gives up after a time-out.
    WaitEnd WaitForReply(const QByteArray& replyBuffer, const QByteArray& request);
    // Waits for the reply and prepares the buffer for the reply handler: an
    // aborted wait stops Timer1 and leaves 10 zero bytes. false when the
    // program is ending.
    bool AwaitReply(QByteArray& replyBuffer, const QByteArray& request);
    // Status panel 6: prefix, the milliseconds since SendTick, " [ms]".
    void ShowResponseTime(const QString& prefix);
    // Writes the request row of a frame log (function code 16 or 3) for the
    // frame just sent, in row r.
    void LogRequestRow(uint8_t functionCode, int32_t r, const QByteArray& frame);

    ReplyFramer framer_;
    // Counts the socket's lives (each connect start and each close), so that
    // an error reported for an earlier life is not raised again.
    uint64_t winsockGeneration_ = 0;
    bool closingWinsock1_ = false;
    bool errorReported_ = false;
    int statusBitmap_ = 0;

    std::vector<QLabel*> statusPanels_;
    bool loaded_ = false;
    bool unloaded_ = false;
};
