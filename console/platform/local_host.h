// This computer's name and address as the console shows them.
#pragma once

#include <QString>

// The host name.
QString LocalHostName();

// The IPv4 address of the first interface that is up and not a loopback
// interface, as dotted text; "127.0.0.1" when there is none.
QString LocalIP();
