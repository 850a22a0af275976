#include "main_window/reply_handlers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

#include "command_table/batch_mode.h"
#include "command_table/command_table.h"
#include "main_window/modbus_frame.h"
#include "main_window/status_bar.h"
#include "panels/parameter_panel.h"
#include "platform/combo_box.h"
#include "platform/flex_grid/flex_grid.h"
#include "platform/latin1_text.h"
#include "platform/message_service.h"

// ---- Messages ----------------------------------------------------------------------------

namespace {

// The texts of the reply messages. A message is its lines joined by line
// feeds; an exception message is the first line of its code (with the
// handler's suffix), then the code's further lines.
struct ExceptionText {
    uint8_t code;
    std::string_view firstLine;
    std::string_view furtherLines;
};

struct HandlerText {
    ReplyFunction handler;
    // Follows the first line of an exception message.
    std::string_view firstLineSuffix;
    // A code without a text of its own: "Exception Code: " with the code and
    // a line of its own, or the short text alone.
    bool numberedUndefinedCode;
    std::string_view invalidReply;
};

struct ReplyMessageTexts {
    std::array<ExceptionText, 6> exceptions;
    std::string_view undefinedCodePrefix;
    std::string_view undefinedCodeLine;
    std::string_view undefinedCodeShort;
    std::array<HandlerText, 3> handlers;
};

constexpr ReplyMessageTexts kReplyMessages{
    {{
        {1, "ILLEGAL FUNCTION",
         "The function code received in the query is not allowed or invalid."},
        {2, "ILLEGAL DATA ADDRESS",
         "Either the\n    - Starting Adress or\n    - the Number of Register\n or both are "
         "invalid."},
        {3, "ILLEGAL DATA VALUE",
         "Either the\n    - Requested Number of Register or\n    - the Byte Count\n or both are "
         "invalid."},
        {4, "SLAVE DEVICE FAILURE",
         "Wrong Function Parameter has been send.\nThe requested action has not been excecuted."},
        {6, "SLAVE DEVICE BUSY",
         "The Motion Control Buffer is full.\nThe client should retransmit the message\nlater "
         "when the buffer is free."},
        {11, "GATEWAY TARGET DEVICE FAILED TO RESPOND", "- Wrong Card Number."},
    }},
    "Exception Code: ",
    "This Exception Code has not been defined!",
    "BUG!!  Exception Code not defined!",
    {{
        {ReplyFunction::FC16, "", true,
         "Invalid response for the Modbus Function Code 16.\nThis Response is not according to "
         "modbus protocol!"},
        {ReplyFunction::FC3, "", false,
         "Invalid Function Code 3 Modbus Response.\nThis Response is not according to modbus "
         "protocol!"},
        {ReplyFunction::FC4, " (FC = 04)", false,
         "Invalid Function Code 04 Modbus Response.\nThis Response is not according to modbus "
         "protocol!"},
    }},
};

const HandlerText& HandlerTexts(ReplyFunction handler) {
    for (const HandlerText& texts : kReplyMessages.handlers) {
        if (texts.handler == handler) return texts;
    }
    return kReplyMessages.handlers.front();
}

}  // namespace

QString ExceptionMessage(ReplyFunction handler, uint8_t exceptionCode) {
    const HandlerText& texts = HandlerTexts(handler);
    for (const ExceptionText& exception : kReplyMessages.exceptions) {
        if (exception.code != exceptionCode) continue;
        return Latin1(exception.firstLine) + Latin1(texts.firstLineSuffix) + QLatin1Char('\n') +
               Latin1(exception.furtherLines);
    }
    if (!texts.numberedUndefinedCode) return Latin1(kReplyMessages.undefinedCodeShort);
    return Latin1(kReplyMessages.undefinedCodePrefix) + QString::number(exceptionCode) +
           QLatin1Char('\n') + Latin1(kReplyMessages.undefinedCodeLine);
}

QString InvalidReplyMessage(ReplyFunction handler) {
    return Latin1(HandlerTexts(handler).invalidReply);
}

// ---- Pure interpretation ---------------------------------------------------------------

namespace {

// Bytes of a reply and the columns of its row.
constexpr int kByteCountAt = 8;
constexpr int kExceptionCodeAt = 8;
constexpr int kEchoedStartAt = 8;
constexpr int kFirstValueAt = 9;
constexpr int kFunctionCodeCol = 5;
constexpr int kSecondCol = 6;
constexpr int kThirdCol = 7;
constexpr int kFirstRegisterCol = 7;
// Register cells of a function-code-3 row emptied in the abort mode: those
// of a position reply, and of a velocity reply while "Get Velocity" is ticked.
constexpr int kLastPositionCol = 22;
constexpr int kLastVelocityCol = 30;
// The size of the buffer an aborted wait leaves.
constexpr int kAbortedReplySize = 10;

QByteArray ZeroFilled(const QByteArray& reply) {
    QByteArray bytes = reply;
    if (bytes.size() < kAbortedReplySize) bytes.resize(kAbortedReplySize, '\0');
    return bytes;
}

const ReadBackCommand* FindReadBack(uint8_t functionCode, const QString& name) {
    for (const ReadBackCommand& command : kReadBackCommands) {
        if (command.functionCode == functionCode && name == Latin1(command.name)) return &command;
    }
    return nullptr;
}

const SettingsReply* FindSettingsReply(uint8_t functionCode, int16_t startAddress) {
    for (const SettingsReply& reply : kSettingsReplies) {
        if (reply.functionCode == functionCode && reply.startAddress == startAddress) return &reply;
    }
    return nullptr;
}

// Whether the panel shows the value of a read reply of command.
bool ValueShown(const ReadBackCommand& command, const ReplySituation& s) {
    if (!s.batchRun) return !command.needsSendButton || s.sendButton;
    // In a batch run: only while the panel shows the row being sent.
    return s.panelCard == s.rowCard && s.rowCommand == s.treeString &&
           (!command.matchesRowParameter || s.panelParameter == s.rowParameter);
}

// The read-back value of command from the reply; false when the reply does
// not hold it.
bool ReadValue(const ReadBackCommand& command, const QByteArray& reply, ReplyOutcome& out) {
    switch (command.value) {
        case ReadBackValue::None:
            return true;
        case ReadBackValue::LowByte: {
            const std::optional<uint8_t> low = modbus::Byte(reply, kFirstValueAt + 1);
            if (!low) return false;
            out.readBack = command.value;
            out.readBackText = QString::number(*low);
            return true;
        }
        case ReadBackValue::Signed32: {
            const std::optional<int32_t> value = modbus::Int32(reply, kFirstValueAt);
            if (!value) return false;
            out.readBack = command.value;
            out.readBackText = QString::number(*value);
            return true;
        }
    }
    return true;
}

// The read-back of a normal read reply; false when the reply ended first.
bool ReadBack(uint8_t functionCode, const QByteArray& reply, const ReplySituation& s,
              ReplyOutcome& out) {
    const ReadBackCommand* command = FindReadBack(functionCode, s.treeString);
    if (!command || !ValueShown(*command, s)) return true;
    if (ReadValue(*command, reply, out)) return true;
    out.row.complete = false;
    return false;
}

// The octets of bytes at to at + 4 * N - 1; nullopt when the reply is shorter.
template <size_t N>
std::optional<std::array<Octets, N>> ReadOctets(const QByteArray& reply, int at) {
    std::array<Octets, N> octets{};
    for (size_t i = 0; i < N; ++i) {
        for (size_t j = 0; j < 4; ++j) {
            const std::optional<uint8_t> byte =
                modbus::Byte(reply, at + static_cast<int>(4 * i + j));
            if (!byte) return std::nullopt;
            octets[i][j] = *byte;
        }
    }
    return octets;
}

// The data of a normal function-code-3 reply to a settings read.
void FillSettings(const SettingsReply& settings, const QByteArray& reply, ReplyOutcome& out) {
    if (settings.fill == SettingsFill::FilterState) {
        const auto range = ReadOctets<2>(reply, kFirstValueAt);
        if (!range) {
            out.row.complete = false;
            return;
        }
        const bool noFilter = *range == std::array<Octets, 2>{};
        out.filterStatus = noFilter ? QStringLiteral("Unlock") : QStringLiteral("Lock");
        if (!noFilter) out.filterRange = range;
    } else if (settings.fill == SettingsFill::NetworkSettings) {
        const auto network = ReadOctets<3>(reply, kFirstValueAt);
        if (!network) {
            out.row.complete = false;
            return;
        }
        out.networkSettings = network;
    }
}

// The first steps of an exception reply, which hold whatever follows: the
// function-code cell red, the batch error, the batch end of a read.
void StartException(uint8_t functionCode, ReplyOutcome& out, bool logged, bool read) {
    out.functionCodeRed = logged;
    out.batchError = true;
    out.batchEnd = read;
    if (logged) out.row.cells.push_back({kFunctionCodeCol, frame_log::ByteText(functionCode)});
}

// The exception code's cell and message; a reply without a code ends here.
void FinishException(ReplyFunction handler, const QByteArray& reply, ReplyOutcome& out,
                     bool logged) {
    const std::optional<uint8_t> code = modbus::Byte(reply, kExceptionCodeAt);
    if (!code) {
        out.row.complete = false;
        return;
    }
    if (logged) frame_log::AppendField(out.row, reply, kExceptionCodeAt, 1, kSecondCol);
    out.message = ExceptionMessage(handler, *code);
}

}  // namespace

ReplyOutcome InterpretFC16Reply(const QByteArray& reply, const ReplySituation& s) {
    ReplyOutcome out;
    if (s.abort) {
        const QByteArray bytes = ZeroFilled(reply);
        frame_log::AppendField(out.row, bytes, modbus::kFunctionCodeAt, 1, kFunctionCodeCol);
        frame_log::AppendField(out.row, bytes, kEchoedStartAt, 2, kSecondCol);
        return out;
    }
    const std::optional<uint8_t> functionCode = modbus::FunctionCode(reply);
    if (!functionCode) {
        out.row.complete = false;
        return out;
    }
    switch (*functionCode) {
        case 16: {
            if (!frame_log::AppendField(out.row, reply, modbus::kFunctionCodeAt, 1,
                                        kFunctionCodeCol) ||
                !frame_log::AppendField(out.row, reply, kEchoedStartAt, 2, kSecondCol) ||
                !frame_log::AppendField(out.row, reply, kEchoedStartAt + 2, 2, kThirdCol))
                return out;
            // The settings write reply: the echoed start register is that of
            // the settings write it answers.
            const uint16_t start = *modbus::Word(reply, kEchoedStartAt);
            const SettingsReply* settings = FindSettingsReply(16, s.settingStartAddress);
            if (settings && start == static_cast<uint16_t>(settings->startAddress) &&
                !settings->status.empty())
                out.filterStatus = Latin1(settings->status);
            return out;
        }
        case 0x90:
            StartException(*functionCode, out, true, false);
            FinishException(ReplyFunction::FC16, reply, out, true);
            return out;
        default:
            if (!s.unanswered) out.message = InvalidReplyMessage(ReplyFunction::FC16);
            return out;
    }
}

ReplyOutcome InterpretFC3Reply(const QByteArray& reply, const ReplySituation& s) {
    ReplyOutcome out;
    if (s.abort) {
        const QByteArray bytes = ZeroFilled(reply);
        frame_log::AppendField(out.row, bytes, modbus::kFunctionCodeAt, 1, kFunctionCodeCol);
        frame_log::AppendField(out.row, bytes, kByteCountAt, 1, kSecondCol);
        const int lastCol = s.getVelocity ? kLastVelocityCol : kLastPositionCol;
        for (int col = kFirstRegisterCol; col <= lastCol; ++col) out.row.cells.push_back({col, {}});
        out.displayCurrentValues = true;
        return out;
    }
    const std::optional<uint8_t> functionCode = modbus::FunctionCode(reply);
    if (!functionCode) {
        out.row.complete = false;
        return out;
    }
    const SettingsReply* settings = FindSettingsReply(3, s.settingStartAddress);
    switch (*functionCode) {
        case 3: {
            if (!frame_log::AppendField(out.row, reply, modbus::kFunctionCodeAt, 1,
                                        kFunctionCodeCol) ||
                !frame_log::AppendField(out.row, reply, kByteCountAt, 1, kSecondCol))
                return out;
            const int length = *modbus::Word(reply, 4);
            frame_log::AppendRegisterTexts(out.row, reply, kFirstValueAt, kFirstRegisterCol,
                                           length + 5);
            if (!out.row.complete) return out;
            // The settings read reply: its byte count is that of the settings
            // read it answers; any other reply is an ordinary read reply.
            if (settings && *modbus::Byte(reply, kByteCountAt) == settings->byteCount) {
                FillSettings(*settings, reply, out);
                return out;
            }
            if (!ReadBack(3, reply, s, out)) return out;
            out.displayCurrentValues = true;
            out.batchEnd = true;
            return out;
        }
        case 0x83:
            StartException(*functionCode, out, true, true);
            if (settings && !settings->failure.empty())
                out.filterStatus = Latin1(settings->failure);
            FinishException(ReplyFunction::FC3, reply, out, true);
            return out;
        default:
            if (!s.unanswered) out.message = InvalidReplyMessage(ReplyFunction::FC3);
            return out;
    }
}

ReplyOutcome InterpretFC4Reply(const QByteArray& reply, const ReplySituation& s) {
    ReplyOutcome out;
    if (s.abort) return out;
    const std::optional<uint8_t> functionCode = modbus::FunctionCode(reply);
    if (!functionCode) {
        out.row.complete = false;
        return out;
    }
    switch (*functionCode) {
        case 4:
            if (!ReadBack(4, reply, s, out)) return out;
            out.batchEnd = true;
            return out;
        case 0x84:
            StartException(*functionCode, out, false, true);
            FinishException(ReplyFunction::FC4, reply, out, false);
            return out;
        default:
            if (!s.unanswered) out.message = InvalidReplyMessage(ReplyFunction::FC4);
            return out;
    }
}

// ---- The handlers ----------------------------------------------------------------------

namespace {

ReplySituation SituationOf(const ReplyContext& c, const HandedReply& reply) {
    ReplySituation s;
    s.unanswered = reply.wait != modbus::ReplyWait::Answered;
    s.abort = c.AbortFlag;
    s.settingStartAddress = reply.request.settingStart;
    s.batchRun = c.batch.RunBatchInProc();
    s.sendButton = c.SendBtnflg;
    s.treeString = c.TreeString;
    s.panelParameter = c.Panel.cbo_Read[1]->text();
    s.panelCard = c.Panel.CardNo_ComboBox->text();
    const FlexGrid& grid = *c.table.MSFlexGrid1;
    const int16_t row = c.table.RowPosition();
    s.rowCommand = grid.textMatrix(row, 1);
    s.rowCard = grid.textMatrix(row, 2);
    s.rowParameter = grid.textMatrix(row, 3);
    s.getVelocity = c.chkGetVelocity.isChecked();
    return s;
}

// Carries an outcome out. log is the reply's response log, or nullptr; r the
// row the reply is logged in (0: none).
void Apply(ReplyContext& c, FlexGrid* log, int r, const HandedReply& handed,
           const ReplyOutcome& out) {
    const QByteArray& reply = handed.bytes;
    if (log && r > 0) WriteReplyCells(*log, r, out.row, out.functionCodeRed);
    const SettingsWindowPort& window = c.settingsWindow;
    if (out.filterStatus && window.ShowFilterStatus) window.ShowFilterStatus(*out.filterStatus);
    if (out.filterRange && window.ShowFilterRange)
        window.ShowFilterRange((*out.filterRange)[0], (*out.filterRange)[1]);
    if (out.networkSettings && window.ShowNetworkSettings) {
        const std::array<Octets, 3>& n = *out.networkSettings;
        window.ShowNetworkSettings(n[0], n[1], n[2]);
    }
    if (out.readBack == ReadBackValue::LowByte) c.Panel.txt_1_Read->setText(out.readBackText);
    if (out.readBack == ReadBackValue::Signed32) c.Panel.txt_1_Write->setText(out.readBackText);
    if (out.message) MsgBox(*out.message);
    if (out.displayCurrentValues && c.DisplayCurrentValues)
        c.DisplayCurrentValues(reply, handed.request);
    if (out.batchEnd) c.batch.ReadReplyHandled();
}

// The closing steps after every reply: the row kept in view, the position
// poll re-armed while polling is on, the command buttons released. After a
// lost connection the disconnected state has its say over the poll and the
// buttons, and keeps it.
void CloseExchange(ReplyContext& c, FlexGrid* log, int r, const HandedReply& reply) {
    if (log && r > 0) KeepRowInView(*log, frame_log::LogKind::Reply, r);
    if (!reply.ConnectionStands()) return;
    if (c.PollingFlag) c.CurrentPositionTimer.start();
    c.commandButtons.Release();
}

// One logged reply: the reply row, the interpretation, the closing steps.
ReplyResult HandleLogged(ReplyContext& c, const HandedReply& reply, FlexGrid& log,
                         ReplyOutcome (*interpret)(const QByteArray&, const ReplySituation&)) {
    const int r = reply.request.logRow;
    const ReplySituation situation = SituationOf(c, reply);
    if (r > 0) WriteReplyRow(log, r, reply.bytes, situation.abort);
    const ReplyOutcome out = interpret(reply.bytes, situation);
    Apply(c, &log, r, reply, out);
    // A position query that went unanswered: its values are no longer current.
    if (reply.request.poll && reply.wait != modbus::ReplyWait::Answered && c.PositionsNotCurrent)
        c.PositionsNotCurrent();
    CloseExchange(c, &log, r, reply);
    return {out.batchError};
}

}  // namespace

ReplyResult HandleFC16Reply(ReplyContext& c, const HandedReply& reply) {
    return HandleLogged(c, reply, c.FC16_ResponseFlexGrid, &InterpretFC16Reply);
}

ReplyResult HandleFC3Reply(ReplyContext& c, const HandedReply& reply) {
    return HandleLogged(c, reply, c.FC3_ResponseFlexGrid, &InterpretFC3Reply);
}

ReplyResult HandleFC4Reply(ReplyContext& c, const HandedReply& reply) {
    const ReplyOutcome out = InterpretFC4Reply(reply.bytes, SituationOf(c, reply));
    Apply(c, nullptr, 0, reply, out);
    CloseExchange(c, nullptr, 0, reply);
    return {out.batchError};
}
