// The panel plans of every command: what each panel shows, as the build
// applies it. Expected values are written out; positions are in twips.
#include "panels/panel_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace panels;
using C = ControlId;

namespace {

// Converts a QString to std::string so that gtest failure messages and SCOPED_TRACE can print it.
// It is used only to build diagnostic text.
std::string Str(const QString& s) {
    return s.toStdString();
}
// Copies the name ControlName gives for an id into a std::string, so it can be joined with "+"
// into trace text such as "SET_A cbo_2_Write".
std::string Name(ControlId id) {
    return std::string(ControlName(id));
}

// Looks up a command key and builds its panel plan. showVariableNames defaults to true, as the
// table of every command panel expects; WithoutVariableNames passes false. An unknown key records
// a non-fatal failure, and the test goes on with a default-constructed plan, so later checks fail
// against that plan instead of aborting.
PanelPlan Plan(const char* key, bool showVariableNames = true) {
    // The keys in these tests are plain ASCII literals, so fromLatin1 passes them through
    // unchanged.
    const std::optional<PanelPlan> plan = PanelPlanFor(QString::fromLatin1(key), showVariableNames);
    // The key is streamed into the message, so a failing lookup names the command it was given.
    EXPECT_TRUE(plan.has_value()) << key;
    // value_or returns a default PanelPlan when the lookup failed. Callers then see no controls,
    // and every Shown call on that plan adds its own "does not show" failure.
    return plan.value_or(PanelPlan{});
}

// A copy of the shown control's plan (an empty one when it is not shown).
ControlPlan Shown(const PanelPlan& plan, ControlId id) {
    // find gives a pointer into the plan's control list, or null when the plan does not contain
    // that control.
    const ControlPlan* c = plan.find(id);
    // A missing control is reported with the panel key and the control name, for example "SET_A
    // does not show lbl_ISR". The test then continues with an empty ControlPlan.
    EXPECT_NE(c, nullptr) << Str(plan.key) << " does not show " << Name(id);
    // Returns by value. A caller that binds the result to a const reference keeps the copy alive
    // for its whole scope, which is what makes Shown(Plan(key), id) usable after the temporary
    // plan is gone.
    return c ? *c : ControlPlan{};
}

// The text a combo shows after the build: the chosen item, or the text set.
QString ShownText(const ControlPlan& c) {
    // A chosen index wins over any set text. QList::value returns an empty string for an index
    // outside the list, so a bad index shows up as a text mismatch rather than a crash. Example:
    // items "X", "Y" with listIndex 1 gives "Y".
    if (c.listIndex) return c.items.value(*c.listIndex);
    // With neither a chosen item nor set text, the combo shows empty text. kEmpty rows expect
    // exactly this "".
    return c.text.value_or(QString());
}

// Says how a row's control gets its starting text. kEmpty sets neither a list index nor text,
// kChosen sets only a list index, and kText sets only text. The row test checks that exactly the
// matching optional of ControlPlan is filled.
enum PresetKind { kEmpty, kChosen, kText };

// One labelled row of a panel: the label with its exact caption, then the combo or box beside it
// with its list size, starting text and tool tip. A panel's rows are listed in tab order, so the
// first row must take tab position 1, the next 2, and so on.
struct RowCase {
    ControlId label;
    const char* caption;
    ControlId control;
    // Expected number of list entries, compared with items.size(). It is 0 for free-text combos
    // and read-back boxes. It is 143 for the full axis list: fifteen axis sets followed by bVAR0
    // to bVAR127.
    int items;
    // The value ShownText derives: the chosen item for kChosen, the set text for kText, "" for
    // kEmpty.
    const char* shows;  // the chosen item or the preset text; "" when empty
    // Must agree with shows. A kChosen row needs a list index, a kText row needs text, and a
    // kEmpty row needs both left unset.
    PresetKind preset;
    const char* toolTip;  // "" when none
};

// The expected shape of one command panel: its exact title, the marks it carries, the tab position
// of Send, and its rows in tab order. Controls outside these come from kExtraControls.
struct PanelCase {
    const char* key;
    // Compared exactly, so leading and trailing spaces in a title, as in "Disable the Variable
    // Ring ", must match.
    const char* title;
    // When above zero, lbl_MpFLines must be shown with the caption "MP_FL x" and this number. For
    // example, ARC_CW with 2 expects "MP_FL x 2".
    int lineCost;  // 0: no "MP_FL x" mark
    // When true, lbl_ISR must be among the shown controls. Its caption is not checked here;
    // SetAccelerationFollowsTheStandardLayout expects it to stay unset.
    bool isrMark;
    // Send's tab position. In most cases it is the row count plus one, because the card combo
    // holds 0 and the rows take 1 upward. LINE_SCAN_OFFSET2 has eleven rows and expects 13.
    int sendTabIndex;
    // The rows in tab order. An empty list means the panel shows only the card row, its marks and
    // the buttons.
    std::vector<RowCase> rows;
};

// Every command's panel, with ShowVariableNames set as the dispatcher sets it.
const PanelCase kPanelCases[] = {
    {"RESET_CARD", "Reset Card", 0, false, 1, {}},
    {"CLEAR_CARD_BUFFER", "Clear Card Buffer", 0, false, 1, {}},
    {"SET_PULSE_MODE",
     "Set Pulse Mode",
     1,
     false,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "Mode: ", C::cbo_2_Read, 134, "0", kChosen, ""},
     }},
    {"SET_MAX_V",
     "Set Maximum Velocity",
     1,
     false,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Max Speed:", C::cbo_2_Write, 512, "2000000", kText,
          "Speed range between 0 and 4.000.000 PPS"},
     }},
    {"SET_HLMT",
     "Set Hardware Limit",
     1,
     false,
     4,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read_Frame1, "Forward Limit:", C::cbo_2_Read_Frame1, 130, "0", kChosen, ""},
         {C::lbl_3_Read_Frame1, "Revearse Limit:", C::cbo_3_Read_Frame1, 130, "0", kChosen, ""},
     }},
    {"LIMITSTOP_MODE",
     "Set Limit Stop Mode",
     1,
     false,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "Mode:", C::cbo_2_Read, 130, "0", kChosen, ""},
     }},
    {"SET_NHOME",
     "Trigger Level of the Near Home Sensor",
     1,
     false,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "Mode:", C::cbo_2_Read, 130, "0", kChosen, ""},
     }},
    {"SET_HOME_EDGE",
     "Trigger Level of the Home Sensor",
     1,
     false,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "Mode:", C::cbo_2_Read, 130, "0", kChosen, ""},
     }},
    {"SET_SLMT",
     "Set the Software Limits",
     1,
     false,
     5,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Forward limit:", C::cbo_2_Write, 512, "20000", kText,
          "Value Range:-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_3_Write, "Reverse limit:", C::cbo_3_Write, 512, "-3000", kText,
          "Value Range:-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_4_Read, "Mode:", C::cbo_4_Read, 130, "0", kChosen, ""},
     }},
    {"CLEAR_SLMT",
     "Clear the Software Limits",
     1,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
     }},
    {"SET_ENCODER",
     "Set the Encoder",
     1,
     false,
     5,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "Mode:", C::cbo_2_Read, 130, "0", kChosen, ""},
         {C::lbl_3_Read, "Divisions:", C::cbo_3_Read, 131, "0", kChosen, ""},
         {C::lbl_4_Read, "Trigger Level:", C::cbo_4_Read, 130, "0", kChosen, ""},
     }},
    {"SERVO_ON",
     "Switch the Servo Driver ON",
     1,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
     }},
    {"SERVO_OFF",
     "Switch the Servo Driver OFF",
     1,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
     }},
    {"SET_ALARM",
     "Servo Alarm Setting",
     1,
     false,
     4,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "Mode:", C::cbo_2_Read, 130, "0", kChosen, ""},
         {C::lbl_3_Read, "Trigger Level:", C::cbo_3_Read, 130, "0", kChosen, ""},
     }},
    {"SET_INPOS",
     "In-Position Signal Setting",
     1,
     false,
     4,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "Mode:", C::cbo_2_Read, 130, "0", kChosen, ""},
         {C::lbl_3_Read, "Trigger Level:", C::cbo_3_Read, 130, "0", kChosen, ""},
     }},
    {"SET_FILTER",
     "Digital Filter Time Constant",
     1,
     false,
     4,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "Mode:", C::cbo_2_Read, 134, "0", kChosen, ""},
         {C::lbl_3_Read, "Time Constant:", C::cbo_3_Read, 136, "0", kChosen, ""},
     }},
    {"VRING_ENABLE",
     "Position Counter Variable Ring",
     1,
     false,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Max Value:", C::cbo_2_Write, 512, "", kEmpty,
          "Value Range:0 ~ +2,000,000,000"},
     }},
    {"VRING_DISABLE",
     "Disable the Variable Ring ",
     1,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
     }},
    {"AVTRI_ENABLE",
     "Prevents a Triangle Acceleration Profile ",
     1,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
     }},
    {"AVTRI_DISABLE",
     "Enables a Triangle Acceleration Profile ",
     1,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
     }},
    {"EXD_MP",
     "Handwheel Input Pulse ",
     0,
     false,
     3,
     {
         {C::lbl_1_Read, "Axis: ", C::cbo_1_Read, 4, "X", kChosen, ""},
         {C::lbl_2_Write, "Data:", C::cbo_2_Write, 0, "", kEmpty, "Value Range:0 ~ +2,000,000,000"},
     }},
    {"EXD_FP",
     "Fixed Pulse Driving Mode ",
     0,
     false,
     3,
     {
         {C::lbl_1_Read, "Axis: ", C::cbo_1_Read, 4, "X", kChosen, ""},
         {C::lbl_2_Write, "Data:", C::cbo_2_Write, 0, "", kEmpty, "Value Range:0 ~ +2,000,000,000"},
     }},
    {"EXD_CP",
     "Continuous Pulse Driving Mode",
     0,
     false,
     3,
     {
         {C::lbl_1_Read, "Axis: ", C::cbo_1_Read, 4, "X", kChosen, ""},
         {C::lbl_2_Write, "Data:", C::cbo_2_Write, 0, "", kEmpty, "Value Range:0 ~ +2,000,000,000"},
     }},
    {"EXD_DISABLE",
     "Turns off the external input driving ",
     0,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis: ", C::cbo_1_Read, 4, "X", kChosen, ""},
     }},
    {"READ_MD",
     "Get a Value from the Machine Data",
     0,
     false,
     4,
     {
         {C::lbl_1_Write, "MD:", C::cbo_1_Write, 2048, "0", kChosen, ""},
         {C::lbl_2_Write, "long data:", C::txt_1_Write, 0, "", kEmpty,
          "-2,147,483,648 ~ +2,147,483,647"},
         {C::lbl_3_Write, "float data:", C::txt_2_Write, 0, "", kEmpty, ""},
     }},
    {"WRITE_MD",
     "Assign a Value to the Machine Data",
     0,
     false,
     4,
     {
         {C::lbl_1_Write, "MD:", C::cbo_1_Write, 2048, "0", kChosen, ""},
         {C::lbl_2_Write, "long data:", C::cbo_2_Write, 0, "0", kText,
          "-2,147,483,648 ~ +2,147,483,647"},
         {C::lbl_3_Write, "float data:", C::cbo_3_Write, 0, "0", kText, ""},
     }},
    {"SET_LP",
     "Set Logical Position",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Position:", C::cbo_2_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"GET_LP",
     "Get Logical Position",
     1,
     true,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 132, "X", kChosen, ""},
     }},
    {"SET_EP",
     "Set Encoder Position",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Position:", C::cbo_2_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"GET_EP",
     "Get Encoder Position",
     1,
     true,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 132, "X", kChosen, ""},
     }},
    {"GET_CV",
     "Get Current Velocity",
     0,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 4, "X", kChosen, ""},
     }},
    {"GET_CA",
     "Get Current Acceleration",
     0,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 4, "X", kChosen, ""},
     }},
    {"GET_DI",
     "Read Digital Input Status",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 132, "X", kChosen, ""},
         {C::lbl_2_Read, "Trigger Level:", C::cbo_2_Read, 138, "0", kChosen, ""},
     }},
    {"GET_DI_ALL",
     "Get All Digital Input",
     1,
     true,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 4, "X", kChosen, ""},
     }},
    {"GET_ERROR", "Read Error Status", 1, true, 1, {}},
    {"GET_ERROR_CODE",
     "Read Error Status",
     1,
     true,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 132, "X", kChosen, ""},
     }},
    {"TORVO_IN",
     "Read Torvo Digital Input Signal",
     1,
     true,
     2,
     {
         {C::lbl_1_Read, "Group Number:", C::cbo_1_Read, 144, "0", kChosen, ""},
     }},
    {"TORVO_OUT",
     "Set Torvo Digital Output",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Group Number:", C::cbo_1_Read, 136, "0", kChosen, ""},
         {C::lbl_2_Write, "Data:", C::cbo_2_Write, 512, "0", kText, "0 ~ +65535"},
     }},
    {"SET_HV",
     "Set the Homing Speed",
     1,
     false,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Homing Velocity:", C::cbo_2_Write, 512, "", kEmpty, ""},
     }},
    {"HOME_LIMIT",
     "Set Limit Switch as the HOME Sensor",
     1,
     false,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "Type:", C::cbo_2_Read, 130, "0", kChosen, ""},
     }},
    {"SET_HOME_MODE",
     "Set Homing Mothod",
     1,
     false,
     7,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "Step 1:", C::cbo_2_Read, 131, "0", kChosen, ""},
         {C::lbl_3_Read, "Step 2:", C::cbo_3_Read, 131, "0", kChosen, ""},
         {C::lbl_4_Read, "Step 3:", C::cbo_4_Read, 131, "0", kChosen, ""},
         {C::lbl_5_Read, "Step 4:", C::cbo_5_Read, 131, "0", kChosen, ""},
         {C::lbl_6_Write, "Offset Value:", C::cbo_6_Write, 512, "0", kText, "0 ~ +2,000,000,000"},
     }},
    {"HOME_START",
     "Starting the Home Search",
     1,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
     }},
    {"NORMAL_SPEED",
     "Set Velocity Profile",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "Velocity Profile:", C::cbo_2_Read, 132, "0", kChosen, ""},
     }},
    {"SET_SV",
     "Set Initial Velocity",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Start Velocity:", C::cbo_2_Write, 512, "8000", kText,
          "1 ~ 4,000,000 PPS"},
     }},
    {"SET_V",
     "Set Driving Velocity",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Velocity:", C::cbo_2_Write, 512, "8000", kText, "1 ~ 4,000,000 PPS"},
     }},
    {"SET_A",
     "Set Acceleration",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Acceleration:", C::cbo_2_Write, 512, "125", kText,
          "Maximum acceleration = (max velocity * 125); minimum acceleration = (max velocity / "
          "64)"},
     }},
    {"SET_D",
     "Set Deceleration",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Deceleration:", C::cbo_2_Write, 512, "125", kText,
          "Maximum deceleration = (max velocity * 125); minimum deceleration = (max velocity / "
          "64)"},
     }},
    {"SET_K",
     "Acceleration Rate Setting",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Acceleration Rate:", C::cbo_2_Write, 512, "100", kText,
          "Maximum acceleration rate = 2,000,000,000; minimum acceleration rate= (max velocity * "
          "0.0119211)"},
     }},
    {"SET_L",
     "Deceleration Rate Setting",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Deceleration Rate:", C::cbo_2_Write, 512, "100", kText,
          "Maximum deceleration rate = 2,000,000,000; minimum deceleration rate= (max velocity * "
          "0.0119211)"},
     }},
    {"SET_AO",
     "Remaining Offset Pulse Value",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Offset Pulse:", C::cbo_2_Write, 512, "200", kText,
          "Offset Pulse Range: -32,768 ~ +32,767"},
     }},
    {"FIXED_MOVE",
     "Point-To-Point Motion For Single Axis",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Pulse Value:", C::cbo_2_Write, 512, "200", kText,
          "Pulse Range: -2,000,000,000 ~ +2,000,000,000"},
     }},
    {"SET_PULSE",
     "Pulse Number Setting",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Pulse Number:", C::cbo_2_Write, 512, "0", kText,
          "Max pulse number range: 0 ~ +2,000,000,000"},
     }},
    {"CONTINUE_MOVE",
     "Continuous Pulse Output",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Write, "Velocity:", C::cbo_2_Write, 512, "8000", kText, ""},
     }},
    {"AXIS_ASSIGN",
     "Assigning the Axes for Interpolation",
     1,
     true,
     4,
     {
         {C::lbl_1_Read, "First Axis:", C::cbo_1_Read, 132, "X", kChosen, ""},
         {C::lbl_2_Read, "Second Axis:", C::cbo_2_Read, 132, "Y", kChosen, ""},
         {C::lbl_3_Read, "Third Axis:", C::cbo_3_Read, 133, "Z", kChosen, ""},
     }},
    {"VECTOR_SPEED",
     "Interpolation Mode Assignment",
     1,
     true,
     2,
     {
         {C::lbl_1_Read, "Mode:", C::cbo_1_Read, 140, "0", kChosen, ""},
     }},
    {"SET_VSV",
     "Set the Vector Starting Speed",
     1,
     true,
     2,
     {
         {C::lbl_1_Write, "Start Velocity:", C::cbo_1_Write, 512, "125", kText, ""},
     }},
    {"SET_VV",
     "Setting the Vector Speed",
     1,
     true,
     2,
     {
         {C::lbl_1_Write, "Vector Velocity:", C::cbo_1_Write, 512, "100", kText, ""},
     }},
    {"SET_VA",
     "Setting the Vector Acceleration ",
     1,
     true,
     2,
     {
         {C::lbl_1_Write, "Vector Acceleration:", C::cbo_1_Write, 512, "125", kText,
          "Maximum Acceleration = (Max Velocity * 125); Minimum Acceleration = (Max Velocity / "
          "64)"},
     }},
    {"SET_VD",
     "Setting the Vector Deceleration ",
     1,
     true,
     2,
     {
         {C::lbl_1_Write, "Vector Deceleration:", C::cbo_1_Write, 512, "125", kText,
          "Maximum Deceleration = (Max Velocity * 125); Minimum Deceleration = (Max Velocity / "
          "64)"},
     }},
    {"SET_VK",
     "Setting the Vector Acceleration Rate",
     1,
     true,
     2,
     {
         {C::lbl_1_Write, "Acceleration Rate:", C::cbo_1_Write, 512, "10", kText,
          "Maximum Acceleration Rate = 2,000,000,000; Minimum Acceleration Rate = (Max Velocity * "
          "0.0119211)"},
     }},
    {"SET_VL",
     "Setting the Vector Deceleration Rate",
     1,
     true,
     2,
     {
         {C::lbl_1_Write, "Deceleration Rate:", C::cbo_1_Write, 512, "100", kText,
          "Maximum Deceleration Rate = 2,000,000,000; Minimum Deceleration Rate = (Max Velocity * "
          "0.0119211)"},
     }},
    {"SET_VAO",
     "Number of Remaining Offset Pulses",
     1,
     true,
     2,
     {
         {C::lbl_1_Write, "Offset Pulses:", C::cbo_1_Write, 512, "200", kText, "-32,768 ~ +32,767"},
     }},
    {"LINE_2D",
     "2-Axis Linear Interpolation Motion",
     1,
     true,
     3,
     {
         {C::lbl_1_Write, "Displ. (axis1):", C::cbo_1_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_2_Write, "Displ. (axis2):", C::cbo_2_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"LINE_3D",
     "3-Axis Linear Interpolation Motion",
     1,
     true,
     4,
     {
         {C::lbl_1_Write, "Displ. (axis1):", C::cbo_1_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_2_Write, "Displ. (axis2):", C::cbo_2_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_3_Write, "Displ. (axis3):", C::cbo_3_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"ARC_CW",
     "2-Axis Linear Interpolation Motion (CW)",
     2,
     true,
     5,
     {
         {C::lbl_1_Write_Frame2, "Axis 1:", C::cbo_1_Write_Frame2, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_2_Write_Frame2, "Axis 2:", C::cbo_2_Write_Frame2, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_3_Write_Frame3, "Axis 1:", C::cbo_3_Write_Frame3, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_4_Write_Frame3, "Axis 2:", C::cbo_4_Write_Frame3, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"ARC_CCW",
     "2-Axis Linear Interpolation Motion(CCW)",
     2,
     true,
     5,
     {
         {C::lbl_1_Write_Frame2, "Axis 1:", C::cbo_1_Write_Frame2, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_2_Write_Frame2, "Axis 2:", C::cbo_2_Write_Frame2, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_3_Write_Frame3, "Axis 1:", C::cbo_3_Write_Frame3, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_4_Write_Frame3, "Axis 2:", C::cbo_4_Write_Frame3, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"CIRCLE_CW",
     "Circular Interpolation Motion(CW)",
     1,
     true,
     3,
     {
         {C::lbl_1_Write_Frame2, "Axis 1:", C::cbo_1_Write_Frame2, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_2_Write_Frame2, "Axis 2:", C::cbo_2_Write_Frame2, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"CIRCLE_CCW",
     "Circular Interpolation Motion(CCW)",
     1,
     true,
     3,
     {
         {C::lbl_1_Write_Frame2, "Axis 1:", C::cbo_1_Write_Frame2, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_2_Write_Frame2, "Axis 2:", C::cbo_2_Write_Frame2, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"SYNC_ACTION",
     "Set the Synchronous Action",
     2,
     true,
     13,
     {
         {C::lbl_1_Read, "Monitored Axis 1:", C::cbo_1_Read, 132, "X", kChosen, ""},
         {C::lbl_2_Read, "Axis 2:", C::cbo_2_Read, 136, "0", kChosen, ""},
         {C::lbl_3_Write, "SYNC Value:", C::cbo_3_Write, 512, "0", kText, ""},
         {C::lbl_4_Read, "nDRV:", C::cbo_4_Read, 135, "0", kChosen, ""},
         {C::lbl_5_Read, "nLATCH:", C::cbo_5_Read, 131, "0", kChosen, ""},
         {C::lbl_6_Read, "nPRESET:", C::cbo_6_Read, 133, "0", kChosen, ""},
         {C::lbl_7_Read, "nOUT:", C::cbo_7_Read, 130, "0", kChosen, ""},
         {C::lbl_8_Read, "nINT:", C::cbo_8_Read, 130, "0", kChosen, ""},
         {C::lbl_9_Read, "isrNoX:", C::cbo_9_Read, 41, "0", kChosen, ""},
         {C::lbl_10_Read, "isrNoY:", C::cbo_10_Read, 41, "0", kChosen, ""},
         {C::lbl_11_Read, "isrNoZ:", C::cbo_11_Read, 41, "0", kChosen, ""},
         {C::lbl_12_Read, "isrNoU:", C::cbo_12_Read, 41, "0", kChosen, ""},
     }},
    {"SET_COMPARE",
     "Set COMPARE Value",
     1,
     true,
     5,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "nSELECT:", C::cbo_2_Read, 130, "0", kChosen, ""},
         {C::lbl_3_Read, "nTYPE:", C::cbo_3_Read, 130, "0", kChosen, ""},
         {C::lbl_4_Write, "COMPARE Value:", C::cbo_4_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"GET_LATCH",
     "Get the LATCH Value",
     1,
     true,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 132, "X", kChosen, ""},
     }},
    {"SET_PRESET",
     "Preset Data for Synchronous Action",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 132, "X", kChosen, ""},
         {C::lbl_2_Write, "Preset Value:", C::cbo_2_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"SET_OUT",
     "Width of Pulse",
     1,
     true,
     4,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 130, "X", kChosen, ""},
         {C::lbl_2_Read, "outEdge:", C::cbo_2_Read, 130, "0", kChosen, ""},
         {C::lbl_3_Read, "Pulse Width:", C::cbo_3_Read, 136, "0", kChosen, ""},
     }},
    {"RECTANGLE",
     "2-Axis Rectangular Motion",
     4,
     false,
     13,
     {
         {C::lbl_1_Read, " Axis 1:", C::cbo_1_Read, 132, "X", kChosen, ""},
         {C::lbl_2_Read, "Axis 2:", C::cbo_2_Read, 132, "Y", kChosen, ""},
         {C::lbl_3_Read, "Velocity Profile:", C::cbo_3_Read, 130, "1", kChosen, ""},
         {C::lbl_4_Read, "Start Point:", C::cbo_4_Read, 136, "0", kChosen, ""},
         {C::lbl_5_Read, "Direction:", C::cbo_5_Read, 130, "0", kChosen, ""},
         {C::lbl_6_Write, "Length:", C::cbo_6_Write, 512, "1500", kText, "1 ~ 2,000,000,000"},
         {C::lbl_7_Write, "Width:", C::cbo_7_Write, 512, "1000", kText, "1 ~ 2,000,000,000"},
         {C::lbl_8_Write, "Radius:", C::cbo_8_Write, 512, "200", kText, "1 ~ 2,000,000,000"},
         {C::lbl_9_Write, "Start Velocity:", C::cbo_9_Write, 512, "10", kText, ""},
         {C::lbl_10_Write, "Driving Velocity:", C::cbo_10_Write, 512, "8000", kText,
          "1 ~ Maximum Velocity"},
         {C::lbl_11_Write, "Acceleration:", C::cbo_11_Write, 512, "2000", kText, ""},
         {C::lbl_12_Write, "Deceleration:", C::cbo_12_Write, 512, "2000", kText, ""},
     }},
    {"LINE_2D_INITIAL",
     "Set Parameters for 2-Axis Linear Motion",
     2,
     false,
     6,
     {
         {C::lbl_1_Read, " Axis 1:", C::cbo_1_Read, 132, "X", kChosen, ""},
         {C::lbl_2_Read, "Axis 2:", C::cbo_2_Read, 132, "Y", kChosen, ""},
         {C::lbl_3_Write, "Start Velocity:", C::cbo_3_Write, 512, "100", kText, ""},
         {C::lbl_4_Write, "Vector Velocity:", C::cbo_4_Write, 512, "8000", kText, ""},
         {C::lbl_5_Write, "Vector Acceleration:", C::cbo_5_Write, 512, "125", kText, ""},
     }},
    {"LINE_2D_CONTINUE",
     "2-Axis Continuous Linear Motion",
     1,
     false,
     4,
     {
         {C::lbl_1_Read, " Type:", C::cbo_1_Read, 130, "0", kChosen, ""},
         {C::lbl_2_Write, "Axis 1:", C::cbo_2_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_3_Write, "Axis 2:", C::cbo_3_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"LINE_3D_INITIAL",
     " Set Parameters for 3-Axis Linear Motion",
     2,
     false,
     7,
     {
         {C::lbl_1_Read, " Axis 1:", C::cbo_1_Read, 132, "X", kChosen, ""},
         {C::lbl_2_Read, "Axis 2:", C::cbo_2_Read, 132, "Y", kChosen, ""},
         {C::lbl_3_Read, "Axis 3:", C::cbo_3_Read, 132, "Z", kChosen, ""},
         {C::lbl_4_Write, "Start Velocity:", C::cbo_4_Write, 512, "100", kText, ""},
         {C::lbl_5_Write, "Vector Velocity:", C::cbo_5_Write, 512, "8000", kText, ""},
         {C::lbl_6_Write, "Vector Acceleration:", C::cbo_6_Write, 512, "125", kText, ""},
     }},
    {"LINE_3D_CONTINUE",
     "3-Axis Continuous Linear Motion",
     1,
     false,
     5,
     {
         {C::lbl_1_Read, " Type:", C::cbo_1_Read, 130, "0", kChosen, ""},
         {C::lbl_2_Write, "Axis 1:", C::cbo_2_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_3_Write, "Axis 2:", C::cbo_3_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_4_Write, "Axis 3:", C::cbo_4_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"MIX_2D_INITIAL",
     "Set Parameters for 2-Axis Motion",
     2,
     false,
     7,
     {
         {C::lbl_1_Read, " Axis 1:", C::cbo_1_Read, 132, "X", kChosen, ""},
         {C::lbl_2_Read, "Axis 2:", C::cbo_2_Read, 132, "Y", kChosen, ""},
         {C::lbl_3_Read, "Velocity Profile:", C::cbo_3_Read, 130, "0", kChosen, ""},
         {C::lbl_4_Write, "Start Velocity:", C::cbo_4_Write, 512, "100", kText, ""},
         {C::lbl_5_Write, "Vector Velocity:", C::cbo_5_Write, 512, "8000", kText, ""},
         {C::lbl_6_Write, "Vector Acceleration:", C::cbo_6_Write, 512, "125", kText, ""},
     }},
    {"MIX_2D_CONTINUE",
     "Linear and Circular 2-Axis Motion ",
     2,
     false,
     7,
     {
         {C::lbl_1_Read, "Blending Mode:", C::cbo_1_Read, 130, "0", kChosen, ""},
         {C::lbl_2_Read, "Type:", C::cbo_2_Read, 133, "1", kChosen, ""},
         {C::lbl_3_Write, "Axis 1:", C::cbo_3_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_4_Write, "Axis 2:", C::cbo_4_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_5_Write, "Axis 1:", C::cbo_5_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_6_Write, "Axis 2:", C::cbo_6_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"CONTINUE_INTP",
     "Multi-Segment Continuous Interpolation",
     0,
     false,
     9,
     {
         {C::lbl_1_Read, " Axis 1:", C::cbo_1_Read, 4, "X", kChosen, ""},
         {C::lbl_2_Read, "Axis 2:", C::cbo_2_Read, 4, "Y", kChosen, ""},
         {C::lbl_3_Read, "Axis 3:", C::cbo_3_Read, 4, "Z", kChosen, ""},
         {C::lbl_4_Read, "Velocity Profile:", C::cbo_4_Read, 2, "0", kChosen, ""},
         {C::lbl_5_Write, "Start Velocity:", C::cbo_5_Write, 0, "100", kText, ""},
         {C::lbl_6_Write, "Vector Velocity:", C::cbo_6_Write, 0, "8000", kText, ""},
         {C::lbl_7_Write, "Vector Acceleration:", C::cbo_7_Write, 0, "125", kText, ""},
         {C::lbl_8_Write, "Vector Deceleration:", C::cbo_8_Write, 0, "125", kText, ""},
     }},
    {"HELIX_3D",
     "3-Axis Helical Motion",
     3,
     false,
     10,
     {
         {C::lbl_1_Read, " Axis 1:", C::cbo_1_Read, 132, "X", kChosen, ""},
         {C::lbl_2_Read, "Axis 2:", C::cbo_2_Read, 132, "Y", kChosen, ""},
         {C::lbl_3_Read, "Axis 3:", C::cbo_3_Read, 132, "Z", kChosen, ""},
         {C::lbl_4_Read, "Direction:", C::cbo_4_Read, 130, "0", kChosen, ""},
         {C::lbl_5_Write, "Vector Velocity:", C::cbo_5_Write, 512, "8000", kText, ""},
         {C::lbl_6_Write, "Axis 1:", C::cbo_6_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_7_Write, "Axis 2:", C::cbo_7_Write, 512, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
         {C::lbl_8_Write, "Number of cycles:", C::cbo_8_Write, 512, "0", kText,
          "1 ~ +2,000,000,000"},
         {C::lbl_9_Write, "Pitch / Revolution:", C::cbo_9_Write, 512, "0", kText,
          "1 ~ +2,000,000,000"},
     }},
    {"RATIO_INITIAL",
     "2-Axis Ratio Motion: Initialization",
     2,
     false,
     8,
     {
         {C::lbl_1_Read, " Axis 1:", C::cbo_1_Read, 132, "X", kChosen, ""},
         {C::lbl_2_Read, "Axis 2:", C::cbo_2_Read, 132, "Y", kChosen, ""},
         {C::lbl_3_Write, "Start Velocity:", C::cbo_3_Write, 512, "100", kText, ""},
         {C::lbl_4_Write, "Vector Velocity:", C::cbo_4_Write, 512, "8000", kText,
          "1 ~ Maximum Velocity"},
         {C::lbl_5_Write, "Acceleration:", C::cbo_5_Write, 512, "125", kText, ""},
         {C::lbl_6_Read, "CMX:", C::cbo_6_Read, 255, "1", kChosen, ""},
         {C::lbl_7_Read, "CDV:", C::cbo_7_Read, 255, "1", kChosen, ""},
     }},
    {"RATIO_2D",
     "2-Axis Ratio Motion",
     1,
     false,
     4,
     {
         {C::lbl_1_Read, "Ratio Motion:", C::cbo_1_Read, 130, "0", kChosen, ""},
         {C::lbl_2_Write, "Axis 1:", C::cbo_2_Write, 512, "0", kText, ""},
         {C::lbl_3_Read, "Direction (Axis 2):", C::cbo_3_Read, 130, "0", kChosen, ""},
     }},
    {"LINE_SCAN",
     "Line Scan: Initial Setting",
     0,
     false,
     6,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 2, "X", kChosen, ""},
         {C::lbl_2_Read, "Scan Type:", C::cbo_2_Read, 4, "0", kChosen, ""},
         {C::lbl_3_Read, "Trigger Level:", C::cbo_3_Read, 2, "0", kChosen, ""},
         {C::lbl_4_Read, "Pulse Width:", C::cbo_4_Read, 8, "0", kChosen, ""},
         {C::lbl_5_Write, "Pitch:", C::cbo_5_Write, 0, "0", kText, ""},
     }},
    {"LINE_SCAN_START",
     "Start Line Scan",
     0,
     false,
     4,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 3, "X", kChosen, ""},
         {C::lbl_2_Read, "Type:", C::cbo_2_Read, 4, "0", kChosen, ""},
         {C::lbl_3_Write, "Position:", C::cbo_3_Write, 0, "0", kText, ""},
     }},
    {"LINE_SCAN_OFFSET2",
     "Set the Line Scan Offset Values",
     0,
     false,
     13,
     {
         {C::lbl_1_Write, "Start:", C::cbo_1_Write, 0, "0", kText, ""},
         {C::lbl_2_Read, "Offset[0]:", C::cbo_2_Read, 256, "0", kChosen, ""},
         {C::lbl_3_Read, "Offset[1]:", C::cbo_3_Read, 256, "0", kChosen, ""},
         {C::lbl_4_Read, "Offset[2]:", C::cbo_4_Read, 256, "0", kChosen, ""},
         {C::lbl_5_Read, "Offset[3]:", C::cbo_5_Read, 256, "0", kChosen, ""},
         {C::lbl_6_Read, "Offset[4]:", C::cbo_6_Read, 256, "0", kChosen, ""},
         {C::lbl_7_Read, "Offset[5]:", C::cbo_7_Read, 256, "0", kChosen, ""},
         {C::lbl_8_Read, "Offset[6]:", C::cbo_8_Read, 256, "0", kChosen, ""},
         {C::lbl_9_Read, "Offset[7]:", C::cbo_9_Read, 256, "0", kChosen, ""},
         {C::lbl_10_Read, "Offset[8]:", C::cbo_10_Read, 256, "0", kChosen, ""},
         {C::lbl_11_Read, "Offset[9]:", C::cbo_11_Read, 256, "0", kChosen, ""},
     }},
    {"ENABLE_INT", "Enable Interrupt", 1, false, 1, {}},
    {"DISABLE_INT", "Disable Interrupt", 1, false, 1, {}},
    {"INTFACTOR_ENABLE",
     "Set Interrupt Factor",
     1,
     true,
     4,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "Interrupt Factor:", C::cbo_2_Read, 136, "0", kChosen, ""},
         {C::lbl_3_Read, "ISR:", C::cbo_3_Read, 20, "ISR1", kChosen, ""},
     }},
    {"INTFACTOR_DISABLE",
     "Disable Interrupt Factor",
     1,
     true,
     3,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
         {C::lbl_2_Read, "Interrupt Factor:", C::cbo_2_Read, 136, "0", kChosen, ""},
     }},
    {"ENABLE_RINT", "Enable Interrupt Return Signal", 0, false, 1, {}},
    {"DISABLE_RINT", "Disable Interrupt Return Signal", 0, false, 1, {}},
    {"GET_RINT_STATE",
     "Get Interrupt Return Signal",
     0,
     false,
     3,
     {
         {C::lbl_1_Read, "Wait No.:", C::cbo_1_Read, 8, "1", kChosen, ""},
         {C::lbl_2_Read, "State:", C::txt_1_Read, 0, "", kEmpty, ""},
     }},
    {"DRV_HOLD",
     "Holding Driving Command",
     1,
     true,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
     }},
    {"DRV_START",
     "Continue Driving",
     1,
     true,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
     }},
    {"STOP_WAIT",
     "Wait for the Motion to Complete",
     0,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
     }},
    {"STOP_SLOWLY",
     "Gradual Stopping of the Motion",
     1,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
     }},
    {"STOP_SUDDENLY",
     "Stops Immediately the Assigned Axes",
     1,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
     }},
    {"VSTOP_SLOWLY", "Gradually Stops Interpolation Motion", 1, false, 1, {}},
    {"VSTOP_SUDDENLY", "Immediately Stops Interpolation Motion", 1, false, 1, {}},
    {"CLEAR_STOP", "Clear Stop Status", 1, false, 1, {}},
    {"INTP_END",
     "End of Interpolation",
     1,
     false,
     2,
     {
         {C::lbl_1_Read, "Interpolation Type:", C::cbo_1_Read, 130, "0", kChosen, ""},
     }},
    {"LOAD_INITIAL", "Load Initial Setting", 0, false, 1, {}},
    {"READ_bVAR",
     "Reads the Variable Value",
     0,
     false,
     3,
     {
         {C::lbl_1_Read, "Variable:", C::cbo_1_Read, 128, "bVAR0", kChosen, ""},
         {C::lbl_2_Read, "byte data:", C::txt_1_Read, 0, "", kEmpty, "0 ~ +255"},
     }},
    {"WRITE_bVAR",
     "Assigns a Value to the Variable",
     0,
     false,
     3,
     {
         {C::lbl_1_Read, "Variable:", C::cbo_1_Read, 128, "bVAR0", kChosen, ""},
         {C::lbl_2_Read, "Variable Value:", C::cbo_2_Read, 256, "0", kChosen, ""},
     }},
    {"READ_VAR",
     "Returns the Value of a Variable",
     0,
     false,
     3,
     {
         {C::lbl_1_Read, "Variable:", C::cbo_1_Read, 512, "VAR0", kChosen, ""},
         {C::lbl_2_Write, "long data:", C::txt_1_Write, 0, "", kEmpty,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"WRITE_VAR",
     "Assigns a Value to the Variable",
     0,
     false,
     3,
     {
         {C::lbl_1_Write, "Variable:", C::cbo_1_Write, 512, "VAR0", kChosen, ""},
         {C::lbl_2_Write, "Variable Value:", C::cbo_2_Write, 0, "0", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"MP_CREATE",
     "Create a Macro-Programm",
     0,
     false,
     2,
     {
         {C::lbl_1_Read, "MP Variable:", C::cbo_1_Read, 177, "MP1", kChosen, ""},
     }},
    {"MP_CLOSE", "End of Macro-Programm", 1, false, 1, {}},
    {"ISR_CREATE",
     "Create a ISR",
     0,
     false,
     2,
     {
         {C::lbl_1_Read, "ISR Variable:", C::cbo_1_Read, 20, "ISR1", kChosen, ""},
     }},
    {"ISR_CLOSE", "End of Macro-Programm", 0, false, 1, {}},
    {"MP_CALL",
     "Macro-Programm Call",
     1,
     false,
     2,
     {
         {C::lbl_1_Read, "MP Variable:", C::cbo_1_Read, 157, "MP1", kChosen, ""},
     }},
    {"MP_SET_VAR",
     "Assign the MP-Variable a Value",
     1,
     true,
     3,
     {
         {C::lbl_1_Write, "Variable:", C::cbo_1_Write, 512, "VAR0", kChosen, ""},
         {C::lbl_2_Write, "Value:", C::cbo_2_Write, 0, "1", kText,
          "-2,000,000,000 ~ +2,000,000,000"},
     }},
    {"MP_SET_RVAR",
     "Set Return Variable",
     1,
     true,
     2,
     {
         {C::lbl_1_Write, "Variable Name:", C::cbo_1_Write, 512, "VAR0", kChosen, ""},
     }},
    {"MP_VAR_CALCULATE",
     "Variable Arithmetic Operation",
     1,
     true,
     5,
     {
         {C::lbl_1_Write, "Variable 1:", C::cbo_1_Write, 512, "", kEmpty, ""},
         {C::lbl_2_Read, "Operator:", C::cbo_2_Read, 4, "+", kChosen, ""},
         {C::lbl_3_Write, "Variable 2:", C::cbo_3_Write, 512, "", kEmpty, ""},
         {C::lbl_4_Write, "Result Variable:", C::cbo_4_Write, 512, "VAR0", kChosen, ""},
     }},
    {"MP_FOR",
     "For-Next Loop: For ...",
     1,
     false,
     2,
     {
         {C::lbl_1_Write, "Variable:", C::cbo_1_Write, 512, "0", kText, ""},
     }},
    {"MP_NEXT", "For-Next Loop: Next", 1, false, 1, {}},
    {"MP_IF",
     "If-Else-End If Statement: If...",
     1,
     true,
     4,
     {
         {C::lbl_1_Write, "Variable 1:", C::cbo_1_Write, 512, "0", kText, ""},
         {C::lbl_2_Read, "Operator:", C::cbo_2_Read, 6, "<", kChosen, ""},
         {C::lbl_3_Write, "Variable 2:", C::cbo_3_Write, 512, "0", kText, ""},
     }},
    {"MP_ELSE", "If-Else-End If Statement: Else...", 1, true, 1, {}},
    {"MP_IF_END", "If-Else-End If Statement: ...End If", 1, true, 1, {}},
    {"MP_TIMER",
     "Timer Setting",
     1,
     false,
     2,
     {
         {C::lbl_1_Write, "Variable Name:", C::cbo_1_Write, 512, "VAR0", kText,
          "VAR0 ~ VAR511 or 0 ~ 2,000,000,000 ms"},
     }},
    {"MP_STOP_WAIT",
     "Stop and Wait for the Motion to End",
     1,
     false,
     2,
     {
         {C::lbl_1_Read, "Axis:", C::cbo_1_Read, 143, "XYZU", kChosen, ""},
     }},
    {"MP_SET_RINT", "Interrupt Response", 1, true, 1, {}},
};

// Controls some panels show besides the card row, the rows and the buttons.
const std::map<std::string, std::vector<ControlId>> kExtraControls = {
    {"SET_HLMT", {C::Inside_Frame}},
    {"SET_A", {C::LabelBehindTextBox1}},
    {"SET_D", {C::LabelBehindTextBox1}},
    {"SET_K", {C::LabelBehindTextBox1}},
    {"SET_L", {C::LabelBehindTextBox1}},
    {"SET_VA", {C::LabelBehindTextBox1}},
    {"SET_VD", {C::LabelBehindTextBox1}},
    {"SET_VK", {C::LabelBehindTextBox1}},
    {"SET_VL", {C::LabelBehindTextBox1}},
    {"ARC_CW", {C::Frame2, C::Frame3}},
    {"ARC_CCW", {C::Frame2, C::Frame3}},
    {"CIRCLE_CW", {C::Frame2}},
    {"CIRCLE_CCW", {C::Frame2}},
    {"MIX_2D_CONTINUE", {C::Info1, C::Info2}},
    {"HELIX_3D", {C::Info1}},
};

}  // namespace

// For each command case it builds the plan and checks the title, each row's caption, list size,
// preset, tool tip and tab position, and the fixed controls. It then compares the full set of
// shown controls with the expected set, so a stray control fails just like a missing one.
TEST(PanelPlan, EveryCommandPanelShowsItsRows) {
    for (const PanelCase& pc : kPanelCases) {
        // The key is kept in the trace for every failure inside this iteration, including the
        // nested row traces.
        SCOPED_TRACE(pc.key);
        // Built with showVariableNames true, so the list sizes in kPanelCases include the bVAR,
        // VAR, MP and ISR names.
        const PanelPlan plan = Plan(pc.key);
        // ASSERT returns from the whole test body. One panel that does not build stops the loop,
        // and the remaining cases are not checked.
        ASSERT_TRUE(plan.builds);
        // Titles are stored as Latin-1 literals and compared exactly.
        EXPECT_EQ(plan.title, QString::fromLatin1(pc.title));

        // Every built panel shows the card label and combo and both buttons. The marks, extras and
        // rows are added below as the case requires.
        std::set<ControlId> expected = {C::CardNo_Label1, C::CardNo_ComboBox, C::cmdAddToList,
                                        C::Send_Button};
        // Only a positive lineCost adds the mark. Its caption is built with arg, so lineCost 4
        // (RECTANGLE) expects "MP_FL x 4".
        if (pc.lineCost > 0) {
            // The mark joins the expected set only in this branch. A plan that shows it for a
            // lineCost of 0 fails the set comparison at the end.
            expected.insert(C::lbl_MpFLines);
            // The caption is an optional in ControlPlan, so this also fails when the caption is
            // left unset.
            EXPECT_EQ(Shown(plan, C::lbl_MpFLines).caption,
                      QStringLiteral("MP_FL x %1").arg(pc.lineCost));
        }
        // An isrMark panel must show lbl_ISR. A panel without the mark fails the final set
        // comparison if the plan adds it anyway.
        if (pc.isrMark) expected.insert(C::lbl_ISR);
        // Panels listed in kExtraControls add their frames, section headings or unit label. A key
        // that is not in the map adds nothing.
        if (auto extra = kExtraControls.find(pc.key); extra != kExtraControls.end())
            expected.insert(extra->second.begin(), extra->second.end());

        // Starts at 0 because the card combo holds tab 0. The pre-increment below gives the first
        // row 1, the second 2, and so on.
        int tab = 0;
        for (const RowCase& row : pc.rows) {
            // The row caption is added to the trace, so a failure names both the panel and the
            // row.
            SCOPED_TRACE(row.caption);
            // Both the label and its control must appear in the plan. Listing them here also makes
            // the final set comparison reject any row control the case does not name.
            expected.insert(row.label);
            expected.insert(row.control);
            // Captions keep their exact spacing, for example " Axis 1:" with a leading space, or
            // "Mode: " in SET_PULSE_MODE.
            EXPECT_EQ(Shown(plan, row.label).caption, QString::fromLatin1(row.caption));
            // Binds to the copy Shown returns. That copy lives until the end of this iteration,
            // which covers every check on c below.
            const ControlPlan& c = Shown(plan, row.control);
            // The list size alone is checked here. Which items sit at which index is checked in
            // ListItemsAtIndices and WholeShortLists.
            EXPECT_EQ(c.items.size(), row.items);
            // Compares the derived text, so a kChosen row passes only when the chosen index points
            // at the expected item.
            EXPECT_EQ(ShownText(c), QString::fromLatin1(row.shows));
            // Holds a list index exactly when the case is kChosen. kText and kEmpty rows must not
            // choose an item.
            EXPECT_EQ(c.listIndex.has_value(), row.preset == kChosen);
            // Holds set text exactly when the case is kText. Together with the previous check, a
            // kEmpty row has neither.
            EXPECT_EQ(c.text.has_value(), row.preset == kText);
            // An empty expected tool tip means the plan's tool tip must be an empty string.
            EXPECT_EQ(c.toolTip, QString::fromLatin1(row.toolTip));
            // The rows take the tab positions after the card combo's 0, in order.
            EXPECT_EQ(c.tabIndex, ++tab);
        }
        // Send follows the rows in tab order. The expected number comes from the case rather than
        // from the row count.
        EXPECT_EQ(Shown(plan, C::Send_Button).tabIndex, pc.sendTabIndex);
        // The card combo always takes tab 0 and always has its first item chosen.
        EXPECT_EQ(Shown(plan, C::CardNo_ComboBox).tabIndex, 0);
        EXPECT_EQ(Shown(plan, C::CardNo_ComboBox).listIndex, 0);

        // Collects ids in build order. insert's second member is false for an id seen before,
        // which catches a control planned twice.
        std::set<ControlId> shown;
        for (const ControlPlan& c : plan.controls) {
            EXPECT_TRUE(shown.insert(c.id).second) << Name(c.id) << " twice";
            // No plan may contain Frame_Input.
            EXPECT_NE(c.id, C::Frame_Input);
        }
        // Set equality: the plan must show exactly the expected controls, no more and no fewer.
        EXPECT_EQ(shown, expected);
    }
}

// The standard layout: the card row, the slot grid, the marks and the buttons
// at their places, the unit label 10 twips right of its combo.
TEST(PanelPlan, SetAccelerationFollowsTheStandardLayout) {
    const PanelPlan plan = Plan("SET_A");
    // Not tall. 4575 is the frame height TallPanels expects for every panel that is not tall.
    EXPECT_FALSE(plan.tall);
    EXPECT_EQ(plan.frameHeight, 4575);

    // Expected geometry of one control, in twips.
    struct Place {
        ControlId id;
        // A height of -1 is expected for the combos, and that value is compared as it stands.
        int left, top, width, height;
    };
    // The grid is derived from these places. The card row is at 480, and the rows follow at 880
    // and 1280, 400 apart. Labels sit at left 50 with width 1460; combos sit at 1530 with width
    // 1100. The unit label's left is 1530 + 1100 + 10 = 2640. The buttons sit at 2200, with tops
    // 420 apart. The array order is also the expected build order.
    const Place places[] = {
        {C::lbl_MpFLines, 2835, 270, 825, 195},
        {C::lbl_ISR, 3285, 540, 375, 195},
        {C::CardNo_Label1, 50, 480, 1460, 288},
        {C::CardNo_ComboBox, 1530, 480, 1100, -1},
        {C::lbl_1_Read, 50, 880, 1460, 288},
        {C::cbo_1_Read, 1530, 880, 1100, -1},
        {C::lbl_2_Write, 50, 1280, 1460, 288},
        {C::cbo_2_Write, 1530, 1280, 1100, -1},
        {C::LabelBehindTextBox1, 2640, 1280, 1000, 288},
        {C::cmdAddToList, 2200, 3700, 1400, 300},
        {C::Send_Button, 2200, 4120, 1400, 300},
    };
    // The actual build order of the plan's controls.
    std::vector<ControlId> order;
    for (const ControlPlan& c : plan.controls) order.push_back(c.id);
    // Built from places in array order. Comparing the two lists therefore also proves the plan
    // holds exactly these eleven controls.
    std::vector<ControlId> expectedOrder;
    for (const Place& p : places) {
        SCOPED_TRACE(Name(p.id));
        expectedOrder.push_back(p.id);
        // The copy from Shown stays alive through the four geometry checks that follow.
        const ControlPlan& c = Shown(plan, p.id);
        EXPECT_EQ(c.left, p.left);
        EXPECT_EQ(c.top, p.top);
        EXPECT_EQ(c.width, p.width);
        EXPECT_EQ(c.height, p.height);
    }
    // Built in this order: marks, card row, slots (label, combo, unit), buttons.
    EXPECT_EQ(order, expectedOrder);

    // The value slot of row 2, the write combo that takes the acceleration.
    const ControlPlan& value = Shown(plan, C::cbo_2_Write);
    // The list runs VAR0 to VAR511, so its first entry and index 511 bound the 512 items the row
    // table expects.
    EXPECT_EQ(value.items.first(), u"VAR0");
    EXPECT_EQ(value.items.at(511), u"VAR511");
    // The preset 125 is applied as text; no list item is chosen.
    EXPECT_FALSE(value.listIndex.has_value());
    // The text optional is compared with a UTF-16 literal, so an unset text also fails.
    EXPECT_EQ(value.text, u"125");
    // SET_A and SET_D use plain brackets; SET_K and SET_L use the squared form (see UnitLabels).
    EXPECT_EQ(Shown(plan, C::LabelBehindTextBox1).caption, u"[PPS/Sec]");
    // lineCost 1 for SET_A gives this caption.
    EXPECT_EQ(Shown(plan, C::lbl_MpFLines).caption, u"MP_FL x 1");
    // Captions that stay as designed are not set.
    EXPECT_FALSE(Shown(plan, C::lbl_ISR).caption.has_value());
    // The card label also keeps its designed caption.
    EXPECT_FALSE(Shown(plan, C::CardNo_Label1).caption.has_value());
    // Send keeps its designed caption too.
    EXPECT_FALSE(Shown(plan, C::Send_Button).caption.has_value());
    // No build touches the enabled state: "Send" follows the connection.
    for (const ControlPlan& c : plan.controls) EXPECT_FALSE(c.enabled.has_value()) << Name(c.id);
}

// Checks the unit label on all eight panels that show one. Its top follows the value row. SET_A,
// SET_D, SET_K and SET_L put the value on slot 2, at 880 + 400 = 1280. The vector commands put it
// on slot 1, at 880. Left and width never change.
TEST(PanelPlan, UnitLabels) {
    // Built from the superscript two (0x00B2), the same way as kUnitSquared in panel_facts.h.
    const QString squared = QStringLiteral("[PPS/Sec") + QChar(0x00B2) + QStringLiteral("]");
    struct Case {
        const char* key;
        int top;
        QString caption;
    };
    const Case cases[] = {
        {"SET_A", 1280, QStringLiteral("[PPS/Sec]")},
        {"SET_D", 1280, QStringLiteral("[PPS/Sec]")},
        {"SET_K", 1280, squared},
        {"SET_L", 1280, squared},
        {"SET_VA", 880, QStringLiteral("[PPS/Sec]")},
        {"SET_VD", 880, QStringLiteral("[PPS/Sec]")},
        {"SET_VK", 880, squared},
        {"SET_VL", 880, squared},
    };
    // Each case builds its own plan, and Shown copies the label out before that temporary plan is
    // gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const ControlPlan& unit = Shown(Plan(c.key), C::LabelBehindTextBox1);
        // Comparing QStrings exactly tells the plain "[PPS/Sec]" apart from the squared caption.
        EXPECT_EQ(unit.caption, c.caption);
        EXPECT_EQ(unit.top, c.top);
        EXPECT_EQ(unit.left, 2640);
        EXPECT_EQ(unit.width, 1000);
    }
    // 10 is the 8 characters of "[PPS/Sec", one superscript character and "]". This confirms the
    // superscript is a single QChar.
    EXPECT_EQ(squared.size(), 10);
}

// List items at chosen indices, beyond the sizes the row table checks.
TEST(PanelPlan, ListItemsAtIndices) {
    // One probe: a combo on a panel and the item expected at an index.
    struct Case {
        const char* key;
        ControlId combo;
        int index;
        const char* item;
    };
    // Example: SET_FILTER's cbo_3_Read has "7" at 7 and bVAR0 at 8, so the eight values 0 to 7
    // come before bVAR0 to bVAR127 at 8 to 135, which gives 136 items. MP_CREATE has MP157 at 156,
    // then ISR1 at 157 through ISR20 at 176, for 177 items. LINE_SCAN_OFFSET2 runs 0 to 127, then
    // -1 at 128 down to -128 at 255.
    const Case cases[] = {
        {"SET_PULSE_MODE", C::cbo_2_Read, 5, "5"},
        {"SET_PULSE_MODE", C::cbo_2_Read, 6, "bVAR0"},
        {"SET_HLMT", C::cbo_3_Read_Frame1, 2, "bVAR0"},
        {"SET_FILTER", C::cbo_2_Read, 5, "14"},
        {"SET_FILTER", C::cbo_2_Read, 6, "bVAR0"},
        {"SET_FILTER", C::cbo_3_Read, 7, "7"},
        {"SET_FILTER", C::cbo_3_Read, 8, "bVAR0"},
        {"SET_FILTER", C::cbo_3_Read, 135, "bVAR127"},
        {"SET_ENCODER", C::cbo_3_Read, 3, "bVAR0"},
        {"GET_EP", C::cbo_1_Read, 3, "U"},
        {"GET_EP", C::cbo_1_Read, 4, "bVAR0"},
        {"GET_DI", C::cbo_2_Read, 9, "9"},
        {"GET_DI", C::cbo_2_Read, 10, "bVAR0"},
        {"TORVO_IN", C::cbo_1_Read, 15, "15"},
        {"TORVO_IN", C::cbo_1_Read, 16, "bVAR0"},
        {"TORVO_OUT", C::cbo_2_Write, 511, "VAR511"},
        {"HOME_LIMIT", C::cbo_2_Read, 2, "bVAR0"},
        {"SET_HOME_MODE", C::cbo_5_Read, 3, "bVAR0"},
        {"NORMAL_SPEED", C::cbo_2_Read, 4, "bVAR0"},
        {"AXIS_ASSIGN", C::cbo_3_Read, 0, "0"},
        {"AXIS_ASSIGN", C::cbo_3_Read, 3, "Z"},
        {"AXIS_ASSIGN", C::cbo_3_Read, 5, "bVAR0"},
        {"AXIS_ASSIGN", C::cbo_3_Read, 132, "bVAR127"},
        {"VECTOR_SPEED", C::cbo_1_Read, 11, "11"},
        {"VECTOR_SPEED", C::cbo_1_Read, 12, "bVAR0"},
        {"VECTOR_SPEED", C::cbo_1_Read, 139, "bVAR127"},
        {"SYNC_ACTION", C::cbo_6_Read, 4, "4"},
        {"SYNC_ACTION", C::cbo_6_Read, 5, "bVAR0"},
        {"SYNC_ACTION", C::cbo_9_Read, 20, "20"},
        {"SYNC_ACTION", C::cbo_9_Read, 21, "ISR1"},
        {"SYNC_ACTION", C::cbo_12_Read, 40, "ISR20"},
        {"SET_OUT", C::cbo_1_Read, 1, "Y"},
        {"SET_OUT", C::cbo_1_Read, 2, "bVAR0"},
        {"RECTANGLE", C::cbo_4_Read, 7, "7"},
        {"RECTANGLE", C::cbo_4_Read, 8, "bVAR0"},
        {"MIX_2D_CONTINUE", C::cbo_2_Read, 4, "5"},
        {"MIX_2D_CONTINUE", C::cbo_2_Read, 5, "bVAR0"},
        {"RATIO_INITIAL", C::cbo_6_Read, 126, "127"},
        {"RATIO_INITIAL", C::cbo_7_Read, 127, "bVAR0"},
        {"RATIO_INITIAL", C::cbo_7_Read, 254, "bVAR127"},
        {"LINE_SCAN_OFFSET2", C::cbo_2_Read, 127, "127"},
        {"LINE_SCAN_OFFSET2", C::cbo_2_Read, 128, "-1"},
        {"LINE_SCAN_OFFSET2", C::cbo_11_Read, 255, "-128"},
        {"INTFACTOR_ENABLE", C::cbo_1_Read, 15, "bVAR0"},
        {"INTFACTOR_ENABLE", C::cbo_1_Read, 142, "bVAR127"},
        {"INTFACTOR_ENABLE", C::cbo_2_Read, 8, "bVAR0"},
        {"INTFACTOR_ENABLE", C::cbo_2_Read, 135, "bVAR127"},
        {"INTFACTOR_ENABLE", C::cbo_3_Read, 19, "ISR20"},
        {"INTP_END", C::cbo_1_Read, 2, "bVAR0"},
        {"INTP_END", C::cbo_1_Read, 129, "bVAR127"},
        {"READ_bVAR", C::cbo_1_Read, 7, "bVAR7"},
        {"WRITE_bVAR", C::cbo_1_Read, 127, "bVAR127"},
        {"WRITE_bVAR", C::cbo_2_Read, 255, "255"},
        {"READ_VAR", C::cbo_1_Read, 7, "VAR7"},
        {"WRITE_VAR", C::cbo_1_Write, 511, "VAR511"},
        {"READ_MD", C::cbo_1_Write, 1024, "1024"},
        {"WRITE_MD", C::cbo_1_Write, 2047, "2047"},
        {"MP_CREATE", C::cbo_1_Read, 156, "MP157"},
        {"MP_CREATE", C::cbo_1_Read, 157, "ISR1"},
        {"MP_CREATE", C::cbo_1_Read, 176, "ISR20"},
        {"MP_CALL", C::cbo_1_Read, 156, "MP157"},
        {"ISR_CREATE", C::cbo_1_Read, 19, "ISR20"},
        {"MP_STOP_WAIT", C::cbo_1_Read, 15, "bVAR0"},
        {"MP_VAR_CALCULATE", C::cbo_4_Write, 511, "VAR511"},
    };
    for (const Case& c : cases) {
        // The trace names key, combo and index, because several probes share one panel and combo.
        SCOPED_TRACE(std::string(c.key) + " " + Name(c.combo) + " " + std::to_string(c.index));
        // Each probe builds a fresh plan. The copied ControlPlan stays valid after that plan is
        // discarded.
        const ControlPlan& combo = Shown(Plan(c.key), c.combo);
        // Guards at(), which needs a valid index. Since this is an ASSERT, a list that is too
        // short ends the whole test, and the later probes are skipped.
        ASSERT_LT(c.index, combo.items.size());
        // The item text is compared exactly, so "bVAR0" and "VAR0" are told apart.
        EXPECT_EQ(combo.items.at(c.index), QString::fromLatin1(c.item));
    }
}

// Compares short lists in full, which checks both order and count.
TEST(PanelPlan, WholeShortLists) {
    // One case: a panel's combo and its complete expected list.
    struct Case {
        const char* key;
        ControlId combo;
        QStringList items;
    };
    // Fifteen axis sets: the four single axes, the six pairs, the four triples and all four
    // together, in this order.
    const QStringList axisSets = {"X",  "Y",  "Z",   "U",   "XY",  "XZ",  "XU",  "YZ",
                                  "YU", "ZU", "XYZ", "XYU", "XZU", "YZU", "XYZU"};
    // Each list here is short enough to state whole. Sizes match kPanelCases where the panel
    // appears there; for example, GET_RINT_STATE has 8.
    const Case cases[] = {
        {"GET_RINT_STATE", C::cbo_1_Read, {"1", "2", "4", "8", "16", "32", "64", "128"}},
        {"MP_VAR_CALCULATE", C::cbo_2_Read, {"+", "-", "*", "/"}},
        {"MP_IF", C::cbo_2_Read, {"<", ">", "<=", ">=", "==", "!="}},
        {"LINE_SCAN", C::cbo_1_Read, {"X", "Y"}},
        {"LINE_SCAN_START", C::cbo_1_Read, {"X", "Y", "XY"}},
        {"LINE_SCAN_START", C::cbo_2_Read, {"0", "1", "2", "3"}},
        {"EXD_MP", C::cbo_1_Read, {"X", "Y", "Z", "U"}},
        {"GET_CV", C::cbo_1_Read, {"X", "Y", "Z", "U"}},
        {"GET_CA", C::cbo_1_Read, {"X", "Y", "Z", "U"}},
        {"GET_DI_ALL", C::cbo_1_Read, {"X", "Y", "Z", "U"}},
        {"CONTINUE_INTP", C::cbo_4_Read, {"0", "1"}},
        {"SET_FILTER", C::cbo_2_Read, {}},  // filled below: the modes, then the names
    };
    for (const Case& c : cases) {
        // Skips the SET_FILTER entry, whose list is empty in the table and is checked separately
        // below.
        if (c.items.isEmpty()) continue;
        SCOPED_TRACE(std::string(c.key) + " " + Name(c.combo));
        // QStringList equality fails on any difference in order, count or text.
        EXPECT_EQ(Shown(Plan(c.key), c.combo).items, c.items);
    }
    // Only the first seven entries: the six filter modes, then bVAR0. The rest of that list is
    // pinned in ListItemsAtIndices.
    EXPECT_EQ(Shown(Plan("SET_FILTER"), C::cbo_2_Read).items.mid(0, 7),
              (QStringList{"0", "1", "2", "4", "8", "14", "bVAR0"}));
    // The shared axis list, in its own order, then the bVAR names.
    for (const char* key : {"SET_PULSE_MODE", "SET_COMPARE", "INTFACTOR_DISABLE", "DRV_HOLD"}) {
        // Four panels that use the full axis list.
        SCOPED_TRACE(key);
        // mid(0, 16) takes the fifteen axis sets plus the first bVAR name, which shows the names
        // follow the axis sets directly.
        EXPECT_EQ(Shown(Plan(key), C::cbo_1_Read).items.mid(0, 16),
                  axisSets + QStringList{"bVAR0"});
    }
}

// The tall panels: frame, sheet, scroll bar, button places and "Send" tab.
TEST(PanelPlan, TallPanels) {
    // One tall panel's expected heights, button tops and Send tab position.
    struct Case {
        const char* key;
        int frame;
        int sheet;
        int addToBatchTop;
        int sendTop;
        int sendTab;
    };
    // In every case the sheet is the frame plus 400. Add to batch sits 400 above Send, except for
    // LINE_SCAN_OFFSET2, where the gap is 420. Send's tab matches sendTabIndex in kPanelCases.
    const Case cases[] = {
        {"ARC_CW", 5400, 5800, 4400, 4800, 5},
        {"ARC_CCW", 5400, 5800, 4400, 4800, 5},
        {"SYNC_ACTION", 6800, 7200, 5800, 6200, 13},
        {"RECTANGLE", 6800, 7200, 5800, 6200, 13},
        {"MIX_2D_CONTINUE", 6000, 6400, 5000, 5400, 7},
        {"CONTINUE_INTP", 5000, 5400, 4200, 4600, 9},
        {"HELIX_3D", 6400, 6800, 5600, 6000, 10},
        {"LINE_SCAN_OFFSET2", 6800, 7200, 5780, 6200, 13},
    };
    // Collects the tall keys so that the second loop can skip them.
    std::set<std::string> tall;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        tall.insert(c.key);
        const PanelPlan plan = Plan(c.key);
        // The tall flag must be set for each of these panels.
        EXPECT_TRUE(plan.tall);
        EXPECT_EQ(plan.frameHeight, c.frame);
        // sheetHeight is a method of the plan, not a stored field.
        EXPECT_EQ(plan.sheetHeight(), c.sheet);
        EXPECT_EQ(Shown(plan, C::cmdAddToList).top, c.addToBatchTop);
        EXPECT_EQ(Shown(plan, C::Send_Button).top, c.sendTop);
        EXPECT_EQ(Shown(plan, C::Send_Button).tabIndex, c.sendTab);
        // Send keeps the standard left of 2200 on tall panels; only its top moves.
        EXPECT_EQ(Shown(plan, C::Send_Button).left, 2200);
    }
    // Every other panel keeps the reset's frame and the standard buttons.
    for (const PanelSpec* row : AllPanels()) {
        // Skips rows that do not build and the tall panels above. Every other row must match the
        // standard frame and button tops.
        if (!row->builds || tall.count(std::string(row->key))) continue;
        SCOPED_TRACE(std::string(row->key));
        // Built straight from the panel row, with variable names shown, bypassing the key lookup.
        const PanelPlan plan = BuildPanelPlan(*row, true);
        EXPECT_FALSE(plan.tall);
        EXPECT_EQ(plan.frameHeight, 4575);
        // 3700 and 4120 are the standard button tops; they are 420 apart.
        EXPECT_EQ(Shown(plan, C::cmdAddToList).top, 3700);
        EXPECT_EQ(Shown(plan, C::Send_Button).top, 4120);
    }
}

// Rows that leave the slot grid; every other row stands on it.
TEST(PanelPlan, RowTops) {
    // One spot check: a control on a panel and its expected top.
    struct Case {
        const char* key;
        ControlId control;
        int top;
    };
    // Outside MIX_2D_CONTINUE and HELIX_3D, these tops fall on the grid; for example, RECTANGLE's
    // slot 12 is 880 + 400 * 11 = 5280. MIX_2D_CONTINUE's lbl_3_Write sits at 2200, where the grid
    // would give 1680. HELIX_3D's cbo_6_Write sits at 3400, where the grid would give 2880.
    const Case cases[] = {
        {"RECTANGLE", C::lbl_12_Write, 5280},      {"RECTANGLE", C::cbo_12_Write, 5280},
        {"SYNC_ACTION", C::cbo_12_Read, 5280},     {"LINE_SCAN_OFFSET2", C::cbo_11_Read, 4880},
        {"MIX_2D_CONTINUE", C::cbo_2_Read, 1280},  {"MIX_2D_CONTINUE", C::lbl_3_Write, 2200},
        {"MIX_2D_CONTINUE", C::cbo_3_Write, 2200}, {"MIX_2D_CONTINUE", C::cbo_4_Write, 2600},
        {"MIX_2D_CONTINUE", C::cbo_5_Write, 3800}, {"MIX_2D_CONTINUE", C::lbl_6_Write, 4200},
        {"HELIX_3D", C::cbo_5_Write, 2480},        {"HELIX_3D", C::cbo_6_Write, 3400},
        {"HELIX_3D", C::lbl_7_Write, 3800},        {"HELIX_3D", C::cbo_8_Write, 4600},
        {"HELIX_3D", C::cbo_9_Write, 5000},        {"INTFACTOR_ENABLE", C::cbo_1_Read, 880},
        {"INTFACTOR_ENABLE", C::cbo_2_Read, 1280}, {"INTFACTOR_ENABLE", C::cbo_3_Read, 1680},
        {"CONTINUE_INTP", C::cbo_8_Write, 3680},   {"GET_RINT_STATE", C::txt_1_Read, 1280},
        {"GET_RINT_STATE", C::lbl_2_Read, 1280},   {"READ_MD", C::txt_2_Write, 1680},
    };
    // The spot checks run before the whole-table sweep, so off-grid rows are pinned even though
    // the sweep skips them.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + Name(c.control));
        EXPECT_EQ(Shown(Plan(c.key), c.control).top, c.top);
    }
    // The sweep covers every panel row, with variable names shown.
    for (const PanelSpec* row : AllPanels()) {
        const std::string key(row->key);
        // These two panels have rows off the grid and are left to the spot checks above.
        if (key == "MIX_2D_CONTINUE" || key == "HELIX_3D") continue;
        const PanelPlan plan = BuildPanelPlan(*row, true);
        for (const ControlPlan& c : plan.controls) {
            // The slot number of the control. A slot of 0 is skipped below.
            const int slot = SlotOf(c.id);
            const std::string name = Name(c.id);
            // Rows inside a frame are placed relative to that frame (tops 300 or 400 and up, see
            // SubFramesAndSectionHeadings), so they are not held to the panel grid.
            if (name.find("_Frame") != std::string::npos) continue;
            // By default, a control is held to the grid at its own slot.
            int expectedSlot = slot;
            // A read-back box takes its slot from the control just before it in plan.controls.
            // This relies on the box being built right after its label. Example: READ_MD's
            // txt_2_Write follows lbl_3_Write, giving slot 3 and top 1680.
            if (c.id == C::txt_1_Read || c.id == C::txt_1_Write || c.id == C::txt_2_Write) {
                // A read-back box stands on the row of the label before it.
                expectedSlot = SlotOf((&c - 1)->id);
            }
            // Controls whose slot resolves to 0 are not held to the grid.
            if (expectedSlot == 0) continue;
            SCOPED_TRACE(key + " " + name);
            // Slot 1 is at 880, and each further slot adds 400; for example, slot 4 is at 880 +
            // 1200 = 2080.
            EXPECT_EQ(c.top, 880 + 400 * (expectedSlot - 1));
            // Labels take the label column at 50; every other control takes the value column at
            // 1530.
            EXPECT_EQ(c.left, KindOf(c.id) == ControlKind::Label ? 50 : 1530);
        }
    }
}

// Checks the geometry and captions of sub-frames, headings and frame rows, then checks that each
// frame or heading comes immediately before its first row in build order.
TEST(PanelPlan, SubFramesAndSectionHeadings) {
    struct Case {
        const char* key;
        ControlId id;
        int left, top, width, height;
        // std::nullopt means the caption must be left unset.
        std::optional<QString> caption;
    };
    // Rows inside Inside_Frame start at 300 and step 400, with labels 1150 wide and combos at
    // 1230. Rows inside Frame2 and Frame3 sit at 400 and 800, with labels 1400 wide and combos at
    // 1480. Headings span 3600 across the panel. Frame2's caption differs between CIRCLE_CW and
    // CIRCLE_CCW by its trailing colon, and the comparison is exact.
    const Case cases[] = {
        {"SET_HLMT", C::Inside_Frame, 300, 1280, 3000, 1750, std::nullopt},
        {"SET_HLMT", C::lbl_2_Read_Frame1, 50, 300, 1150, 288, QStringLiteral("Forward Limit:")},
        {"SET_HLMT", C::cbo_2_Read_Frame1, 1230, 300, 1100, -1, std::nullopt},
        {"SET_HLMT", C::lbl_3_Read_Frame1, 50, 700, 1150, 288, QStringLiteral("Revearse Limit:")},
        {"SET_HLMT", C::cbo_3_Read_Frame1, 1230, 700, 1100, -1, std::nullopt},
        {"ARC_CW", C::Frame2, 50, 1000, 3600, 1400,
         QStringLiteral("Relative Arc Center Position:")},
        {"ARC_CW", C::Frame3, 50, 2600, 3600, 1400, QStringLiteral("Relative Arc End Position:")},
        {"ARC_CW", C::lbl_1_Write_Frame2, 50, 400, 1400, 288, QStringLiteral("Axis 1:")},
        {"ARC_CW", C::cbo_2_Write_Frame2, 1480, 800, 1100, -1, std::nullopt},
        {"ARC_CW", C::lbl_3_Write_Frame3, 50, 400, 1400, 288, QStringLiteral("Axis 1:")},
        {"ARC_CCW", C::cbo_4_Write_Frame3, 1480, 800, 1100, -1, std::nullopt},
        {"CIRCLE_CW", C::Frame2, 50, 1000, 3600, 1400,
         QStringLiteral("Relative Circle Center Position:")},
        {"CIRCLE_CCW", C::Frame2, 50, 1000, 3600, 1400,
         QStringLiteral("Relative Circle Center Position")},
        {"CIRCLE_CCW", C::cbo_1_Write_Frame2, 1480, 400, 1100, -1, std::nullopt},
        {"MIX_2D_CONTINUE", C::Info1, 50, 1800, 3600, 288,
         QStringLiteral("Relative Arc Center Position:")},
        {"MIX_2D_CONTINUE", C::Info2, 50, 3400, 3600, 288,
         QStringLiteral("Relative Arc End Position:")},
        {"HELIX_3D", C::Info1, 50, 3000, 3600, 288,
         QStringLiteral("Relative Arc Center Position:")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + Name(c.id));
        // The copy from Shown outlives the temporary plan built for this case.
        const ControlPlan& shown = Shown(Plan(c.key), c.id);
        EXPECT_EQ(shown.left, c.left);
        EXPECT_EQ(shown.top, c.top);
        EXPECT_EQ(shown.width, c.width);
        EXPECT_EQ(shown.height, c.height);
        // Comparing optionals checks both that a caption is set and what it says.
        EXPECT_EQ(shown.caption, c.caption);
    }

    // Each sub-frame and heading is placed right before the first row it holds.
    struct Order {
        // The panel to inspect.
        const char* key;
        // The frame or heading.
        ControlId before;
        // The control that must directly follow it in plan.controls.
        ControlId first;
    };
    // Frames come before their first framed row. Headings come before the first row of the section
    // below them, for example Info2 before lbl_5_Write.
    const Order orders[] = {
        {"SET_HLMT", C::Inside_Frame, C::lbl_2_Read_Frame1},
        {"ARC_CW", C::Frame2, C::lbl_1_Write_Frame2},
        {"ARC_CW", C::Frame3, C::lbl_3_Write_Frame3},
        {"MIX_2D_CONTINUE", C::Info1, C::lbl_3_Write},
        {"MIX_2D_CONTINUE", C::Info2, C::lbl_5_Write},
        {"HELIX_3D", C::Info1, C::lbl_6_Write},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(std::string(o.key) + " " + Name(o.before));
        const PanelPlan plan = Plan(o.key);
        // find points into plan.controls, so before + 1 is the next control in build order.
        const ControlPlan* before = plan.find(o.before);
        ASSERT_NE(before, nullptr);
        // Makes sure a following element exists before it is read. A frame built last stops the
        // test here.
        ASSERT_LT(before + 1, plan.controls.data() + plan.controls.size());
        EXPECT_EQ((before + 1)->id, o.first);
    }
}

// The read-back boxes must sit in the value column of their label's row, with a tab position and
// tool tip, and with no list, no text and no chosen item.
TEST(PanelPlan, ReadBackBoxesArePlacedEmpty) {
    struct Case {
        const char* key;
        ControlId box;
        ControlId label;
        const char* caption;
        int top;
        int tab;
        const char* toolTip;
    };
    // top and tab both follow the label's slot: slot 2 gives 1280 and tab 2; slot 3 gives 1680 and
    // tab 3.
    const Case cases[] = {
        {"GET_RINT_STATE", C::txt_1_Read, C::lbl_2_Read, "State:", 1280, 2, ""},
        {"READ_bVAR", C::txt_1_Read, C::lbl_2_Read, "byte data:", 1280, 2, "0 ~ +255"},
        {"READ_VAR", C::txt_1_Write, C::lbl_2_Write, "long data:", 1280, 2,
         "-2,000,000,000 ~ +2,000,000,000"},
        {"READ_MD", C::txt_1_Write, C::lbl_2_Write, "long data:", 1280, 2,
         "-2,147,483,648 ~ +2,147,483,647"},
        {"READ_MD", C::txt_2_Write, C::lbl_3_Write, "float data:", 1680, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + Name(c.box));
        const PanelPlan plan = Plan(c.key);
        // The box copy stays valid while plan is alive in this iteration.
        const ControlPlan& box = Shown(plan, c.box);
        // The caption of the label on the box's row, matching the caption in kPanelCases.
        EXPECT_EQ(Shown(plan, c.label).caption, QString::fromLatin1(c.caption));
        // Same column and width as a combo in the standard layout.
        EXPECT_EQ(box.left, 1530);
        EXPECT_EQ(box.top, c.top);
        EXPECT_EQ(box.width, 1100);
        EXPECT_EQ(box.tabIndex, c.tab);
        EXPECT_EQ(box.toolTip, QString::fromLatin1(c.toolTip));
        // An empty list, no text and no chosen index mean the box starts blank.
        EXPECT_TRUE(box.items.isEmpty());
        EXPECT_FALSE(box.text.has_value());
        EXPECT_FALSE(box.listIndex.has_value());
    }
    // READ_bVAR shows its own box only: nothing of READ_VAR's.
    EXPECT_FALSE(Plan("READ_bVAR").shows(C::txt_1_Write));
    // READ_MD has three rows, so Send takes tab 4.
    EXPECT_EQ(Shown(Plan("READ_MD"), C::Send_Button).tabIndex, 4);
}

// Without ShowVariableNames the guarded names stay out; the lists a panel
// always offers are complete, and a preset whose item is missing is not
// applied.
TEST(PanelPlan, WithoutVariableNames) {
    // One case: a combo's list size and shown text without variable names.
    struct Case {
        const char* key;
        ControlId combo;
        int items;
        const char* shows;
    };
    // Compared with kPanelCases: SET_PULSE_MODE drops from 143 to 15 and from 134 to 6, SET_A
    // drops from 512 to 0 but keeps its text 125, and SYNC_ACTION's cbo_9_Read drops from 41 to
    // 21. INTFACTOR_ENABLE's ISR list empties, and its ISR1 preset is not applied. MP_CREATE,
    // READ_bVAR, READ_MD, MP_SET_VAR, MP_TIMER and LINE_SCAN_OFFSET2 keep their full lists.
    const Case cases[] = {
        {"SET_PULSE_MODE", C::cbo_1_Read, 15, "XYZU"},
        {"SET_PULSE_MODE", C::cbo_2_Read, 6, "0"},
        {"SET_A", C::cbo_2_Write, 0, "125"},
        {"VRING_ENABLE", C::cbo_2_Write, 0, ""},
        {"GET_EP", C::cbo_1_Read, 4, "X"},
        {"SYNC_ACTION", C::cbo_9_Read, 21, "0"},
        {"INTFACTOR_ENABLE", C::cbo_3_Read, 0, ""},
        {"MP_STOP_WAIT", C::cbo_1_Read, 15, "XYZU"},
        {"READ_bVAR", C::cbo_1_Read, 128, "bVAR0"},
        {"READ_MD", C::cbo_1_Write, 2048, "0"},
        {"MP_CREATE", C::cbo_1_Read, 177, "MP1"},
        {"MP_SET_VAR", C::cbo_1_Write, 512, "VAR0"},
        {"MP_TIMER", C::cbo_1_Write, 512, "VAR0"},
        {"LINE_SCAN_OFFSET2", C::cbo_2_Read, 256, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + Name(c.combo));
        // false builds the same panel without the guarded names.
        const ControlPlan& combo = Shown(Plan(c.key, false), c.combo);
        EXPECT_EQ(combo.items.size(), c.items);
        // ShownText gives "" when neither index nor text is set, which is what the dropped ISR1
        // preset produces.
        EXPECT_EQ(ShownText(combo), QString::fromLatin1(c.shows));
    }
    // Confirms the empty text comes from no chosen index at all, not from an index into an empty
    // list.
    EXPECT_FALSE(Shown(Plan("INTFACTOR_ENABLE", false), C::cbo_3_Read).listIndex.has_value());
}

// Covers a key that has a row but builds no panel, and keys that find no row.
TEST(PanelPlan, KeysWithoutAPanelBuild) {
    // This key's row exists, so Plan's has_value expectation passes; the row just does not build.
    const PanelPlan keep = Plan("CONTINUE_INTP_ARRAY");
    // A non-building row yields no controls, an empty title, and tall left false.
    EXPECT_FALSE(keep.builds);
    EXPECT_TRUE(keep.controls.empty());
    EXPECT_TRUE(keep.title.isEmpty());
    EXPECT_FALSE(keep.tall);

    // Lookup is exact. Lower case and a trailing space find nothing, and so does an empty key.
    for (const char* key : {"GET_FREE_BUFFER", "set_a", "SET_A ", "", "C1", "R"})
        EXPECT_FALSE(PanelPlanFor(QString::fromLatin1(key), true).has_value()) << key;
}

// A plan is a pure function of its row: building twice gives the same lists,
// not doubled ones.
TEST(PanelPlan, BuildingTwiceGivesTheSamePlan) {
    // Three panels with long lists: the axis list plus names, the MP and ISR list, and many
    // combos.
    for (const char* key : {"DRV_HOLD", "MP_CREATE", "SYNC_ACTION"}) {
        const PanelPlan first = Plan(key);
        const PanelPlan second = Plan(key);
        // Sizes must match before the lists are compared index by index.
        ASSERT_EQ(first.controls.size(), second.controls.size());
        // Compares the item lists control by control, in build order.
        for (std::size_t i = 0; i < first.controls.size(); ++i)
            EXPECT_EQ(first.controls[i].items, second.controls[i].items) << key;
    }
    // 143 is fifteen axis sets plus 128 bVAR names. A doubled list would give 286.
    EXPECT_EQ(Shown(Plan("DRV_HOLD"), C::cbo_1_Read).items.size(), 143);
}
