#include "command_table/row_defaults.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "encoding/command_catalogue.h"

namespace {

using Texts = std::vector<std::string>;

Texts TextsOf(const RowDefault& row) {
    return Texts(row.texts().begin(), row.texts().end());
}

std::string Str(const QString& s) {
    return s.toStdString();
}

// The names that must find no row default.
const char* const kNoRowNames[] = {"",
                                   "set_v",
                                   "SET_V ",
                                   " SET_V",
                                   "SET_V\n",
                                   "SET_VX",
                                   "CONTINUE_INTP_ARRAY",
                                   "GET_FREE_BUFFER",
                                   "R",
                                   "Function Name"};

}  // namespace

// ---------------------------------------------------------------------------
// The table

TEST(RowDefaults, OneRowForEveryCommandOfTheNameList) {
    const QStringList names = CommandNameList();
    ASSERT_EQ(names.size(), 125);
    ASSERT_EQ(RowDefaults().size(), std::size_t(124));

    std::set<std::string> catalogueNames;
    for (int i = 1; i < names.size(); ++i) {
        const std::string name = Str(names[i]);
        catalogueNames.insert(name);
        const RowDefault* row = FindRowDefault(name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->name, name);
        // The same entry by either lookup, and in the order of the name list.
        EXPECT_EQ(FindRowDefault(QStringView(names[i])), row) << name;
        EXPECT_EQ(row, &RowDefaults()[i - 1]) << name;

        EXPECT_GE(row->columns, 3) << name;
        EXPECT_LE(row->columns, 15) << name;
        ASSERT_EQ(row->texts().size(), std::size_t(row->columns - 2)) << name;
        EXPECT_EQ(row->texts()[0], "1") << name;
        for (std::string_view text : row->texts()) EXPECT_FALSE(text.empty()) << name;
        // Nothing outside columns 2 to N-1.
        EXPECT_EQ(row->text(1), "") << name;
        EXPECT_EQ(row->text(row->columns), "") << name;
        EXPECT_EQ(row->text(row->columns - 1), row->texts().back()) << name;
    }

    // Exactly the catalogue's names: none missing, none extra, none twice.
    std::multiset<std::string> tableNames;
    for (const RowDefault& row : RowDefaults()) tableNames.emplace(row.name);
    EXPECT_EQ(tableNames, std::multiset<std::string>(catalogueNames.begin(), catalogueNames.end()));
}

TEST(RowDefaults, NamesThatAreNoCommandFindNothing) {
    for (const char* name : kNoRowNames) {
        EXPECT_EQ(FindRowDefault(std::string_view(name)), nullptr) << '"' << name << '"';
        EXPECT_EQ(FindRowDefault(QStringView(QString::fromLatin1(name))), nullptr)
            << '"' << name << '"';
    }
    // A name outside Latin-1 never matches either.
    EXPECT_EQ(FindRowDefault(QStringView(u"SET_V\u0100")), nullptr);
    EXPECT_EQ(FindRowDefault(QStringView(u"READ_\u0183VAR")), nullptr);
    EXPECT_NE(FindRowDefault(QStringView(u"READ_bVAR")), nullptr);
    EXPECT_EQ(FindRowDefault(QStringView(u"READ_BVAR")), nullptr);
}

// A row has one column per parameter that the command frame carries: N is 3
// plus the catalogue's parameter count for every command sent as a command
// frame, with one exception. The reads have no frame parameters but a row
// holds the one operand of the read.
TEST(RowDefaults, ColumnCountMatchesTheCatalogueParameters) {
    const std::set<std::string> reads{"READ_MD",        "GET_CV",    "GET_CA",
                                      "GET_RINT_STATE", "READ_bVAR", "READ_VAR"};
    for (const CommandEntry& command : CommandCatalogue()) {
        const std::string name(command.name);
        const RowDefault* row = FindRowDefault(command.name);
        ASSERT_NE(row, nullptr) << name;
        if (name == "LINE_SCAN_OFFSET2") {
            // Its twelfth parameter is never sent and has no column.
            EXPECT_EQ(command.parameterCount(), 12);
            EXPECT_EQ(row->columns, 14);
        } else if (reads.count(name)) {
            EXPECT_EQ(row->columns, 4) << name;
        } else {
            EXPECT_EQ(row->columns, 3 + command.parameterCount()) << name;
        }
    }
}

// Every command's row default, written out: the column count and the texts
// of columns 2 to N-1, one case per command in the order of the command-name
// list. A changed default of any command fails here.
TEST(RowDefaults, LiteralDefaults) {
    struct Case {
        const char* name;
        int columns;
        Texts texts;  // columns 2 to N-1
    };
    const Case cases[] = {
        // Basic setting, external-input driving and machine data.
        {"RESET_CARD", 3, {"1"}},
        {"CLEAR_CARD_BUFFER", 3, {"1"}},
        {"SET_PULSE_MODE", 5, {"1", "XYZU", "0"}},
        {"SET_MAX_V", 5, {"1", "XYZU", "2000000"}},
        {"SET_HLMT", 6, {"1", "XYZU", "0", "0"}},
        {"LIMITSTOP_MODE", 5, {"1", "XYZU", "0"}},
        {"SET_NHOME", 5, {"1", "XYZU", "0"}},
        {"SET_HOME_EDGE", 5, {"1", "XYZU", "0"}},
        {"SET_SLMT", 7, {"1", "XYZU", "20000", "-3000", "0"}},
        {"CLEAR_SLMT", 4, {"1", "XYZU"}},
        {"SET_ENCODER", 7, {"1", "XYZU", "0", "0", "0"}},
        {"SERVO_ON", 4, {"1", "XYZU"}},
        {"SERVO_OFF", 4, {"1", "XYZU"}},
        {"SET_ALARM", 6, {"1", "XYZU", "0", "0"}},
        {"SET_INPOS", 6, {"1", "XYZU", "0", "0"}},
        {"SET_FILTER", 6, {"1", "XYZU", "0", "0"}},
        {"VRING_ENABLE", 5, {"1", "XYZU", "0"}},
        {"VRING_DISABLE", 4, {"1", "XYZU"}},
        {"AVTRI_ENABLE", 4, {"1", "XYZU"}},
        {"AVTRI_DISABLE", 4, {"1", "XYZU"}},
        {"EXD_MP", 5, {"1", "XYZU", "0"}},
        {"EXD_FP", 5, {"1", "XYZU", "0"}},
        {"EXD_CP", 5, {"1", "XYZU", "0"}},
        {"EXD_DISABLE", 4, {"1", "XYZU"}},
        {"READ_MD", 4, {"1", "0"}},
        {"WRITE_MD", 6, {"1", "0", "0", "0"}},
        // Status and Torvo I/O.
        {"SET_LP", 5, {"1", "XYZU", "0"}},
        {"GET_LP", 4, {"1", "X"}},
        {"SET_EP", 5, {"1", "XYZU", "0"}},
        {"GET_EP", 4, {"1", "X"}},
        {"GET_CV", 4, {"1", "X"}},
        {"GET_CA", 4, {"1", "X"}},
        {"GET_DI", 5, {"1", "X", "0"}},
        {"GET_DI_ALL", 4, {"1", "X"}},
        {"GET_ERROR", 3, {"1"}},
        {"GET_ERROR_CODE", 4, {"1", "X"}},
        {"TORVO_IN", 4, {"1", "0"}},
        {"TORVO_OUT", 5, {"1", "0", "0"}},
        // Homing.
        {"SET_HV", 5, {"1", "XYZU", "0"}},
        {"HOME_LIMIT", 5, {"1", "XYZU", "0"}},
        {"SET_HOME_MODE", 9, {"1", "XYZU", "0", "0", "0", "0", "0"}},
        {"HOME_START", 4, {"1", "XYZU"}},
        // Single-axis motion.
        {"NORMAL_SPEED", 5, {"1", "XYZU", "0"}},
        {"SET_SV", 5, {"1", "XYZU", "8000"}},
        {"SET_V", 5, {"1", "XYZU", "8000"}},
        {"SET_A", 5, {"1", "XYZU", "125"}},
        {"SET_D", 5, {"1", "XYZU", "125"}},
        {"SET_K", 5, {"1", "XYZU", "100"}},
        {"SET_L", 5, {"1", "XYZU", "100"}},
        {"SET_AO", 5, {"1", "XYZU", "200"}},
        {"FIXED_MOVE", 5, {"1", "XYZU", "200"}},
        {"SET_PULSE", 5, {"1", "XYZU", "0"}},
        {"CONTINUE_MOVE", 5, {"1", "XYZU", "8000"}},
        // Interpolation.
        {"AXIS_ASSIGN", 6, {"1", "X", "Y", "Z"}},
        {"VECTOR_SPEED", 4, {"1", "0"}},
        {"SET_VSV", 4, {"1", "100"}},
        {"SET_VV", 4, {"1", "8000"}},
        {"SET_VA", 4, {"1", "125"}},
        {"SET_VD", 4, {"1", "125"}},
        {"SET_VK", 4, {"1", "100"}},
        {"SET_VL", 4, {"1", "100"}},
        {"SET_VAO", 4, {"1", "200"}},
        {"LINE_2D", 5, {"1", "0", "0"}},
        {"LINE_3D", 6, {"1", "0", "0", "0"}},
        {"ARC_CW", 7, {"1", "0", "0", "0", "0"}},
        {"ARC_CCW", 7, {"1", "0", "0", "0", "0"}},
        {"CIRCLE_CW", 5, {"1", "0", "0"}},
        {"CIRCLE_CCW", 5, {"1", "0", "0"}},
        // Synchronous action.
        {"SYNC_ACTION", 15, {"1", "X", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {"SET_COMPARE", 7, {"1", "XYZU", "0", "0", "0"}},
        {"GET_LATCH", 4, {"1", "X"}},
        {"SET_PRESET", 5, {"1", "X", "0"}},
        {"SET_OUT", 6, {"1", "X", "0", "0"}},
        // Continuous interpolation.
        {"RECTANGLE",
         15,
         {"1", "X", "Y", "0", "0", "0", "1500", "100", "50", "10", "8000", "2000", "2000"}},
        {"LINE_2D_INITIAL", 8, {"1", "X", "Y", "100", "8000", "125"}},
        {"LINE_2D_CONTINUE", 6, {"1", "0", "0", "0"}},
        {"LINE_3D_INITIAL", 9, {"1", "X", "Y", "Z", "100", "8000", "125"}},
        {"LINE_3D_CONTINUE", 7, {"1", "0", "0", "0", "0"}},
        {"MIX_2D_INITIAL", 9, {"1", "X", "Y", "0", "100", "8000", "125"}},
        {"MIX_2D_CONTINUE", 9, {"1", "0", "0", "0", "0", "0", "0"}},
        {"CONTINUE_INTP", 11, {"1", "X", "Y", "Z", "0", "100", "8000", "125", "125"}},
        {"HELIX_3D", 12, {"1", "X", "Y", "Z", "0", "8000", "0", "0", "0", "0"}},
        {"RATIO_INITIAL", 10, {"1", "X", "Y", "100", "8000", "125", "1", "1"}},
        {"RATIO_2D", 6, {"1", "0", "0", "0"}},
        // Line scan.
        {"LINE_SCAN", 8, {"1", "X", "0", "0", "0", "0"}},
        {"LINE_SCAN_START", 6, {"1", "X", "0", "0"}},
        {"LINE_SCAN_OFFSET2", 14, {"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
        // Interrupt control.
        {"ENABLE_INT", 3, {"1"}},
        {"DISABLE_INT", 3, {"1"}},
        {"INTFACTOR_ENABLE", 6, {"1", "XYZU", "0", "ISR1"}},
        {"INTFACTOR_DISABLE", 5, {"1", "XYZU", "0"}},
        {"ENABLE_RINT", 3, {"1"}},
        {"DISABLE_RINT", 3, {"1"}},
        {"GET_RINT_STATE", 4, {"1", "1"}},
        // Drive and stop.
        {"DRV_HOLD", 4, {"1", "XYZU"}},
        {"DRV_START", 4, {"1", "XYZU"}},
        {"STOP_WAIT", 4, {"1", "XYZU"}},
        {"STOP_SLOWLY", 4, {"1", "XYZU"}},
        {"STOP_SUDDENLY", 4, {"1", "XYZU"}},
        {"VSTOP_SLOWLY", 3, {"1"}},
        {"VSTOP_SUDDENLY", 3, {"1"}},
        {"CLEAR_STOP", 3, {"1"}},
        {"INTP_END", 4, {"1", "0"}},
        // Variables.
        {"LOAD_INITIAL", 3, {"1"}},
        {"READ_bVAR", 4, {"1", "bVAR0"}},
        {"WRITE_bVAR", 5, {"1", "bVAR0", "0"}},
        {"READ_VAR", 4, {"1", "VAR0"}},
        {"WRITE_VAR", 5, {"1", "VAR0", "0"}},
        // Macro programs and interrupt service routines.
        {"MP_CREATE", 4, {"1", "MP1"}},
        {"MP_CLOSE", 3, {"1"}},
        {"ISR_CREATE", 4, {"1", "ISR1"}},
        {"ISR_CLOSE", 3, {"1"}},
        {"MP_CALL", 4, {"1", "MP1"}},
        {"MP_SET_VAR", 5, {"1", "VAR1", "1"}},
        {"MP_SET_RVAR", 4, {"1", "VAR1"}},
        {"MP_VAR_CALCULATE", 7, {"1", "0", "+", "0", "VAR1"}},
        {"MP_FOR", 4, {"1", "0"}},
        {"MP_NEXT", 3, {"1"}},
        {"MP_IF", 6, {"1", "0", "<", "0"}},
        {"MP_ELSE", 3, {"1"}},
        {"MP_IF_END", 3, {"1"}},
        {"MP_TIMER", 4, {"1", "0"}},
        {"MP_STOP_WAIT", 4, {"1", "XYZU"}},
        {"MP_SET_RINT", 3, {"1"}},
    };
    // One case for every row of the table, in the table's order.
    ASSERT_EQ(std::size(cases), RowDefaults().size());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(RowDefaults()[i].name, cases[i].name) << i;

    for (const Case& c : cases) {
        const RowDefault* row = FindRowDefault(std::string_view(c.name));
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->columns, c.columns) << c.name;
        EXPECT_EQ(TextsOf(*row), c.texts) << c.name;
    }
}

// The first 42 commands (basic setting to homing) name all four axes in
// column 3, except the seven status commands that take one axis.
TEST(RowDefaults, AxisColumnOfTheFirstCommands) {
    const std::set<std::string> singleAxis{"GET_LP", "GET_EP",     "GET_CV",        "GET_CA",
                                           "GET_DI", "GET_DI_ALL", "GET_ERROR_CODE"};
    int allAxes = 0;
    std::set<std::string> oneAxis;
    for (const RowDefault& row : RowDefaults().first(42)) {
        if (row.text(3) == "XYZU") ++allAxes;
        if (row.text(3) == "X") oneAxis.emplace(row.name);
    }
    EXPECT_EQ(RowDefaults()[41].name, "HOME_START");
    EXPECT_EQ(allAxes, 28);
    EXPECT_EQ(oneAxis, singleAxis);
}

// ---------------------------------------------------------------------------
// The layout plan

namespace {

// A command table in memory: row 0 the headers, column 0 the row numbers.
struct Grid {
    std::vector<Texts> cells;

    int cols() const { return static_cast<int>(cells[0].size()); }
    int rows() const { return static_cast<int>(cells.size()); }
    void setCols(int n) {
        for (Texts& row : cells) row.resize(n);
    }
    // Width and headers of the parameter columns as the column builder lays
    // them out: every parameter column "Var" and its parameter number.
    void layOutParameterColumns() {
        for (int c = 3; c < cols(); ++c) cells[0][c] = "Var" + std::to_string(c - 2);
    }
    int width(int r) const {
        return RowWidth(cols(), [&](int c) { return !cells[r][c].empty(); });
    }
    TableColumns columnsFor(int active) const {
        TableColumns t;
        t.columnCount = cols();
        for (int r = 1; r < rows(); ++r)
            if (r != active) t.otherRowsWidth = std::max(t.otherRowsWidth, width(r));
        t.activeRowWidth = width(active);
        return t;
    }
};

// A grid of cols columns holding the given data rows (each from column 1 on:
// name, card, parameters), padded with empty rows to `rows` rows. Parameter
// headers are given when `headers` is set, empty otherwise (as after the
// table content was deleted).
Grid MakeGrid(int cols, const std::vector<Texts>& data, int rows = 6, bool headers = true) {
    Grid g;
    g.cells.assign(rows, Texts(cols));
    g.cells[0][1] = "Function Name";
    g.cells[0][2] = "Card No";
    if (headers) g.layOutParameterColumns();
    for (int r = 1; r < rows; ++r) g.cells[r][0] = std::to_string(r);
    for (std::size_t i = 0; i < data.size(); ++i)
        for (std::size_t k = 0; k < data[i].size(); ++k) g.cells.at(i + 1).at(k + 1) = data[i][k];
    return g;
}

// A data row (from column 1 on) holding a command with its defaults.
Texts DefaultRow(const char* name) {
    Texts row{name};
    for (std::string_view text : FindRowDefault(std::string_view(name))->texts())
        row.emplace_back(text);
    return row;
}

// A data row that held `previous` with its defaults, in which `name` has just
// been entered.
Texts Over(const char* name, const char* previous) {
    Texts row = DefaultRow(previous);
    row[0] = name;
    return row;
}

// The initialiser's grid steps, applied from the plan as a widget would.
RowLayoutPlan Apply(Grid& g, int active, std::string_view name) {
    const RowLayoutPlan plan = PlanRowLayout(name, g.columnsFor(active));
    for (int c = plan.clearFromColumn; c < g.cols(); ++c) g.cells[active][c].clear();
    g.setCols(plan.columnsAfterClear);
    if (plan.addsColumns()) {
        g.setCols(plan.columnCount);
        g.layOutParameterColumns();
    }
    if (plan.row)
        for (int c = 2; c < plan.row->columns; ++c) g.cells[active][c] = plan.cellText(c);
    return plan;
}

// The same steps done the long way, cell by cell and column by column: empty
// the active row from a column on and drop trailing columns while they are
// empty in every data row (never below 3); widen to N, laying out the
// parameter columns; write the defaults.
void ClearRowFromColumn(Grid& g, int active, int from) {
    if (g.cols() > from && g.cols() > 2)
        for (int c = from; c < g.cols(); ++c) g.cells[active][c].clear();
    for (int c = g.cols() - 1; c >= 3; --c) {
        for (int r = 1; r < g.rows(); ++r)
            if (!g.cells[r][c].empty()) return;
        g.setCols(c);
    }
}

void CreateNewColumn(Grid& g, int n) {
    if (g.cols() >= n) return;
    g.setCols(n);
    g.layOutParameterColumns();
}

void StepByStep(Grid& g, int active, std::string_view name) {
    const RowDefault* row = FindRowDefault(name);
    if (!row) {
        ClearRowFromColumn(g, active, 2);
        return;
    }
    ClearRowFromColumn(g, active, row->columns);
    CreateNewColumn(g, row->columns);
    for (int c = 2; c < row->columns; ++c) g.cells[active][c] = std::string(row->text(c));
}

// Cells c0 onwards of a row.
Texts RowFrom(const Grid& g, int r, int c0) {
    return Texts(g.cells[r].begin() + c0, g.cells[r].end());
}

}  // namespace

TEST(RowLayoutPlan, ColumnArithmetic) {
    struct Case {
        const char* what;
        const char* name;
        TableColumns table;  // column count, other rows' width, active row's width
        int clearFrom;
        int afterClear;
        int columnCount;
    };
    const Case cases[] = {
        {"new row, narrower table", "ARC_CW", {5, 5, 0}, 7, 5, 7},
        {"new row, 3 columns", "MP_CREATE", {3, 3, 0}, 4, 3, 4},
        {"shorter over the only long row", "GET_LATCH", {15, 0, 15}, 4, 4, 4},
        {"no parameters over the only long row", "ENABLE_INT", {8, 3, 8}, 3, 3, 3},
        {"another row keeps the width", "DRV_HOLD", {8, 8, 8}, 4, 8, 8},
        {"other rows narrower than the old row", "SET_VV", {7, 5, 7}, 4, 5, 5},
        {"longer row over a 15-column row", "LINE_SCAN_OFFSET2", {15, 3, 15}, 14, 14, 14},
        {"15-column row elsewhere", "LINE_SCAN_OFFSET2", {15, 15, 15}, 14, 15, 15},
        {"empty columns re-added after the drop", "SET_PULSE_MODE", {6, 3, 0}, 5, 3, 5},
        {"old text left of N holds its column", "SET_PULSE_MODE", {6, 3, 5}, 5, 5, 5},
        {"same width again", "SET_V", {5, 3, 5}, 5, 5, 5},
        {"widest row", "RECTANGLE", {3, 3, 3}, 15, 3, 15},
        {"empty name", "", {7, 7, 5}, 2, 7, 7},
        {"empty name, only row", "", {7, 3, 7}, 2, 3, 3},
        {"unknown name", "set_v", {9, 0, 9}, 2, 3, 3},
        {"no row", "CONTINUE_INTP_ARRAY", {9, 6, 9}, 2, 6, 6},
        // Out-of-range inputs are taken at their nearest sensible value.
        {"too few columns", "MP_NEXT", {1, 0, 0}, 3, 3, 3},
        {"widths beyond the table", "GET_LP", {5, 99, -4}, 4, 5, 5},
        {"negative widths", "", {4, -1, -1}, 2, 3, 3},
    };
    for (const Case& c : cases) {
        const RowLayoutPlan plan = PlanRowLayout(std::string_view(c.name), c.table);
        const RowLayoutPlan qplan =
            PlanRowLayout(QStringView(QString::fromLatin1(c.name)), c.table);
        EXPECT_EQ(plan.row, FindRowDefault(std::string_view(c.name))) << c.what;
        EXPECT_EQ(qplan.row, plan.row) << c.what;
        EXPECT_EQ(plan.clearFromColumn, c.clearFrom) << c.what;
        EXPECT_EQ(plan.columnsAfterClear, c.afterClear) << c.what;
        EXPECT_EQ(plan.columnCount, c.columnCount) << c.what;
        EXPECT_EQ(plan.addsColumns(), c.columnCount > c.afterClear) << c.what;
        EXPECT_EQ(qplan.columnCount, plan.columnCount) << c.what;
    }
}

TEST(RowLayoutPlan, CellTexts) {
    const RowLayoutPlan plan = PlanRowLayout(std::string_view("SET_SLMT"), {15, 15, 15});
    const Texts expected{"", "", "1", "XYZU", "20000", "-3000", "0", "",
                         "", "", "",  "",     "",      "",      "",  ""};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(plan.cellText(c), expected[c]) << c;
        EXPECT_EQ(Str(plan.cellString(c)), expected[c]) << c;
    }
    const RowLayoutPlan none = PlanRowLayout(std::string_view("SET_V "), {15, 15, 15});
    for (int c = 0; c < 16; ++c) EXPECT_EQ(none.cellText(c), "") << c;
}

// Whole tables laid out through the plan, with the cells and headers expected.
TEST(RowLayoutPlan, TablesAfterEnteringAName) {
    struct Case {
        const char* what;
        Grid grid;
        int active;
        const char* name;
        int columns;      // the table's column count afterwards
        Texts activeRow;  // the active row from column 1 on
        Texts headers;    // the headers from column 3 on
    };
    const Texts kNoParams{};
    const Case cases[] = {
        {"ARC_CW in an empty row of a narrower table",
         MakeGrid(5, {DefaultRow("SET_PULSE_MODE"), {"ARC_CW"}}),
         2,
         "ARC_CW",
         7,
         {"ARC_CW", "1", "0", "0", "0", "0"},
         {"Var1", "Var2", "Var3", "Var4"}},
        {"MP_CREATE in a table of 3 columns",
         MakeGrid(3, {{"MP_CREATE"}}),
         1,
         "MP_CREATE",
         4,
         {"MP_CREATE", "1", "MP1"},
         {"Var1"}},
        {"GET_LATCH over the only RECTANGLE row",
         MakeGrid(15, {Over("GET_LATCH", "RECTANGLE")}),
         1,
         "GET_LATCH",
         4,
         {"GET_LATCH", "1", "X"},
         {"Var1"}},
        {"GET_LATCH over RECTANGLE while another row uses 9 columns",
         MakeGrid(15, {Over("GET_LATCH", "RECTANGLE"), DefaultRow("SET_HOME_MODE")}),
         1,
         "GET_LATCH",
         9,
         {"GET_LATCH", "1", "X", "", "", "", "", ""},
         {"Var1", "Var2", "Var3", "Var4", "Var5", "Var6"}},
        {"ENABLE_INT over the only LINE_SCAN row",
         MakeGrid(8, {Over("ENABLE_INT", "LINE_SCAN")}),
         1,
         "ENABLE_INT",
         3,
         {"ENABLE_INT", "1"},
         kNoParams},
        {"DRV_HOLD while another row holds LINE_SCAN",
         MakeGrid(8, {DefaultRow("LINE_SCAN"), {"DRV_HOLD", "2", "X", "5", "6", "7", "8"}}),
         2,
         "DRV_HOLD",
         8,
         {"DRV_HOLD", "1", "XYZU", "", "", "", ""},
         {"Var1", "Var2", "Var3", "Var4", "Var5"}},
        {"SET_VV over ARC_CCW",
         MakeGrid(7, {Over("SET_VV", "ARC_CCW")}),
         1,
         "SET_VV",
         4,
         {"SET_VV", "1", "8000"},
         {"Var1"}},
        {"LINE_SCAN_OFFSET2 over a 15-column row",
         MakeGrid(15, {{"LINE_SCAN_OFFSET2", "2", "X", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                        "0", "9"}}),
         1,
         "LINE_SCAN_OFFSET2",
         14,
         {"LINE_SCAN_OFFSET2", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
         {"Var1", "Var2", "Var3", "Var4", "Var5", "Var6", "Var7", "Var8", "Var9", "Var10",
          "Var11"}},
        {"LINE_SCAN_OFFSET2 over a 15-column row beside SYNC_ACTION",
         MakeGrid(15, {DefaultRow("SYNC_ACTION"), Over("LINE_SCAN_OFFSET2", "RECTANGLE")}),
         2,
         "LINE_SCAN_OFFSET2",
         15,
         {"LINE_SCAN_OFFSET2", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", ""},
         {"Var1", "Var2", "Var3", "Var4", "Var5", "Var6", "Var7", "Var8", "Var9", "Var10", "Var11",
          "Var12"}},
        {"RESET_CARD over a 15-column row",
         MakeGrid(15, {DefaultRow("SET_V"), Over("RESET_CARD", "SYNC_ACTION")}),
         2,
         "RESET_CARD",
         5,
         {"RESET_CARD", "1", "", ""},
         {"Var1", "Var2"}},
        {"SET_PULSE_MODE in an empty 6-column table without parameter headers",
         MakeGrid(6, {{"SET_PULSE_MODE"}}, 6, false),
         1,
         "SET_PULSE_MODE",
         5,
         {"SET_PULSE_MODE", "1", "XYZU", "0"},
         {"Var1", "Var2"}},
        {"SET_PULSE_MODE over its own edited row",
         MakeGrid(5, {{"SET_PULSE_MODE", "2", "XY", "7"}, DefaultRow("GET_LP")}),
         1,
         "SET_PULSE_MODE",
         5,
         {"SET_PULSE_MODE", "1", "XYZU", "0"},
         {"Var1", "Var2"}},
        {"MP_IF over MP_VAR_CALCULATE",
         MakeGrid(7, {DefaultRow("MP_CREATE"), {"MP_IF", "1", "VAR2", "*", "3", "VAR9"}}),
         2,
         "MP_IF",
         6,
         {"MP_IF", "1", "0", "<", "0"},
         {"Var1", "Var2", "Var3"}},
    };
    for (const Case& c : cases) {
        Grid g = c.grid;
        Apply(g, c.active, c.name);
        EXPECT_EQ(g.cols(), c.columns) << c.what;
        EXPECT_EQ(RowFrom(g, c.active, 1), c.activeRow) << c.what;
        EXPECT_EQ(RowFrom(g, 0, 3), c.headers) << c.what;
        // Every other data row is unchanged as far as the table reaches.
        for (int r = 1; r < g.rows(); ++r) {
            if (r == c.active) continue;
            Texts before = c.grid.cells[r];
            before.resize(c.columns);
            EXPECT_EQ(g.cells[r], before) << c.what << ", row " << r;
        }
    }
}

// A name that has no row blanks the active row from column 2 on and drops the
// trailing columns nobody uses; the entered text stays in column 1 and the
// other rows keep theirs.
TEST(RowLayoutPlan, NamesWithoutARowBlankTheRow) {
    for (const char* name : kNoRowNames) {
        for (bool otherRow : {false, true}) {
            std::vector<Texts> data{{name, "1", "XYZU", "8000"}};
            if (otherRow) data.push_back(DefaultRow("ARC_CW"));
            const Grid before = MakeGrid(7, data);
            Grid g = before;
            const RowLayoutPlan plan = Apply(g, 1, name);
            const std::string what = std::string("\"") + name + "\"";
            EXPECT_EQ(plan.row, nullptr) << what;
            EXPECT_EQ(plan.clearFromColumn, 2) << what;
            EXPECT_EQ(g.cols(), otherRow ? 7 : 3) << what;
            Texts expected(g.cols() - 1);
            expected[0] = name;
            EXPECT_EQ(RowFrom(g, 1, 1), expected) << what;
            if (otherRow) {
                EXPECT_EQ(g.cells[2], before.cells[2]) << what;
            }
        }
    }
}

// The plan's column counts and cells are those of the grid helpers taken
// step by step, for every command and a set of table shapes.
TEST(RowLayoutPlan, SameAsTheStepsOneByOne) {
    std::vector<std::pair<Grid, int>> shapes{
        {MakeGrid(3, {{"X"}}), 1},
        {MakeGrid(3, {}), 4},
        {MakeGrid(15, {DefaultRow("RECTANGLE")}), 1},
        {MakeGrid(15, {DefaultRow("RECTANGLE"), DefaultRow("LINE_SCAN")}), 1},
        {MakeGrid(15, {DefaultRow("LINE_SCAN"), DefaultRow("SYNC_ACTION")}), 1},
        {MakeGrid(9, {DefaultRow("SET_HOME_MODE"), {"A", "1", "", "", "", "", "x"}}), 1},
        {MakeGrid(9, {DefaultRow("SET_VV"), {"B"}, DefaultRow("SET_HOME_MODE")}, 6, false), 2},
        {MakeGrid(6, {}, 3, false), 1},
        {MakeGrid(9, {{"C", "1", "XYZU", "5", "6"}, DefaultRow("SET_V")}, 6, false), 1},
        {MakeGrid(13, {{"Q", "1", "", "", "", "", "", "", "", "", "", "z"}}, 2), 1},
    };
    std::vector<std::string> names;
    for (const RowDefault& row : RowDefaults()) names.emplace_back(row.name);
    for (const char* name : kNoRowNames) names.emplace_back(name);

    for (std::size_t s = 0; s < shapes.size(); ++s) {
        for (const std::string& name : names) {
            const auto& [grid, active] = shapes[s];
            Grid planned = grid;
            Grid stepped = grid;
            Apply(planned, active, name);
            StepByStep(stepped, active, name);
            EXPECT_EQ(planned.cells, stepped.cells) << "shape " << s << ", " << name;
        }
    }
}
