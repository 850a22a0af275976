// Connection and raw-exchange exports: connecting to the controller,
// disconnecting, the connection probe, debug mode and the raw Modbus/TCP
// exchange.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "NX_K4720B_API.h"
#include "device_register_map.h"
#include "transport.h"

namespace nxk {
namespace {

constexpr uint16_t kModbusPort = 502;
constexpr int kConnectTimeoutMs = 5000;

// Port 502, or the port NXK_MODBUS_PORT names (a whole number 1 to 65535).
uint16_t ControllerPort() {
    const char* text = std::getenv("NXK_MODBUS_PORT");
    if (!text || !*text) return kModbusPort;
    char* end = nullptr;
    const long port = std::strtol(text, &end, 10);
    if (*end != '\0' || port < 1 || port > 65535) return kModbusPort;
    return uint16_t(port);
}

bool SetNonBlocking(int fd, bool on) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    return ::fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

// Waits for a non-blocking connect to finish; true only if it succeeded.
bool WaitConnected(int fd) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        break;
    }
    // A refused or failed attempt also wakes the wait: the socket's pending
    // error tells which it was.
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

int32_t RawExchange(int32_t sock, const unsigned char* request, int32_t requestLength,
                    unsigned char* reply, int32_t* replyLength, bool debug) {
    // A request needs at least its header, unit id and function code: the
    // reply is checked against that function code.
    if (!request || !reply || !replyLength || requestLength <= int32_t(kReqFunctionCode) ||
        requestLength > int32_t(kRequestSize)) {
        if (replyLength) *replyLength = -1;
        return kResultFailed;
    }
    return debug ? DebugExchange(sock, request, std::size_t(requestLength), reply, replyLength)
                 : PlainExchange(sock, request, std::size_t(requestLength), reply, replyLength);
}

}  // namespace
}  // namespace nxk

using namespace nxk;

extern "C" int32_t NXK_Connect(const char* ip) {
    SetConnected(false);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(ControllerPort());
    // Dotted decimal only: no host-name lookup, no shorthand forms.
    if (!ip || ::inet_pton(AF_INET, ip, &address.sin_addr) != 1) return -1;

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);

    bool ok = SetNonBlocking(fd, true);
    if (ok && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        ok = errno == EINPROGRESS && WaitConnected(fd);
    ok = ok && SetNonBlocking(fd, false);
    if (!ok) {
        ::close(fd);
        return -1;
    }
    RememberSocket(fd);
    SetConnected(true);
    return fd;
}

extern "C" int32_t NXK_DisConnect(int32_t sock) {
    CloseConnection(sock);
    return 0;
}

extern "C" int32_t NXK_Connection_State(int32_t sock) {
    ResetFrame(sock);
    SetRequestHeader(1, DeviceRegisterMap::kFirmwareVersion, 1);
    SendReadInput();
    return Connected() ? 1 : 0;
}

extern "C" int32_t NXK_Set_DebugMode(unsigned char mode) {
    SetDebugMode(mode);
    return 0;
}

extern "C" int32_t NXK_MODBUS_CMD(int32_t sock, const unsigned char* request, int32_t requestLength,
                                  unsigned char* reply, int32_t* replyLength) {
    return RawExchange(sock, request, requestLength, reply, replyLength, false);
}

extern "C" int32_t NXK_MODBUS_CMD_DEBUG(int32_t sock, const unsigned char* request,
                                        int32_t requestLength, unsigned char* reply,
                                        int32_t* replyLength) {
    return RawExchange(sock, request, requestLength, reply, replyLength, true);
}
