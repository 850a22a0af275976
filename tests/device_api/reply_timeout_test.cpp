// A controller that never answers: the call gives up after the 5-second
// receive time-out and closes the connection. (The one slow test.)
#include <gtest/gtest.h>

#include <chrono>

#include "connected_fixture.h"

using fake::Behaviour;

class ReplyTimeout : public ConnectedTest {};

TEST_F(ReplyTimeout, NoReplyFailsAfterFiveSecondsAndDisconnects) {
    fc.Push(Behaviour::NoReply());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), -1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    EXPECT_LT(waited, std::chrono::milliseconds(8000));

    EXPECT_TRUE(fc.WaitForRequests(1));
    EXPECT_EQ(NXK_Connection_State(sock), 0);
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 10), -1);
    EXPECT_EQ(fc.Requests().size(), 1u);
}
