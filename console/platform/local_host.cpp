/*
 * Returns Qt's host name, and picks an IPv4 address by scanning interfaces in the order Qt lists
 * them.
 */
#include "platform/local_host.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

QString LocalHostName() {
    return QHostInfo::localHostName();
}

QString LocalIP() {
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        // Down, not-running and loopback interfaces are skipped.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            // The first IPv4 entry of the first interface that qualifies wins; IPv6 entries are
            // passed over.
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return entry.ip().toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}
