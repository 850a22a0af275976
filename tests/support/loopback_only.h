// Every test program is linked with loopback_only.cpp, which replaces the C
// library's connect(): an IPv4 or IPv6 connection to any address but the
// loopback fails at once with ENETUNREACH, so no test can reach a real
// controller (the console's default 192.168.0.16 included), whatever address
// the code under test picks.
#pragma once

#include <sys/socket.h>

namespace support {

// True when connect() may go ahead: loopback IPv4 (127.0.0.0/8), IPv6 ::1 or
// an IPv4-mapped loopback, and every family other than IPv4 and IPv6.
bool ConnectAllowed(const sockaddr* address, socklen_t length);

}  // namespace support
