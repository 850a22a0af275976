/*
 * Holds the constant table of device commands and the group captions, checks every entry while
 * compiling through a static_assert over constexpr helpers, and answers lookups by position, by
 * exact name and by group number. The check takes each entry in turn: name form and group range,
 * then the name against all earlier entries, then, by send path, either an empty code, width list
 * and register count for the reads or a valid code, a valid width list and a register count that
 * matches the widths. The lookups scan the table in order, and FindCommand hands out pointers into
 * this static table, which live as long as the program.
 */
#include "encoding/command_catalogue.h"

namespace {

// The catalogue, in the order of the command-name list.
// name, code, send path, width codes, registers, group, library export.
constexpr std::array<CommandEntry, kCommandCount> kCatalogue{{
    {"RESET_CARD", "0a0a", SendPath::Fc16, "", 1, 1, "NXK_RESET_CARD"},
    {"CLEAR_CARD_BUFFER", "0a0b", SendPath::Fc16, "", 1, 1, "NXK_CLEAR_CARD_BUFFER"},
    {"SET_PULSE_MODE", "0a0c", SendPath::Fc16, "2 2", 3, 1, "NXK_SET_PULSE_MODE"},
    {"SET_MAX_V", "0a0d", SendPath::Fc16, "2 8", 4, 1, "NXK_SET_MAX_V"},
    {"SET_HLMT", "0a0e", SendPath::Fc16, "2 2 2", 4, 1, "NXK_SET_HLMT"},
    {"LIMITSTOP_MODE", "0a0f", SendPath::Fc16, "2 2", 3, 1, "NXK_LIMITSTOP_MODE"},
    {"SET_NHOME", "0a10", SendPath::Fc16, "2 2", 3, 1, "NXK_SET_NHOME"},
    {"SET_HOME_EDGE", "0a11", SendPath::Fc16, "2 2", 3, 1, "NXK_SET_HOME_EDGE"},
    {"SET_SLMT", "0a12", SendPath::Fc16, "2 8 8 2", 7, 1, "NXK_SET_SLMT"},
    {"CLEAR_SLMT", "0a13", SendPath::Fc16, "2", 2, 1, "NXK_CLEAR_SLMT"},
    {"SET_ENCODER", "0a14", SendPath::Fc16, "2 2 2 2", 5, 1, "NXK_SET_ENCODER"},
    {"SERVO_ON", "0a15", SendPath::Fc16, "2", 2, 1, "NXK_SERVO_ON"},
    {"SERVO_OFF", "0a16", SendPath::Fc16, "2", 2, 1, "NXK_SERVO_OFF"},
    {"SET_ALARM", "0a17", SendPath::Fc16, "2 2 2", 4, 1, "NXK_SET_ALARM"},
    {"SET_INPOS", "0a18", SendPath::Fc16, "2 2 2", 4, 1, "NXK_SET_INPOS"},
    {"SET_FILTER", "0a19", SendPath::Fc16, "2 2 2", 4, 1, "NXK_SET_FILTER"},
    {"VRING_ENABLE", "0a1a", SendPath::Fc16, "2 8", 4, 1, "NXK_VRING_ENABLE"},
    {"VRING_DISABLE", "0a1b", SendPath::Fc16, "2", 2, 1, "NXK_VRING_DISABLE"},
    {"AVTRI_ENABLE", "0a1c", SendPath::Fc16, "2", 2, 1, "NXK_AVTRI_ENABLE"},
    {"AVTRI_DISABLE", "0a1d", SendPath::Fc16, "2", 2, 1, "NXK_AVTRI_DISABLE"},
    {"EXD_MP", "0a1e", SendPath::Fc16, "2 8", 4, 0, "NXK_EXD_MP"},
    {"EXD_FP", "0a1f", SendPath::Fc16, "2 8", 4, 0, "NXK_EXD_FP"},
    {"EXD_CP", "0a20", SendPath::Fc16, "2 8", 4, 0, "NXK_EXD_CP"},
    {"EXD_DISABLE", "0a21", SendPath::Fc16, "2", 2, 0, "NXK_EXD_DISABLE"},
    {"READ_MD", "", SendPath::Library, "", 0, 1, "NXK03_READ_MD"},
    {"WRITE_MD", "0a27", SendPath::Fc16OrLibrary, "8 8 8", 7, 1, "NXK_WRITE_MD"},
    {"SET_LP", "0a28", SendPath::Fc16, "2 8", 4, 2, "NXK_SET_LP"},
    {"GET_LP", "0a29", SendPath::Fc16, "2", 2, 2, "NXK_GET_LP"},
    {"SET_EP", "0a2a", SendPath::Fc16, "2 8", 4, 2, "NXK_SET_EP"},
    {"GET_EP", "0a2b", SendPath::Fc16, "2", 2, 2, "NXK_GET_EP"},
    {"GET_CV", "", SendPath::Fc3Read, "", 0, 0, "NXK03_GET_CV"},
    {"GET_CA", "", SendPath::Fc3Read, "", 0, 0, "NXK03_GET_CA"},
    {"GET_DI", "0a2e", SendPath::Fc16, "2 2", 3, 2, "NXK_GET_DI"},
    {"GET_DI_ALL", "0a31", SendPath::Fc16, "2", 2, 2, "NXK_GET_DI_ALL"},
    {"GET_ERROR", "0a2f", SendPath::Fc16, "", 1, 2, "NXK_GET_ERROR"},
    {"GET_ERROR_CODE", "0a30", SendPath::Fc16, "2", 2, 2, "NXK_GET_ERROR_CODE"},
    {"TORVO_IN", "0a32", SendPath::Fc16, "2", 2, 3, "NXK_TORVO_IN"},
    {"TORVO_OUT", "0a33", SendPath::Fc16, "2 8", 4, 3, "NXK_TORVO_OUT"},
    {"SET_HV", "0a3c", SendPath::Fc16, "2 8", 4, 4, "NXK_SET_HV"},
    {"HOME_LIMIT", "0a3d", SendPath::Fc16, "2 2", 3, 4, "NXK_HOME_LIMIT"},
    {"SET_HOME_MODE", "0a3e", SendPath::Fc16, "2 2 2 2 2 8", 8, 4, "NXK_SET_HOME_MODE"},
    {"HOME_START", "0a3f", SendPath::Fc16, "2", 2, 4, "NXK_HOME_START"},
    {"NORMAL_SPEED", "0a46", SendPath::Fc16, "2 2", 3, 5, "NXK_NORMAL_SPEED"},
    {"SET_SV", "0a47", SendPath::Fc16, "2 8", 4, 5, "NXK_SET_SV"},
    {"SET_V", "0a48", SendPath::Fc16, "2 8", 4, 5, "NXK_SET_V"},
    {"SET_A", "0a49", SendPath::Fc16, "2 8", 4, 5, "NXK_SET_A"},
    {"SET_D", "0a4a", SendPath::Fc16, "2 8", 4, 5, "NXK_SET_D"},
    {"SET_K", "0a4b", SendPath::Fc16, "2 8", 4, 5, "NXK_SET_K"},
    {"SET_L", "0a4c", SendPath::Fc16, "2 8", 4, 5, "NXK_SET_L"},
    {"SET_AO", "0a4d", SendPath::Fc16, "2 8", 4, 5, "NXK_SET_AO"},
    {"FIXED_MOVE", "0a4e", SendPath::Fc16, "2 8", 4, 5, "NXK_FIXED_MOVE"},
    {"SET_PULSE", "0a4f", SendPath::Fc16, "2 8", 4, 5, "NXK_SET_PULSE"},
    {"CONTINUE_MOVE", "0a50", SendPath::Fc16, "2 8", 4, 5, "NXK_CONTINUE_MOVE"},
    {"AXIS_ASSIGN", "0a5a", SendPath::Fc16, "2 2 2", 4, 6, "NXK_AXIS_ASSIGN"},
    {"VECTOR_SPEED", "0a5b", SendPath::Fc16, "2", 2, 6, "NXK_VECTOR_SPEED"},
    {"SET_VSV", "0a5c", SendPath::Fc16, "8", 3, 6, "NXK_SET_VSV"},
    {"SET_VV", "0a5d", SendPath::Fc16, "8", 3, 6, "NXK_SET_VV"},
    {"SET_VA", "0a5e", SendPath::Fc16, "8", 3, 6, "NXK_SET_VA"},
    {"SET_VD", "0a5f", SendPath::Fc16, "8", 3, 6, "NXK_SET_VD"},
    {"SET_VK", "0a60", SendPath::Fc16, "8", 3, 6, "NXK_SET_VK"},
    {"SET_VL", "0a61", SendPath::Fc16, "8", 3, 6, "NXK_SET_VL"},
    {"SET_VAO", "0a62", SendPath::Fc16, "8", 3, 6, "NXK_SET_VAO"},
    {"LINE_2D", "0a63", SendPath::Fc16, "8 8", 5, 6, "NXK_LINE_2D"},
    {"LINE_3D", "0a64", SendPath::Fc16, "8 8 8", 7, 6, "NXK_LINE_3D"},
    {"ARC_CW", "0a65", SendPath::Fc16, "8 8 8 8", 9, 6, "NXK_ARC_CW"},
    {"ARC_CCW", "0a67", SendPath::Fc16, "8 8 8 8", 9, 6, "NXK_ARC_CCW"},
    {"CIRCLE_CW", "0a69", SendPath::Fc16, "8 8", 5, 6, "NXK_CIRCLE_CW"},
    {"CIRCLE_CCW", "0a6a", SendPath::Fc16, "8 8", 5, 6, "NXK_CIRCLE_CCW"},
    {"SYNC_ACTION", "0a6e", SendPath::Fc16, "2 2 8 2 2 2 2 2 2 2 2 2", 14, 8, "NXK_SYNC_ACTION"},
    {"SET_COMPARE", "0a70", SendPath::Fc16, "2 2 2 8", 6, 8, "NXK_SET_COMPARE"},
    {"GET_LATCH", "0a71", SendPath::Fc16, "2", 2, 8, "NXK_GET_LATCH"},
    {"SET_PRESET", "0a72", SendPath::Fc16, "2 8", 4, 8, "NXK_SET_PRESET"},
    {"SET_OUT", "0a73", SendPath::Fc16, "2 2 2", 4, 8, "NXK_SET_OUT"},
    {"RECTANGLE", "0a78", SendPath::Fc16, "2 2 2 2 2 8 8 8 8 8 8 8", 20, 7, "NXK_RECTANGLE"},
    {"LINE_2D_INITIAL", "0a7c", SendPath::Fc16, "2 2 8 8 8", 9, 7, "NXK_LINE_2D_INITIAL"},
    {"LINE_2D_CONTINUE", "0a7e", SendPath::Fc16, "2 8 8", 6, 7, "NXK_LINE_2D_CONTINUE"},
    {"LINE_3D_INITIAL", "0a7f", SendPath::Fc16, "2 2 2 8 8 8", 10, 7, "NXK_LINE_3D_INITIAL"},
    {"LINE_3D_CONTINUE", "0a81", SendPath::Fc16, "2 8 8 8", 8, 7, "NXK_LINE_3D_CONTINUE"},
    {"MIX_2D_INITIAL", "0a82", SendPath::Fc16, "2 2 2 8 8 8", 10, 7, "NXK_MIX_2D_INITIAL"},
    {"MIX_2D_CONTINUE", "0a84", SendPath::Fc16, "2 2 8 8 8 8", 11, 7, "NXK_MIX_2D_CONTINUE"},
    {"CONTINUE_INTP", "0a86", SendPath::Fc16, "2 2 2 2 8 8 8 8", 13, 0, "NXK_CONTINUE_INTP"},
    {"HELIX_3D", "0a88", SendPath::Fc16, "2 2 2 2 8 8 8 8 8", 15, 7, "NXK_HELIX_3D"},
    {"RATIO_INITIAL", "0a8b", SendPath::Fc16, "2 2 8 8 8 2 2", 11, 7, "NXK_RATIO_INITIAL"},
    {"RATIO_2D", "0a8d", SendPath::Fc16, "2 8 2", 5, 7, "NXK_RATIO_2D"},
    {"LINE_SCAN", "0a90", SendPath::Fc16, "2 2 2 2 8", 7, 7, "NXK_LINE_SCAN"},
    {"LINE_SCAN_START", "0a91", SendPath::Fc16, "2 2 8", 5, 7, "NXK_LINE_SCAN_START"},
    {"LINE_SCAN_OFFSET2", "0a93", SendPath::Fc16, "8 2 2 2 2 2 2 2 2 2 2 1", 13, 7,
     "NXK_LINE_SCAN_OFFSET2"},
    {"ENABLE_INT", "0aaa", SendPath::Fc16, "", 1, 9, "NXK_ENABLE_INT"},
    {"DISABLE_INT", "0aab", SendPath::Fc16, "", 1, 9, "NXK_DISABLE_INT"},
    {"INTFACTOR_ENABLE", "0aac", SendPath::Fc16, "2 2 2", 4, 9, "NXK_INTFACTOR_ENABLE"},
    {"INTFACTOR_DISABLE", "0aad", SendPath::Fc16, "2 2", 3, 9, "NXK_INTFACTOR_DISABLE"},
    {"ENABLE_RINT", "0aae", SendPath::Fc16, "", 1, 9, "NXK_ENABLE_RINT"},
    {"DISABLE_RINT", "0aaf", SendPath::Fc16, "", 1, 9, "NXK_DISABLE_RINT"},
    {"GET_RINT_STATE", "", SendPath::Fc4Read, "", 0, 9, ""},
    {"DRV_HOLD", "0ab4", SendPath::Fc16, "2", 2, 10, "NXK_DRV_HOLD"},
    {"DRV_START", "0ab5", SendPath::Fc16, "2", 2, 10, "NXK_DRV_START"},
    {"STOP_WAIT", "0ab6", SendPath::Fc16, "2", 2, 10, ""},
    {"STOP_SLOWLY", "0ab7", SendPath::Fc16, "2", 2, 10, "NXK_STOP_SLOWLY"},
    {"STOP_SUDDENLY", "0ab8", SendPath::Fc16, "2", 2, 10, "NXK_STOP_SUDDENLY"},
    {"VSTOP_SLOWLY", "0ab9", SendPath::Fc16, "", 1, 10, "NXK_VSTOP_SLOWLY"},
    {"VSTOP_SUDDENLY", "0aba", SendPath::Fc16, "", 1, 10, "NXK_VSTOP_SUDDENLY"},
    {"CLEAR_STOP", "0abb", SendPath::Fc16, "", 1, 10, "NXK_CLEAR_STOP"},
    {"INTP_END", "0abc", SendPath::Fc16, "2", 2, 10, "NXK_INTP_END"},
    {"LOAD_INITIAL", "0ac8", SendPath::Fc16, "", 1, 1, "NXK_LOAD_INITIAL"},
    {"READ_bVAR", "", SendPath::Fc3Read, "", 0, 1, "NXK03_READ_bVAR"},
    {"WRITE_bVAR", "0a23", SendPath::Fc16, "2 2", 3, 1, "NXK_WRITE_bVAR"},
    {"READ_VAR", "", SendPath::Fc3Read, "", 0, 1, "NXK03_READ_VAR"},
    {"WRITE_VAR", "0a25", SendPath::Fc16, "8 8", 5, 1, "NXK_WRITE_VAR"},
    {"MP_CREATE", "0ac9", SendPath::Fc16, "2", 2, 11, "NXK_MP_CREATE"},
    {"MP_CLOSE", "0aca", SendPath::Fc16, "", 1, 11, "NXK_MP_CLOSE"},
    {"ISR_CREATE", "0ac9", SendPath::Fc16, "2", 2, 11, ""},
    {"ISR_CLOSE", "0aca", SendPath::Fc16, "", 1, 11, ""},
    {"MP_CALL", "0acb", SendPath::Fc16, "2", 2, 11, "NXK_MP_CALL"},
    {"MP_SET_VAR", "0ad2", SendPath::Fc16, "8 8", 5, 11, "NXK_MP_SET_VAR"},
    {"MP_SET_RVAR", "0ad3", SendPath::Fc16, "8", 3, 11, "NXK_MP_SET_RVAR"},
    {"MP_VAR_CALCULATE", "0ad4", SendPath::Fc16, "8 2 8 8", 8, 11, "NXK_MP_VAR_CALCULATE"},
    {"MP_FOR", "0ad5", SendPath::Fc16, "8", 3, 11, "NXK_MP_FOR"},
    {"MP_NEXT", "0ad6", SendPath::Fc16, "", 1, 11, "NXK_MP_NEXT"},
    {"MP_IF", "0ad7", SendPath::Fc16, "8 4 8", 6, 11, "NXK_MP_IF"},
    {"MP_ELSE", "0ad8", SendPath::Fc16, "", 1, 11, "NXK_MP_ELSE"},
    {"MP_IF_END", "0ad9", SendPath::Fc16, "", 1, 11, "NXK_MP_IF_END"},
    {"MP_TIMER", "0ada", SendPath::Fc16, "8", 3, 11, "NXK_MP_TIMER"},
    {"MP_STOP_WAIT", "0adb", SendPath::Fc16, "2", 2, 11, "NXK_MP_STOP_WAIT"},
    {"MP_SET_RINT", "0adc", SendPath::Fc16, "", 1, 11, "NXK_MP_SET_RINT"},
}};

// Element g - 1 is the caption of group g, so the eleven captions follow the order of the group
// combo.
constexpr std::array<std::string_view, kCommandGroupCount> kGroupCaptions{
    "Basic Setting Functions",      "Status Functions",
    "Torvo DIO Functions",          "Automatic Homing Functions",
    "Single Axis Motion Functions", "Interpolation Functions",
    "Continuous Interpolation",     "Synchronous Action",
    "Interrupt Control Functions",  "Other Functions",
    "Macro Program Functions",
};

// The table is checked while compiling: a typing slip in a code, a width
// list or a register count does not build.

constexpr bool IsReadPath(SendPath path) {
    // The reads carry no code, widths or registers. Library counts as a read here, while
    // Fc16OrLibrary does not, so WRITE_MD is checked like a frame command.
    return path == SendPath::Fc3Read || path == SendPath::Fc4Read || path == SendPath::Library;
}

// Only lower-case hex is accepted: 'A' to 'F' and any other character give -1, so a code written
// as "0A48" fails CodeIsValid.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Expects digits already checked by CodeIsValid. For "0a48" the value runs 0, 10, 164, 2632, which
// is 0x0A48. An empty code leaves the loop unrun and gives 0.
constexpr int ParseCode(std::string_view code) {
    int value = 0;
    for (char c : code) value = value * 16 + HexDigit(c);
    return value;
}

// A code is exactly four lower-case hex digits between 0x0A0A and 0x0ADC, the first and the last
// code of the table. Codes are not checked for uniqueness: MP_CREATE and ISR_CREATE both carry
// 0ac9.
constexpr bool CodeIsValid(std::string_view code) {
    if (code.size() != 4) return false;
    for (char c : code)
        if (HexDigit(c) < 0) return false;
    const int value = ParseCode(code);
    return value >= 0x0A0A && value <= 0x0ADC;
}

// A width list holds width digits at the even positions and single blanks at the odd ones, so its
// length is odd and at most 23 characters, which is twelve parameters. "2 8" has '2' at 0, a blank
// at 1 and '8' at 2. The empty list is valid and means no parameters. '1' is accepted as a digit,
// as in the last parameter of LINE_SCAN_OFFSET2.
constexpr bool WidthsAreValid(std::string_view widths) {
    if (widths.empty()) return true;
    if (widths.size() % 2 != 1 || widths.size() > 2 * kMaxParameters - 1) return false;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const char c = widths[i];
        if (i % 2 == 1 ? c != ' ' : (c != '1' && c != '2' && c != '4' && c != '8')) return false;
    }
    return true;
}

// Counts one register for the code, two for each width 8, none for width 1 and one for every other
// width, width 4 included. RATIO_2D ("2 8 2") gives 1 + 1 + 2 + 1 = 5. LINE_SCAN_OFFSET2 gives 1 +
// 2 + ten times 1 + 0 = 13. Both match their table entries.
constexpr int FrameRegisters(const CommandEntry& e) {
    int registers = 1;
    for (int k = 1; k <= e.parameterCount(); ++k) {
        const int w = e.widthCode(k);
        registers += w == kWidthDouble ? 2 : (w == kWidthNotSent ? 0 : 1);
    }
    return registers;
}

// Accepts capital letters, digits, underscores and the lower-case 'b' alone, so READ_bVAR passes
// and any other lower-case letter fails. An empty name fails.
constexpr bool NameIsValid(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == 'b'))
            return false;
    return true;
}

// The group may be 0, for a command with no tree node, up to kCommandGroupCount. Each name is
// compared with every earlier entry, so a duplicate name fails. This quadratic scan runs only
// while compiling.
constexpr bool CatalogueIsValid() {
    for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
        const CommandEntry& e = kCatalogue[i];
        if (!NameIsValid(e.name) || e.group < 0 || e.group > kCommandGroupCount) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kCatalogue[j].name == e.name) return false;
        if (IsReadPath(e.path)) {
            if (!e.code.empty() || !e.widths.empty() || e.registers != 0) return false;
        } else if (!CodeIsValid(e.code) || !WidthsAreValid(e.widths) ||
                   e.registers != FrameRegisters(e)) {
            return false;
        }
    }
    return true;
}

// Any entry that fails turns into a build error, so the runtime lookups below never meet a
// malformed entry.
static_assert(CatalogueIsValid());

}  // namespace

// All twelve slots are filled, and the slots past the parameter count hold kWidthNotSent. For "2
// 8" the result is 2, 8 and then ten times 1.
std::array<int, kMaxParameters> CommandEntry::widthCodes() const {
    std::array<int, kMaxParameters> codes{};
    for (int k = 1; k <= kMaxParameters; ++k) codes[k - 1] = widthCode(k);
    return codes;
}

// Reads have an empty code and give 0. Every valid code is at most 0x0ADC, so the cast to uint16_t
// keeps it whole.
uint16_t CommandEntry::codeValue() const {
    return static_cast<uint16_t>(ParseCode(code));
}

// The span views the static table itself, in the order of the command-name list.
std::span<const CommandEntry> CommandCatalogue() {
    return kCatalogue;
}

// Compares the text with each name as Latin-1, case-sensitive and untrimmed, and returns the first
// match. The compile-time check makes names unique, so at most one entry can match.
const CommandEntry* FindCommand(QStringView name) {
    for (const CommandEntry& e : kCatalogue)
        if (name.compare(QLatin1String(e.name.data(), e.name.size()), Qt::CaseSensitive) == 0)
            return &e;
    return nullptr;
}

// Gives an empty text both for an unknown name and for a read, since a read's code is empty.
QString CommandCode(QStringView name) {
    const CommandEntry* e = FindCommand(name);
    return e ? e->codeText() : QString();
}

// The empty text at position 0 shifts every name by one: catalogue element i is at position i + 1,
// and the list has 125 entries.
QStringList CommandNameList() {
    QStringList names{QString()};
    for (const CommandEntry& e : kCatalogue) names << e.nameText();
    return names;
}

// Group g reads kGroupCaptions[g - 1]. Group 0 (no tree node) and any number outside 1 to 11 give
// an empty text before the array is indexed.
QString CommandGroupCaption(int group) {
    if (group < 1 || group > kCommandGroupCount) return QString();
    const std::string_view caption = kGroupCaptions[group - 1];
    return QString::fromLatin1(caption.data(), caption.size());
}
