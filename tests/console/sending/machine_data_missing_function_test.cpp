// Machine data while the device library lacks the machine-data functions (the
// loader is pointed at a library that has NXK_Connect and NXK_DisConnect but
// neither NXK03_READ_MD nor NXK_WRITE_MD): one message naming the missing
// function, no library function called, nothing sent, and the console runs on.
#include <QDir>

#include "dispatch_fixture.h"
#include "platform/device_library.h"
#include "platform/program.h"
#include "sending/table_dispatch.h"

using namespace dispatch_test;

namespace {

class MissingFunction : public DispatchTest {
  protected:
    void SetUp() override {
        DeviceLibrary::SetFolder(QDir(ExecutableFolder()).filePath("partial_device_library"));
        DispatchTest::SetUp();
    }
    void TearDown() override {
        DispatchTest::TearDown();
        DeviceLibrary::SetFolder({});
    }

    void Send(const QString& key, const QString& md) {
        ShowPanel(key);
        w->Panel->cbo_Write[1]->setText(md);
        w->Panel->txt_1_Write->setText("x");
        w->Send_Button_Click();
        EXPECT_EQ(w->Panel->txt_1_Write->text(), "x");  // no result shown
    }

    // The calls the stand-in library has had.
    static int32_t LibraryCalls() {
        DeviceFunction<int32_t()> calls("PartialLibrary_Calls");
        return calls().value_or(-1);
    }
};

TEST_F(MissingFunction, EachRoadNamesTheMissingFunctionAndCallsNothing) {
    struct Case {
        const char* what;
        std::function<void()> road;
        const char* missing;
    };
    const Case cases[] = {
        {"panel READ_MD", [this] { Send("READ_MD", "5"); }, "NXK03_READ_MD"},
        {"panel WRITE_MD", [this] { Send("WRITE_MD", "1500"); }, "NXK_WRITE_MD"},
        {"row READ_MD",
         [this] {
             SetRow(1, {"READ_MD", "1", "5"});
             EXPECT_EQ(DispatchTableRowCommand(w->Roads(), 1).dispatch, RowDispatch::Skipped);
         },
         "NXK03_READ_MD"},
        {"row WRITE_MD",
         [this] {
             SetRow(1, {"WRITE_MD", "1", "1500", "0", "1.5"});
             EXPECT_EQ(DispatchTableRowCommand(w->Roads(), 1).dispatch, RowDispatch::Skipped);
         },
         "NXK_WRITE_MD"},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        c.road();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].text.contains(c.missing));
        EXPECT_TRUE(messages.shown[0].text.contains("libNX_K4720B_API.so"));
        EXPECT_TRUE(ButtonsReady());
    }
    EXPECT_EQ(LibraryCalls(), 0);
    ExpectRequestCount(0);
    EXPECT_EQ(fake.AcceptedConnections(), 1);  // the console's own socket only

    // The console runs on: the next row goes out on its socket.
    messages.shown.clear();
    SetRow(2, {"SET_V", "1", "X", "1000"});
    EXPECT_EQ(DispatchTableRowCommand(w->Roads(), 2).dispatch, RowDispatch::Sent);
    EXPECT_EQ(Request(1).mid(2), Hex("00 00 00 0F 01 10 1F 40 00 04 08 0A 48 00 01 00 00 03 E8"));
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
