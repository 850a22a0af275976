// Position polling, the position display and the zeroing of positions.
//
// The switch TimerSwitchButton ("Enable" = polling off, "Disable" = on) with
// the interval box TextBox_TimeInterval and the one-shot poll timer
// CurrentPositionTimer: every tick stops the timer and sends one position
// query (a function-code-3 read of 16 registers from register 90, 24 with
// "Get Velocity" ticked); only a handled reply (or a query given up) starts
// the timer again, and no query goes out while one is open, so at most one
// query is outstanding. DisplayCurrentValues shows a reply in the
// twelve value boxes (logical and encoder positions, velocities) and hands
// one X/Y/Z point to the position graph. "Zero LP" and "Zero EP" write eight
// zero registers from register 90 or 98.
//
// The frames and the reading of a reply are pure functions over plain
// values; PositionPoller reads the controls, calls them and shows the result.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class ComboBox;
class CommandButtonLock;
class FrameSender;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;
class StatusPanels;

// ---- Frames ------------------------------------------------------------------------------

// First register of the position values: logical positions X, Y, Z, U in
// registers 90 to 97, encoder positions in 98 to 105, current velocities in
// 106 to 113, each value two registers, high register first.
inline constexpr uint16_t kPositionRegister = 90;
inline constexpr uint16_t kEncoderPositionRegister = 98;

// The 12-byte position query: function code 3 from register 90, 24 registers
// (positions and velocities) with withVelocity, else 16 (positions only).
QByteArray PositionQueryFrame(uint16_t transactionId, uint8_t unit, bool withVelocity);

// What a zeroing button zeroes.
enum class ZeroTarget {
    LogicalPositions,  // "Zero LP": registers 90 to 97
    EncoderPositions,  // "Zero EP": registers 98 to 105
};

// The 29-byte zeroing write: function code 16, eight zero registers.
QByteArray ZeroingFrame(uint16_t transactionId, uint8_t unit, ZeroTarget target);

// The poll interval a text of TextBox_TimeInterval gives: the text converted
// as a whole (blanks around it allowed) must be a whole number of 1 to 65535
// milliseconds, the range the poll timer takes. Nothing for any other text
// ("abc", "0", "70000", "2.5").
std::optional<int> PollInterval(QStringView text);

// ---- Reading a reply ---------------------------------------------------------------------

// The twelve value boxes, in the order of the values in a reply: x_LP_Value
// to u_LP_Value, x_EP_Value to u_EP_Value, x_Velocity_Value to
// u_Velocity_Value.
inline constexpr int kValueBoxCount = 12;
inline constexpr int kFirstEncoderBox = 4;
inline constexpr int kFirstVelocityBox = 8;

// Which positions the graph window plots; None while it is not shown (or
// neither option is selected).
enum class GraphSource { None, LogicalPositions, EncoderPositions };

// The value of box i in a reply: bytes 9 + 4i to 12 + 4i, most significant
// first, two's complement; nothing when the reply ends before its last byte.
std::optional<int32_t> ReplyValue(const QByteArray& reply, int i);

// The velocity box of a GET_CV read by the low byte of its first register
// (bSendFC3): 0x6A X, 0x6C Y, 0x6E Z, 0x70 U; nothing for any other byte.
std::optional<int> VelocityBoxOfRead(uint8_t bSendFC3);

// What the display looks at besides the reply.
struct DisplaySituation {
    bool sendButton = false;   // SendBtnflg: the reply answers the panel's Send
    bool abort = false;        // AbortFlag: "0" instead of the received values
    bool batchRun = false;     // RunBatchInProc: the boxes stay as they are
    bool getVelocity = false;  // chkGetVelocity ticked
    QString treeString;        // TreeString
    uint8_t bSendFC3 = 0;
    GraphSource graph = GraphSource::None;
};

struct GraphPoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    bool operator==(const GraphPoint&) const = default;
};

// What the display does with a reply.
struct PositionDisplay {
    // The new text of each box; nothing: the box keeps its text.
    std::array<std::optional<QString>, kValueBoxCount> texts;
    // The point for the graph's DrawLine.
    std::optional<GraphPoint> point;
    // The reply answered the panel's Send: SendBtnflg is cleared, and the
    // display neither draws nor starts the poll timer.
    bool panelRead = false;
    // Start the poll timer when PollingFlag and EnableSendButton are set.
    bool rearm = false;
};

// The display of one function-code-3 reply:
//  - sendButton: with "Get Velocity" ticked, "0" in the four velocity boxes
//    in the abort mode, else for a GET_CV read the value into the velocity
//    box of its axis; nothing otherwise.
//  - batchRun: nothing is shown.
//  - otherwise the eight positions (and with "Get Velocity" the four
//    velocities) as decimal texts, "0" each in the abort mode, and the X, Y
//    and Z of the positions the graph plots. A reply that ends before a
//    value fills the boxes before it, keeps that box and all after it, and
//    draws no point.
PositionDisplay InterpretPositionReply(const QByteArray& reply, const DisplaySituation& s);

// ---- Helpers nothing in the console calls --------------------------------------------

// The hexadecimal digits at the start of a text read as a signed 32-bit
// number ("FFFFFFFF" -1, "1F40" 8000); reading stops at the first character
// that is no hex digit, and a text without a leading hex digit gives 0. The
// digits' last eight count, as a 32-bit value holds them.
double HexTextToValue(QStringView text);

// The number rounded to a whole number (halves to even), as upper-case hex
// digits with "0" put in front up to width; a longer text stays as it is. A
// negative number shows its 32-bit two's complement; a number that no 32-bit
// integer holds gives "0" padded.
QString PadHexLeft(double value, int width);

// The axis mask of one of the fifteen axis sets ("X" "01" ... "XYZU" "0f",
// two lower-case digits; exact spellings only), or for a text beginning with
// "bVAR" its variable code. Nothing for any other text.
std::optional<QString> AxisHex(QStringView axis);

// The box FunctionCallReturnValue writes: by the command code ("0a29" or
// "0A29" the logical positions, "0a2b"/"0A2B" the encoder positions,
// "0a2c"/"0A2C" the velocities) and the axis mask ("01" X, "02" Y, "04" Z,
// "08" U). Nothing for any other code or axis.
std::optional<int> ReturnValueBox(QStringView functionName, QStringView axis);

// ---- The poller --------------------------------------------------------------------------

// The controls of the position display and polling.
struct PollerControls {
    QPushButton& TimerSwitchButton;
    QLineEdit& TextBox_TimeInterval;
    QPushButton& CurrentValuesButton;
    QCheckBox& chkGetVelocity;
    QTimer& CurrentPositionTimer;
    const ComboBox& cmbCardNo;
    // x_LP_Value ... u_LP_Value, x_EP_Value ... u_EP_Value, x_Velocity_Value
    // ... u_Velocity_Value.
    std::array<QLineEdit*, kValueBoxCount> valueBoxes;
    QPushButton& LP_To_ZERO_Button;
    QPushButton& EP_To_ZERO_Button;
    StatusPanels& status;  // panel 6: the response time
};

// The window's variables the poller reads and writes.
struct PollerVariables {
    bool& PollingFlag;
    bool& SendBtnflg;
    const bool& AbortFlag;
    const bool& RunBatchInProc;
    const QString& TreeString;
    const uint8_t& bSendFC3;
};

// What the poller asks of the engine and the graph window.
struct PollerLink {
    // The query and the zeroing go to the engine.
    FrameSender& sender;
    // The command buttons' ready flag (EnableSendButton), which a zeroing
    // clears until its reply, and whether a batch run is in progress.
    CommandButtonLock& commandButtons;
    // What the graph window plots now (None while it is not shown), and its
    // DrawLine.
    std::function<GraphSource()> graphSource;
    std::function<void(int32_t x, int32_t y, int32_t z)> drawLine;
};

class PositionPoller {
  public:
    PositionPoller(PollerControls controls, PollerVariables variables, PollerLink link);

    // ---- The switch ----

    // TimerSwitchButton_Click: "Enable" switches polling on (SwitchOn), or
    // while the socket is not connected says so (ShowNotConnected) and leaves
    // polling off; "Disable" switches it off; any other caption does nothing.
    void SwitchButtonClick();
    // Switches polling on at the interval of TextBox_TimeInterval: the first
    // query goes out one interval later. Locks the interval box, "Current
    // Values" and "Get Velocity". False, with nothing changed, when polling is
    // on already or the interval text is no whole number of 1 to 65535.
    // (The graph window's menu entry starts polling this way.)
    bool SwitchOn();
    // Switches polling off when it is on (one click of the switch).
    void SwitchOff();
    // Polling is on: the switch reads "Disable".
    bool PollingOn() const;

    // Pause and resume around requests that must not meet a position query
    // (the emergency stop, the batch run). Both act only while the switch
    // reads "Disable", which it keeps: Pause clears PollingFlag, stops the
    // timer and locks the switch, the interval box and "Current Values";
    // Resume starts polling again at the interval the box shows and unlocks
    // the switch. Pause tells whether polling was running (PollingFlag set):
    // a pause inside another (the emergency stop during a batch run) must
    // not resume what the outer one paused.
    bool Pause();
    void Resume();

    // A new connection: polling that was on (PollingFlag) starts again.
    void ResumeAfterConnect();
    // Stops the poll timer only; PollingFlag and the switch stay as they are.
    void StopTimer();

    // ---- The query ----

    // CurrentPositionTimer_Timer: stops the timer; sends the query while
    // connected.
    void TimerTick();
    // RequestCurrentValues: while connected and no position query is open,
    // sends the position query to the unit of cmbCardNo and empties the
    // response-time panel (unless it holds the end of a batch run); then
    // "Current Values" is enabled again while polling is off. The query
    // never waits for its reply; one left unanswered for the response
    // time-out is given up without a question, the value boxes greyed and
    // the poll going on. A card text that gives no unit id shows "Wrong Card
    // Number!", sends nothing and switches polling off, which would
    // otherwise wait for a reply that never comes.
    void RequestCurrentValues();
    // CurrentValuesButton_Click: one query; while the socket is not connected
    // only ShowNotConnected, the button staying enabled; nothing while a
    // batch run is in progress.
    void CurrentValuesClick();

    // ---- The display ----

    // DisplayCurrentValues: shows a function-code-3 reply (positions and
    // velocities, or the panel's GET_CV read) and hands the graph its point.
    // Each box that gets a new text is current again. readRegister is the
    // low byte of the first register the reply's request read, which names
    // the axis of a GET_CV read; without it, bSendFC3 does.
    void DisplayCurrentValues(const QByteArray& bCurrentValues,
                              std::optional<uint8_t> readRegister = std::nullopt);
    // The connection is gone: the value boxes keep their texts but show them
    // greyed (text grey 128, 128, 128), as values that are no longer current,
    // each until a reply gives it a new text (or "Get Velocity" unticked
    // empties it). An empty box stays as it is.
    void ShowValuesNotCurrent();
    // chkGetVelocity_Click: ticked (or greyed), the velocity boxes are white;
    // not ticked, grey and empty (and so no longer greyed as not current).
    void GetVelocityClick();

    // ---- Zeroing ----

    // LP_To_ZERO_Button_Click, EP_To_ZERO_Button_Click: stops the poll timer
    // and makes the command buttons wait for the reply, then writes the
    // zeros and waits for the reply (whose handler restarts the poll and
    // releases the buttons). While the socket is not connected only
    // ShowNotConnected; a card text that gives no unit id shows "Wrong Card
    // Number!"; both change nothing else. Nothing at all while a batch run
    // is in progress: no write goes out between the rows of the macro
    // program being downloaded.
    void ZeroClick(ZeroTarget target);

    // FunctionCallReturnValue: the chosen box (ReturnValueBox) gets "0".
    void FunctionCallReturnValue(const QString& FunctionName, const QString& axis, int length);

  private:
    // Sets the timer's interval from the interval box; false for a text that
    // gives no interval.
    bool TakeInterval();
    // Shows box i as current (the text colour of the application's palette)
    // or greyed; the palette changes only when the state does.
    void ShowCurrent(int i, bool current);

    PollerControls c_;
    PollerVariables v_;
    PollerLink link_;
    // The boxes shown greyed, by index.
    std::array<bool, kValueBoxCount> notCurrent_{};
};

// GetAxisHex: AxisHex, and for any other text the message "Axis not defined"
// and the empty text.
QString GetAxisHex(const QString& axis);
