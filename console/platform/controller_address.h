// Where the console's socket connects: the controller's IPv4 address from a
// text, and the Modbus/TCP port.
#pragma once

#include <QHostAddress>
#include <QString>
#include <cstdint>
#include <optional>

// The controller's port: 502, or the port the environment variable
// NXK_MODBUS_PORT names (a whole number from 1 to 65535; anything else is
// ignored).
uint16_t ModbusPort();

// The IPv4 address a text names in dotted decimal ("192.168.0.16"). Blanks,
// tabs and NUL characters around it are ignored (the settings file pads the
// address with blanks). Host names are not looked up: any other text gives
// nullopt.
std::optional<QHostAddress> ControllerAddress(const QString& text);
