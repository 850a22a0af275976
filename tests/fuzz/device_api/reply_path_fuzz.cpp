// The library's reply path: a real connection to a server inside this
// program on 127.0.0.1, which answers one request with the input's bytes and
// then closes its side.
//
// Input: one byte that picks the export, one byte for its request (the raw
// exchange's function code, or a coil count), then the reply bytes.
// Properties, against a model of what a reply must be written here apart
// from the library:
//  - the result is the model's: -1 for a reply that is not one whole frame
//    with protocol id 0, a length field of at least 2 and the request's
//    function code (with or without bit 7); otherwise the exception code
//    (byte 8 of an exception reply, 0 when the frame has none) or 0;
//  - the raw exchange hands back exactly the frame's first bytes, never more
//    than 50 and never more than its length field says;
//  - the library is connected afterwards exactly when the exchange
//    succeeded, and the request it sent carries the export's function code;
//  - output buffers of exactly the documented size are never overrun (the
//    address sanitizer watches them).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NX_K4720B_API.h"
#include "fuzz_check.h"
#include "transport.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kLongestReply = 600;
int g_listener = -1;

// What the library must make of `reply` as the answer to a request with
// function code `fc`: nullopt for a failed receive, else the kept length
// and the result.
struct Outcome {
    int32_t result;
    size_t kept;
};
std::optional<Outcome> Model(const Bytes& reply, uint8_t fc) {
    if (reply.size() < 8 || fc == 0) return std::nullopt;
    const size_t length = size_t(reply[4]) << 8 | reply[5];
    if (reply[2] != 0 || reply[3] != 0 || length < 2) return std::nullopt;
    if (reply[7] != fc && reply[7] != (fc | 0x80)) return std::nullopt;
    const size_t total = 6 + length;
    if (reply.size() < total) return std::nullopt;  // the server closes before the rest
    const size_t kept = std::min<size_t>(total, 50);
    int32_t result = 0;
    if (reply[7] & 0x80) result = kept > 8 ? reply[8] : 0;
    return Outcome{result, kept};
}

void Silent(const char*, const char*) {}

struct Export {
    uint8_t functionCode;  // 0: the raw exchange's own
    int32_t (*run)(int32_t sock, uint8_t arg);
};

template <typename T>
std::unique_ptr<T[]> Exactly(size_t n) {
    return std::unique_ptr<T[]>(new T[n]());  // heap: an overrun is caught
}

const Export kExports[] = {
    {16, [](int32_t s, uint8_t) { return NXK_SET_V(s, 1, 1, 1000); }},
    {16, [](int32_t s, uint8_t) { return NXK_RESET_CARD(s, 1); }},
    {3,
     [](int32_t s, uint8_t) {
         auto position = Exactly<int32_t>(1);
         return NXK03_GET_LP(s, 1, 1, position.get());
     }},
    {3,
     [](int32_t s, uint8_t) {
         auto integer = Exactly<int32_t>(1);
         auto real = Exactly<float>(1);
         return NXK03_READ_MD(s, 1, 1, integer.get(), real.get());
     }},
    {3,
     [](int32_t s, uint8_t) {
         auto ip = Exactly<char>(16), mask = Exactly<char>(16), gateway = Exactly<char>(16);
         return NXK03_GetNET(s, ip.get(), mask.get(), gateway.get());
     }},
    {3,
     [](int32_t s, uint8_t) {
         auto first = Exactly<char>(16), last = Exactly<char>(16);
         return NXK03_Read_LockIP(s, first.get(), last.get());
     }},
    {4,
     [](int32_t s, uint8_t) {
         auto version = Exactly<uint16_t>(1);
         return NXK04_GET_FIRMWARE_VERSION(s, version.get());
     }},
    {4,
     [](int32_t s, uint8_t) {
         auto state = Exactly<unsigned char>(1);
         return NXK04_GET_RINT_STATE_ALL(s, 1, state.get());
     }},
    {1,
     [](int32_t s, uint8_t count) {
         auto bitmap = Exactly<unsigned char>((count + 7) / 8);
         auto bytes = Exactly<int32_t>(1);
         return NXK01_READ_TORVO_MultiDO(s, 1, 0, count, bitmap.get(), bytes.get());
     }},
    {2,
     [](int32_t s, uint8_t count) {
         auto bitmap = Exactly<unsigned char>((count + 7) / 8);
         auto bytes = Exactly<int32_t>(1);
         return NXK02_READ_TORVO_MultiDI(s, 1, 0, count, bitmap.get(), bytes.get());
     }},
    {2,
     [](int32_t s, uint8_t) {
         auto value = Exactly<unsigned char>(1);
         return NXK02_READ_TORVO_SingleDI(s, 1, 0, value.get());
     }},
    {5, [](int32_t s, uint8_t on) { return NXK05_WRITE_TORVO_SingleDO(s, 1, 3, on); }},
    {15,
     [](int32_t s, uint8_t count) {
         auto bitmap = Exactly<unsigned char>((count + 7) / 8);
         return NXK15_WRITE_TORVO_MultiDO(s, 1, 0, count, bitmap.get());
     }},
};

// The raw exchange, plain or with the debug boxes.
int32_t Raw(int32_t sock, uint8_t fc, bool debug, const Bytes& reply) {
    const uint8_t request[12] = {0, 1, 0, 0, 0, 6, 1, fc, 0, 100, 0, 2};
    auto buffer = Exactly<unsigned char>(50);
    int32_t length = 0;
    const int32_t result = debug ? NXK_MODBUS_CMD_DEBUG(sock, request, 12, buffer.get(), &length)
                                 : NXK_MODBUS_CMD(sock, request, 12, buffer.get(), &length);
    if (const std::optional<Outcome> expected = Model(reply, fc)) {
        FUZZ_CHECK(length == int32_t(expected->kept));
        FUZZ_CHECK(std::equal(buffer.get(), buffer.get() + length, reply.begin()));
    } else {
        FUZZ_CHECK(length == -1);
    }
    return result;
}

// The request the library sent, as the server received it.
Bytes Received(int fd) {
    Bytes request(128);
    const ssize_t n = ::recv(fd, request.data(), request.size(), MSG_DONTWAIT);
    request.resize(size_t(std::max<ssize_t>(n, 0)));
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only
    FUZZ_CHECK(::bind(g_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    FUZZ_CHECK(::listen(g_listener, SOMAXCONN) == 0);
    socklen_t size = sizeof address;
    ::getsockname(g_listener, reinterpret_cast<sockaddr*>(&address), &size);
    ::setenv("NXK_MODBUS_PORT", std::to_string(ntohs(address.sin_port)).c_str(), 1);
    NXKHost_SetMessageSink(Silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t choice = data[0];
    const uint8_t arg = data[1];
    const Bytes reply(data + 2, data + std::min(size, 2 + kLongestReply));

    const int32_t sock = NXK_Connect("127.0.0.1");
    FUZZ_CHECK(sock >= 0);
    const int server = ::accept4(g_listener, nullptr, nullptr, SOCK_CLOEXEC);
    FUZZ_CHECK(server >= 0);
    // The whole reply, then the end of the stream: a short reply fails at
    // once instead of after the library's 5 s wait.
    FUZZ_CHECK(::send(server, reply.data(), reply.size(), MSG_NOSIGNAL) == ssize_t(reply.size()));
    ::shutdown(server, SHUT_WR);

    const size_t exports = std::size(kExports);
    const size_t pick = choice % (exports + 2);
    uint8_t fc;
    int32_t result;
    if (pick < exports) {
        fc = kExports[pick].functionCode;
        result = kExports[pick].run(sock, arg);
    } else {
        fc = arg;
        result = Raw(sock, fc, pick == exports + 1, reply);
    }

    const std::optional<Outcome> expected = Model(reply, fc);
    FUZZ_CHECK(result == (expected ? expected->result : -1));
    FUZZ_CHECK(nxk::Connected() == expected.has_value());
    const Bytes request = Received(server);
    FUZZ_CHECK(request.size() >= 12 && request[7] == fc);

    NXK_DisConnect(sock);
    const linger reset{1, 0};  // no lingering closed connections between inputs
    ::setsockopt(server, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(server);
    return 0;
}
