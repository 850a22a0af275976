/*
 * Builds the serial console's network commands and reads their answers. WriteNetCommand accepts
 * only texts that IsOctetText passes and joins them into three commands. ParseNetReply steps from
 * one "=" to the next and turns each run of digits and points into four bytes through Quad and
 * Octet.
 */
#include "aux_windows/serial_console_text.h"

#include <optional>

namespace {

constexpr int kFields = 3;
constexpr int kOctets = 4;

bool IsQuadChar(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

// A part of a quad (digits only) as an octet; nullopt when empty or above 255.
std::optional<uint8_t> Octet(QStringView part) {
    if (part.isEmpty()) return std::nullopt;
    int value = 0;
    for (QChar c : part) {
        // There is no digit check here because each caller passes only digits. Stopping at the
        // first value over 255 also keeps long runs from growing: "2560" stops at 256.
        value = value * 10 + (c.unicode() - '0');
        if (value > 255) return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

// The four octets of a quad; nullopt when a part cannot be one.
std::optional<std::array<uint8_t, kOctets>> Quad(QStringView quad) {
    std::array<uint8_t, kOctets> octets{};
    for (int k = 0; k < kOctets; ++k) {
        const qsizetype dot = quad.indexOf(QLatin1Char('.'));
        const std::optional<uint8_t> octet = Octet(dot < 0 ? quad : quad.left(dot));
        if (!octet) return std::nullopt;
        octets[k] = *octet;
        // Without a point the quad stays whole, so its last part repeats.
        if (dot >= 0) quad = quad.mid(dot + 1);
    }
    return octets;
}

QString JoinQuad(const OctetTexts& octets) {
    return octets[0] + QLatin1Char('.') + octets[1] + QLatin1Char('.') + octets[2] +
           QLatin1Char('.') + octets[3];
}

}  // namespace

QString ReadNetCommand() {
    return QStringLiteral("ip\rmask\rgateway\r");
}

bool IsOctetText(QStringView text) {
    // The length test comes before the value test, so "0255" is refused even though its value
    // fits.
    if (text.isEmpty() || text.size() > 3) return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return Octet(text).has_value();
}

std::optional<QString> WriteNetCommand(const OctetTexts& ip, const OctetTexts& mask,
                                       const OctetTexts& gateway) {
    // All twelve texts are checked before anything is built, so one bad box gives nullopt and no
    // partial command.
    for (const OctetTexts* quad : {&ip, &mask, &gateway}) {
        for (const QString& octet : *quad) {
            if (!IsOctetText(octet)) return std::nullopt;
        }
    }
    return QStringLiteral("ip ") + JoinQuad(ip) + QLatin1Char('\r') + QStringLiteral("mask ") +
           JoinQuad(mask) + QLatin1Char('\r') + QStringLiteral("gateway ") + JoinQuad(gateway) +
           QLatin1Char('\r');
}

NetSettingBytes ParseNetReply(QStringView reply) {
    NetSettingBytes result{};
    QStringView rest = reply;
    qsizetype equals = rest.indexOf(QLatin1Char('='));
    // The loop stops after three fields or at the first field with no "=" ahead; slots of fields
    // not reached stay 0.
    for (int field = 0; field < kFields && equals >= 0; ++field) {
        rest = rest.mid(equals + 1);
        qsizetype length = 0;
        while (length < rest.size() && IsQuadChar(rest[length])) ++length;
        if (const auto octets = Quad(rest.left(length))) {
            for (int k = 0; k < kOctets; ++k) result[kOctets * field + k] = (*octets)[k];
        }
        // rest now starts at the current quad, whose digits and points hold no "=", so this finds
        // the next field's "=".
        equals = rest.indexOf(QLatin1Char('='));
    }
    return result;
}
