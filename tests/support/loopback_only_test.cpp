#include "loopback_only.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/un.h>

#include <cerrno>
#include <string>

namespace {

struct Case {
    int family;
    std::string address;
    bool allowed;
};

TEST(LoopbackOnly, OnlyLoopbackAddressesMayBeConnected) {
    const Case cases[] = {
        {AF_INET, "127.0.0.1", true},         {AF_INET, "127.255.0.9", true},
        {AF_INET, "192.168.0.16", false},     {AF_INET, "0.0.0.0", false},
        {AF_INET, "10.0.0.1", false},         {AF_INET6, "::1", true},
        {AF_INET6, "::ffff:127.0.0.1", true}, {AF_INET6, "::ffff:192.168.0.16", false},
        {AF_INET6, "fe80::1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        if (c.family == AF_INET) {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            ASSERT_EQ(inet_pton(AF_INET, c.address.c_str(), &a.sin_addr), 1);
            EXPECT_EQ(support::ConnectAllowed(reinterpret_cast<sockaddr*>(&a), sizeof a),
                      c.allowed);
        } else {
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            ASSERT_EQ(inet_pton(AF_INET6, c.address.c_str(), &a.sin6_addr), 1);
            EXPECT_EQ(support::ConnectAllowed(reinterpret_cast<sockaddr*>(&a), sizeof a),
                      c.allowed);
        }
    }
}

TEST(LoopbackOnly, ShortAddressesAreRefusedAndOtherFamiliesPass) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    EXPECT_FALSE(support::ConnectAllowed(reinterpret_cast<sockaddr*>(&v4), 4));
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    EXPECT_TRUE(support::ConnectAllowed(reinterpret_cast<sockaddr*>(&local), sizeof local));
}

// The guard is in place in this very program, also for the libraries it
// loads. A bad descriptor keeps the check safe: without the guard connect()
// would fail with EBADF before anything could leave.
TEST(LoopbackOnly, TheProgramsConnectRefusesOtherAddresses) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(9);
    ASSERT_EQ(inet_pton(AF_INET, "192.168.0.16", &a.sin_addr), 1);
    errno = 0;
    EXPECT_EQ(connect(-1, reinterpret_cast<sockaddr*>(&a), sizeof a), -1);
    EXPECT_EQ(errno, ENETUNREACH);
    // What shared libraries bind to is this program's connect, not the C
    // library's.
    EXPECT_NE(dlsym(RTLD_DEFAULT, "connect"), dlsym(RTLD_NEXT, "connect"));
}

}  // namespace
