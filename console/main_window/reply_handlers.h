// The reply handlers FC16_Response, FC3_Response and FC4_Response, one per
// function code, each on the reply the engine hands it.
//
// A handler logs its reply in the response log of its function code (16 and
// 3; in the row of the request's counter, none while the counter is 0),
// reports an exception reply in a message box and flags it for a running
// batch, shows the values of a read reply (the panel's read-back boxes, the
// network-settings window, the position display), and closes the exchange:
// the position poll re-armed while polling is on, the command buttons
// released. While the abort mode is on a reply is logged (missing bytes read
// as 0) but not interpreted. A reply that never came (the request was given up, or the
// connection ended first) is logged as zeros and closed like any other,
// without the invalid-reply message: nothing arrived that could be invalid.
// An exchange the lost connection ended leaves the poll and the command
// buttons to the disconnected state, and a position query given up greys the
// position boxes.
//
// A reply is read only through checked field access: a field the reply does
// not hold ends its interpretation there, and the closing steps run all the
// same.
//
// The Interpret* functions are pure: the reply and a snapshot of what the
// handler looks at in, what it writes and shows out. The Handle* functions
// take the snapshot from the window's controls and carry the outcome out.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "main_window/frame_logs.h"
#include "main_window/modbus_frame.h"
#include "main_window/request_record.h"

class BatchMode;
class CommandButtonLock;
class CommandTable;
class FlexGrid;
class ParameterPanel;
class QCheckBox;
class QTimer;

// ---- Tables --------------------------------------------------------------------------

// Where the value of a read reply is shown.
enum class ReadBackValue {
    None,      // not by the reply handler (GET_CV and GET_CA: the position display)
    LowByte,   // txt_1_Read: byte 10, the low byte of the first register, unsigned decimal
    Signed32,  // txt_1_Write: bytes 9 to 12, one signed 32-bit number, decimal
};

struct ReadBackCommand {
    std::string_view name;
    uint8_t functionCode;
    ReadBackValue value;
    // Outside a batch run the value is shown only for a read that the
    // panel's Send button sent (SendBtnflg).
    bool needsSendButton;
    // In a batch run the value is shown only while the panel shows the row
    // being sent: same card number and command and, with this set, the same
    // first parameter (cbo_1_Read and the row's column 3).
    bool matchesRowParameter;
};

// The read commands of the catalogue and what their replies show.
inline constexpr std::array<ReadBackCommand, 5> kReadBackCommands{{
    {"GET_CV", 3, ReadBackValue::None, true, true},
    {"GET_CA", 3, ReadBackValue::None, true, true},
    {"READ_bVAR", 3, ReadBackValue::LowByte, true, true},
    {"READ_VAR", 3, ReadBackValue::Signed32, true, true},
    {"GET_RINT_STATE", 4, ReadBackValue::LowByte, false, false},
}};

// What a settings reply fills in the network-settings window.
enum class SettingsFill {
    None,
    FilterState,      // lblStatus "Unlock" for eight zero bytes, else "Lock" and the range boxes
    NetworkSettings,  // address, mask and gateway boxes from twelve bytes
};

// A reply to a settings frame (the start register its request recorded): a
// normal reply of that function code whose echoed start register (function
// code 16) or byte count (function code 3) matches.
struct SettingsReply {
    int16_t startAddress;
    uint8_t functionCode;
    uint8_t byteCount;         // function code 3: the byte count of the reply
    std::string_view status;   // lblStatus after a normal reply; empty: unchanged
    SettingsFill fill;         // function code 3: the boxes the data fills
    std::string_view failure;  // lblStatus after an exception reply; empty: unchanged
};

inline constexpr std::array<SettingsReply, 5> kSettingsReplies{{
    {20, 16, 0, "Lock", SettingsFill::None, ""},             // IP_Filter_Lock
    {24, 16, 0, "Unlock", SettingsFill::None, ""},           // IP_Filter_UnLock
    {25, 16, 0, "", SettingsFill::None, ""},                 // GetConnectSetting (write)
    {20, 3, 8, "", SettingsFill::FilterState, "Exception"},  // IP_Filter_State
    {25, 3, 12, "", SettingsFill::NetworkSettings, ""},      // GetConnectSetting (read)
}};

// ---- Messages ------------------------------------------------------------------------

enum class ReplyFunction { FC16, FC3, FC4 };

// The message of an exception reply with this exception code.
QString ExceptionMessage(ReplyFunction handler, uint8_t exceptionCode);
// The message of a reply with an unexpected function code.
QString InvalidReplyMessage(ReplyFunction handler);

// ---- Pure interpretation -------------------------------------------------------------

// What a handler looks at besides the reply.
struct ReplySituation {
    bool abort = false;               // AbortFlag
    int16_t settingStartAddress = 0;  // the settings frame the reply answers (0: none)
    bool batchRun = false;            // RunBatchInProc
    bool sendButton = false;          // SendBtnflg
    QString treeString;               // TreeString
    QString panelParameter;           // cbo_1_Read
    QString panelCard;                // CardNo_ComboBox
    QString rowCommand;               // MSFlexGrid1 (RowPosition, 1)
    QString rowCard;                  // MSFlexGrid1 (RowPosition, 2)
    QString rowParameter;             // MSFlexGrid1 (RowPosition, 3)
    bool getVelocity = false;         // chkGetVelocity ticked
    // The reply never came (the request was given up or the connection
    // ended): the zeros in its place bring no invalid-reply message.
    bool unanswered = false;
};

using Octets = std::array<uint8_t, 4>;

// What a handler writes and shows for a reply, in this order.
struct ReplyOutcome {
    // The reply row from column 5 on (function codes 16 and 3).
    frame_log::RowTexts row;
    // The function-code cell (r, 5) becomes the current cell, painted red.
    bool functionCodeRed = false;
    // The network-settings window.
    std::optional<QString> filterStatus;
    std::optional<std::array<Octets, 2>> filterRange;      // first, second address
    std::optional<std::array<Octets, 3>> networkSettings;  // address, mask, gateway
    bool batchError = false;                               // BatchErrorFlag set
    // The panel's read-back box and its text.
    ReadBackValue readBack = ReadBackValue::None;
    QString readBackText;
    std::optional<QString> message;
    bool displayCurrentValues = false;  // the reply goes on to DisplayCurrentValues
    bool batchEnd = false;              // BatchEndPending ends the batch run
};

ReplyOutcome InterpretFC16Reply(const QByteArray& reply, const ReplySituation& situation);
ReplyOutcome InterpretFC3Reply(const QByteArray& reply, const ReplySituation& situation);
ReplyOutcome InterpretFC4Reply(const QByteArray& reply, const ReplySituation& situation);

// ---- The handlers ----------------------------------------------------------------------

// The network-settings window, as the reply handlers write it.
struct SettingsWindowPort {
    // lblStatus: "Lock", "Unlock" or "Exception".
    std::function<void(const QString& status)> ShowFilterStatus;
    // txt_FrmIP1 to txt_FrmIP4 and txt_ToIP1 to txt_ToIP4.
    std::function<void(const Octets& from, const Octets& to)> ShowFilterRange;
    // txtSetIP1 to txtSetIP4, txtSetMask1 to txtSetMask4, txtSetGate1 to txtSetGate4.
    std::function<void(const Octets& address, const Octets& mask, const Octets& gateway)>
        ShowNetworkSettings;
};

// What the handlers read and write.
struct ReplyContext {
    // The response logs.
    FlexGrid& FC16_ResponseFlexGrid;
    FlexGrid& FC3_ResponseFlexGrid;
    const bool& AbortFlag;
    const bool& PollingFlag;
    // RunBatchInProc, and the batch end a read reply brings.
    BatchMode& batch;
    // What decides whether a read value is shown: SendBtnflg, TreeString,
    // the command table (the row RowPosition, and RunInProgress: a batch
    // run is sending it), the panel (cbo_1_Read, CardNo_ComboBox) and
    // chkGetVelocity.
    const bool& SendBtnflg;
    const QString& TreeString;
    const CommandTable& table;
    // The panel's read-back boxes txt_1_Read and txt_1_Write are written.
    const ParameterPanel& Panel;
    const QCheckBox& chkGetVelocity;
    SettingsWindowPort settingsWindow;
    // The position display, with the request the reply answers (a read of
    // one axis names its axis by its first register).
    std::function<void(const QByteArray& bCurrentValues, const RequestRecord& request)>
        DisplayCurrentValues;
    // A position query went unanswered: the value boxes are shown greyed
    // until a reply gives them new values.
    std::function<void()> PositionsNotCurrent;
    // Closing the exchange.
    QTimer& CurrentPositionTimer;
    CommandButtonLock& commandButtons;
};

// What a handler tells the sender whose reply it handled.
struct ReplyResult {
    bool exception = false;  // an exception reply
};

// The closing steps run however the wait ended.
ReplyResult HandleFC16Reply(ReplyContext& context, const HandedReply& reply);
ReplyResult HandleFC3Reply(ReplyContext& context, const HandedReply& reply);
ReplyResult HandleFC4Reply(ReplyContext& context, const HandedReply& reply);

class ReplyHandlers {
  public:
    explicit ReplyHandlers(ReplyContext context) : context_(std::move(context)) {}

    ReplyResult FC16_Response(const HandedReply& reply) { return HandleFC16Reply(context_, reply); }
    ReplyResult FC3_Response(const HandedReply& reply) { return HandleFC3Reply(context_, reply); }
    ReplyResult FC4_Response(const HandedReply& reply) { return HandleFC4Reply(context_, reply); }

  private:
    ReplyContext context_;
};
