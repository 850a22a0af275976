// The texts of the network-settings window over Ethernet: which octet boxes
// can be written to the controller, the address the console moves its
// connection to after new settings, and the octets of the PC's own address
// that the IP filter range proposes.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

#include "encoding/settings_frames.h"

// The n-th dot-separated part of ip, for n from 1 to 4: each of the first
// three parts ends before the next "." (or at the end of the text when there
// is none); the fourth is the rest of the text after the third ".". Parts
// past the end of the text are empty. "10.1.20.5" gives "10", "1", "20", "5".
QString GetIpOctet(QStringView ip, uint8_t n);

// Four parts separated by ".", each 1 to 3 decimal digits of a value from 0
// to 255 ("10.1.20.5", "127.000.0.001").
bool IsDottedIPv4(QStringView ip);

// The address the console reconnects to after writing the network settings:
// the four address octets as decimal numbers joined by "." ("127", "000",
// "0", "001" give "127.0.0.1"). nullopt when any of the twelve address, mask
// and gateway boxes is not 1 to 3 decimal digits of a value from 0 to 255.
std::optional<QString> NetworkAddressToSet(const NetworkSettingsTexts& boxes);

// Every IP filter range box can become its byte: the value of the number it
// begins with (0 when none), rounded with halves to even, lies from 0 to 255.
bool FilterRangeSendable(const NetworkSettingsTexts& boxes);
