// The one way a built request frame reaches the controller. Every road that
// sends (the panel's Send, the command-table rows, machine data, the
// position poll and zeroing, the emergency stop, the network-settings
// window) takes a FrameSender; the Modbus engine is the one implementation.
#pragma once

#include <QByteArray>
#include <cstdint>

// The function code of a request frame, which chooses its sender.
enum class FunctionCode : uint8_t {
    FC16 = 16,  // write multiple registers
    FC3 = 3,    // read holding registers
    FC4 = 4,    // read input registers
};

// How a send ended, as the road that sent it is told.
enum class SendOutcome {
    // The reply came and its handler has run: a normal reply (or one the
    // handler could not read), or an exception reply.
    Answered,
    Exception,
    // The operator gave up at the response time-out (Yes to the question).
    TimedOut,
    // The operator's Abort ended the wait, or the program is ending.
    Aborted,
    // The connection ended (the controller closed it, it failed, or the
    // operator disconnected) before the reply came; the wait ended then.
    ConnectionLost,
    // Nothing was sent: the socket is not connected, or the frame could not
    // be put on it.
    NotConnected,
    // A function-code-3 read outside a batch run: sent and logged without a
    // wait; its reply is handled when it arrives.
    SentWithoutWait,
};

class FrameSender {
  public:
    virtual ~FrameSender() = default;

    // The socket is connected.
    virtual bool Connected() const = 0;
    // The transaction id the next request carries (iTransactionID): each
    // request takes it as it goes out, and no two open requests carry the
    // same id.
    virtual int16_t TransactionId() const = 0;
    // A request is open: sent, and neither answered, given up nor ended
    // with its connection yet. Its handler, which runs when it closes,
    // re-arms the poll and releases the command buttons.
    virtual bool Outstanding() const = 0;
    // A position query is open.
    virtual bool PollOpen() const = 0;
    // Sends a finished frame of its function code, with the transaction id
    // the request takes written into its bytes 0 and 1, waits where that
    // function code waits, and returns after its reply has been handled.
    virtual SendOutcome Send(FunctionCode code, const QByteArray& frame) = 0;
    // Sends a position query (a finished function-code-3 frame) that never
    // waits, not even in a batch run: its reply is handled when it arrives,
    // and a query left unanswered for the response time-out is given up
    // without a question. SentWithoutWait, or NotConnected.
    virtual SendOutcome Poll(const QByteArray& frame) = 0;
    // The next settings frame has start register startAddress: its reply is
    // shown in the network-settings window (SettingStartAddress).
    virtual void ExpectSettingsReply(int16_t startAddress) = 0;
};
