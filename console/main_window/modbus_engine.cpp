#include "main_window/modbus_engine.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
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
    std::optional<RequestRecord> record = PutOnWire(code, frame, false);
    if (!record) return SendOutcome::NotConnected;
    // Outside a batch run the reply of a read reaches FC3_Response through
    // the data-arrival handler.
    if (code == FunctionCode::FC3 && !v_.RunBatchInProc) {
        Open(std::move(*record), false);
        return SendOutcome::SentWithoutWait;
    }
    StartResponseClock();
    return AwaitReply(Open(std::move(*record), true));
}

SendOutcome ModbusEngine::Poll(const QByteArray& frame) {
    std::optional<RequestRecord> record = PutOnWire(FunctionCode::FC3, frame, true);
    if (!record) return SendOutcome::NotConnected;
    Open(std::move(*record), false);
    return SendOutcome::SentWithoutWait;
}

std::optional<RequestRecord> ModbusEngine::PutOnWire(FunctionCode code, const QByteArray& frame,
                                                     bool poll) {
    if (!Connected() || !Write(frame)) return std::nullopt;
    repaints_.Exchanged();
    RequestRecord record{frame, code, 0, 0, poll};
    // The settings frame announced is the next frame a road sends.
    if (!poll) record.settingStart = std::exchange(x_.SettingStartAddress, int16_t{0});
    int32_t* counter = code == FunctionCode::FC16  ? &x_.lCounterFC16
                       : code == FunctionCode::FC3 ? &x_.lCounterFC3
                                                   : nullptr;
    // Function code 4 is not logged.
    if (counter) {
        *counter = modbus::NextLogRow(*counter);
        record.logRow = *counter;
        logs_.LogRequestRow(static_cast<uint8_t>(code), *counter, frame);
    }
    return record;
}

void ModbusEngine::ExpectSettingsReply(int16_t startAddress) {
    x_.SettingStartAddress = startAddress;
}

void ModbusEngine::StartResponseClock() {
    x_.SendTick = TickCount();
    timer1_.start();
}

// ---- Open requests ------------------------------------------------------------------

ModbusEngine::OpenList::iterator ModbusEngine::Open(RequestRecord record, bool waited) {
    OpenRequest request;
    request.record = std::move(record);
    request.life = generation_;
    request.sentTick = TickCount();
    request.waited = waited;
    const OpenList::iterator opened = open_.insert(open_.end(), std::move(request));
    if (!waited) WatchUnwaited();
    return opened;
}

ModbusEngine::OpenList::iterator ModbusEngine::Answered(FunctionCode code,
                                                        const QByteArray& reply) {
    const std::optional<uint16_t> id = modbus::TransactionId(reply);
    const auto answers = [&](const OpenRequest& r, bool byShape) {
        return r.record.code == code && id && modbus::TransactionId(r.record.frame) == id &&
               r.life == generation_ && !r.reply &&
               (!byShape || modbus::ReplyFitsRequest(reply, r.record.frame));
    };
    const auto find = [&](bool byShape) {
        // The innermost wait first: a request sent while another waits went
        // out later, and its wait is the one on top.
        for (auto r = open_.end(); r != open_.begin();) {
            --r;
            if (r->waited && answers(*r, byShape)) return r;
        }
        for (auto r = open_.begin(); r != open_.end(); ++r)
            if (!r->waited && answers(*r, byShape)) return r;
        return open_.end();
    };
    // Requests with the same id (the id advances only with a handled reply)
    // are told apart by what the reply echoes of them; a reply that fits none
    // of them (cut short, an exception) goes by its id alone.
    const OpenList::iterator fitting = find(true);
    return fitting != open_.end() ? fitting : find(false);
}

bool ModbusEngine::Lost(const OpenRequest& request) const {
    return request.life != generation_ || socket_.state() != QAbstractSocket::ConnectedState;
}

int16_t ModbusEngine::PendingSettingStart() const {
    if (x_.SettingStartAddress != 0) return x_.SettingStartAddress;
    for (auto r = open_.rbegin(); r != open_.rend(); ++r)
        if (r->record.settingStart != 0) return r->record.settingStart;
    return 0;
}

void ModbusEngine::WatchUnwaited() {
    // One wake-up at the earliest time a request nobody waits for is due,
    // and at least once a second, so that a tick count that jumps is seen.
    constexpr int64_t kLongestSleepMs = 1000;
    if (giveUp_.isActive()) return;
    const uint32_t now = TickCount();
    int64_t sleep = kLongestSleepMs;
    bool any = false;
    for (const OpenRequest& r : open_) {
        if (r.waited) continue;
        any = true;
        const int64_t due = int64_t{v_.MBResponseTimeout} - TicksBetween(r.sentTick, now);
        sleep = std::min(sleep, due);
    }
    if (any) giveUp_.start(static_cast<int>(std::max<int64_t>(sleep + 1, 1)));
}

void ModbusEngine::GiveUpUnwaited() {
    CloseUnwaited(
        [this](const OpenRequest& r) {
            return int64_t{TicksBetween(r.sentTick, TickCount())} > v_.MBResponseTimeout;
        },
        modbus::ReplyWait::Unanswered);
    WatchUnwaited();
}

void ModbusEngine::CloseLostUnwaited() {
    // Later, from the event loop: the caller (the disconnected state, a new
    // connect) finishes its work first, and a window being destroyed takes
    // the call with it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            CloseUnwaited([this](const OpenRequest& r) { return r.life != generation_; },
                          modbus::ReplyWait::ConnectionLost);
        },
        Qt::QueuedConnection);
}

void ModbusEngine::CloseUnwaited(const std::function<bool(const OpenRequest&)>& closes,
                                 modbus::ReplyWait wait) {
    // Each handler may let events in: the list is looked at afresh after it.
    for (;;) {
        const auto found = std::find_if(open_.begin(), open_.end(), [&](const OpenRequest& r) {
            return !r.waited && closes(r);
        });
        if (found == open_.end()) return;
        const RequestRecord record = std::move(found->record);
        open_.erase(found);
        HandleRequest(record, kAbortedReply, wait);
    }
}

// ---- The reply wait -----------------------------------------------------------------

ModbusEngine::WaitEnd ModbusEngine::WaitForReply(OpenRequest& request) {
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
            x_.SendTick = request.sentTick;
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

SendOutcome ModbusEngine::AwaitReply(OpenList::iterator request) {
    repaints_.WaitBegins();
    const WaitEnd end = WaitForReply(*request);
    repaints_.WaitEnds();
    const RequestRecord record = std::move(request->record);
    QByteArray reply = request->reply.value_or(QByteArray());
    const uint32_t sentTick = request->sentTick;
    open_.erase(request);
    // The program is ending: no handler runs.
    if (end == WaitEnd::ProgramEnding) return SendOutcome::Aborted;
    modbus::ReplyWait wait = modbus::ReplyWait::Answered;
    if (end != WaitEnd::Answered) {
        timer1_.stop();
        reply = kAbortedReply;
        ReplyBuffer(record.code) = reply;
        wait = modbus::ReplyWait::Unanswered;
    }
    if (end == WaitEnd::ConnectionLost) {
        // The connection's own texts stand; there was no response to time.
        wait = modbus::ReplyWait::ConnectionLost;
    } else {
        if (wait == modbus::ReplyWait::Unanswered)
            status_.SetText(4, QStringLiteral("Send Status: No Response"));
        ShowResponseTime(ResponseTimePrefix(record.code), sentTick);
    }
    const ReplyResult result = HandleRequest(record, reply, wait);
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
    x_.lCounterFC16 = 0;
    x_.lCounterFC3 = 0;
    x_.FC16ReplyBuffer = QByteArray(2, '\0');
    x_.FC3ReplyBuffer = QByteArray(2, '\0');
    x_.FC4ReplyBuffer = QByteArray(2, '\0');
    x_.iTransactionID = 1;
    x_.SettingStartAddress = 0;
    x_.BatchErrorFlag = false;
    open_.clear();
    giveUp_.stop();
}

ReplyResult ModbusEngine::HandleRequest(const RequestRecord& record, const QByteArray& bytes,
                                        modbus::ReplyWait wait) {
    const HandedReply reply{bytes, record, wait};
    ReplyResult result;
    switch (record.code) {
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

ReplyResult ModbusEngine::HandleReply(FunctionCode code, modbus::ReplyWait wait) {
    const RequestRecord record{QByteArray(), code, LogRow(code), x_.SettingStartAddress, false};
    const ReplyResult result = HandleRequest(record, ReplyBuffer(code), wait);
    if (result.settingsAnswered && x_.SettingStartAddress == record.settingStart)
        x_.SettingStartAddress = 0;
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

void ModbusEngine::ShowResponseTime(const QString& prefix, uint32_t sentTick) {
    status_.SetText(
        6, prefix + QString::number(TicksBetween(sentTick, TickCount())) + QStringLiteral(" [ms]"));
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
    FunctionCode code = FunctionCode::FC16;
    switch (modbus::RouteOf(*functionCode)) {
        case modbus::ReplyRoute::FC3:
            code = FunctionCode::FC3;
            // In the abort mode a read reply is not kept.
            x_.FC3ReplyBuffer.clear();
            if (!v_.AbortFlag) x_.FC3ReplyBuffer = reply;
            break;
        case modbus::ReplyRoute::FC4:
            code = FunctionCode::FC4;
            x_.FC4ReplyBuffer = reply;
            break;
        case modbus::ReplyRoute::FC16:
            x_.FC16ReplyBuffer = reply;
            break;
        case modbus::ReplyRoute::None:
            return;
    }
    const OpenList::iterator request = Answered(code, reply);
    // A reply that answers no open request (a late one, whose request was
    // given up) changes nothing more.
    if (request == open_.end()) return;
    const QByteArray& kept = ReplyBuffer(code);
    if (request->waited) {
        // The waiting sender takes over.
        request->reply = kept;
        timer1_.stop();
        return;
    }
    const RequestRecord record = std::move(request->record);
    open_.erase(request);
    HandleRequest(record, kept, modbus::ReplyWait::Answered);
}

void ModbusEngine::SendProgress() {
    status_.SetText(4, QStringLiteral("Send Status: In Progress"));
}

void ModbusEngine::SendComplete() {
    status_.SetText(4, QStringLiteral("Send Status: Send Complete"));
}
