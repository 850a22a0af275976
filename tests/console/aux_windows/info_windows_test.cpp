// The About, help, figure and function-line table windows: their texts,
// pictures and buttons, on the real windows offscreen, and the tables their
// pictures are drawn from.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QRegularExpression>

#include "aux_windows/about_form.h"
#include "aux_windows/fig_dip_switch_form.h"
#include "aux_windows/fig_wire_connect_form.h"
#include "aux_windows/function_line_tables.h"
#include "aux_windows/help_for_get_net_by_com_form.h"
#include "aux_windows/help_for_update_firmware_form.h"
#include "aux_windows/jumper_lock_file.h"
#include "aux_windows/mutiple_func_line_list_form.h"
#include "aux_windows/table_mp_func_line_form.h"
#include "platform/visibility.h"
#include "scripted_messages.h"

namespace {

// Processes pending events, then delivers the posted DeferredDelete events as well, so windows
// that were scheduled for deletion are actually destroyed before the test looks for them again.
void ProcessEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Stand-ins for the two dialogs that the help dialogs belong to: only their
// names matter to the help.
class NetworkDialog : public Form {
  public:
    // The help's OK looks for this object name; HelpOkFocusesItsDialogOnlyWhenOpen finds the
    // dialog again through Forms::FindByName("GetNetByComForm").
    NetworkDialog() { setObjectName(QStringLiteral("GetNetByComForm")); }
};
class FirmwareDialog : public Form {
  public:
    // Carries the name that the firmware help's OK looks for, found again as "UpdateFirmwareForm".
    FirmwareDialog() { setObjectName(QStringLiteral("UpdateFirmwareForm")); }
};

// Each test starts and ends with no form loaded: TearDown discards every form and pumps events, so
// the deferred deletions have run before the next test.
class InfoWindows : public ::testing::Test {
  protected:
    void TearDown() override {
        Forms::DiscardAll();
        ProcessEvents();
    }
    ScriptedMessages messages;
};

// Returns the step texts in lblNote order. Index 0 is step 1, so lblNote[1] is "Step 2: Connect PC
// ..." in the network help.
QStringList Steps(const HelpStepsForm& help) {
    QStringList texts;
    for (const QLabel* label : help.lblNote) texts << label->text();
    return texts;
}

}  // namespace

// Each row is rendered as "routines: lines". For example, {"ISR1 ~ ISR6", 8} gives "ISR1 ~ ISR6:
// 8". The list pins both the order of the rows and every limit, so a reordered or changed table
// fails here.
TEST(FunctionLineTables, LimitRowsFollowTheBatchCheck) {
    QStringList rows;
    for (const RoutineLimitRow& r : RoutineLimitRows())
        rows << r.routines + QStringLiteral(": ") + QString::number(r.lines);
    EXPECT_EQ(rows, (QStringList{"ISR1 ~ ISR6: 8", "ISR7 ~ ISR15: 16", "ISR16 ~ ISR18: 32",
                                 "ISR19 ~ ISR20: 64", "MP1 ~ MP40: 8", "MP41 ~ MP90: 16",
                                 "MP91 ~ MP130: 32", "MP131 ~ MP150: 64", "MP151 ~ MP155: 128",
                                 "MP156 ~ MP157: 512"}));
    EXPECT_EQ(RoutineLimitHeading(), "Maximum Function Lines for ISR1 ~ ISR20 and MP1 ~ MP157");
}

// Three groups in rising line cost: 2, 3, then 4 lines per command. Only the 2-line group has more
// than one function.
TEST(FunctionLineTables, MultipleLineCommandsByCost) {
    const std::vector<MultipleLineGroup> groups = MultipleLineGroups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].lines, 2);
    EXPECT_EQ(groups[0].functions,
              (QStringList{"NXK_ARC_CW", "NXK_ARC_CCW", "NXK_SYNC_ACTION", "NXK_LINE_2D_INITIAL",
                           "NXK_LINE_3D_INITIAL", "NXK_MIX_2D_INITIAL", "NXK_MIX_2D_CONTINUE",
                           "NXK_RATIO_INITIAL"}));
    EXPECT_EQ(groups[1].lines, 3);
    EXPECT_EQ(groups[1].functions, QStringList{"NXK_HELIX_3D"});
    EXPECT_EQ(groups[2].lines, 4);
    EXPECT_EQ(groups[2].functions, QStringList{"NXK_RECTANGLE"});
}

TEST(AboutText, LinesFromTheVersionInformation) {
    const VersionInfo version{"Drivix", 2, 3, 4, "Copyright (C) 2031 ", "Somebody", " GmbH"};
    EXPECT_EQ(AboutText(version),
              "Drivix Utility - Version 2.3.4\r\n\r\nFor NX-K4720B controller\r\n\r\n\r\n"
              "Copyright (C) 2031 Somebody GmbH");
}

TEST_F(InfoWindows, AboutShowsTheProgramsOwnVersionOnce) {
    AboutForm& about = Forms::Show<AboutForm>();
    EXPECT_EQ(about.windowTitle(), "About Drivix");
    EXPECT_EQ(about.windowModality(), Qt::NonModal);
    const QRegularExpression layout(QStringLiteral(
        "^Drivix Utility - Version \\d+\\.\\d+\\.\\d+\r\n\r\nFor NX-K4720B controller\r\n\r\n\r\n"
        "Copyright \\(C\\) 2024 Velkor Co\\., Ltd\\.$"));
    EXPECT_TRUE(layout.match(about.Label1->text()).hasMatch())
        << about.Label1->text().toStdString();
    const VersionInfo own = ProgramVersionInfo();
    // The trailing "\r" stops a prefix match on a longer number. For version 2.3.4 it rejects a
    // label that reads 2.3.45.
    EXPECT_TRUE(
        about.Label1->text().startsWith(QStringLiteral("Drivix Utility - Version %1.%2.%3\r")
                                            .arg(own.major)
                                            .arg(own.minor)
                                            .arg(own.revision)));
    EXPECT_EQ(about.Label1->font().family(), "Arial");
    EXPECT_EQ(about.Label1->font().pointSize(), 9);
    // Sizes are in pixels.
    EXPECT_EQ(about.Image1->size(), QSize(32, 32));
    EXPECT_EQ(about.Image2->width(), 64);
    EXPECT_EQ(about.Image2->height(), 4);  // 61 twips

    EXPECT_EQ(&Forms::Show<AboutForm>(), &about);  // the one instance again
    // Command1 is the About window's close button: after the click the form is no longer loaded.
    about.Command1->click();
    EXPECT_FALSE(Forms::IsLoaded<AboutForm>());
}

// The step texts are compared character for character, including the embedded CRLF and the run of
// spaces that indents the continued line.
TEST_F(InfoWindows, HelpStepsLetterForLetter) {
    HelpForGetNetByComForm& network = Forms::Show<HelpForGetNetByComForm>();
    EXPECT_EQ(network.windowTitle(), "Help for Getting Network Setting By COM Port");
    // The two helps differ in their frame title: empty for the network help, "Help" for the
    // firmware help.
    EXPECT_EQ(network.fraNote->title(), "");
    EXPECT_EQ(Steps(network),
              (QStringList{
                  "Step 1: Turn off NX-K4720B.",
                  "Step 2: Connect PC and NX-K4720B by RZ-7341 (Tx, Rx, GND).",
                  "Step 3: Adjust the DIP switch of NX-K4720B to 'Init' position.\r\n"
                  "                Turn on NX-K4720B.",
                  "Step 4: Select COM port.",
                  "Step 5: Click 'Get' button to show the current setting.",
                  "Step 6: Fill out IP, Mask and Gateway, then click 'Set' button",
                  "Step 7: Trun off NX-K4720B and adjust DIP switch to 'Run' position.",
                  "Step 8: Turn on NX-K4720B again.",
              }));

    HelpForUpdateFirmwareForm& firmware = Forms::Show<HelpForUpdateFirmwareForm>();
    EXPECT_EQ(firmware.windowTitle(), "Help for Firmware Update");
    EXPECT_EQ(firmware.fraNote->title(), "Help");
    EXPECT_EQ(Steps(firmware),
              (QStringList{
                  "1. Turn off NX-K4720B.",
                  "2. Connect PC and NX-K4720B by RZ-7341 (Tx, Rx, GND).",
                  "3. Adjust the DIP switch of NX-K4720B to 'Init' position.",
                  "4. Move Jumper 1 cap to Disable pins.",
                  "5. Turn on NX-K4720B.",
                  "6. Delete the old 'autoexec.bat' and 'QK72B_xx.exe'. Then, copy \r\n"
                  "      new ones into the installation directory of Drivix Utility.",
                  "7. Select COM port no. in the ComboBox.",
                  "8. Click 'Download' button to update firmware.",
                  "9. After download process finished, turn off NX-K4720B.",
                  "10. Move Jumper 1 cap to Enable pins.",
                  "11. Adjust DIP switch to 'Run' position.",
                  "12. Turn on NX-K4720B.",
              }));

    // Each "fig." button sits beside its step.
    struct Beside {
        QPushButton* button;
        QLabel* step;
    };
    // Each figure button is paired with the step it illustrates. cmdFig1 goes with lblNote[1]
    // (step 2, connecting the wires), cmdFig2 with step 3 (the DIP switch), and the firmware
    // help's cmdFig3 with step 4 (Jumper 1).
    const Beside beside[] = {{network.cmdFig1, network.lblNote[1]},
                             {network.cmdFig2, network.lblNote[2]},
                             {firmware.cmdFig1, firmware.lblNote[1]},
                             {firmware.cmdFig2, firmware.lblNote[2]},
                             {firmware.cmdFig3, firmware.lblNote[3]}};
    for (const Beside& b : beside) {
        SCOPED_TRACE(b.step->text().toStdString());
        EXPECT_EQ(b.button->text(), "fig.");
        // The band spans the step label's full height and 10000 pixels across. Only vertical
        // overlap is checked, so the button may sit anywhere to the left or right of the text.
        EXPECT_TRUE(b.button->geometry().intersects(
            QRect(0, b.step->geometry().top(), 10000, b.step->geometry().height())));
    }
    EXPECT_EQ(network.cmdOK->text(), "OK");
    EXPECT_EQ(firmware.cmdOK->text(), "OK");
}

// Both helps are open together because the network and firmware helps share figures.
TEST_F(InfoWindows, FigureButtonsShowOneInstanceEach) {
    HelpForGetNetByComForm& network = Forms::Show<HelpForGetNetByComForm>();
    HelpForUpdateFirmwareForm& firmware = Forms::Show<HelpForUpdateFirmwareForm>();
    struct Case {
        QPushButton* first;
        QPushButton* second;  // the same figure from the other help, or again
        const char* name;
        const char* caption;
        QSize picture;
    };
    // Wire Connection and DIP Switch are each reached from both helps, in opposite orders. The
    // jumper figure exists only in the firmware help, so its second click repeats the same button.
    const Case cases[] = {
        {network.cmdFig1, firmware.cmdFig1, "FigwireConnectForm", "Wire Connection", {800, 450}},
        {firmware.cmdFig2, network.cmdFig2, "FigDipSwitchForm", "DIP Switch", {260, 240}},
        {firmware.cmdFig3,
         firmware.cmdFig3,
         "JumperLockFile",
         "Jumper - Enable/Disable Read-Only",
         {406, 233}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.first->click();
        ProcessEvents();
        // The figures are found by object name, used exactly as the forms set it.
        Form* figure = Forms::FindByName(c.name);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->windowTitle(), c.caption);
        EXPECT_TRUE(OwnVisible(figure));
        EXPECT_EQ(figure->findChild<QLabel*>("Image1")->size(), c.picture);

        // Activating the help pushes the figure behind it. The second click must then bring the
        // existing instance to the front rather than load another, which the two following checks
        // test.
        network.activateWindow();  // the figure goes behind
        ProcessEvents();
        c.second->click();
        ProcessEvents();
        EXPECT_EQ(Forms::FindByName(c.name), figure);
        EXPECT_EQ(QApplication::activeWindow(), figure);
    }
    // The DIP switch window carries a second picture of the same 260×240 size.
    EXPECT_EQ(Forms::Get<FigDipSwitchForm>().Image2->size(), QSize(260, 240));

    // Each "OK" unloads its figure window.
    Forms::Get<FigwireConnectForm>().OKButton->click();
    Forms::Get<FigDipSwitchForm>().cmdOK->click();
    Forms::Get<JumperLockFile>().cmdOK->click();
    EXPECT_FALSE(Forms::IsLoaded<FigwireConnectForm>());
    EXPECT_FALSE(Forms::IsLoaded<FigDipSwitchForm>());
    EXPECT_FALSE(Forms::IsLoaded<JumperLockFile>());
    EXPECT_TRUE(Forms::IsLoaded<HelpForGetNetByComForm>());  // the helps stay
}

// Three situations for each help's OK: its dialog is open and gets the activation, its dialog was
// unloaded, or its dialog is loaded but hidden.
TEST_F(InfoWindows, HelpOkFocusesItsDialogOnlyWhenOpen) {
    struct Case {
        const char* help;
        void (*showHelp)();
        void (*showDialog)();
        const char* dialog;
    };
    // ShowForm instantiations serve as plain function pointers, so one loop drives both help and
    // dialog pairs.
    const Case cases[] = {
        {"HelpForGetNetByComForm", &ShowForm<HelpForGetNetByComForm>, &ShowForm<NetworkDialog>,
         "GetNetByComForm"},
        {"HelpForUpdateFirmwareForm", &ShowForm<HelpForUpdateFirmwareForm>,
         &ShowForm<FirmwareDialog>, "UpdateFirmwareForm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        // The dialog is open: it gets the focus back.
        c.showDialog();
        c.showHelp();
        ProcessEvents();
        Form* help = Forms::FindByName(c.help);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(QApplication::activeWindow(), help);
        help->findChild<QPushButton*>("cmdOK")->click();
        ProcessEvents();
        EXPECT_EQ(Forms::FindByName(c.help), nullptr);
        Form* dialog = Forms::FindByName(c.dialog);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(QApplication::activeWindow(), dialog);

        // The dialog was closed meanwhile: the help just closes.
        c.showHelp();
        // The dialog is unloaded after the help opened. This checks that OK does not keep a stale
        // pointer to it and does not load it again.
        Forms::Unload(*dialog);
        ProcessEvents();
        Forms::FindByName(c.help)->findChild<QPushButton*>("cmdOK")->click();
        ProcessEvents();
        EXPECT_EQ(Forms::FindByName(c.help), nullptr);
        EXPECT_EQ(Forms::FindByName(c.dialog), nullptr);  // not loaded again

        // Loaded but hidden: it stays hidden.
        c.showDialog();
        // Hiding keeps the form loaded, so the help finds it but must not show it.
        Forms::FindByName(c.dialog)->hide();
        c.showHelp();
        ProcessEvents();
        Forms::FindByName(c.help)->findChild<QPushButton*>("cmdOK")->click();
        ProcessEvents();
        EXPECT_FALSE(OwnVisible(Forms::FindByName(c.dialog)));
        // Unloads the dialog so the next case starts without it.
        Forms::Unload(*Forms::FindByName(c.dialog));
        ProcessEvents();
    }
}

// The table window opens the multi-line function list. A second click on cmdMutiLines only shows
// the same instance again. The list's OK unloads the list alone, and the table's OK unloads the
// table.
TEST_F(InfoWindows, FunctionLineTablesOpenAndUnload) {
    TableMpFuncLineForm& table = Forms::Show<TableMpFuncLineForm>();
    EXPECT_EQ(table.Image1->size(), QSize(648, 552));
    EXPECT_EQ(table.cmdMutiLines->text(), "Function list for multiple FLines");
    table.cmdMutiLines->click();
    ProcessEvents();
    MutipleFuncLineListForm* list = Forms::IfLoaded<MutipleFuncLineListForm>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Function list for multiple function lines");
    EXPECT_EQ(list->Image1->size(), QSize(342, 369));
    EXPECT_TRUE(OwnVisible(list));
    table.cmdMutiLines->click();  // shows the one instance again
    EXPECT_EQ(Forms::IfLoaded<MutipleFuncLineListForm>(), list);

    list->cmdOK->click();
    EXPECT_FALSE(Forms::IsLoaded<MutipleFuncLineListForm>());
    EXPECT_TRUE(Forms::IsLoaded<TableMpFuncLineForm>());
    table.cmdOK->click();
    EXPECT_FALSE(Forms::IsLoaded<TableMpFuncLineForm>());
}
