/*
 * Blocks network connections beyond the local machine. ConnectAllowed judges a raw socket address
 * by its family and bytes. The exported connect checks it before handing the call to the next
 * connect found by dlsym. A disallowed address fails with ENETUNREACH before any packet is sent.
 */
#include "loopback_only.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

namespace support {

bool ConnectAllowed(const sockaddr* address, socklen_t length) {
    // With no address, or one too short to hold a family, the real connect reports the error.
    if (address == nullptr || length < static_cast<socklen_t>(sizeof(sa_family_t))) return true;
    if (address->sa_family == AF_INET) {
        if (length < static_cast<socklen_t>(sizeof(sockaddr_in))) return false;
        sockaddr_in v4;
        std::memcpy(&v4, address, sizeof v4);
        return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        if (length < static_cast<socklen_t>(sizeof(sockaddr_in6))) return false;
        sockaddr_in6 v6;
        std::memcpy(&v6, address, sizeof v6);
        if (IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr)) return true;
        // Byte 12 is the first byte of the embedded IPv4 address.
        return IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr) && v6.sin6_addr.s6_addr[12] == 127;
    }
    return true;
}

}  // namespace support

// Takes the place of the C library's connect() for the test program and the
// libraries it loads.
extern "C" int connect(int fd, const sockaddr* address, socklen_t length) {
    using Connect = int (*)(int, const sockaddr*, socklen_t);
    // Looked up once, on first use.
    static const Connect real = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "connect"));
    if (!support::ConnectAllowed(address, length)) {
        errno = ENETUNREACH;
        return -1;
    }
    // No underlying connect was found, so the call cannot be forwarded.
    if (real == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return real(fd, address, length);
}
