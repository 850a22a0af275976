// The panels of the interrupt-control, drive and stop, variable and
// macro-program commands in the main window against the fake controller:
// what their Send puts out, the read-back boxes after a read and a new
// build, and the toolbar's "Create MP" and "Call MP".
#include <QLineEdit>

#include "dispatch_fixture.h"
#include "panels/panel_build.h"
#include "platform/visibility.h"

using namespace dispatch_test;

namespace {

class FamilyPanels : public PanelSendTest {
  protected:
    // The panel's Send, then the wait until the reply has been handled: a
    // function-code-4 read's inside the Send, a read's on arrival, into the
    // read-reply log.
    void SendAndAwaitReply() {
        const uint16_t id = NextId();
        w->Send_Button_Click();
        ASSERT_TRUE(PumpUntil([&] { return LastId() == id; }));
        if (fake.Requests().back().functionCode() == 3) {
            ASSERT_TRUE(PumpUntil([&] { return LogRowOf(*w->FC3_ResponseFlexGrid, id) > 0; }));
        }
    }

    void Toolbar(const QString& caption) {
        for (QAction* a : w->Toolbar1->actions())
            if (a->text() == caption) return a->trigger();
        ADD_FAILURE() << "no toolbar button " << caption.toStdString();
    }

    QStringList TableCells() const {
        const FlexGrid& grid = *w->Table->MSFlexGrid1;
        QStringList cells;
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 0; c < grid.cols(); ++c) cells << grid.textMatrix(r, c);
        return cells;
    }
};

// Send on the panels as built, or with the rows filled in: one frame whose
// parameters are the visible rows in slot order, each choice one register
// and each value two; a panel without rows sends its code alone.
TEST_F(FamilyPanels, SendPutsOutTheVisibleRowsInSlotOrder) {
    struct Case {
        const char* key;
        QStringList combos;  // the visible parameter combos, in sending order
        const char* card;    // "" leaves "1"
        QStringList texts;   // typed into the combos; empty: the presets
        const char* afterId;
    };
    const Case cases[] = {
        // Interrupt control.
        {"ENABLE_INT", {}, "", {}, "00 00 00 09 01 10 1F 40 00 01 02 0A AA"},
        {"INTFACTOR_ENABLE",
         {"cbo_1_Read", "cbo_2_Read", "cbo_3_Read"},
         "",
         {},
         "00 00 00 0F 01 10 1F 40 00 04 08 0A AC 00 0F 00 00 00 01"},
        {"INTFACTOR_ENABLE",
         {"cbo_1_Read", "cbo_2_Read", "cbo_3_Read"},
         "2",
         {"XZ", "bVAR3", "ISR20"},
         "00 00 00 0F 02 10 1F 40 00 04 08 0A AC 00 05 00 83 00 14"},
        {"INTFACTOR_DISABLE",
         {"cbo_1_Read", "cbo_2_Read"},
         "",
         {"U", "7"},
         "00 00 00 0D 01 10 1F 40 00 03 06 0A AD 00 08 00 07"},
        // Drive and stop.
        {"DRV_HOLD", {"cbo_1_Read"}, "", {}, "00 00 00 0B 01 10 1F 40 00 02 04 0A B4 00 0F"},
        {"CLEAR_STOP", {}, "", {}, "00 00 00 09 01 10 1F 40 00 01 02 0A BB"},
        {"INTP_END",
         {"cbo_1_Read"},
         "",
         {"bVAR127"},
         "00 00 00 0B 01 10 1F 40 00 02 04 0A BC 00 FF"},
        // Variables.
        {"LOAD_INITIAL", {}, "", {}, "00 00 00 09 01 10 1F 40 00 01 02 0A C8"},
        {"WRITE_bVAR",
         {"cbo_1_Read", "cbo_2_Read"},
         "",
         {},
         "00 00 00 0D 01 10 1F 40 00 03 06 0A 23 00 80 00 00"},
        {"WRITE_VAR",
         {"cbo_1_Write", "cbo_2_Write"},
         "",
         {"VAR511", "-2"},
         "00 00 00 11 01 10 1F 40 00 05 0A 0A 25 7F FF 01 FF FF FF FF FE"},
        // Macro programs: the routine brackets. An interrupt routine is
        // opened and closed with the codes of MP_CREATE and MP_CLOSE.
        {"MP_CREATE", {"cbo_1_Read"}, "", {}, "00 00 00 0B 01 10 1F 40 00 02 04 0A C9 00 15"},
        {"ISR_CREATE", {"cbo_1_Read"}, "", {}, "00 00 00 0B 01 10 1F 40 00 02 04 0A C9 00 01"},
        {"MP_CLOSE", {}, "", {}, "00 00 00 09 01 10 1F 40 00 01 02 0A CA"},
        {"ISR_CLOSE", {}, "", {}, "00 00 00 09 01 10 1F 40 00 01 02 0A CA"},
        {"MP_CALL", {"cbo_1_Read"}, "", {"MP157"}, "00 00 00 0B 01 10 1F 40 00 02 04 0A CB 00 B1"},
        {"MP_SET_VAR",
         {"cbo_1_Write", "cbo_2_Write"},
         "",
         {},
         "00 00 00 11 01 10 1F 40 00 05 0A 0A D2 7F FF 00 00 00 00 00 01"},
        // Macro programs: arithmetic, conditions, timing. The empty operands
        // of the arithmetic panel go out as 0.
        {"MP_VAR_CALCULATE",
         {"cbo_1_Write", "cbo_2_Read", "cbo_3_Write", "cbo_4_Write"},
         "",
         {},
         "00 00 00 17 01 10 1F 40 00 08 10 0A D4 00 00 00 00 00 2B 00 00 00 00 7F FF 00 00"},
        {"MP_VAR_CALCULATE",
         {"cbo_1_Write", "cbo_2_Read", "cbo_3_Write", "cbo_4_Write"},
         "",
         {"VAR3", "*", "-5", "VAR511"},
         "00 00 00 17 01 10 1F 40 00 08 10 0A D4 7F FF 00 03 00 2A FF FF FF FB 7F FF 01 FF"},
        {"MP_IF",
         {"cbo_1_Write", "cbo_2_Read", "cbo_3_Write"},
         "",
         {},
         "00 00 00 13 01 10 1F 40 00 06 0C 0A D7 00 00 00 00 00 3C 00 00 00 00"},
        {"MP_IF",
         {"cbo_1_Write", "cbo_2_Read", "cbo_3_Write"},
         "",
         {"VAR1", ">=", "100"},
         "00 00 00 13 01 10 1F 40 00 06 0C 0A D7 7F FF 00 01 3E 3D 00 00 00 64"},
        {"MP_NEXT", {}, "", {}, "00 00 00 09 01 10 1F 40 00 01 02 0A D6"},
        {"MP_TIMER", {"cbo_1_Write"}, "", {}, "00 00 00 0D 01 10 1F 40 00 03 06 0A DA 7F FF 00 00"},
        {"MP_STOP_WAIT", {"cbo_1_Read"}, "", {}, "00 00 00 0B 01 10 1F 40 00 02 04 0A DB 00 0F"},
    };
    Connect();
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.texts.join(' ').toStdString());
        ShowPanel("LINE_SCAN_OFFSET2");  // twelve rows shown before
        ShowPanel(c.key);
        EXPECT_EQ(VisibleComboNames(), c.combos);
        if (*c.card) w->Panel->CardNo_ComboBox->setText(c.card);
        if (!c.texts.isEmpty()) {
            const std::vector<ComboBox*> shown = VisibleCombos();
            ASSERT_EQ(shown.size(), static_cast<std::size_t>(c.texts.size()));
            for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->setText(c.texts[qsizetype(i)]);
        }
        const uint16_t id = NextId();
        w->Send_Button_Click();
        EXPECT_EQ(Request(++n), Id(id) + Hex(c.afterId));
        EXPECT_EQ(fake.Requests().size(), n);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// A new build of the interrupt-state panel empties the "State:" box the
// read had filled, whichever panel stood between.
TEST_F(FamilyPanels, TheStateBoxIsEmptyAfterEveryBuild) {
    Connect();
    w->cmbCardNo->setText("1");
    fake.SetInput(64, 0x0001);  // return signal 16
    for (const char* between : {"", "INTFACTOR_ENABLE"}) {
        SCOPED_TRACE(between);
        ShowPanel("GET_RINT_STATE");
        w->Panel->cbo_Read[1]->setListIndex(4);
        ASSERT_EQ(w->Panel->cbo_Read[1]->text(), "16");
        SendAndAwaitReply();
        ASSERT_EQ(w->Panel->txt_1_Read->text(), "1");

        if (*between) ShowPanel(between);
        ShowPanel("GET_RINT_STATE");
        EXPECT_TRUE(OwnVisible(w->Panel->txt_1_Read));
        EXPECT_EQ(w->Panel->txt_1_Read->text(), "");
        EXPECT_EQ(w->Panel->lbl_Read[2]->text(), "State:");
        EXPECT_EQ(w->Panel->cbo_Read[1]->text(), "1");
        EXPECT_EQ(w->Panel->cbo_Read[1]->count(), 8);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// READ_bVAR shown after a READ_VAR read: "byte data:" empty, the long box
// hidden and empty; no value read earlier reappears.
TEST_F(FamilyPanels, AVariableReadLeavesNothingForTheNextReadPanel) {
    Connect();
    w->cmbCardNo->setText("1");
    fake.SetHolding(133, 0x1234);    // bVAR5
    fake.SetHolding32(310, 100000);  // VAR5
    ParameterPanel& p = *w->Panel;

    ShowPanel("READ_bVAR");
    p.cbo_Read[1]->setText("bVAR5");
    SendAndAwaitReply();
    ASSERT_EQ(p.txt_1_Read->text(), "52");

    ShowPanel("READ_VAR");
    EXPECT_FALSE(OwnVisible(p.txt_1_Read));
    EXPECT_EQ(p.txt_1_Read->text(), "");
    p.cbo_Read[1]->setText("VAR5");
    SendAndAwaitReply();
    ASSERT_EQ(p.txt_1_Write->text(), "100000");

    ShowPanel("READ_bVAR");
    EXPECT_EQ(p.lbl_Read[2]->text(), "byte data:");
    EXPECT_TRUE(OwnVisible(p.txt_1_Read));
    EXPECT_EQ(p.txt_1_Read->text(), "");
    EXPECT_FALSE(OwnVisible(p.txt_1_Write));
    EXPECT_EQ(p.txt_1_Write->text(), "");
    EXPECT_FALSE(OwnVisible(p.lbl_Write[2]));
    EXPECT_EQ(p.cbo_Read[1]->text(), "bVAR0");
    EXPECT_TRUE(messages.shown.empty());
}

// "Create MP" and "Call MP" build their panels with the table write-back
// held off: the card combo going back to "1" and the presets reach no row,
// even when the panel stood for a row of that command.
TEST_F(FamilyPanels, CreateMpAndCallMpShowTheirPanelsAndWriteNothingIntoTheTable) {
    struct Case {
        const char* caption;
        const char* key;
        const char* title;
        int items;
        const char* lastItem;
    };
    const Case cases[] = {
        {"Create MP", "MP_CREATE", "Create a Macro-Programm", 177, "ISR20"},
        {"Call MP", "MP_CALL", "Macro-Programm Call", 157, "MP157"},
    };
    FlexGrid& grid = *w->Table->MSFlexGrid1;
    if (grid.cols() < 4) grid.setCols(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The panel shows row 1 of the same command with card "2".
        ShowPanel(c.key);
        w->Panel->CardNo_ComboBox->setText("2");
        w->Panel->cbo_Read[1]->setText("MP7");
        const QStringList row = {"", c.key, "2", "MP7"};
        for (int col = 1; col < row.size(); ++col) grid.setTextMatrix(1, col, row[col]);
        w->RowPosition = 1;
        w->Table->HighlightedRow = 1;
        w->Panel->PanelBoundToRow = true;
        const QStringList before = TableCells();

        Toolbar(c.caption);
        EXPECT_EQ(TableCells(), before);
        EXPECT_EQ(w->TreeString, c.key);
        EXPECT_EQ(ControlCaption(w->Panel->Frame_Input), c.title);
        EXPECT_EQ(w->Panel->CardNo_ComboBox->text(), "1");
        EXPECT_EQ(w->Panel->lbl_Read[1]->text(), "MP Variable:");
        EXPECT_EQ(w->Panel->cbo_Read[1]->count(), c.items);
        EXPECT_EQ(w->Panel->cbo_Read[1]->itemText(c.items - 1), c.lastItem);
        EXPECT_EQ(w->Panel->cbo_Read[1]->text(), "MP1");
        EXPECT_TRUE(w->PanelReadyFlag);
    }
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
