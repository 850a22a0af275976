/*
 * Reads the Modbus port from the environment, falling back to 502, and turns a padded text into an
 * IPv4 address by trimming blanks, tabs and NULs at both ends and parsing what remains with
 * inet_pton.
 */
#include "platform/controller_address.h"

#include <arpa/inet.h>

#include <cstdlib>

namespace {

constexpr uint16_t kModbusPort = 502;

bool IsPadding(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(u'\0');
}

}  // namespace

uint16_t ModbusPort() {
    const QByteArray text = qgetenv("NXK_MODBUS_PORT");
    if (text.isEmpty()) return kModbusPort;
    char* end = nullptr;
    const long port = std::strtol(text.constData(), &end, 10);
    // A trailing non-digit, as in "502x", or a value outside 1 to 65535 falls back to 502.
    if (*end != '\0' || port < 1 || port > 65535) return kModbusPort;
    return static_cast<uint16_t>(port);
}

std::optional<QHostAddress> ControllerAddress(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsPadding(text.at(first))) ++first;
    while (last > first && IsPadding(text.at(last - 1))) --last;
    const QByteArray address = text.mid(first, last - first).toLatin1();
    in_addr parsed{};
    // An inner NUL would cut the C string short, so such text is refused rather than parsed from
    // its prefix.
    if (address.isEmpty() || address.contains('\0') ||
        ::inet_pton(AF_INET, address.constData(), &parsed) != 1)
        return std::nullopt;
    // s_addr is in network byte order; ntohl gives the host-order value the integer constructor of
    // QHostAddress takes.
    return QHostAddress(ntohl(parsed.s_addr));
}
