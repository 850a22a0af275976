// What a device-command export costs next to the network's own round trip:
// one NXK_SET_V call against the same request written and its reply read on
// a plain socket, both to the fake controller on loopback.
//
// ratio_to_raw: the mean time of one call divided by the mean plain-socket
// round trip of the same request, measured just before and after (the
// lower).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "NX_K4720B_API.h"
#include "bench_support.h"
#include "fake_controller.h"

namespace {

fake::FakeController& Controller() {
    static fake::FakeController controller;
    return controller;
}

// The frame NXK_SET_V(sock, 1, 1, 1000) sends, and the length of its reply.
const uint8_t kSetV[] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x01, 0x10, 0x1F, 0x40, 0x00,
                         0x04, 0x08, 0x0A, 0x48, 0x00, 0x01, 0x00, 0x00, 0x03, 0xE8};
constexpr size_t kReplyLength = 12;

// The mean time of one iteration as a ratio to the raw round trip.
void ReportRatio(benchmark::State& state, double seconds, double rawSeconds) {
    if (rawSeconds <= 0 || state.iterations() == 0) return;
    state.counters["raw_us"] = rawSeconds * 1e6;
    state.counters["ratio_to_raw"] = seconds / double(state.iterations()) / rawSeconds;
}

void LibraryExport(benchmark::State& state) {
    Controller().UseAsController();
    const int32_t sock = NXK_Connect("127.0.0.1");
    if (sock < 0) {
        state.SkipWithError("connect failed");
        return;
    }
    bench::RawSocket raw(Controller().port());
    const double rawBefore = raw.MeanRoundTrip();
    const double start = bench::Now();
    for (auto _ : state) {
        if (NXK_SET_V(sock, 1, 1, 1000) != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    ReportRatio(state, bench::Now() - start, raw.Lower(rawBefore));
    NXK_DisConnect(sock);
    Controller().ClearRequests();
}

void LibraryRawExchange(benchmark::State& state) {
    Controller().UseAsController();
    const int32_t sock = NXK_Connect("127.0.0.1");
    if (sock < 0) {
        state.SkipWithError("connect failed");
        return;
    }
    unsigned char reply[50];
    int32_t length = 0;
    bench::RawSocket raw(Controller().port());
    const double rawBefore = raw.MeanRoundTrip();
    const double start = bench::Now();
    for (auto _ : state) {
        if (NXK_MODBUS_CMD(sock, kSetV, sizeof kSetV, reply, &length) != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    ReportRatio(state, bench::Now() - start, raw.Lower(rawBefore));
    NXK_DisConnect(sock);
    Controller().ClearRequests();
}

void PlainSocketRoundTrip(benchmark::State& state) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(Controller().port());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        state.SkipWithError("connect failed");
        ::close(fd);
        return;
    }
    uint8_t reply[64];
    for (auto _ : state) {
        if (::send(fd, kSetV, sizeof kSetV, MSG_NOSIGNAL) != ssize_t(sizeof kSetV)) {
            state.SkipWithError("send failed");
            break;
        }
        size_t got = 0;
        while (got < kReplyLength) {
            const ssize_t n = ::recv(fd, reply + got, sizeof reply - got, 0);
            if (n <= 0) break;
            got += size_t(n);
        }
        if (got != kReplyLength) {
            state.SkipWithError("receive failed");
            break;
        }
    }
    ::close(fd);
    Controller().ClearRequests();
}

}  // namespace

BENCHMARK(PlainSocketRoundTrip)->UseRealTime();
BENCHMARK(LibraryRawExchange)->UseRealTime();
BENCHMARK(LibraryExport)->UseRealTime();

BENCHMARK_MAIN();
