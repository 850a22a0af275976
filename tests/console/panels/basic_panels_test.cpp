// The panels of the basic-setting, external-drive, status, Torvo I/O, homing
// and single-axis motion commands on the real controls, and what their
// "Send" puts on the wire. The generic panel tests check every panel against
// its plan; these rows state what the operator must find on these panels.
#include <gtest/gtest.h>

#include <set>

#include "panel_facts.h"
#include "panel_send_fixture.h"

using namespace panels;
using C = ControlId;
using P = Property;

namespace {

using BasicPanel = PanelFacts;

}  // namespace

// Each Fact names a panel key, a control, a property and the text expected of it. Tab positions
// and visibility are written as text too, such as "4" or "shown", so one table covers captions,
// tool tips, tab order and marks alike.
TEST_F(BasicPanel, CaptionsToolTipsAndTabPositions) {
    const Fact facts[] = {
        {"SET_A", C::Frame_Input, P::Caption, "Set Acceleration"},
        {"SET_A", C::lbl_MpFLines, P::Caption, "MP_FL x 1"},
        {"SET_A", C::lbl_MpFLines, P::Visible, "shown"},
        {"SET_A", C::lbl_ISR, P::Caption, "ISR"},
        {"SET_A", C::lbl_ISR, P::Visible, "shown"},
        {"SET_A", C::lbl_2_Write, P::Caption, "Acceleration:"},
        {"SET_HLMT", C::lbl_3_Read_Frame1, P::Caption, "Revearse Limit:"},
        {"SET_HLMT", C::Inside_Frame, P::Caption, "Activ Level"},
        {"SET_HLMT", C::Send_Button, P::TabIndex, "4"},
        {"VRING_DISABLE", C::Frame_Input, P::Caption, "Disable the Variable Ring "},
        {"AVTRI_ENABLE", C::Frame_Input, P::Caption, "Prevents a Triangle Acceleration Profile "},
        {"AVTRI_DISABLE", C::Frame_Input, P::Caption, "Enables a Triangle Acceleration Profile "},
        {"SET_SLMT", C::cbo_2_Write, P::ToolTip, "Value Range:-2,000,000,000 ~ +2,000,000,000"},
        {"SET_SLMT", C::cbo_3_Write, P::ToolTip, "Value Range:-2,000,000,000 ~ +2,000,000,000"},
        {"SET_MAX_V", C::cbo_2_Write, P::ToolTip, "Speed range between 0 and 4.000.000 PPS"},
        {"SET_K", C::cbo_2_Write, P::ToolTip,
         "Maximum acceleration rate = 2,000,000,000; minimum acceleration rate= (max velocity * "
         "0.0119211)"},
        {"SET_HOME_MODE", C::Frame_Input, P::Caption, "Set Homing Mothod"},
        {"SERVO_OFF", C::cbo_1_Read, P::TabIndex, "1"},
        {"SERVO_OFF", C::Send_Button, P::TabIndex, "2"},
        {"TORVO_OUT", C::lbl_2_Write, P::Caption, "Data:"},
        {"TORVO_OUT", C::cbo_2_Write, P::ToolTip, "0 ~ +65535"},
        {"EXD_FP", C::Frame_Input, P::Caption, "Fixed Pulse Driving Mode "},
        {"EXD_FP", C::lbl_1_Read, P::Caption, "Axis: "},
        {"EXD_FP", C::lbl_2_Write, P::Caption, "Data:"},
        {"EXD_CP", C::Frame_Input, P::Caption, "Continuous Pulse Driving Mode"},
        {"EXD_DISABLE", C::Send_Button, P::TabIndex, "2"},
    };
    // After a panel with tool tips on its value slots and a longer tab order.
    ExpectFacts(facts, "SET_SLMT");
}

TEST_F(BasicPanel, ListsAndWhatTheyShow) {
    // Each row reads as panel key, combo, list length, entries at chosen positions, the text
    // shown, and the index where that text sits in the list. The index is -1 where the shown text
    // is not one of the entries, as with SET_A's "125". The lengths are a few leading values plus
    // the 128 names bVAR0..bVAR127. For example, 136 is the eight digits 0 to 7 plus 128, so index
    // 8 is bVAR0 and index 135 is bVAR127. In the same way, 130 has two leading values, 131 has
    // three, and 132 has the four axes X to U.
    const ListFacts lists[] = {
        {"SET_A", C::cbo_2_Write, 512, {{0, "VAR0"}, {511, "VAR511"}}, "125", -1},
        {"SET_FILTER",
         C::cbo_3_Read,
         136,
         {{0, "0"}, {7, "7"}, {8, "bVAR0"}, {135, "bVAR127"}},
         "0",
         0},
        {"SET_HLMT", C::cbo_3_Read_Frame1, 130, {{1, "1"}, {2, "bVAR0"}}, "0", 0},
        {"VRING_ENABLE", C::cbo_2_Write, 512, {{0, "VAR0"}}, "", -1},
        {"GET_EP", C::cbo_1_Read, 132, {{0, "X"}, {3, "U"}, {4, "bVAR0"}}, "X", 0},
        {"GET_CV", C::cbo_1_Read, 4, {{0, "X"}, {1, "Y"}, {2, "Z"}, {3, "U"}}, "X", 0},
        {"GET_CA", C::cbo_1_Read, 4, {{0, "X"}, {1, "Y"}, {2, "Z"}, {3, "U"}}, "X", 0},
        {"GET_DI_ALL", C::cbo_1_Read, 4, {{0, "X"}, {1, "Y"}, {2, "Z"}, {3, "U"}}, "X", 0},
        {"HOME_LIMIT", C::cbo_2_Read, 130, {{2, "bVAR0"}}, "0", 0},
        {"SET_HOME_MODE", C::cbo_2_Read, 131, {{2, "2"}, {3, "bVAR0"}}, "0", 0},
        {"SET_HOME_MODE", C::cbo_3_Read, 131, {{3, "bVAR0"}}, "0", 0},
        {"SET_HOME_MODE", C::cbo_4_Read, 131, {{3, "bVAR0"}}, "0", 0},
        {"SET_HOME_MODE", C::cbo_5_Read, 131, {{3, "bVAR0"}}, "0", 0},
        {"SET_HV", C::cbo_2_Write, 512, {{0, "VAR0"}, {511, "VAR511"}}, "", -1},
        {"TORVO_OUT", C::cbo_1_Read, 136, {{7, "7"}, {8, "bVAR0"}}, "0", 0},
        {"TORVO_OUT", C::cbo_2_Write, 512, {{0, "VAR0"}}, "0", -1},
        {"EXD_FP", C::cbo_1_Read, 4, {{0, "X"}, {1, "Y"}, {2, "Z"}, {3, "U"}}, "X", 0},
        {"EXD_FP", C::cbo_2_Write, 0, {}, "", -1},
    };
    // After a panel whose slot-2 value shows a text of its own.
    ExpectLists(lists, "SET_SLMT");
}

// The value slot of every single-axis motion panel, each shown after SET_A
// (a tool tip and the unit label).
TEST_F(BasicPanel, MotionPresetsToolTipsAndUnitLabels) {
    // Each row gives panel key, value combo, its preset, its tool tip and the unit label beside
    // it, with "" meaning none. SET_K and SET_L share kUnitSquared, while SET_A and SET_D read
    // [PPS/Sec].
    const ValueFacts values[] = {
        {"SET_SV", C::cbo_2_Write, "8000", "1 ~ 4,000,000 PPS", ""},
        {"SET_V", C::cbo_2_Write, "8000", "1 ~ 4,000,000 PPS", ""},
        {"CONTINUE_MOVE", C::cbo_2_Write, "8000", "", ""},
        {"SET_A", C::cbo_2_Write, "125",
         "Maximum acceleration = (max velocity * 125); minimum acceleration = (max velocity / 64)",
         "[PPS/Sec]"},
        {"SET_D", C::cbo_2_Write, "125",
         "Maximum deceleration = (max velocity * 125); minimum deceleration = (max velocity / 64)",
         "[PPS/Sec]"},
        {"SET_K", C::cbo_2_Write, "100",
         "Maximum acceleration rate = 2,000,000,000; minimum acceleration rate= (max velocity * "
         "0.0119211)",
         kUnitSquared},
        {"SET_L", C::cbo_2_Write, "100",
         "Maximum deceleration rate = 2,000,000,000; minimum deceleration rate= (max velocity * "
         "0.0119211)",
         kUnitSquared},
        {"SET_AO", C::cbo_2_Write, "200", "Offset Pulse Range: -32,768 ~ +32,767", ""},
        {"FIXED_MOVE", C::cbo_2_Write, "200", "Pulse Range: -2,000,000,000 ~ +2,000,000,000", ""},
        {"SET_PULSE", C::cbo_2_Write, "0", "Max pulse number range: 0 ~ +2,000,000,000", ""},
    };
    // SET_A leaves a tool tip and the [PPS/Sec] label behind, so every row expecting "" proves the
    // next panel clears them rather than never setting them.
    ExpectValues(values, "SET_A");

    // NORMAL_SPEED has two choices and no unit label either.
    Show("SET_K");
    // SET_K has just shown a unit label and a write value slot, so NORMAL_SPEED must hide both,
    // not merely leave them as they were.
    Show("NORMAL_SPEED");
    EXPECT_FALSE(OwnVisible(P().LabelBehindTextBox1));
    EXPECT_FALSE(OwnVisible(P().cbo_Write[2]));
    // Its two choices sit in the read combo of slot 2, which starts at "0".
    EXPECT_EQ(P().cbo_Read[2]->text(), "0");
}

// CLEAR_CARD_BUFFER after any panel: the title, the card row, the buttons.
TEST_F(BasicPanel, ClearCardBufferAfterAnyPanelShowsOnlyItsCardRowAndButtons) {
    // These are the five controls CLEAR_CARD_BUFFER keeps. Every other ControlId, the frame's
    // included, must end hidden whatever panel came before.
    const std::set<ControlId> own = {C::Frame_Input, C::CardNo_Label1, C::CardNo_ComboBox,
                                     C::cmdAddToList, C::Send_Button};
    // Counts the panels that build, so the loop cannot pass by running over fewer panels than
    // expected.
    int before = 0;
    for (const PanelSpec* row : AllPanels()) {
        if (!row->builds) continue;
        ++before;
        // The key is converted with its explicit length, so the QString does not depend on a
        // terminating zero after the key's characters.
        const QString key = QString::fromLatin1(row->key.data(), qsizetype(row->key.size()));
        SCOPED_TRACE(key.toStdString());
        // The panel before is shown first, so its rows, marks and any scroll bar are on screen and
        // CLEAR_CARD_BUFFER must take them all away.
        Show(key);
        Show("CLEAR_CARD_BUFFER");
        EXPECT_EQ(ControlCaption(P().Frame_Input), "Clear Card Buffer");
        // Walks every ControlId from 0 to kControlCount-1, so a control added to the enum is
        // covered without touching this test.
        for (int i = 0; i < kControlCount; ++i) {
            const auto id = static_cast<ControlId>(i);
            EXPECT_EQ(OwnVisible(Ctl(id)), own.count(id) == 1) << ControlName(id);
        }
        EXPECT_EQ(P().CardNo_ComboBox->text(), "1");
        EXPECT_EQ(TabIndex(P().CardNo_ComboBox), 0);
        EXPECT_EQ(TabIndex(P().Send_Button), 1);
        // 4575 twips is the standard frame height that the short panels also check for, so a tall
        // panel before this one must not leave its height behind.
        EXPECT_EQ(TwipsGeometry(P().Frame_Input).height, 4575);
        EXPECT_FALSE(BarShown());
    }
    // 124 panels build, so a change to which panels build must change this number as well.
    EXPECT_EQ(before, 124);
    // No message box may have been raised while the 124 pairs of panels were shown.
    EXPECT_TRUE(messages.shown.empty());
}

// Of the status panels, only the two value reads show neither the line cost
// nor the ISR mark.
TEST_F(BasicPanel, OnlyTheValueReadsOfTheStatusPanelsLackTheMarks) {
    const std::set<QString> unmarked = {"GET_CV", "GET_CA"};
    for (const char* key : {"SET_LP", "GET_LP", "SET_EP", "GET_EP", "GET_CV", "GET_CA", "GET_DI",
                            "GET_DI_ALL", "GET_ERROR", "GET_ERROR_CODE"}) {
        SCOPED_TRACE(key);
        Show("SET_A");  // shows both marks
        Show(key);
        // A key counts as marked unless it is in unmarked. GET_CV and GET_CA must therefore hide
        // both labels that SET_A left shown.
        const bool marked = !unmarked.count(key);
        EXPECT_EQ(OwnVisible(P().lbl_MpFLines), marked);
        EXPECT_EQ(OwnVisible(P().lbl_ISR), marked);
        if (marked) {
            // The line cost text is only checked where the label is meant to be shown.
            EXPECT_EQ(P().lbl_MpFLines->text(), "MP_FL x 1");
        }
    }
}

// "Send" of these panels, byte for byte, on card 1 unless the row says so.
TEST_F(PanelSend, BasicPanelsSendTheseFrames) {
    // Each case names the panel, lists edits applied in order after it is shown, and gives the
    // expected frame as uppercase hex pairs joined by single spaces.
    struct Case {
        const char* name;
        const char* key;
        std::vector<PanelEdit> edits;
        const char* frame;  // from its third byte on
    };
    // The card pick lands in the byte that reads 01 in every card-1 row, so SET_SV on card 2 reads
    // 02 there. Typed and picked values appear big-endian at the end of the frame: TORVO_OUT data
    // 65535 as FF FF, and SET_FILTER's pick of 7 as 07.
    const Case cases[] = {
        {"SET_A as built", "SET_A", {}, "00 00 00 0F 01 10 1F 40 00 04 08 0A 49 00 0F 00 00 00 7D"},
        {"NORMAL_SPEED as built",
         "NORMAL_SPEED",
         {},
         "00 00 00 0D 01 10 1F 40 00 03 06 0A 46 00 0F 00 00"},
        {"CLEAR_CARD_BUFFER", "CLEAR_CARD_BUFFER", {}, "00 00 00 09 01 10 1F 40 00 01 02 0A 0B"},
        {"SET_ENCODER as built",
         "SET_ENCODER",
         {},
         "00 00 00 11 01 10 1F 40 00 05 0A 0A 14 00 0F 00 00 00 00 00 00"},
        {"SET_FILTER time constant 7",
         "SET_FILTER",
         {Pick(C::cbo_3_Read, "7")},
         "00 00 00 0F 01 10 1F 40 00 04 08 0A 19 00 0F 00 00 00 07"},
        // Value slots that start empty send 0.
        {"VRING_ENABLE as built",
         "VRING_ENABLE",
         {},
         "00 00 00 0F 01 10 1F 40 00 04 08 0A 1A 00 0F 00 00 00 00"},
        {"SET_HV as built",
         "SET_HV",
         {},
         "00 00 00 0F 01 10 1F 40 00 04 08 0A 3C 00 0F 00 00 00 00"},
        {"EXD_MP as built",
         "EXD_MP",
         {},
         "00 00 00 0F 01 10 1F 40 00 04 08 0A 1E 00 01 00 00 00 00"},
        {"SET_HLMT levels 1 and 1 on axis U",
         "SET_HLMT",
         {Pick(C::cbo_1_Read, "U"), Pick(C::cbo_2_Read_Frame1, "1"),
          Pick(C::cbo_3_Read_Frame1, "1")},
         "00 00 00 0F 01 10 1F 40 00 04 08 0A 0E 00 08 00 01 00 01"},
        {"GET_DI as built", "GET_DI", {}, "00 00 00 0D 01 10 1F 40 00 03 06 0A 2E 00 01 00 00"},
        {"TORVO_OUT group 7, data 65535",
         "TORVO_OUT",
         {Pick(C::cbo_1_Read, "7"), Type(C::cbo_2_Write, "65535")},
         "00 00 00 0F 01 10 1F 40 00 04 08 0A 33 00 07 00 00 FF FF"},
        {"SET_SV on card 2",
         "SET_SV",
         {Pick(C::CardNo_ComboBox, "2"), Pick(C::cbo_1_Read, "XY")},
         "00 00 00 0F 02 10 1F 40 00 04 08 0A 47 00 03 00 00 1F 40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a freshly shown panel, so edits of one case never reach the next.
        ShowPanel(c.key);
        for (const PanelEdit& e : c.edits) Edit(e);
        // SendFromPanel gives the bytes "Send" would put on the wire, and HexPairs turns them into
        // the same text form as c.frame.
        EXPECT_EQ(HexPairs(SendFromPanel()), c.frame);
    }
    // A failed send that raised a message box would fail here even if the bytes matched.
    EXPECT_TRUE(messages.shown.empty());
}

// GET_CA reads from the unit of the position frame's card combo, not from
// the panel's card.
TEST_F(PanelSend, GetCaReadsFromThePositionFramesCard) {
    ShowPanel("GET_CA");
    Edit(Pick(C::cbo_1_Read, "U"));
    // The panel's own card combo is set to 2 before the position frame's combo is set to 1. The
    // frame still carries 01 in its card byte, so the panel pick has no say.
    Edit(Pick(C::CardNo_ComboBox, "2"));
    w->cmbCardNo->setText("1");
    EXPECT_EQ(HexPairs(SendFromPanel()), "00 00 00 06 01 03 00 78 00 02");
    EXPECT_TRUE(messages.shown.empty());
}
