// The batch run's pure rules: routine line limits, line costs and the check
// of a table's routine blocks.
#include "command_table/batch_run.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "encoding/command_catalogue.h"
#include "panels/panel_table.h"

namespace {

// Table rows written as "NAME" or "NAME ROUTINE" ("MP_CREATE MP1"); "" is an
// empty row.
std::vector<BatchCheckRow> Rows(std::initializer_list<const char*> rows) {
    // Each text is split at its first blank only: the part before is the command name and all the
    // rest the routine, so "MP_CREATE MP1{name}{row}" keeps its braces. A text without a blank
    // gets an empty routine.
    std::vector<BatchCheckRow> result;
    for (const char* row : rows) {
        const QString text = QString::fromUtf8(row);
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        result.push_back(blank < 0 ? BatchCheckRow{text, QString()}
                                   : BatchCheckRow{text.left(blank), text.mid(blank + 1)});
    }
    return result;
}

// This is the message for MP1 passing its line limit; in CheckPass it comes with the title "Exceed
// Max Function Lines".
constexpr const char* kMacroLimitText =
    "Exceed maximum function lines of MP1. Also check if lack of \"MP_CLOSE\"!\r\n"
    "Refer to FLine Table or check the functions occupying more than one line.";

}  // namespace

TEST(BatchRun, RoutineLineLimits) {
    struct Case {
        const char* routine;
        int lines;
    };
    // Prefixes are matched case-sensitively. "MP" then a number gives 8 lines for 1–40, 16 for
    // 41–90, 32 for 91–130, 64 for 131–150, 128 for 151–155 and 512 for 156–157. An interrupt
    // routine gives 8 for 1–6, 16 for 7–15, 32 for 16–18 and 64 for 19–20. Zero, numbers past the
    // ranges and all other names give 0.
    const Case cases[] = {
        {"MP1", 8},
        {"MP40", 8},
        {"MP41", 16},
        {"MP90", 16},
        {"MP91", 32},
        {"MP130", 32},
        {"MP131", 64},
        {"MP150", 64},
        {"MP151", 128},
        {"MP155", 128},
        {"MP156", 512},
        {"MP157", 512},
        {"MP158", 0},
        {"MP0", 0},
        {"MP", 0},
        {"ISR1", 8},
        {"ISR6", 8},
        {"ISR7", 16},
        {"ISR15", 16},
        {"ISR16", 32},
        {"ISR18", 32},
        {"ISR19", 64},
        {"ISR20", 64},
        {"ISR21", 0},
        {"ISR0", 0},
        {"", 0},
        {"M", 0},
        {"X12", 0},
        {"mp1", 0},
        {"Mp1", 0},
        {"isr1", 0},
        {"IS", 0},
        {"IS3", 0},
        // The third character of an interrupt routine's name is not compared.
        {"ISX3", 8},
        // The number the rest begins with; blanks do not count.
        {"MP 12", 8},
        {"MP1 2", 8},
        {"MP12abc", 8},
        {"MP+45", 16},
        {"MPx12", 0},
        {"MP-1", 0},
        {"MP40.5", 0},
        {"MP40.0", 8},
        {"MP40.", 8},
        {"MP.5", 0},
        {"MP99999999999999999999", 0},
        {"ISR 20", 64},
        {"MP1e1", 8},
        {"MP5E1", 16},
    };
    // The number is read with an optional sign and exponent, trailing text ignored, and must be
    // whole. "MP5E1" reads 50, which lies in 41–90, so 16; "MP1e1" reads 10, so 8. "MP40.5" is not
    // whole and gives 0, while "MP40.0" and "MP40." give 8, and a negative or far too large number
    // gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        EXPECT_EQ(GetMaxFunctionLines(QString::fromUtf8(c.routine)), c.lines);
    }
}

TEST(BatchRun, LineCosts) {
    struct Case {
        const char* name;
        int cost;
    };
    // A cost is found by exact, case-sensitive name. "rectangle", "RECTANGLE " with a trailing
    // blank, an empty name and unknown names all cost 1, while the two retired names cost 0, like
    // commands a routine may not hold.
    const Case cases[] = {
        {"RECTANGLE", 4},
        {"HELIX_3D", 3},
        {"ARC_CW", 2},
        {"MIX_2D_CONTINUE", 2},
        {"LOAD_INITIAL", 0},
        {"READ_bVAR", 0},
        {"GET_FREE_BUFFER", 0},
        {"CONTINUE_INTP_ARRAY", 0},
        {"MP_CALL", 1},
        {"MP_CREATE", 1},
        {"ISR_CLOSE", 1},
        {"SET_V", 1},
        {"", 1},
        {"rectangle", 1},
        {"RECTANGLE ", 1},
        {"NO_SUCH_COMMAND", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetFunctionLineCost(QString::fromUtf8(c.name)), c.cost);
    }
}

TEST(BatchRun, LineCostTableCoversExactlyTheCatalogue) {
    const auto catalogue = CommandCatalogue();
    const auto costs = LineCostTable();
    // The cost table lists the catalogue's commands in the same order with one entry each, so
    // index i names the same command in both.
    ASSERT_EQ(costs.size(), catalogue.size());
    for (std::size_t i = 0; i < costs.size(); ++i) EXPECT_EQ(costs[i].name, catalogue[i].name) << i;

    // Every cost other than 1, written out.
    const std::map<std::string, int> expected = {
        {"ARC_CW", 2},
        {"ARC_CCW", 2},
        {"SYNC_ACTION", 2},
        {"LINE_2D_INITIAL", 2},
        {"LINE_3D_INITIAL", 2},
        {"MIX_2D_INITIAL", 2},
        {"MIX_2D_CONTINUE", 2},
        {"RATIO_INITIAL", 2},
        {"HELIX_3D", 3},
        {"RECTANGLE", 4},
        {"RESET_CARD", 0},
        {"CLEAR_CARD_BUFFER", 0},
        {"EXD_MP", 0},
        {"EXD_FP", 0},
        {"EXD_CP", 0},
        {"EXD_DISABLE", 0},
        {"READ_bVAR", 0},
        {"WRITE_bVAR", 0},
        {"READ_VAR", 0},
        {"WRITE_VAR", 0},
        {"READ_MD", 0},
        {"WRITE_MD", 0},
        {"GET_CV", 0},
        {"GET_CA", 0},
        {"ENABLE_RINT", 0},
        {"DISABLE_RINT", 0},
        {"GET_RINT_STATE", 0},
        {"CONTINUE_INTP", 0},
        {"LINE_SCAN", 0},
        {"LINE_SCAN_START", 0},
        {"LINE_SCAN_OFFSET2", 0},
        {"STOP_WAIT", 0},
        {"LOAD_INITIAL", 0},
    };
    // Only costs other than 1 are collected, so a new catalogue command costing 1 needs no entry
    // in expected. A new command with any other cost fails this test until it is listed.
    std::map<std::string, int> found;
    for (const LineCostEntry& e : costs)
        if (e.cost != 1) found[std::string(e.name)] = e.cost;
    EXPECT_EQ(found, expected);

    // The retired names are not command names.
    const auto retired = RetiredNamesWithoutRoutineSupport();
    // There are exactly two retired names, in this order. FindCommand gives nullptr for each,
    // although LineCosts gives both a cost of 0.
    ASSERT_EQ(retired.size(), 2u);
    EXPECT_EQ(retired[0], "GET_FREE_BUFFER");
    EXPECT_EQ(retired[1], "CONTINUE_INTP_ARRAY");
    for (std::string_view name : retired)
        EXPECT_EQ(FindCommand(QString::fromLatin1(name.data(), name.size())), nullptr);
}

// Each command's panel marks the lines the command takes in a routine
// ("MP_FL x N", N its line cost) and shows no mark for a command a routine
// may not hold (cost 0). The exceptions are the routine brackets named
// below: they cost one line where they close or nest a block, but their
// panels show no mark.
TEST(BatchRun, PanelLineCostMarkIsTheLineCost) {
    struct Unmarked {
        const char* name;
        const char* why;
    };
    const Unmarked unmarked[] = {
        {"MP_CREATE", "opens a macro program; the opening row is not counted in it"},
        {"ISR_CREATE", "opens an interrupt routine; the opening row is not counted in it"},
        {"ISR_CLOSE", "closes an interrupt routine; its panel shows no mark, MP_CLOSE's does"},
    };
    // The map keeps each exception's reason, which SCOPED_TRACE shows when one of its checks
    // fails.
    std::map<std::string, const char*> exceptions;
    for (const Unmarked& u : unmarked) exceptions[u.name] = u.why;

    // The count must reach 3, so the test fails if a listed exception drops out of the cost table.
    std::size_t exceptionsSeen = 0;
    for (const LineCostEntry& e : LineCostTable()) {
        const std::string name(e.name);
        SCOPED_TRACE(name);
        const panels::PanelSpec* panel =
            panels::FindPanel(QString::fromLatin1(e.name.data(), qsizetype(e.name.size())));
        // Every command in the cost table must have a panel.
        ASSERT_NE(panel, nullptr);
        const auto exception = exceptions.find(name);
        if (exception == exceptions.end()) {
            EXPECT_EQ(panel->lineCost, e.cost);
            continue;
        }
        SCOPED_TRACE(exception->second);
        ++exceptionsSeen;
        // Each bracket costs one line in the cost table while its panel shows 0.
        EXPECT_EQ(e.cost, 1);
        EXPECT_EQ(panel->lineCost, 0);
    }
    EXPECT_EQ(exceptionsSeen, std::size(unmarked));
}

TEST(BatchRun, CheckPass) {
    struct Case {
        const char* name;
        std::vector<BatchCheckRow> rows;
        bool send;
        int row;  // 0: no message
        const char* text;
        const char* title;
    };
    // Rows are numbered from 1, and row 0 means no message. Only rows between a create and its
    // close are examined. In MP1, seven SET_V and the close make 8 lines and pass; with an eighth
    // SET_V, that SET_V at row 9 is reported, not the close at row 10. A block whose limit is 0,
    // such as MP158 or one with no routine name, is over its limit at its first costed row, and
    // this limit message comes before the nesting rule.
    const Case cases[] = {
        {"no rows", Rows({}), true, 0, "", ""},
        {"commands outside any block are not examined",
         Rows({"LOAD_INITIAL", "MP_CLOSE", "ISR_CLOSE", "READ_VAR", "", ""}), true, 0, "", ""},
        {"multi-line commands fill MP1 exactly",
         Rows({"MP_CREATE MP1", "RECTANGLE", "HELIX_3D", "MP_CLOSE", "", ""}), true, 0, "", ""},
        {"seven one-line commands and the close",
         Rows({"MP_CREATE MP1", "SET_V", "SET_V", "SET_V", "SET_V", "SET_V", "SET_V", "SET_V",
               "MP_CLOSE", ""}),
         true, 0, "", ""},
        {"an eighth one-line command is over the limit",
         Rows({"MP_CREATE MP1", "SET_V", "SET_V", "SET_V", "SET_V", "SET_V", "SET_V", "SET_V",
               "SET_V", "MP_CLOSE", ""}),
         false, 9, kMacroLimitText, "Exceed Max Function Lines"},
        {"empty rows inside a block cost nothing",
         Rows({"MP_CREATE MP1", "RECTANGLE", "", "", "", "HELIX_3D", "MP_CLOSE", ""}), true, 0, "",
         ""},
        {"LOAD_INITIAL inside a macro program",
         Rows({"MP_CREATE MP1", "LOAD_INITIAL", "MP_CLOSE", ""}), false, 2,
         "RTC command - LOAD_INITIAL doesn't support MP1 routine", "MP Error"},
        {"RESET_CARD inside a macro program",
         Rows({"", "MP_CREATE MP1", "SET_V", "RESET_CARD", "MP_CLOSE", ""}), false, 4,
         "RTC command - RESET_CARD doesn't support MP1 routine", "MP Error"},
        {"a retired name inside a macro program",
         Rows({"MP_CREATE MP2", "GET_FREE_BUFFER", "MP_CLOSE", ""}), false, 2,
         "RTC command - GET_FREE_BUFFER doesn't support MP2 routine", "MP Error"},
        {"MP_CALL inside a macro program", Rows({"MP_CREATE MP3", "MP_CALL", "MP_CLOSE", ""}), true,
         0, "", ""},
        {"MP_CREATE inside a macro program",
         Rows({"MP_CREATE MP1", "MP_CREATE MP2", "MP_CLOSE", ""}), false, 2,
         "Additional \"MP_CREATE\" isn't allowed within MP1 routine!", "Error MP"},
        {"ISR_CREATE inside a macro program",
         Rows({"MP_CREATE MP1", "SET_V", "ISR_CREATE ISR1", "MP_CLOSE", ""}), false, 3,
         "\"ISR_CREATE\" isn't allowed within MP1 routine!", "Error MP"},
        {"ISR_CREATE inside a full macro program",
         Rows({"MP_CREATE MP158", "ISR_CREATE ISR1", "MP_CLOSE", ""}), false, 2,
         "Exceed maximum function lines of MP158. Also check if lack of \"MP_CLOSE\"!\r\n"
         "Refer to FLine Table or check the functions occupying more than one line.",
         "Exceed Max Function Lines"},
        {"ISR_CLOSE inside a macro program", Rows({"MP_CREATE MP1", "ISR_CLOSE", "MP_CLOSE", ""}),
         false, 2, "\"ISR_CLOSE\" isn't allowed within MP1 routine!", "Error MP"},
        {"no routine name: the close alone is over the limit", Rows({"MP_CREATE", "MP_CLOSE", ""}),
         false, 2,
         "Exceed maximum function lines of . Also check if lack of \"MP_CLOSE\"!\r\n"
         "Refer to FLine Table or check the functions occupying more than one line.",
         "Exceed Max Function Lines"},
        {"a named last row inside a macro program: shown, then sent",
         Rows({"MP_CREATE MP1", "SET_V", "SET_A"}), true, 3,
         "Lack \"MP_CLOSE\" behind MP1 routine!", "MP Error"},
        {"an empty last row inside a macro program", Rows({"MP_CREATE MP1", "SET_V", "", ""}),
         false, 4, "Lack \"MP_CLOSE\" in the end of MP1 routine!", "MP Error"},
        {"a block of no lines open to the end passes", Rows({"MP_CREATE MP200", "", ""}), true, 0,
         "", ""},
        {"an interrupt routine filled exactly",
         Rows({"ISR_CREATE ISR1", "SET_V", "SET_V", "SET_V", "SET_V", "SET_V", "SET_V", "SET_V",
               "ISR_CLOSE", ""}),
         true, 0, "", ""},
        {"an interrupt routine over its limit",
         Rows({"ISR_CREATE ISR1", "SET_V", "SET_V", "SET_V", "SET_V", "SET_V", "SET_V", "SET_V",
               "SET_V", "ISR_CLOSE", ""}),
         false, 9,
         "Exceed maximum function lines of ISR1. Also check if lack of \"ISR_CLOSE\"!\r\n"
         "Refer to FLine Table or check the functions occupying more than one line.",
         "Exceed Max Function Lines"},
        {"GET_CV inside an interrupt routine", Rows({"ISR_CREATE ISR1", "GET_CV", "ISR_CLOSE", ""}),
         false, 2, "RTC command - GET_CV doesn't support ISR1 routine", "ISR Error"},
        {"ISR_CREATE inside an interrupt routine",
         Rows({"ISR_CREATE ISR7", "ISR_CREATE ISR8", "ISR_CLOSE", ""}), false, 2,
         "Additional \"ISR_CREATE\" isn't allowed within ISR7 routine!", "ISR Error"},
        {"MP_CREATE inside an interrupt routine",
         Rows({"ISR_CREATE ISR2", "MP_CREATE MP1", "ISR_CLOSE", ""}), false, 2,
         "\"MP_CREATE\" isn't allowed within ISR2 routine!", "ISR Error"},
        {"MP_CLOSE inside an interrupt routine",
         Rows({"ISR_CREATE ISR2", "MP_CLOSE", "ISR_CLOSE", ""}), false, 2,
         "\"MP_CLOSE\" isn't allowed within ISR2 routine!", "ISR Error"},
        {"MP_CALL inside an interrupt routine",
         Rows({"ISR_CREATE ISR3", "MP_CALL", "ISR_CLOSE", ""}), false, 2,
         "\"MP_CALL\" isn't allowed within ISR3 routine!", "ISR Error"},
        {"an empty last row inside an interrupt routine",
         Rows({"ISR_CREATE ISR1", "SET_V", "", ""}), false, 4,
         "Lack \"ISR_CLOSE\" in the end of ISR1 routine!", "ISR Error"},
        {"a named last row inside an interrupt routine passes", Rows({"ISR_CREATE ISR1", "SET_V"}),
         true, 0, "", ""},
        {"blocks one after the other",
         Rows({"MP_CREATE MP1", "SET_V", "MP_CLOSE", "SET_V", "ISR_CREATE ISR1", "MP_SET_VAR",
               "ISR_CLOSE", "MP_CREATE MP2", "RECTANGLE", "MP_CLOSE", "", ""}),
         true, 0, "", ""},
        {"the routine is named as written",
         Rows({"MP_CREATE MP1{name}{row}", "LOAD_INITIAL", "MP_CLOSE", ""}), false, 2,
         "RTC command - LOAD_INITIAL doesn't support MP1{name}{row} routine", "MP Error"},
    };
    // A named last row inside an open macro program gives a message but still sends, while an
    // empty last row stops the send. An open interrupt routine ending in a named row passes
    // silently. A block of limit 0 left open over empty rows passes, because empty rows cost
    // nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchCheckResult result = CheckBatchBlocks(c.rows);
        EXPECT_EQ(result.send, c.send);
        EXPECT_EQ(result.row, c.row);
        // A message is present exactly when a row is reported, and every box has one Ok button and
        // a critical icon.
        EXPECT_EQ(result.message.has_value(), c.row != 0);
        if (!result.message) continue;
        EXPECT_EQ(result.box.text, QString::fromUtf8(c.text));
        EXPECT_EQ(result.box.title, QString::fromUtf8(c.title));
        EXPECT_EQ(result.box.buttons, MsgButtons::Ok);
        EXPECT_EQ(result.box.icon, MsgIcon::Critical);
    }
}

// Each first table leaves a block open, yet the second table then passes with no message, so
// CheckBatchBlocks keeps no block state from one call to the next.
TEST(BatchRun, EveryCheckStartsWithNoBlockOpen) {
    // Each first table ends with a block left open.
    const std::vector<BatchCheckRow> first[] = {
        Rows({"MP_CREATE MP1", "SET_V", "", ""}),
        Rows({"MP_CREATE MP1", "SET_V", "SET_V"}),
        Rows({"ISR_CREATE ISR1", "SET_V"}),
        Rows({"MP_CREATE MP1", "ISR_CLOSE", ""}),
    };
    // Outside a block LOAD_INITIAL is not examined, so an error here could only come from a block
    // carried over from the previous call.
    const std::vector<BatchCheckRow> second = Rows({"LOAD_INITIAL", "SET_V", "", ""});
    for (const auto& rows : first) {
        CheckBatchBlocks(rows);
        const BatchCheckResult result = CheckBatchBlocks(second);
        EXPECT_TRUE(result.send);
        EXPECT_EQ(result.row, 0);
        EXPECT_FALSE(result.message.has_value());
    }
}

TEST(BatchRun, SendStoppedMessage) {
    // The line number, 7, is put into the text, while the routine and command names passed do not
    // appear in it. Unlike the check's boxes, this one has no icon.
    const MessageRequest box = BatchMessageBox(BatchMessage::SendStopped, u"MP1", u"SET_V", 7);
    EXPECT_EQ(box.text, QStringLiteral("Due to an incorrect function parameter in \n line 7 the "
                                       "remaining macro programm will\nnot be send to the K306 "
                                       "module."));
    EXPECT_EQ(box.title, QString());
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(box.icon, MsgIcon::None);
    // kBatchSentText is the fixed text for a successful send.
    EXPECT_EQ(kBatchSentText, QStringLiteral("MP sent successfully!"));
}
