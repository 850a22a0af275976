// The console's Modbus/TCP engine on the socket Winsock1: connecting and
// closing it, the reply framer, the sender of every request frame with its
// reply wait, the data-arrival handler that routes each reply into the reply
// buffer of its function code, the send-status texts and the response-time
// display Timer1.
//
// The reply wait blocks on the socket itself, in slices of at most
// kWaitSliceMs, so that a reply is taken the moment it arrives; between
// slices it delivers the window's events (Abort, a second Send, the
// program's end), and while replies come within their first slice (a batch
// run against a quick controller) it still delivers them once a slice's
// time has passed since it last did. It paints nothing itself: it tells
// the repaint throttle when a request goes out, a reply is awaited and a
// reply has been handled, and the window repaints at the throttle's pace;
// a repaint that a handled reply brings comes once the data-arrival
// handler's work is over, in the same wake-up.
//
// The engine owns the exchange: the open requests with their transaction
// ids (open_requests.h), the frame-log counters, SendTick, the settings
// frame announced and the wait. It is the FrameSender of every road.
//
// Each request takes the next transaction id as it goes on the wire, so a
// request sent while another waits carries an id of its own, and the engine
// writes that id into the frame it sends. A reply answers the open request
// of its connection that carries its id and function code; only such a
// reply reads "Send Status: Response Arrived" in status panel 4, and it
// reaches its handler as an argument together with the record of its
// request. A reply that answers no open request changes nothing.
//
// An exchange also ends without its reply: a wait ends at the operator's
// Abort, at Yes to the time-out question ("Send Status: No Response"), or
// as soon as the connection is gone (the same text, unless the socket's
// error has its own); a request nobody waits for is given up once it has
// been unanswered for the response time-out, or closed when the connection
// is gone. Its handler then runs on 10 zero bytes, without the
// invalid-reply message. The socket's connect, close and error events go
// back to the connection state through SocketEvents.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "main_window/modbus_frame.h"
#include "main_window/open_requests.h"
#include "main_window/reply_framer.h"
#include "main_window/reply_handlers.h"
#include "main_window/request_record.h"
#include "sending/frame_sender.h"

class CommandButtonLock;
class FrameLogs;
class QTcpSocket;
class RepaintThrottle;
class StatusPanels;

class ModbusEngine : public QObject, public FrameSender {
    Q_OBJECT
  public:
    // Socket state "connected".
    static constexpr int kSocketConnected = 7;

    // The window's variables the engine reads.
    struct Variables {
        const int32_t& MBResponseTimeout;
        const bool& AbortFlag;
        // A batch run: function-code-3 reads wait for their replies.
        const bool& RunBatchInProc;
    };

    // The socket's events: connected, closed by the controller, failed.
    struct SocketEvents {
        std::function<void()> Winsock1_Connect;
        std::function<void()> Winsock1_Close;
        std::function<void()> Winsock1_Error;
    };

    // Wires the socket's and Timer1's signals. The engine logs its requests
    // in logs, hands replies to replies, locks commandButtons when a request
    // stays outstanding and tells repaints when requests and replies come.
    ModbusEngine(QTcpSocket& Winsock1, QTimer& Timer1, StatusPanels& status,
                 CommandButtonLock& commandButtons, FrameLogs& logs, ReplyHandlers& replies,
                 RepaintThrottle& repaints, Variables variables, SocketEvents events);
    ~ModbusEngine() override;

    // ---- The socket ----

    // 0 closed, 7 connected, other values in between.
    int State() const;
    bool Connected() const override { return State() == kSocketConnected; }
    // A connect has been started and has neither succeeded nor failed yet.
    bool ConnectPending() const;
    // Starts connecting to the address a text names (blanks and NULs around
    // it ignored), on the controller port. A text that names no IPv4 address
    // starts nothing: the socket simply stays closed.
    void StartConnect(const QString& address);
    // Closes the socket without raising its close event; whatever was
    // collected of a reply is dropped.
    void Close();
    // The controller's address as text while connected.
    QString RemoteHostIP() const;
    // The PC's own address: while connected, the address the socket uses;
    // otherwise this computer's address (LocalIP()).
    QString LocalHostIP() const;

    // ---- The sender ----

    // Sends a finished request frame while the socket is connected;
    // otherwise returns NotConnected at once and changes nothing. Function
    // codes 16 and 4 then wait for their reply (or for the operator's abort
    // or give-up, or the end of the connection) and hand it to the reply
    // handler of their function code; function code 3 waits only while
    // RunBatchInProc is set, and otherwise leaves the reply to the
    // data-arrival handler (SentWithoutWait). Function codes 16 and 3 are
    // logged.
    SendOutcome Send(FunctionCode code, const QByteArray& frame) override;
    SendOutcome Poll(const QByteArray& frame) override;
    int16_t TransactionId() const override { return static_cast<int16_t>(open_.NextId()); }
    bool Outstanding() const override { return !open_.Empty(); }
    bool PollOpen() const override { return open_.PollOpen(); }
    void ExpectSettingsReply(int16_t startAddress) override;

    // ---- The exchange ----

    // The state at load: transaction id 1, log counters 0, no request open.
    void ClearExchange();

    // ---- The socket's other events and Timer1 ----

    // One whole reply: handed to the request it answers (kept for the
    // sender that waits for it, or handled at once).
    void DataArrival(const QByteArray& reply);
    // "Send Status: In Progress" and "Send Status: Send Complete". The
    // socket's own progress is shown through these only when no reply has
    // come a display frame after it: a reply on time shows "Send Status:
    // Response Arrived" alone, once per exchange.
    void SendProgress();
    void SendComplete();
    // Timer1_Timer: the response time so far; after 1000 ms the command
    // buttons are locked.
    void Timer1Tick();

  private:
    using Request = OpenRequests::Request;
    using Handle = OpenRequests::Handle;

    // Feeds the arrived bytes to the framer and hands on every whole reply.
    void OnReadyRead();
    // Frames the bytes that came and hands each whole reply on.
    void TakeIn(const QByteArray& bytes);
    // Raises the error event once, after the socket's own signal has
    // returned (its handler may wait and reconnect the same socket).
    void ReportError();
    // Puts a frame on the socket and hands it to the network at once; false
    // (after reporting a socket error) when it could not be sent.
    bool Write(const QByteArray& frame);
    // The socket has written bytes: the send status is held back, and shown
    // once it has been held a display frame (of the tick count) without a
    // reply coming.
    void NoteBytesWritten();
    void ShowHeldSendStatus();
    // One slice of a reply wait: blocks until bytes arrive on the socket (and
    // hands them to the framer) or maxMs pass. Without a connected socket it
    // sleeps in the event loop instead.
    void WaitOnSocket(int maxMs);
    // Timer1 counts from sentTick.
    void StartResponseClock(uint32_t sentTick);
    // The window's events delivered by a wait, and when.
    void DeliverEvents();
    // A slice's time has passed since a wait last delivered the window's
    // events.
    bool EventsDue() const;

    // Puts a frame on the socket while it is connected, with the next
    // transaction id written into it, and logs it (function codes 16 and 3):
    // the request opened, or nothing when it could not be sent. A frame
    // other than a position query is the settings frame announced, if any.
    std::optional<Handle> PutOnWire(FunctionCode code, const QByteArray& frame, bool poll,
                                    bool waited);
    // The connection of the request's life is gone.
    bool Lost(const Request& request) const;
    // The requests nobody waits for: given up once unanswered for the
    // response time-out, closed when their connection is gone.
    void WatchUnwaited();
    void GiveUpUnwaited();
    void CloseLostUnwaited();
    // Hands a reply (or the zeros of a missing one) to the handler of its
    // request.
    ReplyResult HandleRequest(const HandedReply& reply);

    enum class WaitEnd { Answered, Aborted, TimedOut, ConnectionLost, ProgramEnding };
    // The reply wait: until the request's reply has come, AbortFlag is set,
    // the connection is gone, or the operator gives up after a time-out.
    WaitEnd WaitForReply(Request& request);
    // The exchange after a waiting send: the wait, then the send status and
    // response time, and the reply handler (on 10 zero bytes when the wait
    // ended without the reply).
    SendOutcome AwaitReply(Handle request);
    // Status panel 6: prefix, the milliseconds since sentTick, " [ms]".
    void ShowResponseTime(const QString& prefix, uint32_t sentTick);

    QTcpSocket& socket_;
    QTimer& timer1_;
    StatusPanels& status_;
    CommandButtonLock& commandButtons_;
    FrameLogs& logs_;
    ReplyHandlers& replies_;
    RepaintThrottle& repaints_;
    Variables v_;
    SocketEvents on_;

    // The rows of the last function-code-16 and -3 requests in the logs.
    int32_t lCounterFC16_ = 0;
    int32_t lCounterFC3_ = 0;
    // When the innermost outstanding wait's request was sent (or the
    // operator chose to wait on): what Timer1 counts from.
    uint32_t sendTick_ = 0;
    // Start register of the network-settings or IP-filter frame about to be
    // sent (20, 24 or 25): the next frame sent takes it into its record. 0
    // when none is announced.
    int16_t settingStartAddress_ = 0;

    ReplyFramer framer_;
    // The requests sent and not closed yet, and the transaction ids.
    OpenRequests open_;
    // Wakes the engine when a request nobody waits for is due to be given up.
    QTimer giveUp_;
    // Counts the socket's lives (each connect start and each close), so that
    // an error reported for an earlier life is not raised again.
    uint64_t generation_ = 0;
    bool closing_ = false;
    bool errorReported_ = false;
    // The send status the socket's progress calls for, not shown yet.
    enum class HeldStatus { None, InProgress, Complete };
    HeldStatus heldStatus_ = HeldStatus::None;
    uint32_t heldSince_ = 0;
    // What panel 4 said when the status was held back.
    QString heldOver_;
    QTimer sendStatusDelay_;
    // When a reply wait last delivered the window's events (tick count).
    uint32_t eventsDelivered_ = 0;
};
