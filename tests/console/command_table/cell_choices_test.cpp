/*
 * Checks the command table's cell lists against a hand-written copy of every command's columns,
 * and then against the command panels. kCommands lists the catalogue in order, with one letter per
 * column from the card column on. The first tests hold that copy against CommandCatalogue,
 * CellChoiceCommands, LastChoiceColumn and CellChoiceOverlay. They then check what CellChoicesFor
 * returns (items, overlay, preselect action, index and text) for the card column and for a table
 * of edge cases. The last test compares each parameter column's items with the matching panel slot
 * list, allowing only the named differences and the read-back boxes.
 */
#include "command_table/cell_choices.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "encoding/command_catalogue.h"
#include "panels/panel_plan.h"
#include "panels/panel_table.h"

namespace {

// Converts to std::string, so that assertions can compare against char literals and failures print
// readable text.
std::string Str(const QString& s) {
    return s.toStdString();
}

// Every command in the order of the command-name list, with the list each
// column offers from column 2 on (C closed, E editable). A command with "C"
// alone takes the card number only.
struct CommandColumns {
    // Must spell the name exactly as the catalogue does; the first test compares the names
    // position by position.
    const char* name;
    // One letter per column, starting at column 2, the card column. Every entry starts with 'C'
    // because the card column is always closed. The string's length sets the last column, so "CCE"
    // covers columns 2 to 4.
    const char* kinds;  // column 2, 3, ...
};

// 124 entries: 107 with parameters and 17 with the card column alone. Their order must match
// CommandCatalogue, because CommandNameChoices item indices depend on it.
const CommandColumns kCommands[] = {
    {"RESET_CARD", "C"},
    {"CLEAR_CARD_BUFFER", "C"},
    {"SET_PULSE_MODE", "CCC"},
    {"SET_MAX_V", "CCE"},
    {"SET_HLMT", "CCCC"},
    {"LIMITSTOP_MODE", "CCC"},
    {"SET_NHOME", "CCC"},
    {"SET_HOME_EDGE", "CCC"},
    {"SET_SLMT", "CCEEC"},
    {"CLEAR_SLMT", "CC"},
    {"SET_ENCODER", "CCCCC"},
    {"SERVO_ON", "CC"},
    {"SERVO_OFF", "CC"},
    {"SET_ALARM", "CCCC"},
    {"SET_INPOS", "CCCC"},
    {"SET_FILTER", "CCCC"},
    {"VRING_ENABLE", "CCE"},
    {"VRING_DISABLE", "CC"},
    {"AVTRI_ENABLE", "CC"},
    {"AVTRI_DISABLE", "CC"},
    {"EXD_MP", "CCE"},
    {"EXD_FP", "CCE"},
    {"EXD_CP", "CCE"},
    {"EXD_DISABLE", "CC"},
    {"READ_MD", "CE"},
    {"WRITE_MD", "CEEE"},
    {"SET_LP", "CCE"},
    {"GET_LP", "CC"},
    {"SET_EP", "CCE"},
    {"GET_EP", "CC"},
    {"GET_CV", "CC"},
    {"GET_CA", "CC"},
    {"GET_DI", "CCC"},
    {"GET_DI_ALL", "CC"},
    {"GET_ERROR", "C"},
    {"GET_ERROR_CODE", "CC"},
    {"TORVO_IN", "CC"},
    {"TORVO_OUT", "CCE"},
    {"SET_HV", "CCE"},
    {"HOME_LIMIT", "CCC"},
    {"SET_HOME_MODE", "CCCCCCE"},
    {"HOME_START", "CC"},
    {"NORMAL_SPEED", "CCC"},
    {"SET_SV", "CCE"},
    {"SET_V", "CCE"},
    {"SET_A", "CCE"},
    {"SET_D", "CCE"},
    {"SET_K", "CCE"},
    {"SET_L", "CCE"},
    {"SET_AO", "CCE"},
    {"FIXED_MOVE", "CCE"},
    {"SET_PULSE", "CCE"},
    {"CONTINUE_MOVE", "CCE"},
    {"AXIS_ASSIGN", "CCCC"},
    {"VECTOR_SPEED", "CC"},
    {"SET_VSV", "CE"},
    {"SET_VV", "CE"},
    {"SET_VA", "CE"},
    {"SET_VD", "CE"},
    {"SET_VK", "CE"},
    {"SET_VL", "CE"},
    {"SET_VAO", "CE"},
    {"LINE_2D", "CEE"},
    {"LINE_3D", "CEEE"},
    {"ARC_CW", "CEEEE"},
    {"ARC_CCW", "CEEEE"},
    {"CIRCLE_CW", "CEE"},
    {"CIRCLE_CCW", "CEE"},
    {"SYNC_ACTION", "CCCECCCCCCCCC"},
    {"SET_COMPARE", "CCCCE"},
    {"GET_LATCH", "CC"},
    {"SET_PRESET", "CCE"},
    {"SET_OUT", "CCCC"},
    {"RECTANGLE", "CCCCCCEEEEEEE"},
    {"LINE_2D_INITIAL", "CCCEEE"},
    {"LINE_2D_CONTINUE", "CCEE"},
    {"LINE_3D_INITIAL", "CCCCEEE"},
    {"LINE_3D_CONTINUE", "CCEEE"},
    {"MIX_2D_INITIAL", "CCCCEEE"},
    {"MIX_2D_CONTINUE", "CCCEEEE"},
    {"CONTINUE_INTP", "CCCCCEEEE"},
    {"HELIX_3D", "CCCCCEEEEE"},
    {"RATIO_INITIAL", "CCCEEECC"},
    {"RATIO_2D", "CCEC"},
    {"LINE_SCAN", "CCCCCE"},
    {"LINE_SCAN_START", "CCCE"},
    {"LINE_SCAN_OFFSET2", "CECCCCCCCCCC"},
    {"ENABLE_INT", "C"},
    {"DISABLE_INT", "C"},
    {"INTFACTOR_ENABLE", "CCCC"},
    {"INTFACTOR_DISABLE", "CCC"},
    {"ENABLE_RINT", "C"},
    {"DISABLE_RINT", "C"},
    {"GET_RINT_STATE", "CC"},
    {"DRV_HOLD", "CC"},
    {"DRV_START", "CC"},
    {"STOP_WAIT", "CC"},
    {"STOP_SLOWLY", "CC"},
    {"STOP_SUDDENLY", "CC"},
    {"VSTOP_SLOWLY", "C"},
    {"VSTOP_SUDDENLY", "C"},
    {"CLEAR_STOP", "C"},
    {"INTP_END", "CC"},
    {"LOAD_INITIAL", "C"},
    {"READ_bVAR", "CC"},
    {"WRITE_bVAR", "CCC"},
    {"READ_VAR", "CC"},
    {"WRITE_VAR", "CEE"},
    {"MP_CREATE", "CC"},
    {"MP_CLOSE", "C"},
    {"ISR_CREATE", "CC"},
    {"ISR_CLOSE", "C"},
    {"MP_CALL", "CC"},
    {"MP_SET_VAR", "CEE"},
    {"MP_SET_RVAR", "CE"},
    {"MP_VAR_CALCULATE", "CECEE"},
    {"MP_FOR", "CE"},
    {"MP_NEXT", "C"},
    {"MP_IF", "CECE"},
    {"MP_ELSE", "C"},
    {"MP_IF_END", "C"},
    {"MP_TIMER", "CE"},
    {"MP_STOP_WAIT", "CC"},
    {"MP_SET_RINT", "C"},
};

// The last column is 1 plus the number of kind letters. For example, "CCE" gives 1 + 3 = 4, and a
// card-only "C" gives 2.
int LastColumn(const CommandColumns& c) {
    return 1 + static_cast<int>(std::string(c.kinds).size());
}

// Expects 2 <= column <= LastColumn(c); any other column reads outside the kinds string. For
// example, SET_SLMT "CCEEC" at column 4 reads kinds[2] = 'E' and gives Editable.
CellOverlay KindAt(const CommandColumns& c, int column) {
    return c.kinds[column - 2] == 'C' ? CellOverlay::Closed : CellOverlay::Editable;
}

}  // namespace

// The list above is the whole catalogue, in its order.
TEST(CellChoices, CommandListIsTheCatalogue) {
    // ASSERT rather than EXPECT, so that a size mismatch stops the test before the loop indexes
    // the catalogue past its end.
    ASSERT_EQ(std::size(kCommands), CommandCatalogue().size());
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        EXPECT_EQ(CommandCatalogue()[i].name, kCommands[i].name) << i;
}

// The table holds exactly the commands that take parameters. The others
// (RESET_CARD, CLEAR_CARD_BUFFER, GET_ERROR, ENABLE_INT, DISABLE_INT,
// ENABLE_RINT, DISABLE_RINT, VSTOP_SLOWLY, VSTOP_SUDDENLY, CLEAR_STOP,
// LOAD_INITIAL, MP_CLOSE, ISR_CLOSE, MP_NEXT, MP_ELSE, MP_IF_END,
// MP_SET_RINT) offer the card number alone, which every command shares.
TEST(CellChoices, TableKeysAreTheCommandsWithParameters) {
    // Commands whose last column is beyond 2 have parameters. The split keeps list order, so
    // CellChoiceCommands must return them in catalogue order as well.
    std::vector<std::string_view> expected;
    std::vector<std::string_view> cardOnly;
    for (const CommandColumns& c : kCommands)
        (LastColumn(c) > 2 ? expected : cardOnly).push_back(c.name);
    EXPECT_EQ(CellChoiceCommands(), expected);
    // 107 + 17 = 124, the full size of kCommands.
    EXPECT_EQ(expected.size(), 107u);
    EXPECT_EQ(cardOnly.size(), 17u);
}

// Every column of every command opens the list its kind says; the column
// after the last one, and the columns before the card, open nothing. This
// is also the kind each panel combo bound to that column must have.
TEST(CellChoices, KindOfEveryColumnOfEveryCommand) {
    for (const CommandColumns& c : kCommands) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        // For an unknown name LastChoiceColumn returns 0, but here it must equal the column count
        // derived from the kinds string.
        EXPECT_EQ(LastChoiceColumn(name), LastColumn(c));
        for (int column = 2; column <= LastColumn(c); ++column) {
            EXPECT_EQ(CellChoiceOverlay(name, column), KindAt(c, column)) << column;
            // An empty cell text is enough here; only the overlay is compared, and it must agree
            // with CellChoiceOverlay for the same column.
            const CellChoices choices = CellChoicesFor(name, column, u"");
            EXPECT_EQ(choices.overlay, KindAt(c, column)) << column;
        }
        // Probes columns below the card column, one past the last column, and far-off values. 14
        // lies inside the range of SYNC_ACTION and RECTANGLE, whose last column is 14, so the
        // check below skips it for those commands.
        for (int column : {-1, 0, 1, LastColumn(c) + 1, 14, 15, 32767}) {
            if (column >= 2 && column <= LastColumn(c)) continue;
            EXPECT_EQ(CellChoiceOverlay(name, column), CellOverlay::None) << column;
            // A non-empty cell text shows that a filled cell outside the range still gets no
            // overlay and no items.
            const CellChoices none = CellChoicesFor(name, column, u"X");
            EXPECT_EQ(none.overlay, CellOverlay::None) << column;
            EXPECT_TRUE(none.items.isEmpty()) << column;
        }
    }
}

TEST(CellChoices, CardColumnOfEveryCommand) {
    // Every command offers the same two card numbers in its column 2.
    const QStringList card{QStringLiteral("1"), QStringLiteral("2")};
    for (const CommandColumns& c : kCommands) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);

        // An empty card cell preselects the first item: index 0, text "1".
        const CellChoices empty = CellChoicesFor(name, 2, u"");
        EXPECT_EQ(empty.overlay, CellOverlay::Closed);
        EXPECT_EQ(empty.items, card);
        EXPECT_EQ(empty.action, CellPreselectAction::ChooseItem);
        EXPECT_EQ(empty.index, 0);
        EXPECT_EQ(empty.text, u"1");

        // A cell whose text is in the list is shown as it is, with the index of the matching item.
        const CellChoices two = CellChoicesFor(name, 2, u"2");
        EXPECT_EQ(two.items, card);
        EXPECT_EQ(two.action, CellPreselectAction::ShowText);
        EXPECT_EQ(two.index, 1);
        EXPECT_EQ(two.text, u"2");
    }
    // CardChoices is called directly, with a text that is not in the list. The text is still
    // shown, and the index becomes -1.
    const CellChoices other = CardChoices(u"3");
    EXPECT_EQ(other.action, CellPreselectAction::ShowText);
    EXPECT_EQ(other.index, -1);
    EXPECT_EQ(other.text, u"3");
}

// A row without a command or with a text that is no command name gets no
// list in any column; names are compared exactly.
TEST(CellChoices, NoListForRowsWithoutACommand) {
    // Lower case, leading or trailing spaces and names that are not in kCommands must all count as
    // no command, since names are compared exactly.
    for (const char16_t* name : {u"", u"set_lp", u"SET_LP ", u" SET_LP", u"CONTINUE_INTP_ARRAY",
                                 u"GET_FREE_BUFFER", u"read_bvar"}) {
        SCOPED_TRACE(Str(QString::fromUtf16(name)));
        // 0 means there is no choice column at all for this row.
        EXPECT_EQ(LastChoiceColumn(name), 0);
        for (int column : {2, 3, 4}) {
            EXPECT_EQ(CellChoiceOverlay(name, column), CellOverlay::None);
            EXPECT_EQ(CellChoicesFor(name, column, u"").overlay, CellOverlay::None);
        }
    }
}

// The lists of the edge cases: items at given indices, counts and what an
// empty or filled cell shows.
TEST(CellChoices, ListsOfEdgeCases) {
    using A = CellPreselectAction;
    // Short names keep the case rows below on one line where they fit.
    constexpr CellOverlay C = CellOverlay::Closed;
    constexpr CellOverlay E = CellOverlay::Editable;
    // count is the expected item total and is checked with ASSERT before the spot checks in at.
    // action, index and text are the expected preselection.
    struct Case {
        const char* command;
        int column;
        const char* cell;
        CellOverlay overlay;
        int count;
        std::vector<std::pair<int, const char*>> at;
        A action;
        int index;
        const char* text;
    };
    // Read from the rows: an empty cell either chooses item 0 (text = items[0]) or is left empty
    // (index -1, text ""), depending on the column. A filled cell is shown with the index of its
    // item, or -1 if no item matches. Many closed lists are a few values followed by 128 bVAR
    // names. For example, LIMITSTOP_MODE gives 2 + 128 = 130 items, and SET_LP's "bVAR5" sits at
    // 15 + 5 = 20. An empty LINE_SCAN_OFFSET2 column 3 shows the text "0" with no list at all.
    const Case cases[] = {
        // Basic setting.
        {"SET_PULSE_MODE",
         4,
         "",
         C,
         134,
         {{5, "5"}, {6, "bVAR0"}, {133, "bVAR127"}},
         A::ChooseItem,
         0,
         "0"},
        {"LIMITSTOP_MODE", 4, "", C, 130, {{1, "1"}, {2, "bVAR0"}}, A::ChooseItem, 0, "0"},
        {"SET_NHOME", 4, "", C, 130, {{0, "0"}, {2, "bVAR0"}}, A::LeaveEmpty, -1, ""},
        {"SET_HOME_EDGE", 4, "", C, 130, {{1, "1"}, {129, "bVAR127"}}, A::LeaveEmpty, -1, ""},
        {"SET_NHOME", 4, "1", C, 130, {}, A::ShowText, 1, "1"},
        {"SET_FILTER",
         4,
         "",
         C,
         134,
         {{0, "0"}, {1, "1"}, {2, "2"}, {3, "4"}, {4, "8"}, {5, "16"}, {6, "bVAR0"}},
         A::ChooseItem,
         0,
         "0"},
        {"SET_FILTER",
         5,
         "",
         C,
         136,
         {{7, "7"}, {8, "bVAR0"}, {135, "bVAR127"}},
         A::ChooseItem,
         0,
         "0"},
        {"SET_ENCODER", 5, "", C, 131, {{2, "2"}, {3, "bVAR0"}}, A::ChooseItem, 0, "0"},
        {"SET_ENCODER", 4, "", C, 130, {{2, "bVAR0"}}, A::ChooseItem, 0, "0"},
        {"SET_ENCODER", 6, "", C, 130, {{2, "bVAR0"}}, A::ChooseItem, 0, "0"},
        {"EXD_MP",
         3,
         "XYZU",
         C,
         4,
         {{0, "X"}, {1, "Y"}, {2, "Z"}, {3, "U"}},
         A::ShowText,
         -1,
         "XYZU"},
        {"EXD_MP", 3, "", C, 4, {}, A::ChooseItem, 0, "X"},
        {"EXD_FP", 4, "", E, 0, {}, A::LeaveEmpty, -1, ""},
        {"EXD_CP", 4, "-3000", E, 0, {}, A::ShowText, -1, "-3000"},
        {"READ_MD",
         3,
         "",
         E,
         2048,
         {{0, "0"}, {1, "1"}, {1000, "1000"}, {2047, "2047"}},
         A::ChooseItem,
         0,
         "0"},
        {"WRITE_MD", 3, "", E, 2048, {{2047, "2047"}}, A::ChooseItem, 0, "0"},
        {"WRITE_MD", 3, "12", E, 2048, {}, A::ShowText, 12, "12"},
        {"WRITE_MD", 4, "", E, 0, {}, A::LeaveEmpty, -1, ""},
        {"WRITE_MD", 5, "-3000", E, 0, {}, A::ShowText, -1, "-3000"},
        {"SET_SLMT", 4, "1000", E, 512, {{0, "VAR0"}, {511, "VAR511"}}, A::ShowText, -1, "1000"},
        {"SET_MAX_V", 4, "", E, 512, {{0, "VAR0"}}, A::LeaveEmpty, -1, ""},
        // Status, Torvo I/O and homing.
        {"SET_LP",
         3,
         "",
         C,
         143,
         {{0, "X"},
          {1, "Y"},
          {2, "Z"},
          {3, "U"},
          {4, "XY"},
          {5, "XZ"},
          {6, "XU"},
          {7, "YZ"},
          {8, "YU"},
          {9, "ZU"},
          {10, "XYZ"},
          {11, "XYU"},
          {12, "XZU"},
          {13, "YZU"},
          {14, "XYZU"},
          {15, "bVAR0"},
          {142, "bVAR127"}},
         A::ChooseItem,
         0,
         "X"},
        {"SET_LP", 3, "bVAR5", C, 143, {}, A::ShowText, 20, "bVAR5"},
        {"SET_LP", 4, "", E, 512, {}, A::LeaveEmpty, -1, ""},
        {"GET_CV",
         3,
         "",
         C,
         132,
         {{3, "U"}, {4, "bVAR0"}, {131, "bVAR127"}},
         A::ChooseItem,
         0,
         "X"},
        {"GET_DI",
         4,
         "",
         C,
         138,
         {{9, "9"}, {10, "bVAR0"}, {137, "bVAR127"}},
         A::ChooseItem,
         0,
         "0"},
        {"GET_DI_ALL", 3, "bVAR2", C, 4, {{3, "U"}}, A::ShowText, -1, "bVAR2"},
        {"TORVO_IN", 3, "", C, 144, {{15, "15"}, {16, "bVAR0"}}, A::ChooseItem, 0, "0"},
        {"TORVO_OUT", 3, "", C, 136, {{7, "7"}, {8, "bVAR0"}}, A::ChooseItem, 0, "0"},
        {"SET_HV", 3, "XZ", C, 143, {}, A::ShowText, 5, "XZ"},
        {"HOME_LIMIT", 4, "5", C, 130, {{1, "1"}, {2, "bVAR0"}}, A::ShowText, -1, "5"},
        {"SET_HOME_MODE", 7, "", C, 131, {{2, "2"}, {3, "bVAR0"}}, A::ChooseItem, 0, "0"},
        {"SET_HOME_MODE", 8, "", E, 512, {{511, "VAR511"}}, A::LeaveEmpty, -1, ""},
        // Single-axis motion and interpolation.
        {"NORMAL_SPEED",
         4,
         "",
         C,
         132,
         {{3, "3"}, {4, "bVAR0"}, {131, "bVAR127"}},
         A::ChooseItem,
         0,
         "0"},
        {"CONTINUE_MOVE", 3, "XYZU", C, 143, {}, A::ShowText, 14, "XYZU"},
        {"AXIS_ASSIGN",
         4,
         "",
         C,
         132,
         {{3, "U"}, {4, "bVAR0"}, {131, "bVAR127"}},
         A::ChooseItem,
         0,
         "X"},
        {"AXIS_ASSIGN",
         5,
         "",
         C,
         133,
         {{0, "0"}, {1, "X"}, {4, "U"}, {5, "bVAR0"}, {132, "bVAR127"}},
         A::ChooseItem,
         0,
         "0"},
        {"VECTOR_SPEED",
         3,
         "",
         C,
         140,
         {{11, "11"}, {12, "bVAR0"}, {139, "bVAR127"}},
         A::ChooseItem,
         0,
         "0"},
        {"ARC_CW", 6, "VAR7", E, 512, {}, A::ShowText, 7, "VAR7"},
        {"SET_V", 4, "8000", E, 512, {}, A::ShowText, -1, "8000"},
        // Synchronous action.
        {"SYNC_ACTION",
         11,
         "",
         C,
         149,
         {{20, "20"}, {21, "bVAR0"}, {148, "bVAR127"}},
         A::ChooseItem,
         0,
         "0"},
        {"SYNC_ACTION", 14, "", C, 149, {{21, "bVAR0"}}, A::ChooseItem, 0, "0"},
        {"SYNC_ACTION", 5, "", E, 512, {}, A::LeaveEmpty, -1, ""},
        {"SYNC_ACTION", 6, "", C, 135, {{6, "6"}, {7, "bVAR0"}}, A::ChooseItem, 0, "0"},
        {"SET_COMPARE", 3, "XZU", C, 143, {{0, "X"}, {142, "bVAR127"}}, A::ShowText, 12, "XZU"},
        {"SET_OUT", 3, "", C, 130, {{0, "X"}, {1, "Y"}, {2, "bVAR0"}}, A::ChooseItem, 0, "X"},
        // Continuous interpolation and line scan.
        {"RECTANGLE", 6, "", C, 136, {{7, "7"}, {8, "bVAR0"}}, A::ChooseItem, 0, "0"},
        {"RECTANGLE", 14, "250", E, 512, {{0, "VAR0"}}, A::ShowText, -1, "250"},
        {"MIX_2D_CONTINUE",
         4,
         "",
         C,
         133,
         {{0, "1"}, {4, "5"}, {5, "bVAR0"}},
         A::ChooseItem,
         0,
         "1"},
        {"RATIO_INITIAL",
         8,
         "",
         C,
         255,
         {{0, "1"}, {126, "127"}, {127, "bVAR0"}, {254, "bVAR127"}},
         A::ChooseItem,
         0,
         "1"},
        {"CONTINUE_INTP", 3, "bVAR5", C, 4, {{3, "U"}}, A::ShowText, -1, "bVAR5"},
        {"CONTINUE_INTP", 6, "", C, 2, {{0, "0"}, {1, "1"}}, A::ChooseItem, 0, "0"},
        {"CONTINUE_INTP", 7, "", E, 0, {}, A::LeaveEmpty, -1, ""},
        {"CONTINUE_INTP", 10, "400", E, 0, {}, A::ShowText, -1, "400"},
        {"LINE_SCAN", 3, "", C, 2, {{0, "X"}, {1, "Y"}}, A::ChooseItem, 0, "X"},
        {"LINE_SCAN", 6, "", C, 8, {{7, "7"}}, A::ChooseItem, 0, "0"},
        {"LINE_SCAN_START", 3, "", C, 3, {{0, "X"}, {1, "Y"}, {2, "XY"}}, A::ChooseItem, 0, "X"},
        {"LINE_SCAN_OFFSET2", 3, "", E, 0, {}, A::ShowText, -1, "0"},
        {"LINE_SCAN_OFFSET2", 3, "17", E, 0, {}, A::ShowText, -1, "17"},
        {"LINE_SCAN_OFFSET2",
         4,
         "",
         C,
         256,
         {{0, "0"}, {127, "127"}, {128, "-1"}, {129, "-2"}, {255, "-128"}},
         A::LeaveEmpty,
         -1,
         ""},
        {"LINE_SCAN_OFFSET2", 4, "-5", C, 256, {}, A::ShowText, 132, "-5"},
        {"LINE_SCAN_OFFSET2", 13, "", C, 256, {{255, "-128"}}, A::LeaveEmpty, -1, ""},
        // Interrupt and drive/stop.
        {"INTFACTOR_ENABLE",
         4,
         "",
         C,
         136,
         {{7, "7"}, {8, "bVAR0"}, {135, "bVAR127"}},
         A::ChooseItem,
         0,
         "0"},
        {"INTFACTOR_ENABLE",
         5,
         "",
         C,
         20,
         {{0, "ISR1"}, {1, "ISR2"}, {19, "ISR20"}},
         A::ChooseItem,
         0,
         "ISR1"},
        {"GET_RINT_STATE",
         3,
         "",
         C,
         8,
         {{0, "1"}, {1, "2"}, {2, "4"}, {3, "8"}, {4, "16"}, {5, "32"}, {6, "64"}, {7, "128"}},
         A::ChooseItem,
         0,
         "1"},
        {"INTP_END", 3, "", C, 130, {{1, "1"}, {2, "bVAR0"}}, A::ChooseItem, 0, "0"},
        {"DRV_HOLD", 3, "", C, 143, {}, A::ChooseItem, 0, "X"},
        {"DRV_HOLD", 3, "XYZU", C, 143, {}, A::ShowText, 14, "XYZU"},
        // Variables and macro programs.
        {"READ_bVAR", 3, "", C, 128, {{0, "bVAR0"}, {127, "bVAR127"}}, A::ChooseItem, 0, "bVAR0"},
        {"WRITE_bVAR", 4, "", C, 256, {{0, "0"}, {255, "255"}}, A::ChooseItem, 0, "0"},
        {"READ_VAR", 3, "", C, 512, {{0, "VAR0"}, {511, "VAR511"}}, A::ChooseItem, 0, "VAR0"},
        {"WRITE_VAR", 3, "", E, 512, {{511, "VAR511"}}, A::ChooseItem, 0, "VAR0"},
        {"WRITE_VAR", 3, "VAR9", E, 512, {}, A::ShowText, 9, "VAR9"},
        {"WRITE_VAR", 4, "", E, 0, {}, A::LeaveEmpty, -1, ""},
        {"WRITE_VAR", 4, "77", E, 0, {}, A::ShowText, -1, "77"},
        {"MP_SET_VAR", 3, "", E, 512, {}, A::ChooseItem, 0, "VAR0"},
        {"MP_SET_RVAR", 3, "", E, 512, {}, A::ChooseItem, 0, "VAR0"},
        {"MP_CREATE",
         3,
         "",
         C,
         177,
         {{0, "MP1"}, {156, "MP157"}, {157, "ISR1"}, {176, "ISR20"}},
         A::ChooseItem,
         0,
         "MP1"},
        {"ISR_CREATE", 3, "", C, 20, {{0, "ISR1"}, {19, "ISR20"}}, A::ChooseItem, 0, "ISR1"},
        {"MP_CALL", 3, "", C, 157, {{0, "MP1"}, {156, "MP157"}}, A::ChooseItem, 0, "MP1"},
        {"MP_VAR_CALCULATE", 3, "", E, 512, {}, A::LeaveEmpty, -1, ""},
        {"MP_VAR_CALCULATE",
         4,
         "",
         C,
         4,
         {{0, "+"}, {1, "-"}, {2, "*"}, {3, "/"}},
         A::ChooseItem,
         0,
         "+"},
        {"MP_VAR_CALCULATE", 5, "", E, 512, {}, A::LeaveEmpty, -1, ""},
        {"MP_VAR_CALCULATE", 6, "", E, 512, {}, A::LeaveEmpty, -1, ""},
        {"MP_FOR", 3, "", E, 512, {{0, "VAR0"}}, A::LeaveEmpty, -1, ""},
        {"MP_FOR", 3, "0", E, 512, {}, A::ShowText, -1, "0"},
        {"MP_IF", 3, "", E, 512, {}, A::LeaveEmpty, -1, ""},
        {"MP_IF",
         4,
         "",
         C,
         6,
         {{0, "<"}, {1, ">"}, {2, "<="}, {3, ">="}, {4, "=="}, {5, "!="}},
         A::ChooseItem,
         0,
         "<"},
        {"MP_IF", 4, ">=", C, 6, {}, A::ShowText, 3, ">="},
        {"MP_IF", 5, "", E, 512, {}, A::LeaveEmpty, -1, ""},
        {"MP_TIMER", 3, "", E, 512, {{511, "VAR511"}}, A::LeaveEmpty, -1, ""},
        {"MP_STOP_WAIT", 3, "", C, 143, {{14, "XYZU"}, {15, "bVAR0"}}, A::ChooseItem, 0, "X"},
    };
    for (const Case& c : cases) {
        // The trace names the command, column and cell text, because a single case can fail
        // several expectations.
        SCOPED_TRACE(std::string(c.command) + " column " + std::to_string(c.column) + " cell \"" +
                     c.cell + "\"");
        const CellChoices got =
            CellChoicesFor(QString::fromLatin1(c.command), c.column, QString::fromLatin1(c.cell));
        EXPECT_EQ(got.overlay, c.overlay);
        // ASSERT, so that the spot checks below never index past a shorter list than expected.
        ASSERT_EQ(got.items.size(), c.count);
        // Only the listed positions are compared; the rest of each list is covered by count and,
        // for panels, by the later test.
        for (const auto& [index, item] : c.at) EXPECT_EQ(Str(got.items[index]), item) << index;
        EXPECT_EQ(got.action, c.action);
        EXPECT_EQ(got.index, c.index);
        EXPECT_EQ(Str(got.text), c.text);
    }
}

// Every list offers each text once, so a cell text finds at most one item.
TEST(CellChoices, NoListRepeatsAnItem) {
    for (const CommandColumns& c : kCommands) {
        const QString name = QString::fromLatin1(c.name);
        for (int column = 2; column <= LastColumn(c); ++column) {
            // An empty cell text is used, so the items are the column's full list whatever the
            // preselection would be.
            const QStringList items = CellChoicesFor(name, column, u"").items;
            // A std::set of QString drops repeats, so a smaller size means some text appears
            // twice. That would make a cell's index ambiguous.
            const std::set<QString> distinct(items.begin(), items.end());
            EXPECT_EQ(distinct.size(), std::size_t(items.size())) << c.name << " " << column;
        }
    }
}

TEST(CellChoices, CommandNameColumn) {
    // The command-name list starts with an empty item, followed by every catalogue name in order.
    QStringList expected{QString()};
    for (const CommandColumns& c : kCommands) expected << QString::fromLatin1(c.name);

    const CellChoices empty = CommandNameChoices(u"");
    EXPECT_EQ(empty.overlay, CellOverlay::CommandName);
    // 124 commands plus the leading empty item gives 125.
    ASSERT_EQ(empty.items.size(), 125);
    EXPECT_EQ(empty.items, expected);
    EXPECT_EQ(empty.items[0], u"");
    EXPECT_EQ(empty.items[1], u"RESET_CARD");
    EXPECT_EQ(empty.items[124], u"MP_SET_RINT");
    EXPECT_EQ(empty.action, CellPreselectAction::ChooseItem);
    EXPECT_EQ(empty.index, 0);
    EXPECT_EQ(empty.text, u"");

    const CellChoices named = CommandNameChoices(u"SET_LP");
    EXPECT_EQ(named.action, CellPreselectAction::ShowText);
    // SET_LP is entry 26 of kCommands, counting from 0. The leading empty item shifts it to index
    // 27.
    EXPECT_EQ(named.index, 27);
    EXPECT_EQ(named.text, u"SET_LP");

    // A text that is no command name is shown as it is.
    const CellChoices wrong = CommandNameChoices(u"set_lp");
    EXPECT_EQ(wrong.action, CellPreselectAction::ShowText);
    EXPECT_EQ(wrong.index, -1);
    EXPECT_EQ(wrong.text, u"set_lp");
}

TEST(CellChoices, AxisSetList) {
    const QStringList list = AxisSetChoiceList();
    // 15 axis sets plus 128 bVAR names gives 143.
    ASSERT_EQ(list.size(), 143);
    // The first 15 items are every non-empty set of the four axes, ordered by size and then by
    // axis order.
    const QStringList sets = list.mid(0, 15);
    EXPECT_EQ(sets.join(u' '), u"X Y Z U XY XZ XU YZ YU ZU XYZ XYU XZU YZU XYZU");
    // bVAR0 to bVAR127 follow directly after the sets, at indices 15 to 142.
    for (int n = 0; n <= 127; ++n)
        EXPECT_EQ(list[15 + n], QStringLiteral("bVAR") + QString::number(n));
}

// ---------------------------------------------------------------------------
// The cells against the panels

namespace {

// prefix0, prefix1, ... prefix<last>, written out the way both lists write
// their name runs.
QStringList Names(const char* prefix, int first, int last) {
    // Both ends are included, so Names("bVAR", 0, 127) gives 128 names and Names("ISR", 1, 20)
    // gives 20.
    QStringList names;
    for (int n = first; n <= last; ++n) names << QString::fromLatin1(prefix) + QString::number(n);
    return names;
}

// A list as plain strings, so that a failure prints its items.
std::vector<std::string> Strs(const QStringList& list) {
    std::vector<std::string> strings;
    for (const QString& item : list) strings.push_back(Str(item));
    return strings;
}

// Builds a QStringList from literals, to be joined with the name runs below.
QStringList Texts(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts) list << QString::fromLatin1(t);
    return list;
}

// A parameter whose cell list and panel list part: both hold the same items
// up to index `at`, and from there on these.
struct ListDifference {
    const char* command;
    // firstColumn to lastColumn is an inclusive range of table columns that share the same
    // difference.
    int firstColumn;
    int lastColumn;
    // Printed through SCOPED_TRACE when a difference check fails.
    const char* why;
    // Index at which the two lists start to part. Both lists must be equal before it.
    int at;
    QStringList cell;   // the cell list's items from `at` on
    QStringList panel;  // the panel list's items from `at` on
};

// A panel slot that has no column of the table row: the box a read shows
// its value in, which is never sent and offers no list.
struct SlotWithoutColumn {
    const char* command;
    // A panel slot number that counts from 1; the test reads it as rows[slot - 1].
    int slot;
};

}  // namespace

// A parameter cell offers the items that the command's panel offers for the
// same parameter (panel slot N edits column N + 2), item by item, with the
// variable names that every panel build shows. The exceptions are named
// below with what each side holds; every other column of every command
// matches exactly.
TEST(CellChoices, SameItemsAsThePanelSlotOfTheParameter) {
    // Shared by several difference rows below.
    const QStringList bVarNames = Names("bVAR", 0, 127);
    // For SYNC_ACTION the split at 21 follows the 21 routine numbers 0 to 20. After that, the cell
    // offers 128 bVAR names and the panel offers ISR1 to ISR20.
    const ListDifference differences[] = {
        {"SET_FILTER", 4, 4, "the panel's mode list has \"14\" where the cell offers \"16\"", 5,
         Texts({"16"}) + bVarNames, Texts({"14"}) + bVarNames},
        {"GET_CV", 3, 3, "the panel offers the four axes alone, the cell the bVAR names too", 4,
         bVarNames, QStringList()},
        {"GET_CA", 3, 3, "the panel offers the four axes alone, the cell the bVAR names too", 4,
         bVarNames, QStringList()},
        {"SYNC_ACTION", 11, 14,
         "after the routine numbers the panel offers the ISR names, the cell the bVAR names", 21,
         bVarNames, Names("ISR", 1, 20)},
    };
    // Panel slots beyond a command's last column. Each must be a read-back box with no list.
    const SlotWithoutColumn readBoxes[] = {
        {"READ_MD", 2}, {"READ_MD", 3}, {"GET_RINT_STATE", 2}, {"READ_bVAR", 2}, {"READ_VAR", 2},
    };

    // Each column in a difference's range maps to the same entry, so SYNC_ACTION gets four keys
    // that all point to one row.
    std::map<std::pair<std::string, int>, const ListDifference*> differs;
    for (const ListDifference& d : differences)
        for (int column = d.firstColumn; column <= d.lastColumn; ++column)
            differs[{d.command, column}] = &d;
    std::set<std::pair<std::string, int>> boxes;
    // Keyed by command name and slot number, matching the lookup in the read-box loop.
    for (const SlotWithoutColumn& b : readBoxes) boxes.insert({b.command, b.slot});

    // The counters prove at the end that every named exception was actually visited.
    std::size_t differencesSeen = 0;
    std::size_t boxesSeen = 0;
    for (const CommandColumns& c : kCommands) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        // Every command must have a panel; ASSERT stops this command before the null pointer is
        // used.
        const panels::PanelSpec* panel = panels::FindPanel(name);
        ASSERT_NE(panel, nullptr);
        const int slotCount = static_cast<int>(panel->rows.size());
        // Starts at column 3, because column 2 is the card and has no panel slot. Column N + 2 is
        // slot N, so rows[column - 3] is its 0-based row.
        for (int column = 3; column <= LastColumn(c); ++column) {
            SCOPED_TRACE("column " + std::to_string(column));
            // Guards the rows index on the next lines: a column with no slot would read past the
            // panel's rows.
            ASSERT_LE(column - 2, slotCount);
            const QStringList cell = CellChoicesFor(name, column, u"").items;
            const QStringList fromPanel = panels::ListItems(panel->rows[column - 3].list, true);
            const auto difference = differs.find({c.name, column});
            // A column that is not named as a difference must match the panel item for item.
            if (difference == differs.end()) {
                EXPECT_EQ(Strs(cell), Strs(fromPanel));
                continue;
            }
            const ListDifference& d = *difference->second;
            SCOPED_TRACE(d.why);
            ++differencesSeen;
            // Items before d.at must agree on both sides. From d.at on, each side must hold
            // exactly the items named for it.
            EXPECT_EQ(Strs(cell.mid(0, d.at)), Strs(fromPanel.mid(0, d.at)));
            EXPECT_EQ(Strs(cell.mid(d.at)), Strs(d.cell));
            EXPECT_EQ(Strs(fromPanel.mid(d.at)), Strs(d.panel));
        }
        // Panel slots past the row's last column are the reads' value boxes.
        for (int slot = LastColumn(c) - 1; slot <= slotCount; ++slot) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const panels::SlotSpec& s = panel->rows[slot - 1];
            // An extra slot that is not listed in readBoxes fails here.
            EXPECT_EQ(boxes.count({c.name, slot}), 1u);
            // An extra slot must be one of the three read-back controls and carry no list.
            EXPECT_TRUE(s.control == panels::SlotControl::ReadBack1Read ||
                        s.control == panels::SlotControl::ReadBack1Write ||
                        s.control == panels::SlotControl::ReadBack2Write);
            EXPECT_TRUE(s.list.empty());
            ++boxesSeen;
        }
    }
    // Every exception named above is one that exists.
    EXPECT_EQ(differencesSeen, differs.size());
    EXPECT_EQ(boxesSeen, boxes.size());
}
