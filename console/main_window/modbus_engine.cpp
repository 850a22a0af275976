#include "main_window/modbus_engine.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpSocket>
#include <QTimer>
#include <utility>

#include "main_window/modbus_frame.h"
#include "main_window/status_bar.h"
#include "platform/controller_address.h"
#include "platform/event_wait.h"
#include "platform/local_host.h"
#include "platform/message_service.h"
#include "platform/program.h"
#include "platform/repaint_throttle.h"
#include "platform/socket_io.h"
#include "platform/tick_count.h"

namespace {

// What an aborted wait leaves in the reply buffer: function code 0, which the
// reply handlers take for an invalid reply.
const QByteArray kAbortedReply(10, '\0');

void Call(const std::function<void()>& handler) {
    if (handler) handler();
}

// What status panel 6 says before the response time, by function code.
QString ResponseTimePrefix(FunctionCode code) {
    switch (code) {
        case FunctionCode::FC16:
            return QStringLiteral("(FC16) Response Time:  ");
        case FunctionCode::FC3:
            return QStringLiteral("(FC03) Response Time:  ");
        case FunctionCode::FC4:
            break;
    }
    return QStringLiteral("Response Time:  ");
}

}  // namespace

ModbusEngine::ModbusEngine(QTcpSocket& Winsock1, QTimer& Timer1, StatusPanels& status,
                           CommandButtonLock& commandButtons, FrameLogs& logs,
                           ReplyHandlers& replies, RepaintThrottle& repaints, Variables variables,
                           SocketEvents events)
    : socket_(Winsock1),
      timer1_(Timer1),
      status_(status),
      commandButtons_(commandButtons),
      logs_(logs),
      replies_(replies),
      repaints_(repaints),
      v_(variables),
      on_(std::move(events)) {
    connect(&socket_, &QAbstractSocket::connected, this, [this] {
        framer_.Clear();
        Call(on_.Winsock1_Connect);
    });
    connect(&socket_, &QAbstractSocket::disconnected, this, [this] {
        // Our own close raises no close event; after an error the error
        // event speaks for the connection.
        if (closing_ || errorReported_) return;
        Call(on_.Winsock1_Close);
    });
    connect(&socket_, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) {
                // The controller closing the connection is the close event; a
                // slice of the reply wait that found nothing is no fault.
                if (closing_ || error == QAbstractSocket::RemoteHostClosedError ||
                    error == QAbstractSocket::SocketTimeoutError)
                    return;
                ReportError();
            });
    connect(&socket_, &QIODevice::readyRead, this, &ModbusEngine::OnReadyRead);
    connect(&socket_, &QIODevice::bytesWritten, this, &ModbusEngine::NoteBytesWritten);
    connect(&timer1_, &QTimer::timeout, this, &ModbusEngine::Timer1Tick);
    sendStatusDelay_.setSingleShot(true);
    connect(&sendStatusDelay_, &QTimer::timeout, this, &ModbusEngine::ShowHeldSendStatus);
}

ModbusEngine::~ModbusEngine() {
    // The socket goes without raising its events.
    socket_.disconnect(this);
    socket_.abort();
}

// ---- The socket ---------------------------------------------------------------------

int ModbusEngine::State() const {
    switch (socket_.state()) {
        case QAbstractSocket::UnconnectedState:
            return 0;
        case QAbstractSocket::BoundState:
            return 1;
        case QAbstractSocket::ListeningState:
            return 2;
        case QAbstractSocket::HostLookupState:
            return 4;
        case QAbstractSocket::ConnectingState:
            return 6;
        case QAbstractSocket::ConnectedState:
            return kSocketConnected;
        case QAbstractSocket::ClosingState:
            return 8;
    }
    return 0;
}

bool ModbusEngine::ConnectPending() const {
    const auto state = socket_.state();
    return state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState;
}

void ModbusEngine::StartConnect(const QString& address) {
    if (socket_.state() != QAbstractSocket::UnconnectedState) Close();
    ++generation_;
    framer_.Clear();
    if (const std::optional<QHostAddress> host = ControllerAddress(address))
        socket_.connectToHost(*host, ModbusPort());
}

void ModbusEngine::Close() {
    ++generation_;
    closing_ = true;
    socket_.abort();
    closing_ = false;
    framer_.Clear();
}

QString ModbusEngine::RemoteHostIP() const {
    return socket_.peerAddress().toString();
}

QString ModbusEngine::LocalHostIP() const {
    const QHostAddress local = socket_.localAddress();
    if (!Connected() || local.isNull()) return LocalIP();
    // An IPv4 address in IPv6 form is shown as the IPv4 address it holds.
    bool isIPv4 = false;
    const quint32 ipv4 = local.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : local.toString();
}

void ModbusEngine::ReportError() {
    if (errorReported_) return;
    errorReported_ = true;
    const uint64_t life = generation_;
    QMetaObject::invokeMethod(
        this,
        [this, life] {
            errorReported_ = false;
            // A socket closed or restarted since belongs to another life.
            if (life == generation_) Call(on_.Winsock1_Error);
        },
        Qt::QueuedConnection);
}

bool ModbusEngine::Write(const QByteArray& frame) {
    // Straight onto the wire when nothing of an earlier frame still waits in
    // the socket's buffer (which would have to go first).
    const qsizetype sent = socket_.bytesToWrite() == 0 ? socket_io::SendNow(socket_, frame) : 0;
    if (sent == frame.size()) {
        NoteBytesWritten();
        return true;
    }
    // What the descriptor did not take goes through the socket's buffer,
    // which also finds and reports a failed connection.
    const QByteArray rest = frame.mid(sent);
    if (socket_.write(rest) != rest.size()) {
        ReportError();
        return false;
    }
    // On the wire now, not when the event loop next looks at the socket.
    socket_.flush();
    return true;
}

void ModbusEngine::NoteBytesWritten() {
    heldStatus_ = socket_.bytesToWrite() == 0 ? HeldStatus::Complete : HeldStatus::InProgress;
    heldSince_ = TickCount();
    heldOver_ = status_.Text(4);
    if (!sendStatusDelay_.isActive())
        sendStatusDelay_.start(static_cast<int>(RepaintThrottle::kFrameMs));
}

void ModbusEngine::ShowHeldSendStatus() {
    if (heldStatus_ == HeldStatus::None) return;
    const uint32_t held = TicksBetween(heldSince_, TickCount());
    if (held < RepaintThrottle::kFrameMs) {
        sendStatusDelay_.start(static_cast<int>(RepaintThrottle::kFrameMs - held));
        return;
    }
    const HeldStatus status = std::exchange(heldStatus_, HeldStatus::None);
    // Whatever panel 4 was given meanwhile (a socket error, a new
    // connection) is newer than the progress of the send.
    if (status_.Text(4) != heldOver_) return;
    SendProgress();
    if (status == HeldStatus::Complete) SendComplete();
}

// ---- The sender ---------------------------------------------------------------------

SendOutcome ModbusEngine::Send(FunctionCode code, const QByteArray& frame) {
    if (!Connected()) return SendOutcome::NotConnected;
    if (!Write(frame)) return SendOutcome::NotConnected;
    repaints_.Exchanged();
    switch (code) {
        case FunctionCode::FC16:
            x_.lCounterFC16 = modbus::NextLogRow(x_.lCounterFC16);
            StartResponseClock();
            logs_.LogRequestRow(16, x_.lCounterFC16, frame);
            break;
        case FunctionCode::FC3:
            x_.lCounterFC3 = modbus::NextLogRow(x_.lCounterFC3);
            logs_.LogRequestRow(3, x_.lCounterFC3, frame);
            // Outside a batch run the reply reaches FC3_Response through the
            // data-arrival handler.
            if (!v_.RunBatchInProc) return SendOutcome::SentWithoutWait;
            StartResponseClock();
            break;
        case FunctionCode::FC4:
            StartResponseClock();
            break;
    }
    return AwaitReply(code, frame);
}

void ModbusEngine::ExpectSettingsReply(int16_t startAddress) {
    x_.SettingStartAddress = startAddress;
}

void ModbusEngine::StartResponseClock() {
    x_.SendTick = TickCount();
    timer1_.start();
}

// ---- The reply wait -----------------------------------------------------------------

ModbusEngine::WaitEnd ModbusEngine::WaitForReply(const QByteArray& replyBuffer,
                                                 const QByteArray& request) {
    // The id written in the frame, not the live iTransactionID: a poll reply
    // handled during this wait advances iTransactionID.
    const std::optional<uint16_t> expected = modbus::TransactionId(request);
    const auto answered = [&] {
        return expected && modbus::TransactionId(replyBuffer) == expected;
    };
    for (;;) {
        // Abort mode ends the wait in its first pass: no slice is waited.
        if (!v_.AbortFlag && !answered()) WaitOnSocket(kWaitSliceMs);
        // Window events are delivered between slices; a reply taken in its
        // first slice is handled at once, the window's events of the
        // meantime coming after it, unless a slice's time has passed since
        // a wait last delivered them: rows of a batch run answered that
        // quickly would otherwise leave the window, and Abort, unanswered
        // until the run ends.
        if (!answered() || v_.AbortFlag || EventsDue()) DeliverEvents();
        if (ProgramEnding()) return WaitEnd::ProgramEnding;
        const bool arrived = answered();
        if (v_.AbortFlag) return WaitEnd::Aborted;
        const int64_t waited = TicksBetween(x_.SendTick, TickCount());
        if (waited > v_.MBResponseTimeout) {
            const MsgAnswer answer = MsgBox(
                QStringLiteral("The modbus response timeout setting of ") +
                    QString::number(v_.MBResponseTimeout) +
                    QStringLiteral(" milisecond(s) has elapsed.\n") +
                    QStringLiteral("Do you like to abort the response?"),
                MsgButtons::YesNo, MsgIcon::Critical, QStringLiteral("Modbus Response Timeout"));
            if (ProgramEnding()) return WaitEnd::ProgramEnding;
            // A reply that arrived while the question was open is the answer.
            if (answer == MsgAnswer::Yes) return answered() ? WaitEnd::Answered : WaitEnd::TimedOut;
            x_.SendTick = TickCount();
        }
        if (arrived) return WaitEnd::Answered;
    }
}

void ModbusEngine::DeliverEvents() {
    ProcessPendingEvents();
    eventsDelivered_ = TickCount();
}

bool ModbusEngine::EventsDue() const {
    return TicksBetween(eventsDelivered_, TickCount()) >= static_cast<uint32_t>(kWaitSliceMs);
}

void ModbusEngine::WaitOnSocket(int maxMs) {
    // Bytes the socket has taken in but not signalled (a wait inside its own
    // read signal, which does not signal again meanwhile).
    if (socket_.bytesAvailable() > 0) {
        OnReadyRead();
        return;
    }
    if (socket_.state() != QAbstractSocket::ConnectedState) {
        SleepUntilNextEvent(maxMs);
        return;
    }
    // Blocks on the descriptor until bytes arrive or the slice ends, and
    // takes what came.
    if (socket_io::WaitReadable(socket_, maxMs) == socket_io::Readiness::Nothing) return;
    const QByteArray bytes = socket_io::ReceiveNow(socket_);
    if (!bytes.isEmpty()) {
        TakeIn(bytes);
        return;
    }
    // The connection ended or failed: the socket reads once more, finds it
    // and raises its events. (Had the descriptor nothing after all, the
    // socket reports a time-out error, which is no fault of the connection.)
    if (socket_.waitForReadyRead(0) && socket_.bytesAvailable() > 0) OnReadyRead();
}

SendOutcome ModbusEngine::AwaitReply(FunctionCode code, const QByteArray& request) {
    QByteArray& replyBuffer = ReplyBuffer(code);
    repaints_.WaitBegins();
    const WaitEnd end = WaitForReply(replyBuffer, request);
    repaints_.WaitEnds();
    // The program is ending: no handler runs.
    if (end == WaitEnd::ProgramEnding) return SendOutcome::Aborted;
    const bool answered = end == WaitEnd::Answered;
    if (!answered) {
        timer1_.stop();
        replyBuffer = kAbortedReply;
    }
    ShowResponseTime(ResponseTimePrefix(code));
    const ReplyResult result =
        HandleReply(code, answered ? modbus::ReplyWait::Answered : modbus::ReplyWait::Unanswered);
    switch (end) {
        case WaitEnd::Answered:
            return result.exception ? SendOutcome::Exception : SendOutcome::Answered;
        case WaitEnd::TimedOut:
            return SendOutcome::TimedOut;
        case WaitEnd::Aborted:
        case WaitEnd::ProgramEnding:
            break;
    }
    return SendOutcome::Aborted;
}

// ---- The exchange --------------------------------------------------------------------

void ModbusEngine::ClearExchange() {
    x_.lCounterFC16 = 0;
    x_.lCounterFC3 = 0;
    x_.FC16ReplyBuffer = QByteArray(2, '\0');
    x_.FC3ReplyBuffer = QByteArray(2, '\0');
    x_.FC4ReplyBuffer = QByteArray(2, '\0');
    x_.iTransactionID = 1;
    x_.BatchErrorFlag = false;
}

ReplyResult ModbusEngine::HandleReply(FunctionCode code, modbus::ReplyWait wait) {
    // The reply and its row are taken now: a message box of the handler lets
    // other replies in before this one is done.
    const HandedReply reply{ReplyBuffer(code), LogRow(code), wait, x_.SettingStartAddress};
    ReplyResult result;
    switch (code) {
        case FunctionCode::FC16:
            result = replies_.FC16_Response(reply);
            break;
        case FunctionCode::FC3:
            result = replies_.FC3_Response(reply);
            break;
        case FunctionCode::FC4:
            result = replies_.FC4_Response(reply);
            break;
    }
    // The exchange is closed: the next request carries the next id.
    x_.iTransactionID = modbus::NextTransactionId(x_.iTransactionID);
    if (result.exception) x_.BatchErrorFlag = true;
    repaints_.ReplyHandled();
    return result;
}

int32_t ModbusEngine::LogRow(FunctionCode code) const {
    switch (code) {
        case FunctionCode::FC16:
            return x_.lCounterFC16;
        case FunctionCode::FC3:
            return x_.lCounterFC3;
        case FunctionCode::FC4:
            break;
    }
    return 0;
}

QByteArray& ModbusEngine::ReplyBuffer(FunctionCode code) {
    switch (code) {
        case FunctionCode::FC16:
            break;
        case FunctionCode::FC3:
            return x_.FC3ReplyBuffer;
        case FunctionCode::FC4:
            return x_.FC4ReplyBuffer;
    }
    return x_.FC16ReplyBuffer;
}

void ModbusEngine::ShowResponseTime(const QString& prefix) {
    status_.SetText(6, prefix + QString::number(TicksBetween(x_.SendTick, TickCount())) +
                           QStringLiteral(" [ms]"));
}

void ModbusEngine::Timer1Tick() {
    const uint32_t elapsed = TicksBetween(x_.SendTick, TickCount());
    status_.SetText(6, QStringLiteral("(FC16) Response Time:  ") + QString::number(elapsed) +
                           QStringLiteral(" [ms]"));
    if (elapsed > 1000) commandButtons_.Lock();
}

// ---- Data arrival and send status ---------------------------------------------------

void ModbusEngine::OnReadyRead() {
    // What has come, read at its size (readAll reserves a large buffer
    // for a socket each time).
    TakeIn(socket_.read(socket_.bytesAvailable()));
    // A repaint a reply brought comes with this wake-up.
    repaints_.DeliverJoined();
}

void ModbusEngine::TakeIn(const QByteArray& bytes) {
    framer_.Append(bytes, TickCount(), v_.MBResponseTimeout);
    // One reply at a time; a handler that lets events in meanwhile may take
    // later replies out first, in their order.
    while (std::optional<QByteArray> reply = framer_.Next()) DataArrival(*reply);
}

void ModbusEngine::DataArrival(const QByteArray& reply) {
    // The progress of the send is no news any more (nor a wake-up to show it).
    heldStatus_ = HeldStatus::None;
    sendStatusDelay_.stop();
    status_.SetText(4, QStringLiteral("Send Status: Response Arrived"));
    const std::optional<uint8_t> functionCode = modbus::FunctionCode(reply);
    if (!functionCode) return;
    switch (modbus::RouteOf(*functionCode)) {
        case modbus::ReplyRoute::FC3:
            x_.FC3ReplyBuffer.clear();
            if (!v_.AbortFlag) x_.FC3ReplyBuffer = reply;
            if (v_.RunBatchInProc) {
                timer1_.stop();  // the waiting FC3_Send takes over
            } else {
                HandleReply(FunctionCode::FC3, modbus::ReplyWait::Answered);
            }
            break;
        case modbus::ReplyRoute::FC4:
            x_.FC4ReplyBuffer = reply;
            timer1_.stop();
            break;
        case modbus::ReplyRoute::FC16:
            x_.FC16ReplyBuffer = reply;
            timer1_.stop();
            break;
        case modbus::ReplyRoute::None:
            break;
    }
}

void ModbusEngine::SendProgress() {
    status_.SetText(4, QStringLiteral("Send Status: In Progress"));
}

void ModbusEngine::SendComplete() {
    status_.SetText(4, QStringLiteral("Send Status: Send Complete"));
}
