// The request side of the console's connection: the three senders with
// their reply wait, the data-arrival handler that routes each reply into
// the reply buffer of its function code, and the response-time display.
#include <QLabel>

#include "main_window/main_window.h"
#include "main_window/modbus_frame.h"
#include "platform/event_wait.h"
#include "platform/message_service.h"
#include "platform/program.h"
#include "platform/tick_count.h"

namespace {

// What an aborted wait leaves in the reply buffer: function code 0, which the
// reply handlers take for an invalid reply.
const QByteArray kAbortedReply(10, '\0');

}  // namespace

// ---- Senders -------------------------------------------------------------------

void MotionControlProgrammTest::FC16_Send(const QByteArray& bCmdSend) {
    if (Winsock1State() != kSocketConnected) return;
    if (!SendOnWinsock1(bCmdSend)) return;
    lCounterFC16 = modbus::NextLogRow(lCounterFC16);
    SendTick = TickCount();
    Timer1->start();
    LogRequestRow(16, lCounterFC16, bCmdSend);
    if (!AwaitReply(FC16ReplyBuffer, bCmdSend)) return;
    ShowResponseTime(QStringLiteral("(FC16) Response Time:  "));
    FC16_Response();
}

void MotionControlProgrammTest::FC3_Send(const QByteArray& bFC3Send) {
    if (Winsock1State() != kSocketConnected) return;
    if (!SendOnWinsock1(bFC3Send)) return;
    lCounterFC3 = modbus::NextLogRow(lCounterFC3);
    LogRequestRow(3, lCounterFC3, bFC3Send);
    // Outside a batch run the reply reaches FC3_Response through the
    // data-arrival handler.
    if (!RunBatchInProc) return;
    SendTick = TickCount();
    Timer1->start();
    if (!AwaitReply(FC3ReplyBuffer, bFC3Send)) return;
    ShowResponseTime(QStringLiteral("(FC03) Response Time:  "));
    FC3_Response();
}

void MotionControlProgrammTest::FC4_Send(const QByteArray& bFC4Send) {
    if (Winsock1State() != kSocketConnected) return;
    if (!SendOnWinsock1(bFC4Send)) return;
    SendTick = TickCount();
    Timer1->start();
    if (!AwaitReply(FC4ReplyBuffer, bFC4Send)) return;
    ShowResponseTime(QStringLiteral("Response Time:  "));
    FC4_Response();
}

bool MotionControlProgrammTest::SendOnWinsock1(const QByteArray& frame) {
    if (Winsock1->write(frame) == frame.size()) return true;
    ReportWinsock1Error();
    return false;
}

// ---- The reply wait -------------------------------------------------------------

MotionControlProgrammTest::WaitEnd MotionControlProgrammTest::WaitForReply(
    const QByteArray& replyBuffer, const QByteArray& request) {
    // The id written in the frame, not the live iTransactionID: a poll reply
    // handled during this wait advances iTransactionID.
    const std::optional<uint16_t> expected = modbus::TransactionId(request);
    const auto answered = [&] {
        return expected && modbus::TransactionId(replyBuffer) == expected;
    };
    for (;;) {
        ProcessPendingEvents();
        if (ProgramEnding()) return WaitEnd::ProgramEnding;
        const bool arrived = answered();
        if (AbortFlag) return WaitEnd::Aborted;
        const int64_t waited = TicksBetween(SendTick, TickCount());
        if (waited > MBResponseTimeout) {
            const MsgAnswer answer = MsgBox(
                QStringLiteral("The modbus response timeout setting of ") +
                    QString::number(MBResponseTimeout) +
                    QStringLiteral(" milisecond(s) has elapsed.\n") +
                    QStringLiteral("Do you like to abort the response?"),
                MsgButtons::YesNo, MsgIcon::Critical, QStringLiteral("Modbus Response Timeout"));
            if (ProgramEnding()) return WaitEnd::ProgramEnding;
            // A reply that arrived while the question was open is the answer.
            if (answer == MsgAnswer::Yes) return answered() ? WaitEnd::Answered : WaitEnd::Aborted;
            SendTick = TickCount();
        }
        if (arrived) return WaitEnd::Answered;
        SleepUntilNextEvent();
    }
}

bool MotionControlProgrammTest::AwaitReply(QByteArray& replyBuffer, const QByteArray& request) {
    switch (WaitForReply(replyBuffer, request)) {
        case WaitEnd::ProgramEnding:
            return false;
        case WaitEnd::Aborted:
            Timer1->stop();
            replyBuffer = kAbortedReply;
            return true;
        case WaitEnd::Answered:
            return true;
    }
    return true;
}

void MotionControlProgrammTest::ShowResponseTime(const QString& prefix) {
    if (QLabel* panel = StatusPanel(6))
        panel->setText(prefix + QString::number(TicksBetween(SendTick, TickCount())) +
                       QStringLiteral(" [ms]"));
}

void MotionControlProgrammTest::Timer1_Timer() {
    const uint32_t elapsed = TicksBetween(SendTick, TickCount());
    if (QLabel* panel = StatusPanel(6))
        panel->setText(QStringLiteral("(FC16) Response Time:  ") + QString::number(elapsed) +
                       QStringLiteral(" [ms]"));
    if (elapsed > 1000) ShowDisableCommandButton();
}

// ---- Data arrival ----------------------------------------------------------------

void MotionControlProgrammTest::OnWinsock1ReadyRead() {
    framer_.Append(Winsock1->readAll(), TickCount(), MBResponseTimeout);
    // One reply at a time; a handler that lets events in meanwhile may take
    // later replies out first, in their order.
    while (std::optional<QByteArray> reply = framer_.Next()) Winsock1_DataArrival(*reply);
}

void MotionControlProgrammTest::Winsock1_DataArrival(const QByteArray& reply) {
    if (QLabel* panel = StatusPanel(4))
        panel->setText(QStringLiteral("Send Status: Response Arrived"));
    const std::optional<uint8_t> functionCode = modbus::FunctionCode(reply);
    if (!functionCode) return;
    switch (modbus::RouteOf(*functionCode)) {
        case modbus::ReplyRoute::FC3:
            FC3ReplyBuffer.clear();
            if (!AbortFlag) FC3ReplyBuffer = reply;
            if (RunBatchInProc) {
                Timer1->stop();  // the waiting FC3_Send takes over
            } else {
                FC3_Response();
            }
            break;
        case modbus::ReplyRoute::FC4:
            FC4ReplyBuffer = reply;
            Timer1->stop();
            break;
        case modbus::ReplyRoute::FC16:
            FC16ReplyBuffer = reply;
            Timer1->stop();
            break;
        case modbus::ReplyRoute::None:
            break;
    }
}
