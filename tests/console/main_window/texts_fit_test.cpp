// Every text the console shows fits the control that shows it, in the
// console's own font: the main window with its tabs, status bar, groups and
// tree, every parameter panel opened from the tree with its preset values
// and choice lists, the command table with every command's row, and every
// auxiliary window. Each text is measured against the room its control's
// style leaves for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QTest>

#include "aux_windows/about_form.h"
#include "aux_windows/fig_dip_switch_form.h"
#include "aux_windows/fig_wire_connect_form.h"
#include "aux_windows/get_net_by_com_form.h"
#include "aux_windows/graph_form.h"
#include "aux_windows/help_for_get_net_by_com_form.h"
#include "aux_windows/help_for_update_firmware_form.h"
#include "aux_windows/jumper_lock_file.h"
#include "aux_windows/mutiple_func_line_list_form.h"
#include "aux_windows/nx_k4720b_set_form.h"
#include "aux_windows/table_mp_func_line_form.h"
#include "aux_windows/update_firmware_form.h"
#include "encoding/command_catalogue.h"
#include "main_window/connect_form.h"
#include "main_window/main_window.h"
#include "main_window/timeout_form.h"
#include "platform/program.h"
#include "platform/window_registry.h"
#include "scripted_messages.h"
#include "state/global_variables.h"
#include "text_fit.h"

namespace {

class TextsFit : public ::testing::Test {
  protected:
    void SetUp() override {
        // The measures below hold for the console's font only: a machine
        // without it would measure another one.
        const QFontInfo font(QApplication::font());
        ASSERT_EQ(font.family(), QStringLiteral("Liberation Sans Narrow"))
            << "the console's font is not installed (scripts/install-deps.sh installs it)";
        ASSERT_EQ(font.pixelSize(), 11);
        Globals() = GlobalVariables{};
        window = std::make_unique<MotionControlProgrammTest>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        ClearProgramEnding();
    }

    void ExpectNoCuts() {
        EXPECT_GT(finder.Measured(), 0);
        EXPECT_TRUE(finder.Cuts().isEmpty()) << finder.Cuts().join(QLatin1Char('\n')).toStdString();
    }

    ScriptedMessages messages;
    std::unique_ptr<MotionControlProgrammTest> window;
    text_fit::Finder finder;
};

}  // namespace

TEST_F(TextsFit, MainWindow) {
    MotionControlProgrammTest& w = *window;
    // The longest values the position boxes and the interval box take.
    for (auto* boxes : {&w.LP_Value, &w.EP_Value, &w.Velocity_Value})
        for (QLineEdit* box : *boxes) box->setText(QStringLiteral("-2147483648"));
    w.TextBox_TimeInterval->setText(QStringLiteral("65535"));
    for (int tab : {0, 1}) {
        w.SSTab1->setCurrentIndex(tab);
        w.SSTab2->setCurrentIndex(tab);
        finder.Window(&w, QStringLiteral("main window, tab %1").arg(tab));
    }
    for (int group = 0; group < w.cboCmdStructure->count(); ++group) {
        w.cboCmdStructure->setSelectedIndex(group);
        w.cboCmdStructure_Click();
        finder.Control(w.Command_TreeView, w.cboCmdStructure->text());
    }
    ExpectNoCuts();
}

// Every text a status panel is given, each while it is shown.
TEST_F(TextsFit, StatusBar) {
    struct Case {
        int panel;
        const char* text;
    };
    const Case cases[] = {
        {2, "TCP/IP - Status: Disconnected"},
        {2, "TCP/IP Status: Disconnected"},
        {2, "TCP/IP Status: Connected"},
        {2, " Remote Disconnected"},
        {4, "Send Status: Ready"},
        {4, "Send Status: In Progress"},
        {4, "Send Status: Send Complete"},
        {4, "Send Status: Response Arrived"},
        {4, "Send Status: Socket Error"},
        {6, "(FC16) Response Time:  99999 [ms]"},
        {6, "(FC03) Response Time:  99999 [ms]"},
        {6, "Response Time:  99999 [ms]"},
        {6, "MP sent successfully!"},
    };
    for (const Case& c : cases) {
        QLabel* panel = window->StatusPanel(c.panel);
        ASSERT_NE(panel, nullptr);
        panel->setText(QString::fromLatin1(c.text));
        QCoreApplication::processEvents();
        finder.Control(panel, QStringLiteral("status panel %1").arg(c.panel));
    }
    ExpectNoCuts();
}

// Every panel the tree opens, with its preset values and choice lists, and
// the read-back boxes with the longest values they are given.
TEST_F(TextsFit, ParameterPanels) {
    MotionControlProgrammTest& w = *window;
    const struct {
        QLineEdit* box;
        const char* text;
    } readBacks[] = {{w.Panel->txt_1_Read, "255"},
                     {w.Panel->txt_1_Write, "-2147483648"},
                     {w.Panel->txt_2_Write, "-3.402823e+38"}};
    int panels = 0;
    for (int group = 0; group < w.cboCmdStructure->count(); ++group) {
        w.cboCmdStructure->setSelectedIndex(group);
        w.cboCmdStructure_Click();
        QList<QTreeWidgetItem*> nodes;
        for (int i = 0; i < w.Command_TreeView->topLevelItemCount(); ++i) {
            nodes << w.Command_TreeView->topLevelItem(i);
            for (int k = 0; k < w.Command_TreeView->topLevelItem(i)->childCount(); ++k)
                nodes << w.Command_TreeView->topLevelItem(i)->child(k);
        }
        for (QTreeWidgetItem* node : nodes) {
            const QString key = node->data(0, Qt::UserRole).toString();
            if (!FindCommand(key)) continue;
            w.Command_TreeView_NodeClick(node);
            ++panels;
            for (const auto& r : readBacks) r.box->setText(QString::fromLatin1(r.text));
            for (QWidget* c : w.BasePicture->findChildren<QWidget*>())
                if (c->window() == &w && c->isVisibleTo(w.BasePicture))
                    finder.Control(c, QStringLiteral("panel ") + key);
        }
    }
    EXPECT_EQ(panels, 117);
    ExpectNoCuts();
}

// The command table with each command's row as entering its name lays it
// out, and the cell editors of the row with their lists.
TEST_F(TextsFit, CommandTableRows) {
    MotionControlProgrammTest& w = *window;
    w.SSTab2->setCurrentIndex(1);
    FlexGrid& grid = *w.Table->MSFlexGrid1;
    // A click on a cell the operator sees whole: the table scrolled to it
    // first (an editor on a cell cut by the table's edge is cut with it).
    const auto click = [&](int r, int c) {
        grid.scrollTo(grid.model()->index(r, c));
        QCoreApplication::processEvents();
        const QPoint centre = grid.visualRect(grid.model()->index(r, c)).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
    };
    int editors = 0;
    for (const QString& name : CommandNameList()) {
        grid.setTextMatrix(1, 1, name);
        w.RowPosition = 1;
        w.InitialiseCommandRow(name);
        finder.Control(&grid, QStringLiteral("row ") + name);
        for (int c = 1; c < grid.cols(); ++c) {
            if (c > 2 && grid.textMatrix(1, c).isEmpty()) continue;
            click(1, c);
            for (ComboBox* editor : {w.Table->Column1_FlexGrid, w.Table->rComboBox_FlexGrid,
                                     w.Table->writeComboBox_FlexGrid})
                if (!editor->isHidden()) {
                    finder.Control(editor, QStringLiteral("row %1, column %2").arg(name).arg(c));
                    ++editors;
                }
        }
    }
    // At least the name and the card editor of each of the 124 commands.
    EXPECT_GT(editors, 248);
    ExpectNoCuts();
}

namespace {

// Shows a window of the registry and measures it.
template <class W>
W& Measure(text_fit::Finder& finder) {
    W& form = Forms::Show<W>();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    finder.Window(&form, form.objectName());
    return form;
}

// A label given each of its texts in turn, measured with each.
void MeasureTexts(text_fit::Finder& finder, QLabel* label,
                  std::initializer_list<const char*> texts) {
    for (const char* text : texts) {
        label->setText(QString::fromLatin1(text));
        QCoreApplication::processEvents();
        finder.Window(label->window(), label->window()->objectName());
    }
}

}  // namespace

TEST_F(TextsFit, AuxiliaryWindows) {
    Measure<ConnectForm>(finder);
    Measure<TimeoutForm>(finder);
    GraphForm& graph = Measure<GraphForm>(finder);
    for (QLineEdit* box : {graph.Xmin_TextBox, graph.Xmax_TextBox, graph.Ymin_TextBox,
                           graph.Ymax_TextBox, graph.Zmin_TextBox, graph.Zmax_TextBox})
        box->setText(QStringLiteral("-2147483648"));
    finder.Window(&graph, QStringLiteral("GraphForm, longest ranges"));
    Measure<AboutForm>(finder);
    Measure<TableMpFuncLineForm>(finder);
    Measure<MutipleFuncLineListForm>(finder);
    NX_K4720B_SetForm& ethernet = Measure<NX_K4720B_SetForm>(finder);
    MeasureTexts(finder, ethernet.lblStatus,
                 {"Lock", "Unlock", "Exception", "Wrong Setting Values!"});
    MeasureTexts(finder, ethernet.lblSetStatus,
                 {"Wrong Setting Values!", "Setting...", "Reconnect...", "Setup OK!"});
    GetNetByComForm& serial = Measure<GetNetByComForm>(finder);
    MeasureTexts(
        finder, serial.lblMsg,
        {"Wrong Setting Values!", "Get OK!", "Set OK!", "Follow the help!", "Check connection!"});
    UpdateFirmwareForm& firmware = Measure<UpdateFirmwareForm>(finder);
    MeasureTexts(
        finder, firmware.lblStateText,
        {"Downloading... 100%", "Success!!", "Download Failed! Please remove read-only protection!",
         "Invalid port number or COM is already Open!", "File doesn't exist!", "Download failed!",
         "Please select COM port: 1 ~ 15", "Firmware files not found!"});
    Measure<HelpForGetNetByComForm>(finder);
    Measure<HelpForUpdateFirmwareForm>(finder);
    Measure<FigDipSwitchForm>(finder);
    Measure<FigwireConnectForm>(finder);
    Measure<JumperLockFile>(finder);
    ExpectNoCuts();
}

namespace {

// The vertical middle of a control, in its window.
int Middle(const QWidget* w) {
    return w->mapTo(w->window(), w->rect().center()).y();
}

QLabel* LabelWithText(const QWidget* parent, const QString& text) {
    for (QLabel* label : parent->findChildren<QLabel*>())
        if (label->text() == text) return label;
    return nullptr;
}

}  // namespace

// Each axis caption stands level with the boxes of its axis: the position,
// encoder and velocity boxes of the current readings, and the range boxes of
// the graph window.
TEST_F(TextsFit, AxisCaptionsStandBesideTheirBoxes) {
    MotionControlProgrammTest& w = *window;
    w.SSTab2->setCurrentIndex(0);
    QCoreApplication::processEvents();
    const char* readings[4] = {"x -axis:", "y -axis:", "z -axis:", "u -axis:"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(readings[i]);
        const QLabel* label =
            LabelWithText(w.Frame_CurrentPosition, QString::fromLatin1(readings[i]));
        ASSERT_NE(label, nullptr);
        for (const QLineEdit* box : {w.LP_Value[i], w.EP_Value[i], w.Velocity_Value[i]}) {
            EXPECT_TRUE(label->isVisibleTo(&w) && box->isVisibleTo(&w));
            EXPECT_NEAR(Middle(label), Middle(box), 2) << box->objectName().toStdString();
        }
    }

    GraphForm& graph = Forms::Show<GraphForm>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    const char* ranges[3] = {"< X <", "< Y <", "< Z <"};
    const QLineEdit* boxes[3][2] = {{graph.Xmin_TextBox, graph.Xmax_TextBox},
                                    {graph.Ymin_TextBox, graph.Ymax_TextBox},
                                    {graph.Zmin_TextBox, graph.Zmax_TextBox}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(ranges[i]);
        const QLabel* label = LabelWithText(&graph, QString::fromLatin1(ranges[i]));
        ASSERT_NE(label, nullptr);
        for (const QLineEdit* box : boxes[i])
            EXPECT_NEAR(Middle(label), Middle(box), 2) << box->objectName().toStdString();
    }
}
