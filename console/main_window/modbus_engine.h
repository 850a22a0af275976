// The console's Modbus/TCP engine on the socket Winsock1: connecting and
// closing it, the reply framer, the sender of every request frame with its
// reply wait, the data-arrival handler that routes each reply into the reply
// buffer of its function code, the send-status texts and the response-time
// display Timer1.
//
// The engine is the FrameSender of every road. It works on the window's
// variables and controls it is given; the socket's connect, close and error
// events and the reply handlers are handed back through Handlers.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "main_window/modbus_frame.h"
#include "main_window/reply_framer.h"
#include "main_window/reply_handlers.h"
#include "sending/frame_sender.h"

class QTcpSocket;
class QTimer;
class StatusPanels;

class ModbusEngine : public QObject, public FrameSender {
    Q_OBJECT
  public:
    // Socket state "connected".
    static constexpr int kSocketConnected = 7;

    // The window's variables the engine reads and writes.
    struct Variables {
        const int32_t& MBResponseTimeout;
        const bool& AbortFlag;
        const bool& RunBatchInProc;
        const int16_t& iTransactionID;
        int16_t& SettingStartAddress;
        uint32_t& SendTick;
        int32_t& lCounterFC16;
        int32_t& lCounterFC3;
        QByteArray& FC16ReplyBuffer;
        QByteArray& FC3ReplyBuffer;
        QByteArray& FC4ReplyBuffer;
    };

    // Where the engine hands on.
    struct Handlers {
        // The socket's events: connected, closed by the controller, failed.
        std::function<void()> Winsock1_Connect;
        std::function<void()> Winsock1_Close;
        std::function<void()> Winsock1_Error;
        // The reply handlers, told how the wait ended (a function-code-3
        // reply handed on by the data-arrival handler is Answered).
        std::function<ReplyResult(modbus::ReplyWait)> FC16_Response;
        std::function<ReplyResult(modbus::ReplyWait)> FC3_Response;
        std::function<ReplyResult(modbus::ReplyWait)> FC4_Response;
        // The request row of a frame log (function code 16 or 3) for the
        // frame just sent, in row r.
        std::function<void(uint8_t functionCode, int32_t r, const QByteArray& frame)> LogRequestRow;
        // ShowDisableCommandButton.
        std::function<void()> LockCommandButtons;
    };

    // Wires the socket's and Timer1's signals.
    ModbusEngine(QTcpSocket& Winsock1, QTimer& Timer1, StatusPanels& status, Variables variables,
                 Handlers handlers);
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
    // codes 16 and 4 then wait for the reply that carries the transaction id
    // written in the frame (or for the operator's abort or give-up) and hand
    // it to the reply handler of their function code; function code 3 waits
    // only while RunBatchInProc is set, and otherwise leaves the reply to the
    // data-arrival handler (SentWithoutWait). Function codes 16 and 3 are
    // logged.
    SendOutcome Send(FunctionCode code, const QByteArray& frame) override;
    int16_t TransactionId() const override { return v_.iTransactionID; }
    void ExpectSettingsReply(int16_t startAddress) override;

    // How many reply waits have ended without their reply (the operator's
    // abort, or giving up at the response time-out) since the engine was
    // made. A batch run compares it before and after to tell whether every
    // row it sent was answered.
    uint32_t UnansweredWaits() const { return unansweredWaits_; }

    // ---- The socket's other events and Timer1 ----

    // One whole reply: stored in the reply buffer of its function code.
    void DataArrival(const QByteArray& reply);
    void SendProgress();
    void SendComplete();
    // Timer1_Timer: the response time so far; after 1000 ms the command
    // buttons are locked.
    void Timer1Tick();

  private:
    // Feeds the arrived bytes to the framer and hands on every whole reply.
    void OnReadyRead();
    // Raises the error event once, after the socket's own signal has
    // returned (its handler may wait and reconnect the same socket).
    void ReportError();
    // Puts a frame on the socket; false (after reporting a socket error)
    // when it could not be sent.
    bool Write(const QByteArray& frame);
    // SendTick taken now, and Timer1 started.
    void StartResponseClock();

    enum class WaitEnd { Answered, Aborted, TimedOut, ProgramEnding };
    // The reply wait: until replyBuffer holds the reply with the request's
    // transaction id, AbortFlag is set, or the operator gives up after a
    // time-out.
    WaitEnd WaitForReply(const QByteArray& replyBuffer, const QByteArray& request);
    // The exchange after a waiting send: the wait, then (an unanswered wait
    // stops Timer1 and leaves 10 zero bytes) the response time and the reply
    // handler.
    SendOutcome AwaitReply(FunctionCode code, const QByteArray& request);
    // Hands the reply buffer of code to its handler.
    ReplyResult HandleReply(FunctionCode code, modbus::ReplyWait wait);
    QByteArray& ReplyBuffer(FunctionCode code);
    // Status panel 6: prefix, the milliseconds since SendTick, " [ms]".
    void ShowResponseTime(const QString& prefix);

    QTcpSocket& socket_;
    QTimer& timer1_;
    StatusPanels& status_;
    Variables v_;
    Handlers on_;

    ReplyFramer framer_;
    // Counts the socket's lives (each connect start and each close), so that
    // an error reported for an earlier life is not raised again.
    uint64_t generation_ = 0;
    bool closing_ = false;
    bool errorReported_ = false;
    uint32_t unansweredWaits_ = 0;
};
