// The request/reply exchange straight on a connected QTcpSocket's
// descriptor. The socket's own buffered path turns its write notifier on
// and off for every frame and checks the read size before every read; on
// the glib event loop each such turn wakes the loop. A frame written and a
// reply taken here cost one system call each, as on a plain socket. The
// socket keeps everything else: connecting, closing, errors, and the bytes
// that arrive between exchanges.
#pragma once

#include <QByteArray>

class QAbstractSocket;

namespace socket_io {

// Writes what the descriptor takes at once, without waiting. Returns the
// number of bytes written: all of them, part of them when the send buffer
// is full, 0 when none could go (also on an error, which the socket's own
// write of the rest then finds and reports).
qsizetype SendNow(QAbstractSocket& socket, const QByteArray& bytes);

enum class Readiness {
    Nothing,   // the time passed without anything to read
    Readable,  // bytes, the end of the connection or an error wait there
};

// Blocks up to maxMs milliseconds until the descriptor has something to
// read. A socket without a descriptor reports Readable, so that the socket
// itself looks at once.
Readiness WaitReadable(const QAbstractSocket& socket, int maxMs);

// Reads what the descriptor holds, without waiting. Empty when nothing is
// there, and when the connection ended or failed: the caller then lets the
// socket read, which finds the end or the error and raises its events.
QByteArray ReceiveNow(QAbstractSocket& socket);

}  // namespace socket_io
