// The time-out dialog: how its texts are read, what "OK" stores, and what the
// dialog shows when it is opened again.
#include "main_window/timeout_form.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QGroupBox>
#include <limits>

#include "main_window/main_window.h"
#include "platform/program.h"
#include "platform/window_registry.h"
#include "scripted_messages.h"

// Spaces inside the text are dropped, so "1 500" reads as 1500, and text after the number is
// ignored. Halves round to even: 2.5 gives 2 and 3.5 gives 4. &H and &O read hex and octal, and
// "&o8" gives 0 because 8 is not an octal digit. Values out of range clamp to the int32 limits,
// and non-numbers give 0.
TEST(TimeoutFromText, ReadsTheLeadingNumberRoundedHalfToEven) {
    const std::pair<const char*, int32_t> cases[] = {
        {"1500", 1500},
        {"1 500", 1500},
        {"1500 ms", 1500},
        {"  \t1500\n", 1500},
        {"2.5", 2},
        {"3.5", 4},
        {"abc", 0},
        {"", 0},
        {"-250", -250},
        {"0", 0},
        {"1e3", 1000},
        {"&H10", 16},
        {"&h1f", 31},
        {"& H 1F", 31},
        {"&O17", 15},
        {"&o8", 0},
        {"&HZ", 0},
        {"99999999999", std::numeric_limits<int32_t>::max()},
        {"-99999999999", std::numeric_limits<int32_t>::min()},
        {"1e999", std::numeric_limits<int32_t>::max()},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(TimeoutFromText(QString(text)), value) << text;
}

// The window is a direct member declared after `messages`, so it is destroyed before them. Program
// ending is cleared before the window is shown as well as after.
class TimeoutDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearProgramEnding();
        w.show();
    }
    void TearDown() override { ClearProgramEnding(); }

    ScriptedMessages messages;
    MotionControlProgrammTest w;
};

// The dialog opens with the defaults 1000 and 5000. "OK" converts each text with
// `TimeoutFromText`, so "1 500" becomes 1500 and "2.5" becomes 2, then unloads the dialog. On
// reopening it shows those numbers, not the typed texts.
TEST_F(TimeoutDialog, ShowsTheTimeOutsAndOkStoresTheTextsAndUnloads) {
    w.mnu_Timeout->trigger();
    ASSERT_TRUE(Forms::IsLoaded<TimeoutForm>());
    TimeoutForm& dialog = Forms::Get<TimeoutForm>();
    EXPECT_EQ(dialog.windowTitle(), "Timeout Setting");
    EXPECT_EQ(dialog.Frame1->title(), "Timeout for Connecting to the  NX-K4720B Module:");
    EXPECT_EQ(dialog.Frame2->title(), "Timeout for the Modbus Response:");
    EXPECT_EQ(dialog.LabelTimeoutConnect->text(), "Timeout:");
    EXPECT_EQ(dialog.Label3->text(), "Timeout:");
    EXPECT_EQ(dialog.Label1->text(), "(ms)");
    EXPECT_EQ(dialog.Label2->text(), "(ms)");
    EXPECT_EQ(dialog.Command1->text(), "OK");
    EXPECT_EQ(dialog.txtConnectionTimeout->text(), "1000");
    EXPECT_EQ(dialog.txtResponseTimeout->text(), "5000");

    dialog.txtConnectionTimeout->setText("1 500");
    dialog.txtResponseTimeout->setText("2.5");
    dialog.Command1->click();
    EXPECT_FALSE(Forms::IsLoaded<TimeoutForm>());
    EXPECT_EQ(w.ConnectionTimeout, 1500);
    EXPECT_EQ(w.MBResponseTimeout, 2);

    // Opened again, it shows the values last stored.
    w.mnu_Timeout->trigger();
    TimeoutForm& again = Forms::Get<TimeoutForm>();
    EXPECT_EQ(again.txtConnectionTimeout->text(), "1500");
    EXPECT_EQ(again.txtResponseTimeout->text(), "2");

    // Texts that are no numbers store 0; no range is checked.
    again.txtConnectionTimeout->setText("abc");
    again.txtResponseTimeout->setText("-1");
    // The handler is called directly and runs the same path as a button click, which is why
    // `again` is not checked as unloaded here.
    again.Command1_Click();
    EXPECT_EQ(w.ConnectionTimeout, 0);
    EXPECT_EQ(w.MBResponseTimeout, -1);
    // Neither the non-numeric nor the negative text raises a message.
    EXPECT_TRUE(messages.shown.empty());
}

// Closing by the close box stores nothing, so both time-outs keep their defaults of 1000 and 5000.
TEST_F(TimeoutDialog, TheCloseBoxDiscardsTheEdits) {
    TimeoutForm& dialog = Forms::Show<TimeoutForm>();
    dialog.txtConnectionTimeout->setText("7");
    dialog.txtResponseTimeout->setText("8");
    dialog.close();
    EXPECT_FALSE(Forms::IsLoaded<TimeoutForm>());
    EXPECT_EQ(w.ConnectionTimeout, 1000);
    EXPECT_EQ(w.MBResponseTimeout, 5000);
}
