// The auxiliary windows: reached through the registry and the main window's
// menus, with their captions and the controls the main window uses.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "aux_windows/about_form.h"
#include "aux_windows/get_net_by_com_form.h"
#include "aux_windows/graph_form.h"
#include "aux_windows/nx_k4720b_set_form.h"
#include "aux_windows/table_mp_func_line_form.h"
#include "aux_windows/update_firmware_form.h"
#include "main_window/main_window.h"
#include "platform/program.h"
#include "platform/visibility.h"
#include "scripted_messages.h"
#include "state/global_variables.h"

namespace {

// Every test starts from default GlobalVariables and a newly shown main window, and TearDown
// destroys that window before ClearProgramEnding runs.
class AuxWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        // Globals are reset before the window is built, so the window is created from default
        // state and nothing carries over from an earlier test.
        Globals() = GlobalVariables{};
        window = std::make_unique<MotionControlProgrammTest>();
        window->show();
    }
    void TearDown() override {
        window.reset();
        ClearProgramEnding();
    }
    ScriptedMessages messages;
    std::unique_ptr<MotionControlProgrammTest> window;
};

}  // namespace

// For each menu entry, the test checks three things: no form of that name exists before the
// trigger, the trigger creates a visible form with the expected caption, and a second trigger
// brings back that same instance rather than a new one.
TEST_F(AuxWindows, MenusShowTheWindowsWithTheirCaptions) {
    struct Case {
        QAction* entry;
        const char* name;
        const char* caption;
    };
    const Case cases[] = {
        {window->mnu_Graph, "GraphForm", "Graph"},
        {window->mnu_ByEthernet, "NX_K4720B_SetForm", "NX-K4720B Setting by Ethernet"},
        {window->mnu_ByComNetwork, "GetNetByComForm", "Network Setting By COM Port"},
        {window->mnu_ByComFirmware, "UpdateFirmwareForm", "Update Firmware"},
        {window->mnu_About, "AboutForm", "About Drivix"},
        {window->mnu_FLineTable, "TableMpFuncLineForm", "Table of MP Function Lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Forms::FindByName(c.name), nullptr);
        // The entry is enabled before it is triggered, so the case does not depend on whether the
        // menu started out enabled.
        c.entry->setEnabled(true);
        c.entry->trigger();
        Form* form = Forms::FindByName(c.name);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_TRUE(OwnVisible(form));
        // Comparing pointers shows that Forms keeps one form per name and reuses it.
        c.entry->trigger();  // shows the one instance again
        EXPECT_EQ(Forms::FindByName(c.name), form);
    }
}

// The toolbar action is found by its text; if no action has the text "FLine Table", nothing is
// triggered and the ASSERT below fails.
TEST_F(AuxWindows, TheToolbarShowsTheFunctionLineTable) {
    for (QAction* a : window->Toolbar1->actions())
        if (a->text() == "FLine Table") {
            EXPECT_EQ(a->toolTip(), "Table of MP Function Lines");
            a->trigger();
        }
    ASSERT_TRUE(Forms::IsLoaded<TableMpFuncLineForm>());
    EXPECT_TRUE(OwnVisible(&Forms::Get<TableMpFuncLineForm>()));
}

// Each closing button must unload its form, not just hide it, so IsLoaded turns false.
TEST_F(AuxWindows, ClosingButtonsUnload) {
    Forms::Show<AboutForm>().Command1->click();
    EXPECT_FALSE(Forms::IsLoaded<AboutForm>());
    Forms::Show<TableMpFuncLineForm>().cmdOK->click();
    EXPECT_FALSE(Forms::IsLoaded<TableMpFuncLineForm>());
    Forms::Show<GetNetByComForm>().cmdExit->click();
    EXPECT_FALSE(Forms::IsLoaded<GetNetByComForm>());
    Forms::Show<UpdateFirmwareForm>().cmdExit->click();
    EXPECT_FALSE(Forms::IsLoaded<UpdateFirmwareForm>());
    Forms::Show<NX_K4720B_SetForm>().cmdExit->click();
    EXPECT_FALSE(Forms::IsLoaded<NX_K4720B_SetForm>());
}

// Forms::Get creates the form without showing it, which lets the test check the designed defaults
// before the menu opens the window.
TEST_F(AuxWindows, NetworkSettingsWindowDesignAndItsStatusLabel) {
    NX_K4720B_SetForm& form = Forms::Get<NX_K4720B_SetForm>();  // touching loads it unseen
    EXPECT_FALSE(OwnVisible(&form));
    EXPECT_EQ(form.SettingTabs->tabText(0), "Network");
    EXPECT_EQ(form.SettingTabs->tabText(1), "IP Security");
    const std::pair<QLineEdit*, const char*> design[] = {
        {form.txtSetIP1, "192"}, {form.txtSetIP4, "16"},    {form.txtSetMask3, "255"},
        {form.txtSetMask4, "0"}, {form.txtSetGate4, "254"}, {form.txt_FrmIP4, "101"},
        {form.txt_ToIP4, "102"}, {form.txt_ToIP1, "192"}};
    for (const auto& [box, text] : design) {
        EXPECT_EQ(box->text(), text) << box->objectName().toStdString();
        // Every octet box is limited to three characters.
        EXPECT_EQ(box->maxLength(), 3);
    }
    EXPECT_EQ(form.lblStatus->text(), "Unlock");

    // A leftover status text is planted here, so that opening the window from the menu must clear
    // it.
    form.lblSetStatus->setText("Setup OK!");
    window->mnu_ByEthernet->setEnabled(true);
    window->mnu_ByEthernet->trigger();  // clears the label, then shows the window
    EXPECT_EQ(form.lblSetStatus->text(), "");
    EXPECT_TRUE(OwnVisible(&form));
}

// Only txtSetIP1 filters its keys: "1a2." keeps only the digits, giving "12", and Backspace still
// works.
TEST_F(AuxWindows, FirstAddressOctetTakesDigitsAndBackspaceOnly) {
    NX_K4720B_SetForm& form = Forms::Show<NX_K4720B_SetForm>();
    form.txtSetIP1->clear();
    QTest::keyClicks(form.txtSetIP1, "1a2.");
    EXPECT_EQ(form.txtSetIP1->text(), "12");
    QTest::keyClick(form.txtSetIP1, Qt::Key_Backspace);
    EXPECT_EQ(form.txtSetIP1->text(), "1");
    form.txtSetIP2->clear();
    QTest::keyClicks(form.txtSetIP2, "1a");
    // txtSetIP2 has no such filter, so the letter stays.
    EXPECT_EQ(form.txtSetIP2->text(), "1a");
}

// The graph's button hides the window but leaves the form loaded, unlike the closing buttons that
// unload their forms.
TEST_F(AuxWindows, TheGraphOnlyHides) {
    GraphForm& graph = Forms::Show<GraphForm>();
    graph.HideWindowButton->click();
    EXPECT_FALSE(OwnVisible(&graph));
    EXPECT_TRUE(Forms::IsLoaded<GraphForm>());
}
