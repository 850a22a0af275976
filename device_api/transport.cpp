#include "transport.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "device_register_map.h"
#include "host.h"

namespace nxk {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReceiveTimeout = std::chrono::milliseconds(5000);
constexpr std::size_t kHeaderSize = 6;  // transaction id, protocol id, length

struct State {
    bool connected = false;
    uint8_t debug = 0;
    int32_t lastResult = 0;
    int32_t currentSocket = -1;
    uint8_t accessState = 1;
    std::array<uint8_t, kRequestSize> request{};
    std::array<uint8_t, kReplySize> reply{};
    int32_t replyLength = 0;
    std::vector<int32_t> sockets;  // opened by NXK_Connect, not closed yet
};

State& S() {
    static State state;
    return state;
}

// Sends all of buf; false on any failure (the send time-out of the socket
// included). MSG_NOSIGNAL: a peer that reset the connection must not kill
// the host process with SIGPIPE.
bool SendAll(int fd, const uint8_t* buf, std::size_t n) {
    while (n > 0) {
        const ssize_t sent = ::send(fd, buf, n, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        buf += sent;
        n -= std::size_t(sent);
    }
    return true;
}

// Receives exactly n bytes into buf before the deadline. False when the
// connection fails, the controller closes it, or time runs out.
bool ReceiveExactly(int fd, uint8_t* buf, std::size_t n, Clock::time_point deadline) {
    while (n > 0) {
        const ssize_t got = ::recv(fd, buf, n, MSG_DONTWAIT);
        if (got > 0) {
            buf += got;
            n -= std::size_t(got);
            continue;
        }
        if (got == 0) return false;  // closed by the controller
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno != EINTR) return false;
        if (ready == 0) return false;
    }
    return true;
}

// Bytes of a reply that ReplyFitsRequest looks at: the header and the unit
// id and function code behind it.
constexpr std::size_t kCheckedSize = kRepFunctionCode + 1;

// Receives one reply frame: its header, then as many bytes as its length
// field says. The header, unit id and function code are checked as soon as
// they are in (ReplyFitsRequest), so that a reply that does not answer the
// request fails at once instead of waiting for a length it made up. The
// first kReplySize bytes land in buf; the rest of the frame is read and
// dropped, so it never becomes part of the next reply. Returns the bytes
// kept in buf, or -1.
int32_t ReceiveFrame(int fd, uint8_t* buf, uint8_t requestFunctionCode) {
    const auto deadline = Clock::now() + kReceiveTimeout;
    if (!ReceiveExactly(fd, buf, kHeaderSize, deadline)) return -1;
    const std::size_t total = kHeaderSize + (std::size_t(buf[4]) << 8 | buf[5]);
    const std::size_t checked = std::min(total, kCheckedSize);
    if (!ReceiveExactly(fd, buf + kHeaderSize, checked - kHeaderSize, deadline)) return -1;
    if (!ReplyFitsRequest({buf, checked}, requestFunctionCode)) return -1;
    const std::size_t kept = std::min(total, kReplySize);
    if (!ReceiveExactly(fd, buf + checked, kept - checked, deadline)) return -1;
    std::array<uint8_t, 256> drop;
    for (std::size_t rest = total - kept; rest > 0;) {
        const std::size_t n = std::min(rest, drop.size());
        if (!ReceiveExactly(fd, drop.data(), n, deadline)) return -1;
        rest -= n;
    }
    return int32_t(kept);
}

// "00_01_00_00_00_06": two upper-case hex digits per byte, joined by '_'.
const char* ByteText(const uint8_t* bytes, std::size_t n) {
    static char text[3 * kRequestSize + 1];
    n = std::min(n, kRequestSize);
    char* out = text;
    *out = '\0';
    for (std::size_t i = 0; i < n; ++i)
        out += std::snprintf(out, 4, i + 1 < n ? "%02X_" : "%02X", bytes[i]);
    return text;
}

enum class Failure { None, Send, Receive };

// The function code of a request; 0 (which no reply carries) for a request
// too short to have one.
uint8_t RequestFunctionCode(const uint8_t* request, std::size_t length) {
    return length > kReqFunctionCode ? request[kReqFunctionCode] : 0;
}

// The exchange shared by the plain and the debug form.
int32_t Exchange(int32_t sock, const uint8_t* request, std::size_t length, uint8_t* reply,
                 int32_t* replyLength, bool debug) {
    State& s = S();
    if (debug) HostMessage("Send_Data", ByteText(request, length));

    std::array<uint8_t, kReplySize> received{};
    int32_t got = -1;
    Failure failure = Failure::None;
    if (!IsLibrarySocket(sock) || !SendAll(sock, request, length)) {
        failure = Failure::Send;
    } else if ((got = ReceiveFrame(sock, received.data(), RequestFunctionCode(request, length))) <
               0) {
        failure = Failure::Receive;
    }
    if (failure != Failure::None) {
        if (debug)
            HostMessage("SOCKET ERROR", failure == Failure::Send
                                            ? "Failed Send !! Please Reconnect."
                                            : "Failed Recv !! Please Reconnect.");
        CloseConnection(sock);
        if (replyLength) *replyLength = -1;
        s.lastResult = kResultFailed;
        return kResultFailed;
    }

    if (replyLength) *replyLength = got;
    if (reply) std::memcpy(reply, received.data(), std::size_t(got));
    if (debug) HostMessage("Recv_Data", ByteText(received.data(), std::size_t(got)));
    s.lastResult = (received[kRepFunctionCode] & 0x80) ? received[kRepExceptionCode] : kResultDone;
    return s.lastResult;
}

int32_t Send(uint8_t functionCode, bool gated) {
    if (gated && !WriteAccessOpen()) return kResultWriteLocked;
    S().request[kReqFunctionCode] = functionCode;
    return SendFrame();
}

}  // namespace

bool ReplyFitsRequest(std::span<const uint8_t> reply, uint8_t requestFunctionCode) {
    if (reply.size() < kCheckedSize) return false;
    const unsigned protocolId = unsigned(reply[2]) << 8 | reply[3];
    const unsigned length = unsigned(reply[4]) << 8 | reply[5];
    const uint8_t functionCode = reply[kRepFunctionCode];
    return protocolId == 0 && length >= kMinReplyLengthField && requestFunctionCode != 0 &&
           (functionCode == requestFunctionCode || functionCode == (requestFunctionCode | 0x80));
}

uint8_t AccessState() {
    return S().accessState;
}
void SetAccessState(uint8_t state) {
    S().accessState = state;
}
bool WriteAccessOpen() {
    return S().accessState == 1;
}
bool Connected() {
    return S().connected;
}
void SetConnected(bool connected) {
    S().connected = connected;
}
int32_t LastResult() {
    return S().lastResult;
}
uint8_t DebugMode() {
    return S().debug;
}
void SetDebugMode(uint8_t mode) {
    S().debug = mode;
}

void ResetFrame(int32_t sock) {
    State& s = S();
    s.currentSocket = sock;
    s.request.fill(0);
    s.reply.fill(0);
}

std::span<uint8_t, kRequestSize> Request() {
    return S().request;
}

void PutRequest16(std::size_t at, uint16_t value) {
    S().request[at] = uint8_t(value >> 8);
    S().request[at + 1] = uint8_t(value);
}

void SetRequestHeader(uint8_t unit, uint16_t start, uint16_t quantity) {
    S().request[kReqUnitId] = unit;
    PutRequest16(kReqStartAddress, start);
    PutRequest16(kReqQuantity, quantity);
}

int32_t SendCommand() {
    PutRequest16(kReqStartAddress, DeviceRegisterMap::kCommandRegister);
    return Send(16, true);
}
int32_t SendReadHolding() {
    return Send(3, false);
}
int32_t SendReadInput() {
    return Send(4, false);
}
int32_t SendReadCoils() {
    return Send(1, false);
}
int32_t SendReadDiscrete() {
    return Send(2, false);
}
int32_t SendWriteCoils() {
    return Send(15, true);
}
int32_t SendWriteCoil() {
    return Send(5, true);
}

int32_t SendFrame() {
    State& s = S();
    auto& f = s.request;
    f[0] = 0x00;
    f[1] = 0x01;  // transaction id: always 1
    f[2] = f[3] = 0x00;
    f[4] = 0x00;
    std::size_t length = 12;
    switch (f[kReqFunctionCode]) {
        case 16:
            f[kReqByteCount] = uint8_t(2 * (f[kReqQuantity] << 8 | f[kReqQuantity + 1]));
            [[fallthrough]];
        case 15:
            f[5] = uint8_t(f[kReqByteCount] + 7);
            length = std::size_t(f[5]) + 6;
            break;
        default:
            f[5] = 6;
            break;
    }
    // A frame longer than the request buffer cannot come from the exports;
    // refuse it rather than send bytes past the buffer.
    if (!s.connected || length > kRequestSize) {
        s.lastResult = kResultFailed;
        return kResultFailed;
    }
    return s.debug
               ? DebugExchange(s.currentSocket, f.data(), length, s.reply.data(), &s.replyLength)
               : PlainExchange(s.currentSocket, f.data(), length, s.reply.data(), &s.replyLength);
}

std::span<const uint8_t, kReplySize> Reply() {
    return S().reply;
}
int32_t ReplyLength() {
    return S().replyLength;
}
uint16_t Reply16(std::size_t at) {
    return uint16_t(S().reply[at] << 8 | S().reply[at + 1]);
}
uint32_t Reply32(std::size_t at) {
    return uint32_t(Reply16(at)) << 16 | Reply16(at + 2);
}

int32_t PlainExchange(int32_t sock, const uint8_t* request, std::size_t length, uint8_t* reply,
                      int32_t* replyLength) {
    return Exchange(sock, request, length, reply, replyLength, false);
}

int32_t DebugExchange(int32_t sock, const uint8_t* request, std::size_t length, uint8_t* reply,
                      int32_t* replyLength) {
    return Exchange(sock, request, length, reply, replyLength, true);
}

bool IsLibrarySocket(int32_t sock) {
    const auto& v = S().sockets;
    return sock >= 0 && std::find(v.begin(), v.end(), sock) != v.end();
}

void RememberSocket(int32_t sock) {
    if (!IsLibrarySocket(sock)) S().sockets.push_back(sock);
}

void CloseConnection(int32_t sock) {
    State& s = S();
    s.connected = false;
    auto it = std::find(s.sockets.begin(), s.sockets.end(), sock);
    if (sock < 0 || it == s.sockets.end()) return;
    s.sockets.erase(it);
    ::close(sock);
}

}  // namespace nxk
