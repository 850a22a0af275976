// A panel Send that leaves no request of the console open gets no reply:
// the command buttons are ready at once and polling goes on, on every road
// that ends so (a refused parameter, "Wrong Command", machine data through
// the device library).
#include <functional>

#include "dispatch_fixture.h"

using namespace dispatch_test;

namespace {

class PanelSendWithoutReply : public DispatchTest {
  protected:
    std::size_t PollsOnTheConsolesConnection() const { return RequestCount(3, 1); }
};

}  // namespace

TEST_F(PanelSendWithoutReply, ButtonsAreReadyAndPollingGoesOnAtOnce) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QStringList shown;
    };
    const Case cases[] = {
        {"a refused parameter",
         [&] {
             ShowPanel("SET_V");
             Fill({"X", "99999999999"});
         },
         {"A wrong parameter has been entered!"}},
        {"a folder of the command tree", [&] { ShowPanel("D1"); }, {"Wrong Command"}},
        {"nothing picked yet", [&] { w->TreeString.clear(); }, {"Wrong Command"}},
        {"READ_MD through the device library",
         [&] {
             ShowPanel("READ_MD");
             w->Panel->cbo_Write[1]->setText("5");
         },
         {}},
    };
    Connect();
    PollingOn("200");
    ASSERT_TRUE(PumpUntil([&] { return PollsOnTheConsolesConnection() >= 1; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        messages.shown.clear();
        w->Send_Button_Click();
        EXPECT_EQ(messages.texts(), c.shown);
        // Polls go on within an interval or so, and Send follows the pointer.
        const std::size_t polls = PollsOnTheConsolesConnection();
        EXPECT_TRUE(PumpUntil([&] { return PollsOnTheConsolesConnection() > polls + 1; }, 3000));
        w->Send_Button_MouseMove();
        EXPECT_TRUE(w->Panel->Send_Button->isEnabled());
        // So do the zero buttons.
        w->LP_To_ZERO_Button_MouseMove();
        EXPECT_TRUE(w->LP_To_ZERO_Button->isEnabled());
    }
    // No write went out on the console's connection.
    for (const fake::Request& r : fake.Requests()) {
        if (r.connection == 1) {
            EXPECT_EQ(r.functionCode(), 3);
        }
    }
    w->TimerSwitchButton_Click();
}

// After a refused Send the next position reply is shown: no reply of the
// Send is coming for it to stand in for. So also when the query was already
// out, its reply late, when the Send was refused; the buttons are ready at
// once all the same.
TEST_F(PanelSendWithoutReply, TheNextPositionReplyIsShown) {
    Connect();
    ShowPanel("SET_V");
    Fill({"X", "99999999999"});
    for (bool queryOut : {false, true}) {
        SCOPED_TRACE(queryOut ? "the query already out" : "the query after the Send");
        const int32_t value = queryOut ? 5678 : 1234;
        fake.SetHolding32(90, static_cast<uint32_t>(value));
        if (queryOut) {
            fake.Push(fake::Behaviour::Delay(300));
            w->CurrentValuesButton_Click();
            ASSERT_TRUE(PumpUntil([&] { return fake.Requests().size() == 1; }));
        }
        w->Send_Button_Click();
        w->Send_Button_MouseMove();
        EXPECT_TRUE(w->Panel->Send_Button->isEnabled());
        if (!queryOut) w->CurrentValuesButton_Click();
        EXPECT_TRUE(PumpUntil([&] { return w->LP_Value[0]->text() == QString::number(value); }));
        fake.ClearRequests();
    }
}
