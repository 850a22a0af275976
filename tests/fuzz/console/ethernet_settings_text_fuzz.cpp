// Fuzz target: the texts of the network-settings window over Ethernet (the
// parts of the PC's address, the check of a dotted address, the address box
// check of "Set").
//
// Properties: the four parts of a text with at least three points, joined by
// points, give the text back; a dotted IPv4 address has four octet parts and
// those parts rebuild it; a box text makes the network settings writable
// exactly when it is an octet text, and the reconnect address then holds its
// value in decimal.
#include <cstdint>

#include "aux_windows/ethernet_settings_text.h"
#include "aux_windows/serial_console_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QString parts[4];
    for (uint8_t n = 1; n <= 4; ++n) parts[n - 1] = GetIpOctet(text, n);
    const QString joined = parts[0] + '.' + parts[1] + '.' + parts[2] + '.' + parts[3];
    if (text.count(QLatin1Char('.')) >= 3)
        FUZZ_CHECK(joined == text);               // the parts rebuild the text
    FUZZ_CHECK(GetIpOctet(text, 1) == parts[0]);  // taking a part is repeatable

    if (IsDottedIPv4(text)) {
        for (const QString& part : parts)
            FUZZ_CHECK(IsOctetText(part));  // a dotted part is an octet
        FUZZ_CHECK(joined == text);         // a dotted address is its four parts
    }

    NetworkSettingsTexts boxes;
    boxes.address = {text, "0", "0", "1"};
    boxes.mask = {"255", "255", "255", "0"};
    boxes.gateway = {"0", "0", "0", "0"};
    const std::optional<QString> address = NetworkAddressToSet(boxes);
    FUZZ_CHECK(address.has_value() == IsOctetText(text));  // only octet texts can be set
    // The reconnect address holds the value in decimal.
    if (address) FUZZ_CHECK(*address == QString::number(text.toInt()) + QStringLiteral(".0.0.1"));
    return 0;
}
