// The texts of the controller's serial console: its network commands "ip",
// "mask" and "gateway", each ended by a carriage return, and the reading of
// their answer. For each setting, in the order address, mask, gateway, the
// answer holds an "=" directly followed by the dotted quad of that setting;
// the commands that read and that write the settings are answered alike.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

// The octet texts of one setting, in dotted order.
using OctetTexts = std::array<QString, 4>;

// Reads the three settings.
QString ReadNetCommand();

// Writes the three settings: "ip a.b.c.d", "mask e.f.g.h", "gateway i.j.k.l",
// each quad the four texts joined by "." exactly as typed. nullopt when a
// text is not 1 to 3 decimal digits of a value from 0 to 255 (an empty text
// included), so that nothing but digits, points, blanks and the command ends
// is ever sent.
std::optional<QString> WriteNetCommand(const OctetTexts& ip, const OctetTexts& mask,
                                       const OctetTexts& gateway);

// A text of 1 to 3 decimal digits whose value is 0 to 255 ("0", "007", "255").
bool IsOctetText(QStringView text);

// Bytes 0-3 the device address, 4-7 the mask, 8-11 the gateway, each octet
// one byte in dotted order; all 0 when nothing was found.
using NetSettingBytes = std::array<uint8_t, 12>;

// The three settings of a reply, from its first three "=" on. After each "="
// the quad is the longest run of digits and points; its parts are read from
// the left, and a quad of fewer than four parts repeats its last part
// ("10.7" gives 10, 7, 7, 7). A setting whose quad has an empty part or a
// part above 255 stays 0.0.0.0; the settings after it are still read. A
// setting without its "=" stays 0.0.0.0.
NetSettingBytes ParseNetReply(QStringView reply);
