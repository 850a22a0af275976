#include "platform/socket_io.h"

#include <poll.h>
#include <sys/socket.h>

#include <QAbstractSocket>
#include <cerrno>

namespace socket_io {

qsizetype SendNow(QAbstractSocket& socket, const QByteArray& bytes) {
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0) return 0;
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL: a peer that reset the connection must not end the
        // console with SIGPIPE.
        const ssize_t n =
            ::send(static_cast<int>(fd), bytes.constData() + sent,
                   static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return sent;
}

Readiness WaitReadable(const QAbstractSocket& socket, int maxMs) {
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0) return Readiness::Readable;
    pollfd p{static_cast<int>(fd), POLLIN, 0};
    const int n = ::poll(&p, 1, maxMs < 0 ? 0 : maxMs);
    // An interrupted poll ends the slice early; the caller's loop waits on.
    return n > 0 ? Readiness::Readable : Readiness::Nothing;
}

QByteArray ReceiveNow(QAbstractSocket& socket) {
    const qintptr fd = socket.socketDescriptor();
    QByteArray taken;
    if (fd < 0) return taken;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::recv(static_cast<int>(fd), chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            taken.append(chunk, n);
            // A full chunk may have left more behind.
            if (static_cast<size_t>(n) == sizeof chunk) continue;
            return taken;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nothing more (EAGAIN), the end of the connection (0) or an error:
        // what was taken so far is handed on; the end or the error is left
        // for the socket to find.
        return taken;
    }
}

}  // namespace socket_io
