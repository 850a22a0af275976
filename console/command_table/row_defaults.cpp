#include "command_table/row_defaults.h"

#include <QLatin1String>
#include <algorithm>

#include "platform/latin1_text.h"

namespace {

// Column count and the texts of columns 2 to N-1, in the order of the
// command-name list. Column 2 is the card number "1" in every row; an axis
// parameter defaults to the set of all four axes "XYZU" or to the single axis
// "X", as the command's parameter takes it.
constexpr std::array<RowDefault, 124> kRowDefaults{{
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
    // Synchronous action: monitored axis, second axis, synchronisation value,
    // five action codes and four interrupt routine numbers.
    {"SYNC_ACTION", 15, {"1", "X", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    {"SET_COMPARE", 7, {"1", "XYZU", "0", "0", "0"}},
    {"GET_LATCH", 4, {"1", "X"}},
    {"SET_PRESET", 5, {"1", "X", "0"}},
    {"SET_OUT", 6, {"1", "X", "0", "0"}},
    // Continuous interpolation. RECTANGLE: axes, velocity profile, start
    // point, direction, length, width, radius, start and driving velocity,
    // acceleration and deceleration.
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
    // Line scan. LINE_SCAN_OFFSET2 ends at column 13 (start and ten offsets):
    // its twelfth catalogue parameter is never sent and has no column.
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
}};

// The table is checked while compiling: a column count out of range, a
// missing or surplus default text, a card default other than "1", a text
// with a blank or a name given twice does not build.

constexpr bool TextIsValid(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c <= ' ' || c > '~') return false;
    return true;
}

constexpr bool RowDefaultIsValid(const RowDefault& row) {
    if (row.name.empty() || row.columns < kRowMinColumns || row.columns > kRowMaxColumns)
        return false;
    if (row.defaults[0] != "1") return false;
    for (int i = 0; i < static_cast<int>(row.defaults.size()); ++i) {
        const bool used = i < row.columns - kCardColumn;
        if (used != !row.defaults[i].empty()) return false;
        if (used && !TextIsValid(row.defaults[i])) return false;
    }
    return true;
}

constexpr bool RowDefaultsAreValid() {
    for (std::size_t i = 0; i < kRowDefaults.size(); ++i) {
        if (!RowDefaultIsValid(kRowDefaults[i])) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kRowDefaults[j].name == kRowDefaults[i].name) return false;
    }
    return true;
}

static_assert(RowDefaultsAreValid());

RowLayoutPlan PlanFor(const RowDefault* row, const TableColumns& table) {
    RowLayoutPlan plan;
    plan.row = row;
    plan.clearFromColumn = row ? row->columns : kCardColumn;

    const int columns = std::max(table.columnCount, kRowMinColumns);
    const int others = std::clamp(table.otherRowsWidth, 0, columns);
    // The active row keeps its texts left of the first emptied column, and
    // they hold their columns while the trailing empty ones are dropped.
    const int active = std::min(std::clamp(table.activeRowWidth, 0, columns), plan.clearFromColumn);
    plan.columnsAfterClear = std::max({kRowMinColumns, others, active});
    plan.columnCount =
        row ? std::max(plan.columnsAfterClear, row->columns) : plan.columnsAfterClear;
    return plan;
}

}  // namespace

std::span<const RowDefault> RowDefaults() {
    return kRowDefaults;
}

const RowDefault* FindRowDefault(std::string_view name) {
    for (const RowDefault& row : kRowDefaults)
        if (row.name == name) return &row;
    return nullptr;
}

const RowDefault* FindRowDefault(QStringView name) {
    for (const RowDefault& row : kRowDefaults)
        if (SameLatin1(name, row.name)) return &row;
    return nullptr;
}

RowLayoutPlan PlanRowLayout(std::string_view name, const TableColumns& table) {
    return PlanFor(FindRowDefault(name), table);
}

RowLayoutPlan PlanRowLayout(QStringView name, const TableColumns& table) {
    return PlanFor(FindRowDefault(name), table);
}
