/*
 * Parses and checks the network-settings box texts: splitting a dotted address into parts,
 * recognising a dotted IPv4 text, joining the address boxes into the reconnect address, and asking
 * the frame builder whether the filter boxes encode.
 */
#include "aux_windows/ethernet_settings_text.h"

#include "aux_windows/serial_console_text.h"

QString GetIpOctet(QStringView ip, uint8_t n) {
    qsizetype p = 0;
    QStringView part;
    for (uint8_t i = 1; i <= n; ++i) {
        const QStringView rest = p < ip.size() ? ip.mid(p) : QStringView();
        if (i > 3) {
            part = rest;
            p = ip.size();
            continue;
        }
        const qsizetype d = rest.indexOf(QLatin1Char('.'));
        part = d < 0 ? rest : rest.first(d);
        // Without a dot, p moves one past the end, so every later part is empty. "10.1" gives "10"
        // and "1", then "" for parts 3 and 4.
        p += d < 0 ? rest.size() + 1 : d + 1;
    }
    return part.toString();
}

bool IsDottedIPv4(QStringView ip) {
    // Exactly three dots are required, so the fourth part, which takes all the remaining text,
    // cannot contain another dot.
    if (ip.count(QLatin1Char('.')) != 3) return false;
    for (uint8_t n = 1; n <= 4; ++n) {
        if (!IsOctetText(GetIpOctet(ip, n))) return false;
    }
    return true;
}

std::optional<QString> NetworkAddressToSet(const NetworkSettingsTexts& boxes) {
    for (const std::array<QString, 4>* row : {&boxes.address, &boxes.mask, &boxes.gateway}) {
        for (const QString& octet : *row) {
            if (!IsOctetText(octet)) return std::nullopt;
        }
    }
    QString address;
    for (std::size_t i = 0; i < boxes.address.size(); ++i) {
        if (i > 0) address += QLatin1Char('.');
        address += QString::number(boxes.address[i].toInt());
    }
    return address;
}

bool FilterRangeSendable(const NetworkSettingsTexts& boxes) {
    return BuildSettingsWriteFrame(u"IP_Filter_Lock", boxes, 0).ok();
}
