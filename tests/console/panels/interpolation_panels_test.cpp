// The panels of the interpolation, synchronous-action, continuous-
// interpolation and line-scan commands on the real controls, and what their
// "Send" puts on the wire. The generic panel tests check every panel against
// its plan; these rows state what the operator must find on these panels.
#include <gtest/gtest.h>

#include <QLabel>

#include "panel_facts.h"
#include "panel_send_fixture.h"

using namespace panels;
using C = ControlId;
using P = Property;

namespace {

using InterpolationPanel = PanelFacts;

}  // namespace

// Each row gives panel key, control, property and expected text. Top values are in twips, so
// RECTANGLE's cbo_12_Write and lbl_12_Write share one line at 5280. CONTINUE_INTP moves Add To
// Batch and Send down to 4200 and 4600.
TEST_F(InterpolationPanel, CaptionsToolTipsPlacesAndTabPositions) {
    const Fact facts[] = {
        {"AXIS_ASSIGN", C::lbl_1_Read, P::Caption, "First Axis:"},
        {"AXIS_ASSIGN", C::lbl_2_Read, P::Caption, "Second Axis:"},
        {"AXIS_ASSIGN", C::lbl_3_Read, P::Caption, "Third Axis:"},
        {"AXIS_ASSIGN", C::Send_Button, P::TabIndex, "4"},
        {"ARC_CW", C::Frame_Input, P::Caption, "2-Axis Linear Interpolation Motion (CW)"},
        {"ARC_CCW", C::Frame_Input, P::Caption, "2-Axis Linear Interpolation Motion(CCW)"},
        {"CIRCLE_CW", C::Frame2, P::Caption, "Relative Circle Center Position:"},
        {"CIRCLE_CCW", C::Frame2, P::Caption, "Relative Circle Center Position"},
        {"RECTANGLE", C::lbl_1_Read, P::Caption, " Axis 1:"},
        {"RECTANGLE", C::cbo_12_Write, P::Top, "5280"},
        {"RECTANGLE", C::lbl_12_Write, P::Top, "5280"},
        {"RECTANGLE", C::Send_Button, P::TabIndex, "13"},
        {"SYNC_ACTION", C::Send_Button, P::TabIndex, "13"},
        {"MIX_2D_INITIAL", C::Send_Button, P::TabIndex, "7"},
        {"CONTINUE_INTP", C::lbl_MpFLines, P::Visible, "hidden"},
        {"CONTINUE_INTP", C::cmdAddToList, P::Top, "4200"},
        {"CONTINUE_INTP", C::Send_Button, P::Top, "4600"},
        {"HELIX_3D", C::lbl_8_Write, P::Caption, "Number of cycles:"},
        {"HELIX_3D", C::cbo_8_Write, P::ToolTip, "1 ~ +2,000,000,000"},
        {"HELIX_3D", C::lbl_9_Write, P::Caption, "Pitch / Revolution:"},
        {"HELIX_3D", C::cbo_9_Write, P::ToolTip, "1 ~ +2,000,000,000"},
        {"LINE_SCAN", C::Send_Button, P::TabIndex, "6"},
        {"LINE_SCAN_OFFSET2", C::lbl_2_Read, P::Caption, "Offset[0]:"},
        {"LINE_SCAN_OFFSET2", C::Send_Button, P::TabIndex, "13"},
    };
    // After a panel with a tool tip on most value slots and a long tab order.
    ExpectFacts(facts, "RECTANGLE");
}

TEST_F(InterpolationPanel, ListsAndWhatTheyShow) {
    // Rows read as key, combo, length, entries at positions, shown text, and index of that text
    // (-1 when it is not an entry). VECTOR_SPEED's 140 is the twelve digits 0 to 11 plus
    // bVAR0..bVAR127, and the SYNC_ACTION lengths 135 and 133 hold seven and five leading values
    // before the same 128 names. LINE_SCAN_OFFSET2 counts 0 to 127, then -1 down to -128, 256
    // entries in all. CONTINUE_INTP's axis combo shows "Z" at index 2.
    const ListFacts lists[] = {
        {"VECTOR_SPEED",
         C::cbo_1_Read,
         140,
         {{0, "0"}, {11, "11"}, {12, "bVAR0"}, {139, "bVAR127"}},
         "0",
         0},
        {"SYNC_ACTION", C::cbo_1_Read, 132, {{4, "bVAR0"}}, "X", 0},
        {"SYNC_ACTION", C::cbo_2_Read, 136, {{7, "7"}, {8, "bVAR0"}}, "0", 0},
        {"SYNC_ACTION", C::cbo_3_Write, 512, {{0, "VAR0"}}, "0", -1},
        {"SYNC_ACTION", C::cbo_4_Read, 135, {{7, "bVAR0"}}, "0", 0},
        {"SYNC_ACTION", C::cbo_5_Read, 131, {{3, "bVAR0"}}, "0", 0},
        {"SYNC_ACTION", C::cbo_6_Read, 133, {{5, "bVAR0"}}, "0", 0},
        {"SYNC_ACTION", C::cbo_7_Read, 130, {{2, "bVAR0"}}, "0", 0},
        {"SYNC_ACTION", C::cbo_8_Read, 130, {{2, "bVAR0"}}, "0", 0},
        // 21 routine numbers and 20 routine names: no bVAR names.
        {"SYNC_ACTION", C::cbo_9_Read, 41, {{20, "20"}, {21, "ISR1"}, {40, "ISR20"}}, "0", 0},
        {"SYNC_ACTION", C::cbo_10_Read, 41, {{20, "20"}, {21, "ISR1"}, {40, "ISR20"}}, "0", 0},
        {"SYNC_ACTION", C::cbo_11_Read, 41, {{20, "20"}, {21, "ISR1"}, {40, "ISR20"}}, "0", 0},
        {"SYNC_ACTION", C::cbo_12_Read, 41, {{20, "20"}, {21, "ISR1"}, {40, "ISR20"}}, "0", 0},
        {"SET_OUT",
         C::cbo_1_Read,
         130,
         {{0, "X"}, {1, "Y"}, {2, "bVAR0"}, {129, "bVAR127"}},
         "X",
         0},
        {"GET_LATCH", C::cbo_1_Read, 132, {{3, "U"}, {4, "bVAR0"}}, "X", 0},
        // CONTINUE_INTP offers no names at all.
        {"CONTINUE_INTP", C::cbo_3_Read, 4, {{0, "X"}, {3, "U"}}, "Z", 2},
        {"CONTINUE_INTP", C::cbo_4_Read, 2, {{0, "0"}, {1, "1"}}, "0", 0},
        {"CONTINUE_INTP", C::cbo_5_Write, 0, {}, "100", -1},
        {"CONTINUE_INTP", C::cbo_6_Write, 0, {}, "8000", -1},
        {"CONTINUE_INTP", C::cbo_7_Write, 0, {}, "125", -1},
        {"CONTINUE_INTP", C::cbo_8_Write, 0, {}, "125", -1},
        {"HELIX_3D", C::cbo_8_Write, 512, {{0, "VAR0"}}, "0", -1},
        {"HELIX_3D", C::cbo_9_Write, 512, {{0, "VAR0"}}, "0", -1},
        {"LINE_SCAN", C::cbo_1_Read, 2, {{0, "X"}, {1, "Y"}}, "X", 0},
        {"LINE_SCAN_OFFSET2",
         C::cbo_2_Read,
         256,
         {{127, "127"}, {128, "-1"}, {255, "-128"}},
         "0",
         0},
    };
    // After a panel whose slots show texts and items of their own.
    ExpectLists(lists, "RECTANGLE");
}

// The vector parameters, each shown after SET_VAO (a tool tip on the same
// combo).
TEST_F(InterpolationPanel, VectorPresetsToolTipsAndUnitLabels) {
    // Rows give key, combo, preset, tool tip and unit label. SET_VAO leaves a tool tip on
    // cbo_1_Write, so the SET_VSV and SET_VV rows with "" prove the next panel clears it.
    const ValueFacts values[] = {
        {"SET_VSV", C::cbo_1_Write, "125", "", ""},
        {"SET_VV", C::cbo_1_Write, "100", "", ""},
        {"SET_VA", C::cbo_1_Write, "125",
         "Maximum Acceleration = (Max Velocity * 125); Minimum Acceleration = (Max Velocity / 64)",
         "[PPS/Sec]"},
        {"SET_VD", C::cbo_1_Write, "125",
         "Maximum Deceleration = (Max Velocity * 125); Minimum Deceleration = (Max Velocity / 64)",
         "[PPS/Sec]"},
        {"SET_VK", C::cbo_1_Write, "10",
         "Maximum Acceleration Rate = 2,000,000,000; Minimum Acceleration Rate = (Max Velocity * "
         "0.0119211)",
         kUnitSquared},
        {"SET_VL", C::cbo_1_Write, "100",
         "Maximum Deceleration Rate = 2,000,000,000; Minimum Deceleration Rate = (Max Velocity * "
         "0.0119211)",
         kUnitSquared},
        {"SET_VAO", C::cbo_1_Write, "200", "-32,768 ~ +32,767", ""},
    };
    ExpectValues(values, "SET_VAO");
}

TEST_F(InterpolationPanel, TheCounterClockwiseArcDiffersFromTheClockwiseOneInItsTitleOnly) {
    Show("ARC_CW");
    // Snapshot records the whole panel state, so the comparison below covers every control, not
    // just the ones named here.
    PanelState clockwise = Snapshot();
    Show("ARC_CCW");
    PanelState counter = Snapshot();
    const auto frame = static_cast<std::size_t>(C::Frame_Input);
    EXPECT_EQ(clockwise.controls[frame].caption, "2-Axis Linear Interpolation Motion (CW)");
    EXPECT_EQ(counter.controls[frame].caption, "2-Axis Linear Interpolation Motion(CCW)");
    // After copying the clockwise caption into the counter-clockwise snapshot, the two must
    // compare equal. Any other difference, such as a label, a place, a preset or the bar, fails
    // the test.
    counter.controls[frame].caption = clockwise.controls[frame].caption;
    EXPECT_TRUE(counter == clockwise);
    // Both arc panels are tall enough to need the scroll bar.
    EXPECT_TRUE(counter.bar);
}

TEST_F(InterpolationPanel, ACircleAfterAnArcShowsOneSubFrameAndNoBar) {
    Show("ARC_CW");
    // The arc leaves its bar and sub-frames behind, and CIRCLE_CW must show Frame2 only and drop
    // the bar.
    Show("CIRCLE_CW");
    EXPECT_TRUE(OwnVisible(P().Frame2));
    EXPECT_FALSE(OwnVisible(P().Frame3));
    EXPECT_EQ(ControlCaption(P().Frame2), "Relative Circle Center Position:");
    for (ControlId id : {C::cbo_1_Write_Frame2, C::cbo_2_Write_Frame2}) {
        SCOPED_TRACE(ControlName(id));
        EXPECT_TRUE(OwnVisible(Ctl(id)));
        // The parent is checked so that a slot drawn at the right place inside the wrong frame
        // still fails.
        EXPECT_EQ(Ctl(id)->parentWidget(), P().Frame2);
        EXPECT_EQ(Cbo(id)->text(), "0");
    }
    for (ControlId id : {C::cbo_3_Write_Frame3, C::cbo_4_Write_Frame3})
        EXPECT_FALSE(OwnVisible(Ctl(id))) << ControlName(id);
    EXPECT_FALSE(BarShown());
    // The frame returns to the standard 4575 twips once the bar is gone.
    EXPECT_EQ(TwipsGeometry(P().Frame_Input).height, 4575);
}

// Each tall panel, scrolled to its end, then a short panel of the same
// families: the standard frame, the sheet back at the viewport's height and
// top, no bar.
TEST_F(InterpolationPanel, AShortPanelAfterATallOneTakesTheBarAway) {
    struct Case {
        const char* tall;
        const char* shortPanel;
    };
    // Each tall panel is paired with a short one of its own family, so every family's short panel
    // is tried after a scrolled tall one.
    const Case cases[] = {
        {"ARC_CCW", "LINE_3D"},
        {"ARC_CW", "CIRCLE_CCW"},
        {"SYNC_ACTION", "SET_COMPARE"},
        {"RECTANGLE", "LINE_2D_INITIAL"},
        {"RECTANGLE", "SET_OUT"},
        {"SYNC_ACTION", "LINE_3D_CONTINUE"},
        {"MIX_2D_CONTINUE", "MIX_2D_INITIAL"},
        {"CONTINUE_INTP", "RATIO_2D"},
        {"HELIX_3D", "RATIO_INITIAL"},
        {"LINE_SCAN_OFFSET2", "LINE_SCAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tall) + " then " + c.shortPanel);
        Show(c.tall);
        // Scrolling needs the bar, so the case stops here if the tall panel fails to show one.
        ASSERT_TRUE(BarShown());
        Scroll(kScrollBottom);
        // A negative top proves the sheet really moved before the short panel is shown.
        ASSERT_LT(Sheet().top(), 0);
        Show(c.shortPanel);
        EXPECT_FALSE(BarShown());
        EXPECT_FALSE(W().ScrollBarActive);
        // No scroll bar object may stay attached once the short panel is up.
        EXPECT_EQ(CMyScrollBar::AttachedCount(), 0);
        // 4000 by 4990 is the sheet at rest, top at 0, the viewport's own height.
        EXPECT_EQ(Sheet(), QRectF(0, 0, 4000, 4990));
        EXPECT_EQ(TwipsGeometry(P().Frame_Input).height, 4575);
        // 4120 twips is where Send sits on the standard frame.
        EXPECT_EQ(TwipsGeometry(P().Send_Button).top, 4120);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// CONTINUE_INTP takes the standard tab order whatever panel came before.
TEST_F(InterpolationPanel, ContinueIntpTabsThroughItsSlotsInOrder) {
    // RECTANGLE gives Send tab position 13, so any order it leaves behind would show up in
    // CONTINUE_INTP's tabs.
    Show("RECTANGLE");
    Show("CONTINUE_INTP");
    // There are ten widgets: card combo, read slots 1 to 4, write slots 5 to 8, then Send, so the
    // expected tab positions run 0 to 9.
    const std::vector<QWidget*> expected = {
        P().CardNo_ComboBox, P().cbo_Read[1],  P().cbo_Read[2],  P().cbo_Read[3],  P().cbo_Read[4],
        P().cbo_Write[5],    P().cbo_Write[6], P().cbo_Write[7], P().cbo_Write[8], P().Send_Button};
    // Each widget's TabIndex must equal its position in expected, and the failure names the
    // widget.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(TabIndex(expected[i]), int(i)) << expected[i]->objectName().toStdString();

    // The focus chain from the card combo visits them in that order.
    EXPECT_EQ(FocusOrder(expected.size()), expected);
}

// "Send" of these panels, byte for byte, on card 1.
TEST_F(PanelSend, InterpolationPanelsSendTheseFrames) {
    struct Case {
        const char* name;
        const char* key;
        std::vector<PanelEdit> edits;
        const char* frame;  // from its third byte on
    };
    // ARC_CW and ARC_CCW differ only in one byte, 65 against 67, so the command code follows the
    // panel. CIRCLE_CCW's typed centre appears big-endian, 1000 as 03 E8 and -1000 as FF FF FC 18.
    // Picking "-1" on LINE_SCAN_OFFSET2 sends FF FF.
    const Case cases[] = {
        {"ARC_CW as built",
         "ARC_CW",
         {},
         "00 00 00 19 01 10 1F 40 00 09 12 0A 65"
         " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"ARC_CCW as built",
         "ARC_CCW",
         {},
         "00 00 00 19 01 10 1F 40 00 09 12 0A 67"
         " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"SET_COMPARE as built",
         "SET_COMPARE",
         {},
         "00 00 00 13 01 10 1F 40 00 06 0C 0A 70 00 0F 00 00 00 00 00 00 00 00"},
        {"LINE_2D_INITIAL as built",
         "LINE_2D_INITIAL",
         {},
         "00 00 00 19 01 10 1F 40 00 09 12 0A 7C 00 01 00 02"
         " 00 00 00 64 00 00 1F 40 00 00 00 7D"},
        {"MIX_2D_INITIAL as built",
         "MIX_2D_INITIAL",
         {},
         "00 00 00 1B 01 10 1F 40 00 0A 14 0A 82 00 01 00 02 00 00"
         " 00 00 00 64 00 00 1F 40 00 00 00 7D"},
        {"RATIO_2D as built",
         "RATIO_2D",
         {},
         "00 00 00 11 01 10 1F 40 00 05 0A 0A 8D 00 00 00 00 00 00 00 00"},
        {"LINE_SCAN as built",
         "LINE_SCAN",
         {},
         "00 00 00 15 01 10 1F 40 00 07 0E 0A 90 00 01 00 00 00 00 00 00 00 00 00 00"},
        {"LINE_SCAN_OFFSET2 with Offset[0] at -1",
         "LINE_SCAN_OFFSET2",
         {Pick(C::cbo_2_Read, "-1")},
         "00 00 00 21 01 10 1F 40 00 0D 1A 0A 93 00 00 00 00 FF FF"
         " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"CIRCLE_CCW centre 1000, -1000",
         "CIRCLE_CCW",
         {Type(C::cbo_1_Write_Frame2, "1000"), Type(C::cbo_2_Write_Frame2, "-1000")},
         "00 00 00 11 01 10 1F 40 00 05 0A 0A 6A 00 00 03 E8 FF FF FC 18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a freshly shown panel so that edits never carry over.
        ShowPanel(c.key);
        for (const PanelEdit& e : c.edits) Edit(e);
        EXPECT_EQ(HexPairs(SendFromPanel()), c.frame);
    }
    // No case may raise a message box on the way.
    EXPECT_TRUE(messages.shown.empty());
}
