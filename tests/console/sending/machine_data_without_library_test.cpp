// Machine data while the device library is missing from the program's folder
// (the loader is pointed at an empty folder before anything loads it): one
// message naming the library, nothing sent, and the console runs on.
#include <QTemporaryDir>

#include "dispatch_fixture.h"
#include "platform/device_library.h"
#include "sending/machine_data.h"
#include "sending/table_dispatch.h"

using namespace dispatch_test;

namespace {

class WithoutLibrary : public DispatchTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(emptyFolder.isValid());
        DeviceLibrary::SetFolder(emptyFolder.path());
        DispatchTest::SetUp();
    }
    void TearDown() override {
        DispatchTest::TearDown();
        DeviceLibrary::SetFolder({});
    }

    void Send(const QString& key, const QString& md) {
        w->PanelReadyFlag = false;
        w->ShowCommandPanel(key, false);
        w->PanelReadyFlag = true;
        w->Panel->cbo_Write[1]->setText(md);
        w->Panel->txt_1_Write->setText("x");
        w->Send_Button_Click();
        EXPECT_EQ(w->Panel->txt_1_Write->text(), "x");  // no result shown
    }

    QTemporaryDir emptyFolder;
};

TEST_F(WithoutLibrary, EachLibraryRoadShowsOneMessageNamingTheLibraryAndSendsNothing) {
    Connect();
    const std::function<void()> roads[] = {
        [this] { Send("READ_MD", "5"); },
        [this] { Send("WRITE_MD", "1500"); },
        [this] {
            SetRow(1, {"READ_MD", "1", "5"});
            EXPECT_EQ(DispatchTableRowCommand(w->Roads(), 1).dispatch, RowDispatch::Skipped);
        },
        [this] {
            SetRow(1, {"WRITE_MD", "1", "1500", "0", "1.5"});
            EXPECT_EQ(DispatchTableRowCommand(w->Roads(), 1).dispatch, RowDispatch::Skipped);
        },
    };
    for (const auto& road : roads) {
        messages.shown.clear();
        road();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].text.contains("libNX_K4720B_API.so"));
        EXPECT_TRUE(ButtonsReady());
    }
    ExpectRequestCount(0);
    EXPECT_EQ(fake.AcceptedConnections(), 1);  // the console's own socket only

    // The console runs on: a write up to MD1023 needs no library.
    messages.shown.clear();
    const uint16_t id = NextId();
    Send("WRITE_MD", "7");
    EXPECT_EQ(Request(1),
              Id(id) + Hex("00 00 00 15 01 10 1F 40 00 07 0E 0A 27 00 00 00 07 00 00 00 00 00 00 "
                           "00 00"));
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
