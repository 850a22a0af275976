/*
 * Describes, for each parameter column of each command, the list a cell's combo box offers and how
 * an empty cell is filled, as a compile-time table that the lookup functions expand into texts. A
 * ChoiceList joins up to three runs (axis sets, number ranges, variable or routine names, fixed
 * items) whose start indexes must follow on from each other, and static_asserts check the table's
 * shape while compiling. CellChoicesFor and CellChoiceOverlay find a command's row by column,
 * using the card list for column 2 of any catalogue command. Preselected then builds the items and
 * decides whether the cell shows its own text, chooses the first item, shows "0" or stays empty.
 */
#include "command_table/cell_choices.h"

#include <array>
#include <cstdint>
#include <utility>

#include "encoding/command_catalogue.h"
#include "encoding/select_variable.h"
#include "panels/panel_table.h"
#include "platform/latin1_text.h"

namespace {

// ---------------------------------------------------------------------------
// How a list is described.

// A run of items written one after the other from its start index.
enum class Run : uint8_t {
    None,       // no run (unused place)
    AxisSets,   // the 15 axis sets "X" ... "XYZU" in list order
    Numbers,    // decimal texts from `first` to `last`, counting down when first > last
    BVarNames,  // "bVAR0" to "bVAR127"
    VarNames,   // "VAR0" to "VAR511"
    IsrNames,   // "ISR1" to "ISR20"
    MpNames,    // "MP1" to "MP157"
    Items,      // fixed texts, separated by single blanks
};

// Stored as a kind plus the fields that kind reads, and expanded into texts only by AppendRun.
// start must equal the number of items in the runs before it; ListIsValid rejects any other value,
// so BVarNames after the 15 axis sets must say 15.
struct ItemRun {
    Run kind = Run::None;
    int start = 0;  // index of the run's first item in the list
    int first = 0;  // Numbers only
    // Both ends inclusive: Numbers(0, 1, 5) gives "1" to "5", five items.
    int last = 0;
    // Non-empty, single blanks between items and none at the ends, so split(' ') and ItemCount
    // agree on the number of items.
    std::string_view items;  // Items only
};

// How an empty cell is taken up; a cell with text always shows that text.
enum class Preselect : uint8_t {
    FirstItem,  // choose the first item
    Nothing,    // no item, empty text
    ZeroText,   // the text "0"
};

struct ChoiceList {
    // Closed or Editable for every table list; ListIsValid refuses any other overlay.
    CellOverlay overlay = CellOverlay::None;
    Preselect preselect = Preselect::FirstItem;
    // Unused places are Run::None and may only follow the used runs.
    std::array<ItemRun, 3> runs{};
};

// One or more parameter columns of a command and the list they offer.
struct CellChoiceRow {
    // TableIsValid keeps the rows of one command together, in ascending columns that meet without
    // gap, starting at column 3.
    std::string_view command;
    // Inclusive column range; column 1 holds the command name and column 2 the card number, so
    // parameters start at 3.
    int firstColumn;
    int lastColumn;
    ChoiceList list;
};

// These helpers are constexpr, so the shared lists and the whole table are built at compile time
// and can be checked by static_assert.
constexpr ItemRun AxisSets(int start) {
    return {Run::AxisSets, start, 0, 0, {}};
}
constexpr ItemRun Numbers(int start, int first, int last) {
    return {Run::Numbers, start, first, last, {}};
}
constexpr ItemRun BVarNames(int start) {
    return {Run::BVarNames, start, 0, 0, {}};
}
constexpr ItemRun VarNames(int start) {
    return {Run::VarNames, start, 0, 0, {}};
}
constexpr ItemRun IsrNames(int start) {
    return {Run::IsrNames, start, 0, 0, {}};
}
constexpr ItemRun MpNames(int start) {
    return {Run::MpNames, start, 0, 0, {}};
}
constexpr ItemRun Items(int start, std::string_view items) {
    return {Run::Items, start, 0, 0, items};
}

// The closed list starts on its first item for an empty cell; the editable
// list shows nothing for an empty cell. With() sets another rule.
constexpr ChoiceList Closed(ItemRun a, ItemRun b = {}, ItemRun c = {}) {
    return {CellOverlay::Closed, Preselect::FirstItem, {a, b, c}};
}
constexpr ChoiceList Editable(ItemRun a = {}, ItemRun b = {}) {
    // Only two runs; the third place stays None. With no runs at all the list offers nothing and
    // the cell is typed in, as with kTyped.
    return {CellOverlay::Editable, Preselect::Nothing, {a, b, {}}};
}
constexpr ChoiceList With(ChoiceList list, Preselect preselect) {
    // Works on a copy, so a shared list such as kLevel keeps its own rule in every other row that
    // uses it.
    list.preselect = preselect;
    return list;
}

// The lists many columns share.
constexpr ChoiceList kCard = Closed(Items(0, "1 2"));
// Axis sets at indexes 0 to 14, then the bVAR names from 15; the run starts must match these
// counts.
constexpr ChoiceList kAxisSets = Closed(AxisSets(0), BVarNames(15));
constexpr ChoiceList kSingleAxis = Closed(Items(0, "X Y Z U"), BVarNames(4));
constexpr ChoiceList kSingleAxisOnly = Closed(Items(0, "X Y Z U"));
// With(kLevel, Preselect::Nothing) keeps these items but leaves an empty cell empty instead of
// choosing "0".
constexpr ChoiceList kLevel = Closed(Numbers(0, 0, 1), BVarNames(2));  // 0 or 1, or a bVAR
// Offers the VAR names but, by the editable default, leaves an empty cell empty; rows that wrap it
// in With(..., Preselect::FirstItem) start an empty cell on the first VAR name instead.
constexpr ChoiceList kVarNameChoices = Editable(VarNames(0));
// No runs; ListIsValid accepts this only because the editable default rule is Preselect::Nothing,
// not FirstItem.
constexpr ChoiceList kTyped = Editable();  // a value typed in, nothing offered

// ---------------------------------------------------------------------------
// The choices of every command that takes parameters, in catalogue order.
// Column 2 (the card number) is the same for every command and not listed;
// a command missing here takes the card number alone. A column past a
// command's last row here offers nothing.

constexpr CellChoiceRow kCellChoices[] = {
    // Basic setting.
    {"SET_PULSE_MODE", 3, 3, kAxisSets},
    {"SET_PULSE_MODE", 4, 4, Closed(Numbers(0, 0, 5), BVarNames(6))},
    {"SET_MAX_V", 3, 3, kAxisSets},
    {"SET_MAX_V", 4, 4, kVarNameChoices},
    {"SET_HLMT", 3, 3, kAxisSets},
    {"SET_HLMT", 4, 5, kLevel},
    {"LIMITSTOP_MODE", 3, 3, kAxisSets},
    {"LIMITSTOP_MODE", 4, 4, kLevel},
    {"SET_NHOME", 3, 3, kAxisSets},
    {"SET_NHOME", 4, 4, With(kLevel, Preselect::Nothing)},
    {"SET_HOME_EDGE", 3, 3, kAxisSets},
    {"SET_HOME_EDGE", 4, 4, With(kLevel, Preselect::Nothing)},
    {"SET_SLMT", 3, 3, kAxisSets},
    {"SET_SLMT", 4, 5, kVarNameChoices},
    {"SET_SLMT", 6, 6, kLevel},
    {"CLEAR_SLMT", 3, 3, kAxisSets},
    {"SET_ENCODER", 3, 3, kAxisSets},
    {"SET_ENCODER", 4, 4, kLevel},
    {"SET_ENCODER", 5, 5, Closed(Numbers(0, 0, 2), BVarNames(3))},
    {"SET_ENCODER", 6, 6, kLevel},
    {"SERVO_ON", 3, 3, kAxisSets},
    {"SERVO_OFF", 3, 3, kAxisSets},
    {"SET_ALARM", 3, 3, kAxisSets},
    {"SET_ALARM", 4, 5, kLevel},
    {"SET_INPOS", 3, 3, kAxisSets},
    {"SET_INPOS", 4, 5, kLevel},
    {"SET_FILTER", 3, 3, kAxisSets},
    {"SET_FILTER", 4, 4, Closed(Items(0, "0 1 2 4 8 16"), BVarNames(6))},
    {"SET_FILTER", 5, 5, Closed(Numbers(0, 0, 7), BVarNames(8))},
    {"VRING_ENABLE", 3, 3, kAxisSets},
    {"VRING_ENABLE", 4, 4, kVarNameChoices},
    {"VRING_DISABLE", 3, 3, kAxisSets},
    {"AVTRI_ENABLE", 3, 3, kAxisSets},
    {"AVTRI_DISABLE", 3, 3, kAxisSets},
    {"EXD_MP", 3, 3, kSingleAxisOnly},
    {"EXD_MP", 4, 4, kTyped},
    {"EXD_FP", 3, 3, kSingleAxisOnly},
    {"EXD_FP", 4, 4, kTyped},
    {"EXD_CP", 3, 3, kSingleAxisOnly},
    {"EXD_CP", 4, 4, kTyped},
    {"EXD_DISABLE", 3, 3, kSingleAxisOnly},
    // The machine-data number is typed or picked; an empty cell starts on "0".
    {"READ_MD", 3, 3, With(Editable(Numbers(0, 0, 2047)), Preselect::FirstItem)},
    {"WRITE_MD", 3, 3, With(Editable(Numbers(0, 0, 2047)), Preselect::FirstItem)},
    {"WRITE_MD", 4, 5, kTyped},

    // Status, Torvo I/O and homing.
    {"SET_LP", 3, 3, kAxisSets},
    {"SET_LP", 4, 4, kVarNameChoices},
    {"GET_LP", 3, 3, kSingleAxis},
    {"SET_EP", 3, 3, kAxisSets},
    {"SET_EP", 4, 4, kVarNameChoices},
    {"GET_EP", 3, 3, kSingleAxis},
    {"GET_CV", 3, 3, kSingleAxis},
    {"GET_CA", 3, 3, kSingleAxis},
    {"GET_DI", 3, 3, kSingleAxis},
    {"GET_DI", 4, 4, Closed(Numbers(0, 0, 9), BVarNames(10))},
    {"GET_DI_ALL", 3, 3, kSingleAxisOnly},
    {"GET_ERROR_CODE", 3, 3, kSingleAxis},
    {"TORVO_IN", 3, 3, Closed(Numbers(0, 0, 15), BVarNames(16))},
    {"TORVO_OUT", 3, 3, Closed(Numbers(0, 0, 7), BVarNames(8))},
    {"TORVO_OUT", 4, 4, kVarNameChoices},
    {"SET_HV", 3, 3, kAxisSets},
    {"SET_HV", 4, 4, kVarNameChoices},
    {"HOME_LIMIT", 3, 3, kAxisSets},
    {"HOME_LIMIT", 4, 4, kLevel},
    {"SET_HOME_MODE", 3, 3, kAxisSets},
    {"SET_HOME_MODE", 4, 7, Closed(Numbers(0, 0, 2), BVarNames(3))},
    {"SET_HOME_MODE", 8, 8, kVarNameChoices},
    {"HOME_START", 3, 3, kAxisSets},

    // Single-axis motion.
    {"NORMAL_SPEED", 3, 3, kAxisSets},
    {"NORMAL_SPEED", 4, 4, Closed(Numbers(0, 0, 3), BVarNames(4))},
    {"SET_SV", 3, 3, kAxisSets},
    {"SET_SV", 4, 4, kVarNameChoices},
    {"SET_V", 3, 3, kAxisSets},
    {"SET_V", 4, 4, kVarNameChoices},
    {"SET_A", 3, 3, kAxisSets},
    {"SET_A", 4, 4, kVarNameChoices},
    {"SET_D", 3, 3, kAxisSets},
    {"SET_D", 4, 4, kVarNameChoices},
    {"SET_K", 3, 3, kAxisSets},
    {"SET_K", 4, 4, kVarNameChoices},
    {"SET_L", 3, 3, kAxisSets},
    {"SET_L", 4, 4, kVarNameChoices},
    {"SET_AO", 3, 3, kAxisSets},
    {"SET_AO", 4, 4, kVarNameChoices},
    {"FIXED_MOVE", 3, 3, kAxisSets},
    {"FIXED_MOVE", 4, 4, kVarNameChoices},
    {"SET_PULSE", 3, 3, kAxisSets},
    {"SET_PULSE", 4, 4, kVarNameChoices},
    {"CONTINUE_MOVE", 3, 3, kAxisSets},
    {"CONTINUE_MOVE", 4, 4, kVarNameChoices},

    // Interpolation.
    {"AXIS_ASSIGN", 3, 4, kSingleAxis},
    {"AXIS_ASSIGN", 5, 5, Closed(Items(0, "0"), Items(1, "X Y Z U"), BVarNames(5))},
    {"VECTOR_SPEED", 3, 3, Closed(Numbers(0, 0, 11), BVarNames(12))},
    {"SET_VSV", 3, 3, kVarNameChoices},
    {"SET_VV", 3, 3, kVarNameChoices},
    {"SET_VA", 3, 3, kVarNameChoices},
    {"SET_VD", 3, 3, kVarNameChoices},
    {"SET_VK", 3, 3, kVarNameChoices},
    {"SET_VL", 3, 3, kVarNameChoices},
    {"SET_VAO", 3, 3, kVarNameChoices},
    {"LINE_2D", 3, 4, kVarNameChoices},
    {"LINE_3D", 3, 5, kVarNameChoices},
    {"ARC_CW", 3, 6, kVarNameChoices},
    {"ARC_CCW", 3, 6, kVarNameChoices},
    {"CIRCLE_CW", 3, 4, kVarNameChoices},
    {"CIRCLE_CCW", 3, 4, kVarNameChoices},

    // Synchronous action.
    {"SYNC_ACTION", 3, 3, kSingleAxis},
    {"SYNC_ACTION", 4, 4, Closed(Numbers(0, 0, 7), BVarNames(8))},
    {"SYNC_ACTION", 5, 5, kVarNameChoices},
    {"SYNC_ACTION", 6, 6, Closed(Numbers(0, 0, 6), BVarNames(7))},
    {"SYNC_ACTION", 7, 7, Closed(Numbers(0, 0, 2), BVarNames(3))},
    {"SYNC_ACTION", 8, 8, Closed(Numbers(0, 0, 4), BVarNames(5))},
    {"SYNC_ACTION", 9, 10, kLevel},
    {"SYNC_ACTION", 11, 14, Closed(Numbers(0, 0, 20), BVarNames(21))},
    {"SET_COMPARE", 3, 3, kAxisSets},
    {"SET_COMPARE", 4, 5, kLevel},
    {"SET_COMPARE", 6, 6, kVarNameChoices},
    {"GET_LATCH", 3, 3, kSingleAxis},
    {"SET_PRESET", 3, 3, kSingleAxis},
    {"SET_PRESET", 4, 4, kVarNameChoices},
    {"SET_OUT", 3, 3, Closed(Items(0, "X Y"), BVarNames(2))},
    {"SET_OUT", 4, 4, kLevel},
    {"SET_OUT", 5, 5, Closed(Numbers(0, 0, 7), BVarNames(8))},

    // Continuous interpolation and line scan.
    {"RECTANGLE", 3, 4, kSingleAxis},
    {"RECTANGLE", 5, 5, kLevel},
    {"RECTANGLE", 6, 6, Closed(Numbers(0, 0, 7), BVarNames(8))},
    {"RECTANGLE", 7, 7, kLevel},
    {"RECTANGLE", 8, 14, kVarNameChoices},
    {"LINE_2D_INITIAL", 3, 4, kSingleAxis},
    {"LINE_2D_INITIAL", 5, 7, kVarNameChoices},
    {"LINE_2D_CONTINUE", 3, 3, kLevel},
    {"LINE_2D_CONTINUE", 4, 5, kVarNameChoices},
    {"LINE_3D_INITIAL", 3, 5, kSingleAxis},
    {"LINE_3D_INITIAL", 6, 8, kVarNameChoices},
    {"LINE_3D_CONTINUE", 3, 3, kLevel},
    {"LINE_3D_CONTINUE", 4, 6, kVarNameChoices},
    {"MIX_2D_INITIAL", 3, 4, kSingleAxis},
    {"MIX_2D_INITIAL", 5, 5, kLevel},
    {"MIX_2D_INITIAL", 6, 8, kVarNameChoices},
    {"MIX_2D_CONTINUE", 3, 3, kLevel},
    {"MIX_2D_CONTINUE", 4, 4, Closed(Numbers(0, 1, 5), BVarNames(5))},
    {"MIX_2D_CONTINUE", 5, 8, kVarNameChoices},
    {"CONTINUE_INTP", 3, 5, kSingleAxisOnly},
    {"CONTINUE_INTP", 6, 6, Closed(Numbers(0, 0, 1))},
    {"CONTINUE_INTP", 7, 10, kTyped},
    {"HELIX_3D", 3, 5, kSingleAxis},
    {"HELIX_3D", 6, 6, kLevel},
    {"HELIX_3D", 7, 11, kVarNameChoices},
    {"RATIO_INITIAL", 3, 4, kSingleAxis},
    {"RATIO_INITIAL", 5, 7, kVarNameChoices},
    {"RATIO_INITIAL", 8, 9, Closed(Numbers(0, 1, 127), BVarNames(127))},
    {"RATIO_2D", 3, 3, kLevel},
    {"RATIO_2D", 4, 4, kVarNameChoices},
    {"RATIO_2D", 5, 5, kLevel},
    {"LINE_SCAN", 3, 3, Closed(Items(0, "X Y"))},
    {"LINE_SCAN", 4, 4, Closed(Numbers(0, 0, 3))},
    {"LINE_SCAN", 5, 5, Closed(Numbers(0, 0, 1))},
    {"LINE_SCAN", 6, 6, Closed(Numbers(0, 0, 7))},
    {"LINE_SCAN", 7, 7, kTyped},
    {"LINE_SCAN_START", 3, 3, Closed(Items(0, "X Y XY"))},
    {"LINE_SCAN_START", 4, 4, Closed(Numbers(0, 0, 3))},
    {"LINE_SCAN_START", 5, 5, kTyped},
    // The start position shows "0" for an empty cell; the ten offsets are
    // the values of a signed byte, the non-negative ones first, and an
    // empty offset cell chooses none of them.
    {"LINE_SCAN_OFFSET2", 3, 3, With(kTyped, Preselect::ZeroText)},
    {"LINE_SCAN_OFFSET2", 4, 13,
     With(Closed(Numbers(0, 0, 127), Numbers(128, -1, -128)), Preselect::Nothing)},

    // Interrupt and drive/stop.
    {"INTFACTOR_ENABLE", 3, 3, kAxisSets},
    {"INTFACTOR_ENABLE", 4, 4, Closed(Numbers(0, 0, 7), BVarNames(8))},
    {"INTFACTOR_ENABLE", 5, 5, Closed(IsrNames(0))},
    {"INTFACTOR_DISABLE", 3, 3, kAxisSets},
    {"INTFACTOR_DISABLE", 4, 4, Closed(Numbers(0, 0, 7), BVarNames(8))},
    {"GET_RINT_STATE", 3, 3, Closed(Items(0, "1 2 4 8 16 32 64 128"))},
    {"DRV_HOLD", 3, 3, kAxisSets},
    {"DRV_START", 3, 3, kAxisSets},
    {"STOP_WAIT", 3, 3, kAxisSets},
    {"STOP_SLOWLY", 3, 3, kAxisSets},
    {"STOP_SUDDENLY", 3, 3, kAxisSets},
    {"INTP_END", 3, 3, kLevel},

    // Variables and macro programs. A variable to write starts on "VAR0".
    {"READ_bVAR", 3, 3, Closed(BVarNames(0))},
    {"WRITE_bVAR", 3, 3, Closed(BVarNames(0))},
    {"WRITE_bVAR", 4, 4, Closed(Numbers(0, 0, 255))},
    {"READ_VAR", 3, 3, Closed(VarNames(0))},
    {"WRITE_VAR", 3, 3, With(kVarNameChoices, Preselect::FirstItem)},
    {"WRITE_VAR", 4, 4, kTyped},
    {"MP_CREATE", 3, 3, Closed(MpNames(0), IsrNames(157))},
    {"ISR_CREATE", 3, 3, Closed(IsrNames(0))},
    {"MP_CALL", 3, 3, Closed(MpNames(0))},
    {"MP_SET_VAR", 3, 3, With(kVarNameChoices, Preselect::FirstItem)},
    {"MP_SET_VAR", 4, 4, kTyped},
    {"MP_SET_RVAR", 3, 3, With(kVarNameChoices, Preselect::FirstItem)},
    {"MP_VAR_CALCULATE", 3, 3, kVarNameChoices},
    {"MP_VAR_CALCULATE", 4, 4, Closed(Items(0, "+ - * /"))},
    {"MP_VAR_CALCULATE", 5, 6, kVarNameChoices},
    {"MP_FOR", 3, 3, kVarNameChoices},
    {"MP_IF", 3, 3, kVarNameChoices},
    {"MP_IF", 4, 4, Closed(Items(0, "< > <= >= == !="))},
    {"MP_IF", 5, 5, kVarNameChoices},
    {"MP_TIMER", 3, 3, kVarNameChoices},
    {"MP_STOP_WAIT", 3, 3, kAxisSets},
};

// ---------------------------------------------------------------------------
// The table is checked while compiling: every run starts where the one
// before it ended, a command's rows cover its parameter columns from 3 on
// without gap or overlap, and each rule fits its list.

constexpr int kLastTableColumn = 2 + kMaxParameters;

// One more than the number of blanks: "X Y Z U" counts 4. Correct only for texts that pass
// ItemsAreValid.
constexpr int ItemCount(std::string_view items) {
    int count = 1;
    for (char c : items) count += c == ' ' ? 1 : 0;
    return count;
}

// Refuses an empty text and leading, trailing or doubled blanks, each of which would make split()
// produce an empty item.
constexpr bool ItemsAreValid(std::string_view items) {
    if (items.empty() || items.front() == ' ' || items.back() == ' ') return false;
    for (std::size_t i = 1; i < items.size(); ++i)
        if (items[i] == ' ' && items[i - 1] == ' ') return false;
    return true;
}

// Must agree with what AppendRun appends for the same run, since the starts of the following runs
// are checked against these lengths.
constexpr int RunLength(const ItemRun& run) {
    switch (run.kind) {
        case Run::None:
            return 0;
        case Run::AxisSets:
            return static_cast<int>(panels::kAxisSets.size());
        case Run::Numbers:
            // Numbers(128, -1, -128) counts down and still has 1 + 127 = 128 items.
            return (run.first <= run.last ? run.last - run.first : run.first - run.last) + 1;
        case Run::BVarNames:
            return kBVarNames.count();
        case Run::VarNames:
            return kVarNames.count();
        case Run::IsrNames:
            return kIsrNames.count();
        case Run::MpNames:
            return kMpNames.count();
        case Run::Items:
            return ItemCount(run.items);
    }
    return 0;
}

constexpr bool ListIsValid(const ChoiceList& list) {
    int count = 0;
    // Set at the first None place; a used run after it would leave a hole in the list.
    bool ended = false;
    for (const ItemRun& run : list.runs) {
        if (run.kind == Run::None) {
            ended = true;
            continue;
        }
        // For kAxisSets the BVarNames run passes only with start 15, the length of the axis-set
        // run.
        if (ended || run.start != count) return false;
        if (run.kind == Run::Items && !ItemsAreValid(run.items)) return false;
        count += RunLength(run);
    }
    // A closed list needs items and may not use ZeroText; an editable list may have no items only
    // when it does not choose a first item.
    switch (list.overlay) {
        case CellOverlay::Closed:
            return count > 0 && list.preselect != Preselect::ZeroText;
        case CellOverlay::Editable:
            return count > 0 || list.preselect != Preselect::FirstItem;
        default:
            return false;
    }
}

constexpr bool TableIsValid() {
    constexpr std::size_t n = std::size(kCellChoices);
    for (std::size_t i = 0; i < n; ++i) {
        const CellChoiceRow& row = kCellChoices[i];
        // Columns above 2 + kMaxParameters lie past the last parameter column and are refused.
        if (row.command.empty() || row.firstColumn > row.lastColumn ||
            row.lastColumn > kLastTableColumn || !ListIsValid(row.list))
            return false;
        // A row continues its command when the row just before it has the same command; its first
        // column must then follow the previous last one, as SET_HLMT 3..3 then 4..5, and a
        // command's first row must start at column 3. Below, a first row with an earlier row of
        // the same command anywhere above is refused, so no command's rows are split.
        const bool continues = i > 0 && kCellChoices[i - 1].command == row.command;
        if (row.firstColumn != (continues ? kCellChoices[i - 1].lastColumn + 1 : 3)) return false;
        // A command's rows stand together.
        if (!continues)
            for (std::size_t j = 0; j < i; ++j)
                if (kCellChoices[j].command == row.command) return false;
    }
    return true;
}

// A broken rule stops compilation, so FindList, LastChoiceColumn and CellChoiceCommands can rely
// on grouped, gap-free, non-overlapping rows.
static_assert(TableIsValid());
// kCard appears in no table row, so the table check does not reach it.
static_assert(ListIsValid(kCard));

// ---------------------------------------------------------------------------
// Reading the table.

void AppendRun(QStringList& items, const ItemRun& run) {
    switch (run.kind) {
        case Run::None:
            break;
        case Run::AxisSets:
            for (std::string_view axes : panels::kAxisSets) items << Latin1(axes);
            break;
        case Run::Numbers: {
            // Steps towards last in either direction and stops after appending it, so first ==
            // last gives one item and the loop always ends.
            const int step = run.first <= run.last ? 1 : -1;
            for (int n = run.first;; n += step) {
                items << QString::number(n);
                if (n == run.last) break;
            }
            break;
        }
        case Run::BVarNames:
            items << VariableNameList(kBVarNames);
            break;
        case Run::VarNames:
            items << VariableNameList(kVarNames);
            break;
        case Run::IsrNames:
            items << VariableNameList(kIsrNames);
            break;
        case Run::MpNames:
            items << VariableNameList(kMpNames);
            break;
        case Run::Items:
            // ItemsAreValid rules out empty pieces, so each blank-separated piece is one item: "<
            // > <= >= == !=" gives six.
            for (const QString& item : Latin1(run.items).split(u' ')) items << item;
            break;
    }
}

// The combo's answer for the cell text: a text is always shown as it is;
// an empty cell follows the list's rule.
CellChoices Preselected(CellOverlay overlay, QStringList items, Preselect preselect,
                        QStringView cellText) {
    CellChoices choices;
    choices.overlay = overlay;
    choices.items = std::move(items);
    // A non-empty cell is shown as it is, whatever the rule and even when its text is not an item;
    // with kSingleAxis, "Y" gets index 1 and "W" index -1 from indexOf below.
    if (!cellText.isEmpty()) {
        choices.action = CellPreselectAction::ShowText;
        choices.text = cellText.toString();
    } else if (preselect == Preselect::ZeroText) {
        choices.action = CellPreselectAction::ShowText;
        choices.text = QStringLiteral("0");
    } else if (preselect == Preselect::FirstItem && !choices.items.isEmpty()) {
        choices.action = CellPreselectAction::ChooseItem;
        choices.index = 0;
        choices.text = choices.items.front();
        return choices;
    } else {
        return choices;  // LeaveEmpty
    }
    // Reached only from the two ShowText branches: the position of the shown text in the list, or
    // -1 when it is not an item.
    choices.index = static_cast<int>(choices.items.indexOf(choices.text));
    return choices;
}

CellChoices Preselected(const ChoiceList& list, QStringView cellText) {
    QStringList items;
    // Every place is expanded in order, None appending nothing, so item positions match the starts
    // ListIsValid checked.
    for (const ItemRun& run : list.runs) AppendRun(items, run);
    return Preselected(list.overlay, std::move(items), list.preselect, cellText);
}

// Linear scan; columns of one command never overlap, so the first match is the only one. nullptr
// for a column past the command's rows or for a command without rows.
const ChoiceList* FindList(QStringView command, int column) {
    for (const CellChoiceRow& row : kCellChoices)
        if (column >= row.firstColumn && column <= row.lastColumn &&
            SameLatin1(command, row.command))
            return &row.list;
    return nullptr;
}

// Asks the command catalogue, not this table, so a catalogue command without rows here still gets
// the card list in column 2.
bool IsCommand(QStringView command) {
    return FindCommand(command) != nullptr;
}

}  // namespace

// The command-name combo offers the catalogue's names, and an empty cell chooses the first of
// them.
CellChoices CommandNameChoices(QStringView cellText) {
    return Preselected(CellOverlay::CommandName, CommandNameList(), Preselect::FirstItem, cellText);
}

CellChoices CardChoices(QStringView cellText) {
    return Preselected(kCard, cellText);
}

CellChoices CellChoicesFor(QStringView command, int column, QStringView cellText) {
    // Any column below 2, and a text that is no catalogue command, give an empty CellChoices;
    // column 2 is the card list for every command; from column 3 the table decides, and a column
    // past the command's rows also gives an empty result.
    if (column < 2 || !IsCommand(command)) return {};
    if (column == 2) return CardChoices(cellText);
    const ChoiceList* list = FindList(command, column);
    return list ? Preselected(*list, cellText) : CellChoices{};
}

CellOverlay CellChoiceOverlay(QStringView command, int column) {
    // The same decisions as CellChoicesFor, without building the item list.
    if (column < 2 || !IsCommand(command)) return CellOverlay::None;
    if (column == 2) return kCard.overlay;
    const ChoiceList* list = FindList(command, column);
    return list ? list->overlay : CellOverlay::None;
}

int LastChoiceColumn(QStringView command) {
    if (!IsCommand(command)) return 0;
    // Starts at 2, the card column, so a catalogue command without table rows reports 2; rows of a
    // command stand together in ascending columns, so the last match holds the highest column, 14
    // for SYNC_ACTION.
    int last = 2;
    for (const CellChoiceRow& row : kCellChoices)
        if (SameLatin1(command, row.command)) last = row.lastColumn;
    return last;
}

std::vector<std::string_view> CellChoiceCommands() {
    std::vector<std::string_view> commands;
    for (const CellChoiceRow& row : kCellChoices)
        if (commands.empty() || commands.back() != row.command) commands.push_back(row.command);
    return commands;
}

QStringList AxisSetChoiceList() {
    // The empty cell text only makes Preselected choose item 0; the items are the 15 axis sets
    // followed by the bVAR names.
    return Preselected(kAxisSets, {}).items;
}
