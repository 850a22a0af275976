/*
 * Keeps the batch run's fixed tables and the check built on them: routine line limits by family
 * and number range, the line cost of each command inside a routine, retired names refused there,
 * and the message templates. GetMaxFunctionLines and GetFunctionLineCost read the first tables.
 * CheckBatchBlocks walks the rows once: it opens a block on a CREATE row with the routine's limit,
 * charges each named row's cost and closes on the matching CLOSE. Each message becomes a box
 * through BatchMessageBox, which fills in the open block's routine name, the row's command name
 * and the 1-based row number.
 */
#include "command_table/batch_run.h"

#include <algorithm>
#include <cstdint>

#include "platform/latin1_text.h"
#include "platform/number_text.h"

namespace {

// clang-format off
constexpr RoutineLimitEntry kRoutineLimits[] = {
    {"MP", 1, 40, 8},     {"MP", 41, 90, 16},   {"MP", 91, 130, 32},
    {"MP", 131, 150, 64}, {"MP", 151, 155, 128}, {"MP", 156, 157, 512},
    {"ISR", 1, 6, 8},     {"ISR", 7, 15, 16},   {"ISR", 16, 18, 32},
    {"ISR", 19, 20, 64},
};
// clang-format on

// How a routine name is read: the family whose name begins with prefix has
// its number from character numberAt on ("MP12", "ISR3"; the R is skipped,
// not compared).
struct RoutineFamily {
    std::string_view family;
    std::string_view prefix;
    // Index where the number starts: "MP12" reads "12" from index 2 and "ISR12" reads "12" from
    // index 3, giving 8 and 16 lines by the limit table.
    int numberAt;
};
constexpr RoutineFamily kRoutineFamilies[] = {{"MP", "MP", 2}, {"ISR", "IS", 3}};

// Cost 0 marks the commands CheckBatchBlocks refuses inside a block; a cost above 1 takes that
// many of the routine's lines, such as ARC_CW 2, HELIX_3D 3 and RECTANGLE 4. A name found in
// neither this table nor kRetiredNames costs 1.
constexpr LineCostEntry kLineCosts[] = {
    {"RESET_CARD", 0},
    {"CLEAR_CARD_BUFFER", 0},
    {"SET_PULSE_MODE", 1},
    {"SET_MAX_V", 1},
    {"SET_HLMT", 1},
    {"LIMITSTOP_MODE", 1},
    {"SET_NHOME", 1},
    {"SET_HOME_EDGE", 1},
    {"SET_SLMT", 1},
    {"CLEAR_SLMT", 1},
    {"SET_ENCODER", 1},
    {"SERVO_ON", 1},
    {"SERVO_OFF", 1},
    {"SET_ALARM", 1},
    {"SET_INPOS", 1},
    {"SET_FILTER", 1},
    {"VRING_ENABLE", 1},
    {"VRING_DISABLE", 1},
    {"AVTRI_ENABLE", 1},
    {"AVTRI_DISABLE", 1},
    {"EXD_MP", 0},
    {"EXD_FP", 0},
    {"EXD_CP", 0},
    {"EXD_DISABLE", 0},
    {"READ_MD", 0},
    {"WRITE_MD", 0},
    {"SET_LP", 1},
    {"GET_LP", 1},
    {"SET_EP", 1},
    {"GET_EP", 1},
    {"GET_CV", 0},
    {"GET_CA", 0},
    {"GET_DI", 1},
    {"GET_DI_ALL", 1},
    {"GET_ERROR", 1},
    {"GET_ERROR_CODE", 1},
    {"TORVO_IN", 1},
    {"TORVO_OUT", 1},
    {"SET_HV", 1},
    {"HOME_LIMIT", 1},
    {"SET_HOME_MODE", 1},
    {"HOME_START", 1},
    {"NORMAL_SPEED", 1},
    {"SET_SV", 1},
    {"SET_V", 1},
    {"SET_A", 1},
    {"SET_D", 1},
    {"SET_K", 1},
    {"SET_L", 1},
    {"SET_AO", 1},
    {"FIXED_MOVE", 1},
    {"SET_PULSE", 1},
    {"CONTINUE_MOVE", 1},
    {"AXIS_ASSIGN", 1},
    {"VECTOR_SPEED", 1},
    {"SET_VSV", 1},
    {"SET_VV", 1},
    {"SET_VA", 1},
    {"SET_VD", 1},
    {"SET_VK", 1},
    {"SET_VL", 1},
    {"SET_VAO", 1},
    {"LINE_2D", 1},
    {"LINE_3D", 1},
    {"ARC_CW", 2},
    {"ARC_CCW", 2},
    {"CIRCLE_CW", 1},
    {"CIRCLE_CCW", 1},
    {"SYNC_ACTION", 2},
    {"SET_COMPARE", 1},
    {"GET_LATCH", 1},
    {"SET_PRESET", 1},
    {"SET_OUT", 1},
    {"RECTANGLE", 4},
    {"LINE_2D_INITIAL", 2},
    {"LINE_2D_CONTINUE", 1},
    {"LINE_3D_INITIAL", 2},
    {"LINE_3D_CONTINUE", 1},
    {"MIX_2D_INITIAL", 2},
    {"MIX_2D_CONTINUE", 2},
    {"CONTINUE_INTP", 0},
    {"HELIX_3D", 3},
    {"RATIO_INITIAL", 2},
    {"RATIO_2D", 1},
    {"LINE_SCAN", 0},
    {"LINE_SCAN_START", 0},
    {"LINE_SCAN_OFFSET2", 0},
    {"ENABLE_INT", 1},
    {"DISABLE_INT", 1},
    {"INTFACTOR_ENABLE", 1},
    {"INTFACTOR_DISABLE", 1},
    {"ENABLE_RINT", 0},
    {"DISABLE_RINT", 0},
    {"GET_RINT_STATE", 0},
    {"DRV_HOLD", 1},
    {"DRV_START", 1},
    {"STOP_WAIT", 0},
    {"STOP_SLOWLY", 1},
    {"STOP_SUDDENLY", 1},
    {"VSTOP_SLOWLY", 1},
    {"VSTOP_SUDDENLY", 1},
    {"CLEAR_STOP", 1},
    {"INTP_END", 1},
    {"LOAD_INITIAL", 0},
    {"READ_bVAR", 0},
    {"WRITE_bVAR", 0},
    {"READ_VAR", 0},
    {"WRITE_VAR", 0},
    {"MP_CREATE", 1},
    {"MP_CLOSE", 1},
    {"ISR_CREATE", 1},
    {"ISR_CLOSE", 1},
    {"MP_CALL", 1},
    {"MP_SET_VAR", 1},
    {"MP_SET_RVAR", 1},
    {"MP_VAR_CALCULATE", 1},
    {"MP_FOR", 1},
    {"MP_NEXT", 1},
    {"MP_IF", 1},
    {"MP_ELSE", 1},
    {"MP_IF_END", 1},
    {"MP_TIMER", 1},
    {"MP_STOP_WAIT", 1},
    {"MP_SET_RINT", 1},
};

// Searched after kLineCosts; without this list these texts would fall through to the default cost
// of 1 and pass inside a block.
constexpr std::string_view kRetiredNames[] = {"GET_FREE_BUFFER", "CONTINUE_INTP_ARRAY"};

// The texts of the messages; {routine}, {name} and {row} stand for the
// routine name of the open block, the row's command name and the row number.
struct MessageText {
    BatchMessage message;
    std::string_view text;
    std::string_view title;  // empty: the default title
    MsgIcon icon;
};

// The placeholders differ by message: CommandNotInMacro and CommandNotInIsr use {routine} and
// {name}, the other block errors {routine} alone, and SendStopped only {row}; arguments a template
// does not name are ignored.
constexpr MessageText kMessages[] = {
    {BatchMessage::CommandNotInMacro, "RTC command - {name} doesn't support {routine} routine",
     "MP Error", MsgIcon::Critical},
    {BatchMessage::NestedMpCreate,
     "Additional \"MP_CREATE\" isn't allowed within {routine} routine!", "Error MP",
     MsgIcon::Critical},
    {BatchMessage::IsrCreateInMacro, "\"ISR_CREATE\" isn't allowed within {routine} routine!",
     "Error MP", MsgIcon::Critical},
    {BatchMessage::IsrCloseInMacro, "\"ISR_CLOSE\" isn't allowed within {routine} routine!",
     "Error MP", MsgIcon::Critical},
    {BatchMessage::MacroOverLimit,
     "Exceed maximum function lines of {routine}. Also check if lack of \"MP_CLOSE\"!\r\n"
     "Refer to FLine Table or check the functions occupying more than one line.",
     "Exceed Max Function Lines", MsgIcon::Critical},
    {BatchMessage::MacroOpenAtLastRow, "Lack \"MP_CLOSE\" behind {routine} routine!", "MP Error",
     MsgIcon::Critical},
    {BatchMessage::MacroOpenAtEnd, "Lack \"MP_CLOSE\" in the end of {routine} routine!", "MP Error",
     MsgIcon::Critical},
    {BatchMessage::CommandNotInIsr, "RTC command - {name} doesn't support {routine} routine",
     "ISR Error", MsgIcon::Critical},
    {BatchMessage::NestedIsrCreate,
     "Additional \"ISR_CREATE\" isn't allowed within {routine} routine!", "ISR Error",
     MsgIcon::Critical},
    {BatchMessage::MpCreateInIsr, "\"MP_CREATE\" isn't allowed within {routine} routine!",
     "ISR Error", MsgIcon::Critical},
    {BatchMessage::MpCloseInIsr, "\"MP_CLOSE\" isn't allowed within {routine} routine!",
     "ISR Error", MsgIcon::Critical},
    {BatchMessage::MpCallInIsr, "\"MP_CALL\" isn't allowed within {routine} routine!", "ISR Error",
     MsgIcon::Critical},
    {BatchMessage::IsrOverLimit,
     "Exceed maximum function lines of {routine}. Also check if lack of \"ISR_CLOSE\"!\r\n"
     "Refer to FLine Table or check the functions occupying more than one line.",
     "Exceed Max Function Lines", MsgIcon::Critical},
    {BatchMessage::IsrOpenAtEnd, "Lack \"ISR_CLOSE\" in the end of {routine} routine!", "ISR Error",
     MsgIcon::Critical},
    {BatchMessage::SendStopped,
     "Due to an incorrect function parameter in \n line {row} the remaining macro programm "
     "will\nnot be send to the K306 module.",
     "", MsgIcon::None},
};

const MessageText& TextOf(BatchMessage message) {
    for (const MessageText& m : kMessages)
        if (m.message == message) return m;
    return kMessages[0];  // not reached: every message has its text
}

}  // namespace

std::span<const RoutineLimitEntry> RoutineLimitTable() {
    return kRoutineLimits;
}

std::span<const LineCostEntry> LineCostTable() {
    return kLineCosts;
}

std::span<const std::string_view> RetiredNamesWithoutRoutineSupport() {
    return kRetiredNames;
}

int16_t GetMaxFunctionLines(QStringView routineName) {
    // For "MP150" the prefix "MP" matches, the rest "150" lies in 131..150 and the limit is 64;
    // "MP158" lies past every MP range and gives 0.
    for (const RoutineFamily& f : kRoutineFamilies) {
        if (!routineName.startsWith(
                QLatin1String(f.prefix.data(), static_cast<qsizetype>(f.prefix.size()))))
            continue;
        // A fraction lies between the ranges and so gives 0.
        const double number =
            LeadingNumber(routineName.mid(std::min<qsizetype>(f.numberAt, routineName.size())));
        // The clamp keeps mid() inside a short name: a bare "MP" or "IS" reads an empty rest,
        // which has no number, reads 0 and so matches no range.
        for (const RoutineLimitEntry& e : kRoutineLimits)
            if (e.family == f.family && number >= e.first && number <= e.last) return e.lines;
        // A matching prefix ends the search even without a range, so a name starting "MP" is never
        // tried as an ISR name.
        return 0;
    }
    return 0;
}

int16_t GetFunctionLineCost(QStringView name) {
    // Exact comparison against every catalogue name: "ARC_CW" gives 2, "READ_MD" gives 0, and a
    // text such as "MY_TEXT" in neither table gives 1. CheckBatchBlocks asks only for non-empty
    // names.
    for (const LineCostEntry& e : kLineCosts)
        if (SameLatin1(name, e.name)) return e.cost;
    for (std::string_view retired : kRetiredNames)
        if (SameLatin1(name, retired)) return 0;
    return 1;
}

MessageRequest BatchMessageBox(BatchMessage message, QStringView routine, QStringView name,
                               int row) {
    const MessageText& m = TextOf(message);
    // One pass over the template, so that a routine or command text that
    // itself holds a placeholder is shown as it is.
    QString text;
    const QString tmpl = Latin1(m.text);
    // With routine "MP3", "Lack "MP_CLOSE" behind {routine} routine!" becomes "Lack "MP_CLOSE"
    // behind MP3 routine!"; text that matches no placeholder, a lone "{" included, is copied one
    // character at a time.
    for (qsizetype i = 0; i < tmpl.size();) {
        const QStringView rest = QStringView(tmpl).mid(i);
        if (rest.startsWith(u"{routine}")) {
            text += routine;
            // Skip the nine characters of "{routine}"; the 6 and 5 below are the lengths of
            // "{name}" and "{row}", and a wrong count would copy part of the placeholder.
            i += 9;
        } else if (rest.startsWith(u"{name}")) {
            text += name;
            i += 6;
        } else if (rest.startsWith(u"{row}")) {
            text += QString::number(row);
            i += 5;
        } else {
            text += tmpl[i++];
        }
    }
    return {text, Latin1(m.title), MsgButtons::Ok, m.icon};
}

namespace {

// "Batch run stopped at row <row>: <reason>."
QString StoppedAtRow(int row, const char* reason) {
    return QStringLiteral("Batch run stopped at row ") + QString::number(row) +
           QStringLiteral(": ") + QLatin1String(reason) + QLatin1Char('.');
}

}  // namespace

QString BatchStoppedText(int row) {
    return StoppedAtRow(row, "no reply");
}

QString BatchConnectionLostText(int row) {
    return StoppedAtRow(row, "connection lost");
}

BatchCheckResult CheckBatchBlocks(std::span<const BatchCheckRow> rows) {
    BatchCheckResult result;
    // At most one of inMacro and inIsr is true: each section opens a block only when neither is
    // set, and a CREATE of either kind inside an open block stops the check.
    bool inMacro = false;
    bool inIsr = false;
    // Lines still free in the open block: set from the routine's limit on the CREATE row, which is
    // not charged itself, and lowered by each named row's cost.
    int linesLeft = 0;
    std::size_t createRow = 0;  // index of the open block's CREATE row

    // Every message is raised inside a block, so rows[createRow] is that block's CREATE row;
    // result.row is 1-based, so rows[0] is reported as row 1.
    const auto report = [&](std::size_t i, BatchMessage message, bool send) {
        result.send = send;
        result.row = static_cast<int>(i) + 1;
        result.message = message;
        result.box = BatchMessageBox(message, rows[createRow].routine, rows[i].name, result.row);
    };
    const auto stop = [&](std::size_t i, BatchMessage message) {
        report(i, message, false);
        return result;
    };

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString& name = rows[i].name;
        const bool lastRow = i + 1 == rows.size();

        // Macro-program blocks.
        if (SameLatin1(name, "MP_CREATE") && !inMacro && !inIsr) {
            // For "MP3" linesLeft starts at 8; an unknown routine name gives 0, so the block's
            // first named row of cost 1 or more goes below zero and stops with MacroOverLimit.
            createRow = i;
            linesLeft = GetMaxFunctionLines(rows[i].routine);
            inMacro = true;
        } else if (inMacro && !name.isEmpty()) {
            // Cost 0 is refused before any name test; MP_CREATE, ISR_CREATE and ISR_CLOSE cost 1,
            // so they are charged first and reach their own messages only while linesLeft is not
            // negative, else MacroOverLimit.
            const int cost = GetFunctionLineCost(name);
            if (cost == 0) return stop(i, BatchMessage::CommandNotInMacro);
            linesLeft -= cost;
            // MP_CLOSE may bring linesLeft to exactly 0, while any other row needs more than 0
            // left after its cost: with a limit of 8, seven one-line commands leave 1 and MP_CLOSE
            // closes at 0, but an eighth command would reach 0 and stop with MacroOverLimit.
            if (SameLatin1(name, "MP_CLOSE") && linesLeft >= 0) {
                inMacro = false;
            } else if (SameLatin1(name, "MP_CREATE") && linesLeft >= 0) {
                return stop(i, BatchMessage::NestedMpCreate);
            } else if (SameLatin1(name, "ISR_CREATE") && linesLeft >= 0) {
                return stop(i, BatchMessage::IsrCreateInMacro);
            } else if (SameLatin1(name, "ISR_CLOSE") && linesLeft >= 0) {
                return stop(i, BatchMessage::IsrCloseInMacro);
            } else if (linesLeft <= 0) {
                return stop(i, BatchMessage::MacroOverLimit);
            } else if (lastRow) {
                // Shown, and the table is sent all the same.
                report(i, BatchMessage::MacroOpenAtLastRow, true);
                inMacro = false;
            }
        } else if (inMacro && name.isEmpty()) {
            if (lastRow && linesLeft > 0) return stop(i, BatchMessage::MacroOpenAtEnd);
        }

        // Interrupt-routine blocks.
        if (SameLatin1(name, "ISR_CREATE") && !inMacro && !inIsr) {
            createRow = i;
            linesLeft = GetMaxFunctionLines(rows[i].routine);
            inIsr = true;
        } else if (inIsr && !name.isEmpty()) {
            // The macro section opens only when no interrupt routine is open, so an MP_CREATE here
            // reaches the tests below and, while linesLeft stays non-negative, stops with
            // MpCreateInIsr instead of opening a macro.
            const int cost = GetFunctionLineCost(name);
            if (cost == 0) return stop(i, BatchMessage::CommandNotInIsr);
            linesLeft -= cost;
            if (SameLatin1(name, "ISR_CLOSE") && linesLeft >= 0) {
                inIsr = false;
            } else if (SameLatin1(name, "ISR_CREATE") && linesLeft >= 0) {
                return stop(i, BatchMessage::NestedIsrCreate);
            } else if (SameLatin1(name, "MP_CREATE") && linesLeft >= 0) {
                return stop(i, BatchMessage::MpCreateInIsr);
            } else if (SameLatin1(name, "MP_CLOSE") && linesLeft >= 0) {
                return stop(i, BatchMessage::MpCloseInIsr);
            } else if (SameLatin1(name, "MP_CALL") && linesLeft >= 0) {
                return stop(i, BatchMessage::MpCallInIsr);
            } else if (linesLeft <= 0) {
                return stop(i, BatchMessage::IsrOverLimit);
            }
        } else if (inIsr && name.isEmpty()) {
            // Only an empty last row reports an open interrupt routine; a named last row that fits
            // the limit leaves the block open without a message, and the table is sent.
            if (lastRow && linesLeft > 0) return stop(i, BatchMessage::IsrOpenAtEnd);
        }
    }
    return result;
}
