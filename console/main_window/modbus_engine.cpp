#include "main_window/modbus_engine.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "encoding/frame_buffer.h"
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
    giveUp_.setSingleShot(true);
    connect(&giveUp_, &QTimer::timeout, this, &ModbusEngine::GiveUpUnwaited);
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
    CloseLostUnwaited();
    if (const std::optional<QHostAddress> host = ControllerAddress(address))
        socket_.connectToHost(*host, ModbusPort());
}

void ModbusEngine::Close() {
    ++generation_;
    closing_ = true;
    socket_.abort();
    closing_ = false;
    framer_.Clear();
    // A wait for a reply on this connection ends at its next look; the
    // requests nobody waits for are closed once the caller's work is done.
    CloseLostUnwaited();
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
    // Outside a batch run the reply of a read reaches FC3_Response through
    // the data-arrival handler.
    const bool waited = code != FunctionCode::FC3 || v_.RunBatchInProc;
    const std::optional<Handle> request = PutOnWire(code, frame, false, waited);
    if (!request) return SendOutcome::NotConnected;
    if (!waited) return SendOutcome::SentWithoutWait;
    StartResponseClock((*request)->sentTick);
    return AwaitReply(*request);
}

SendOutcome ModbusEngine::Poll(const QByteArray& frame) {
    if (!PutOnWire(FunctionCode::FC3, frame, true, false)) return SendOutcome::NotConnected;
    return SendOutcome::SentWithoutWait;
}

std::optional<ModbusEngine::Handle> ModbusEngine::PutOnWire(FunctionCode code,
                                                            const QByteArray& frame, bool poll,
                                                            bool waited) {
    if (!Connected()) return std::nullopt;
    // The request carries the next id, whatever id its frame was built with.
    const uint16_t id = open_.NextId();
    const QByteArray wire = WithTransactionId(frame, id);
    if (!Write(wire)) return std::nullopt;
    repaints_.Exchanged();
    RequestRecord record{wire, code, 0, 0, poll};
    // The settings frame announced is the next frame a road sends.
    if (!poll) record.settingStart = std::exchange(settingStartAddress_, int16_t{0});
    int32_t* counter = code == FunctionCode::FC16  ? &lCounterFC16_
                       : code == FunctionCode::FC3 ? &lCounterFC3_
                                                   : nullptr;
    // Function code 4 is not logged.
    if (counter) {
        *counter = modbus::NextLogRow(*counter);
        record.logRow = *counter;
        logs_.LogRequestRow(static_cast<uint8_t>(code), *counter, wire);
    }
    const Handle opened = open_.Open(std::move(record), id, generation_, TickCount(), waited);
    if (!waited) WatchUnwaited();
    return opened;
}

void ModbusEngine::ExpectSettingsReply(int16_t startAddress) {
    settingStartAddress_ = startAddress;
}

void ModbusEngine::StartResponseClock(uint32_t sentTick) {
    sendTick_ = sentTick;
    timer1_.start();
}

// ---- Open requests ------------------------------------------------------------------

bool ModbusEngine::Lost(const Request& request) const {
    return request.life != generation_ || socket_.state() != QAbstractSocket::ConnectedState;
}

void ModbusEngine::WatchUnwaited() {
    // One wake-up at the earliest time a request nobody waits for is due,
    // and at least once a second, so that a tick count that jumps is seen;
    // none while no such request is open (polling answered in time would
    // otherwise wake the console once a second for nothing).
    constexpr int64_t kLongestSleepMs = 1000;
    const std::optional<int64_t> due = open_.NextGiveUpIn(TickCount(), v_.MBResponseTimeout);
    if (!due) {
        giveUp_.stop();
        return;
    }
    if (!giveUp_.isActive()) giveUp_.start(static_cast<int>(std::min(*due, kLongestSleepMs) + 1));
}

void ModbusEngine::GiveUpUnwaited() {
    // Each handler may let events in: the books are looked at afresh after it.
    while (const std::optional<HandedReply> given =
               open_.TakeGivenUp(TickCount(), v_.MBResponseTimeout))
        HandleRequest(*given);
    WatchUnwaited();
}

void ModbusEngine::CloseLostUnwaited() {
    // Later, from the event loop: the caller (the disconnected state, a new
    // connect) finishes its work first, and a window being destroyed takes
    // the call with it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            while (const std::optional<HandedReply> lost = open_.TakeLost(generation_))
                HandleRequest(*lost);
            WatchUnwaited();
        },
        Qt::QueuedConnection);
}

// ---- The reply wait -----------------------------------------------------------------

ModbusEngine::WaitEnd ModbusEngine::WaitForReply(Request& request) {
    const auto answered = [&] { return request.reply.has_value(); };
    for (;;) {
        // Abort mode ends the wait in its first pass: no slice is waited.
        if (!v_.AbortFlag && !answered() && !Lost(request)) WaitOnSocket(kWaitSliceMs);
        // Window events are delivered between slices; a reply taken in its
        // first slice is handled at once, the window's events of the
        // meantime coming after it, unless a slice's time has passed since
        // a wait last delivered them: rows of a batch run answered that
        // quickly would otherwise leave the window, and Abort, unanswered
        // until the run ends.
        if (!answered() || v_.AbortFlag || EventsDue()) DeliverEvents();
        if (ProgramEnding()) return WaitEnd::ProgramEnding;
        const bool arrived = answered();
        // The connection is gone: no reply can come any more.
        if (!arrived && Lost(request)) return WaitEnd::ConnectionLost;
        if (v_.AbortFlag) return WaitEnd::Aborted;
        const int64_t waited = TicksBetween(request.sentTick, TickCount());
        if (waited > v_.MBResponseTimeout) {
            const MsgAnswer answer = MsgBox(
                QStringLiteral("The modbus response timeout setting of ") +
                    QString::number(v_.MBResponseTimeout) +
                    QStringLiteral(" milisecond(s) has elapsed.\n") +
                    QStringLiteral("Do you like to abort the response?"),
                MsgButtons::YesNo, MsgIcon::Critical, QStringLiteral("Modbus Response Timeout"));
            if (ProgramEnding()) return WaitEnd::ProgramEnding;
            // A reply that arrived while the question was open is the answer;
            // a connection lost meanwhile ends the wait whatever the answer.
            if (answered()) return WaitEnd::Answered;
            if (Lost(request)) return WaitEnd::ConnectionLost;
            if (answer == MsgAnswer::Yes) return WaitEnd::TimedOut;
            request.sentTick = TickCount();
            sendTick_ = request.sentTick;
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

SendOutcome ModbusEngine::AwaitReply(Handle request) {
    repaints_.WaitBegins();
    const WaitEnd end = WaitForReply(*request);
    repaints_.WaitEnds();
    Request closed = open_.Close(request);
    // A wait this one was sent inside goes on: Timer1 counts for it again;
    // otherwise the response-time display stops.
    if (const Request* outer = open_.InnermostWait())
        StartResponseClock(outer->sentTick);
    else
        timer1_.stop();
    // The program is ending: no handler runs.
    if (end == WaitEnd::ProgramEnding) return SendOutcome::Aborted;
    HandedReply handed{closed.reply.value_or(QByteArray()), std::move(closed.record)};
    if (end != WaitEnd::Answered) {
        handed = WithoutReply(std::move(handed.request), end == WaitEnd::ConnectionLost
                                                             ? modbus::ReplyWait::ConnectionLost
                                                             : modbus::ReplyWait::Unanswered);
        // The progress of the send is no news any more. A lost connection
        // reads as a wait without a reply, unless the socket's error says
        // more.
        heldStatus_ = HeldStatus::None;
        if (end != WaitEnd::ConnectionLost || status_.Text(4) != QLatin1String(kSocketErrorStatus))
            status_.SetText(4, QStringLiteral("Send Status: No Response"));
    }
    // There was no response to time when the connection went first.
    if (end != WaitEnd::ConnectionLost)
        ShowResponseTime(ResponseTimePrefix(handed.request.code), closed.sentTick);
    const ReplyResult result = HandleRequest(handed);
    switch (end) {
        case WaitEnd::Answered:
            return result.exception ? SendOutcome::Exception : SendOutcome::Answered;
        case WaitEnd::TimedOut:
            return SendOutcome::TimedOut;
        case WaitEnd::ConnectionLost:
            return SendOutcome::ConnectionLost;
        case WaitEnd::Aborted:
        case WaitEnd::ProgramEnding:
            break;
    }
    return SendOutcome::Aborted;
}

// ---- The exchange --------------------------------------------------------------------

void ModbusEngine::ClearExchange() {
    lCounterFC16_ = 0;
    lCounterFC3_ = 0;
    settingStartAddress_ = 0;
    open_.Clear();
    giveUp_.stop();
}

ReplyResult ModbusEngine::HandleRequest(const HandedReply& reply) {
    ReplyResult result;
    switch (reply.request.code) {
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
    repaints_.ReplyHandled();
    return result;
}

void ModbusEngine::ShowResponseTime(const QString& prefix, uint32_t sentTick) {
    status_.SetText(
        6, prefix + QString::number(TicksBetween(sentTick, TickCount())) + QStringLiteral(" [ms]"));
}

void ModbusEngine::Timer1Tick() {
    const uint32_t elapsed = TicksBetween(sendTick_, TickCount());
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
    const Handle request = open_.Answer(reply, generation_);
    // A reply that answers no open request (a late one, whose request was
    // given up; a copy; a stray id or function code) changes nothing.
    if (request == open_.End()) return;
    // In the abort mode a read reply is not kept: its handler finds nothing.
    const QByteArray kept =
        request->record.code == FunctionCode::FC3 && v_.AbortFlag ? QByteArray() : reply;
    // The progress of the send is no news any more (nor a wake-up to show it).
    heldStatus_ = HeldStatus::None;
    sendStatusDelay_.stop();
    status_.SetText(4, QStringLiteral("Send Status: Response Arrived"));
    if (request->waited) {
        // The waiting sender takes over; Timer1 stops unless a wait it was
        // sent inside of still has no reply.
        request->reply = kept;
        if (!open_.InnermostWait()) timer1_.stop();
        return;
    }
    HandedReply handed{kept, open_.Close(request).record};
    WatchUnwaited();
    HandleRequest(handed);
}

void ModbusEngine::SendProgress() {
    status_.SetText(4, QStringLiteral("Send Status: In Progress"));
}

void ModbusEngine::SendComplete() {
    status_.SetText(4, QStringLiteral("Send Status: Send Complete"));
}
