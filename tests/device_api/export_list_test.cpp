// The library's dynamic symbol table holds exactly its exports: the plain
// C names, the two host hooks and the nine C++ names, and nothing else (no
// standard-library or libsodium symbol, no helper).
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "library_path.h"

namespace {

// The plain C exports, by group. The test checks that there are 159 of them, so adding an export
// means adding its name here and raising that count.
const char* const kPlainNames[] = {
    // Connection and raw exchange.
    "NXK_Connect", "NXK_DisConnect", "NXK_Connection_State", "NXK_Set_DebugMode", "NXK_MODBUS_CMD",
    "NXK_MODBUS_CMD_DEBUG",
    // Device commands.
    "NXK_RESET_CARD", "NXK_CLEAR_CARD_BUFFER", "NXK_GET_ERROR", "NXK_ENABLE_INT", "NXK_DISABLE_INT",
    "NXK_ENABLE_RINT", "NXK_DISABLE_RINT", "NXK_VSTOP_SLOWLY", "NXK_VSTOP_SUDDENLY",
    "NXK_CLEAR_STOP", "NXK_LOAD_INITIAL", "NXK_MP_CLOSE", "NXK_MP_NEXT", "NXK_MP_ELSE",
    "NXK_MP_IF_END", "NXK_MP_SET_RINT", "NXK_CLEAR_SLMT", "NXK_SERVO_ON", "NXK_SERVO_OFF",
    "NXK_VRING_DISABLE", "NXK_AVTRI_ENABLE", "NXK_AVTRI_DISABLE", "NXK_EXD_DISABLE", "NXK_GET_LP",
    "NXK_GET_EP", "NXK_GET_ERROR_CODE", "NXK_GET_DI_ALL", "NXK_TORVO_IN", "NXK_HOME_START",
    "NXK_VECTOR_SPEED", "NXK_GET_LATCH", "NXK_DRV_HOLD", "NXK_DRV_START", "NXK_STOP_SLOWLY",
    "NXK_STOP_SUDDENLY", "NXK_INTP_END", "NXK_MP_CREATE", "NXK_MP_CALL", "NXK_MP_STOP_WAIT",
    "NXK_SET_PULSE_MODE", "NXK_LIMITSTOP_MODE", "NXK_SET_NHOME", "NXK_SET_HOME_EDGE",
    "NXK_WRITE_bVAR", "NXK_GET_DI", "NXK_HOME_LIMIT", "NXK_NORMAL_SPEED", "NXK_INTFACTOR_DISABLE",
    "NXK_SET_HLMT", "NXK_SET_ALARM", "NXK_SET_INPOS", "NXK_SET_FILTER", "NXK_AXIS_ASSIGN",
    "NXK_SET_OUT", "NXK_INTFACTOR_ENABLE", "NXK_SET_ENCODER", "NXK_SET_MAX_V", "NXK_VRING_ENABLE",
    "NXK_EXD_MP", "NXK_EXD_FP", "NXK_EXD_CP", "NXK_SET_LP", "NXK_SET_EP", "NXK_TORVO_OUT",
    "NXK_SET_HV", "NXK_SET_SV", "NXK_SET_V", "NXK_SET_A", "NXK_SET_D", "NXK_SET_K", "NXK_SET_L",
    "NXK_SET_AO", "NXK_FIXED_MOVE", "NXK_SET_PULSE", "NXK_CONTINUE_MOVE", "NXK_SET_PRESET",
    "NXK_RATIO_2D", "NXK_LINE_2D_CONTINUE", "NXK_SET_SLMT", "NXK_LINE_3D_CONTINUE",
    "NXK_LINE_SCAN_START", "NXK_LINE_2D_INITIAL", "NXK_MIX_2D_CONTINUE", "NXK_RATIO_INITIAL",
    "NXK_SYNC_ACTION", "NXK_SET_COMPARE", "NXK_LINE_3D_INITIAL", "NXK_MIX_2D_INITIAL",
    "NXK_LINE_SCAN", "NXK_CONTINUE_INTP", "NXK_HELIX_3D", "NXK_SET_HOME_MODE", "NXK_RECTANGLE",
    "NXK_SET_VSV", "NXK_SET_VV", "NXK_SET_VA", "NXK_SET_VD", "NXK_SET_VK", "NXK_SET_VL",
    "NXK_SET_VAO", "NXK_MP_SET_RVAR", "NXK_MP_FOR", "NXK_MP_TIMER", "NXK_WRITE_VAR", "NXK_LINE_2D",
    "NXK_CIRCLE_CW", "NXK_CIRCLE_CCW", "NXK_MP_SET_VAR", "NXK_WRITE_MD", "NXK_LINE_3D",
    "NXK_ARC_CW", "NXK_ARC_CCW", "NXK_MP_VAR_CALCULATE", "NXK_MP_IF", "NXK_LINE_SCAN_OFFSET2",
    // Status reads.
    "NXK04_GET_DI_ALL", "NXK04_GET_RINT_STATE_ALL", "NXK04_GET_ERROR_STATE",
    "NXK04_GET_FREE_BUFFER", "NXK04_GET_TORVO_GPDI", "NXK04_GET_ERROR_CODE", "NXK04_GET_DI",
    "NXK04_GET_LINE_SCAN_DONE", "NXK04_GET_MP_DONE", "NXK04_GET_USER_RINT", "NXK04_GET_MODULE_ID",
    "NXK04_GET_FIRMWARE_VERSION", "NXK04_GET_STOP_STATUS", "NXK04_GET_LATCH", "NXK04_GET_TCN",
    // Value reads.
    "NXK03_GET_TORVO_GPDO", "NXK03_GET_LP", "NXK03_GET_EP", "NXK03_GET_CV", "NXK03_GET_CA",
    "NXK03_READ_bVAR", "NXK03_READ_VAR", "NXK03_READ_MD",
    // Network settings and IP filter (NXK_SetMask and NXK_SetGateway: C++ names).
    "NXK_Lock_IP", "NXK_UnLock_IP", "NXK_SetNET", "NXK03_Read_LockIP", "NXK03_GetNET",
    // Torvo coils.
    "NXK01_READ_TORVO_MultiDO", "NXK02_READ_TORVO_MultiDI", "NXK02_READ_TORVO_SingleDI",
    "NXK15_WRITE_TORVO_MultiDO", "NXK05_WRITE_TORVO_SingleDO",
    // Firmware download.
    "NXK_LoadFile", "NXK_LoadInfo",
    // Utilities.
    "NXK_DoEvents", "NXK_Strtok", "NXK_GET_DLL_VERSION"};

// Plain names too, counted apart from kPlainNames; the test adds them to the expected plain set.
const char* const kHostHooks[] = {"NXKHost_SetMessageSink", "NXKHost_SetMessageStep"};

// The C++ names, demangled, without their parameter lists. Each appears
// exactly once: an overload or the class's second constructor symbol would
// show up twice.
const char* const kCppNames[] = {"NXK_Set_PWD",
                                 "NXK_Reset_PWD",
                                 "NXK_LogIn",
                                 "NXK_LogOut",
                                 "NXK_Access_State",
                                 "NXK_SetMask",
                                 "NXK_SetGateway",
                                 "CNX_K4720B_API_2::CNX_K4720B_API_2",
                                 "CNX_K4720B_API_2::operator="};

// One line of nm output: the symbol's one-letter type and its name.
struct Symbol {
    char type;
    std::string name;
};

// Runs nm over the library's dynamic symbol table, keeping only defined symbols, and reads back
// its lines. An empty result means nm could not run or found nothing, which the test reports.
std::vector<Symbol> DefinedDynamicSymbols(const std::string& library) {
    std::vector<Symbol> symbols;
    // The path is wrapped in single quotes so that a path containing spaces reaches nm as one
    // argument.
    const std::string command = "nm -D --defined-only '" + library + "'";
    // pclose is the deleter, so the pipe is closed and nm is waited for on every return.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return symbols;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::istringstream in(line);
        std::string address, type, name;
        // Lines with fewer than three fields are skipped, and only the first character of the type
        // is kept.
        if (in >> address >> type >> name) symbols.push_back({type[0], name});
    }
    return symbols;
}

// A mangled name, demangled and cut before its parameter list.
std::string CppName(const std::string& mangled) {
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter; a nonzero
    // status marks a name it could not demangle.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    // The prefix keeps an undemangled symbol from matching any expected name, so it is reported as
    // not expected.
    if (status != 0 || !text) return "(not demangled) " + mangled;
    std::string name(text.get());
    // Cutting at the first '(' drops the parameter list, so overloads of one name give the same
    // string twice. When there is no '(', find returns npos and the whole name is kept.
    return name.substr(0, name.find('('));
}

// A multiset rather than a set, so a name that appears twice is counted twice and set_difference
// reports the extra copy.
template <typename Names>
std::multiset<std::string> Set(const Names& names) {
    return std::multiset<std::string>(std::begin(names), std::end(names));
}

TEST(ExportList, ExactlyTheLibrarysExports) {
    // Fixed counts make a name dropped from or added to the lists fail here, even if the library
    // changed in the same way.
    EXPECT_EQ(std::size(kPlainNames), 159u);
    EXPECT_EQ(std::size(kCppNames), 9u);

    const std::vector<Symbol> symbols = DefinedDynamicSymbols(SharedLibraryPath());
    ASSERT_FALSE(symbols.empty()) << "nm found no symbols in " << SharedLibraryPath();

    std::multiset<std::string> plain, cpp;
    for (const Symbol& s : symbols) {
        // Every exported symbol must have nm type T, a global symbol in the text section, so an
        // exported variable or weak symbol fails here.
        EXPECT_EQ(s.type, 'T') << s.name << " is no function";
        // Names beginning with _Z are mangled C++ names; every other name is compared as written.
        if (s.name.starts_with("_Z"))
            cpp.insert(CppName(s.name));
        else
            plain.insert(s.name);
    }
    std::multiset<std::string> expectedPlain = Set(kPlainNames);
    expectedPlain.insert(std::begin(kHostHooks), std::end(kHostHooks));

    std::vector<std::string> missing, stray;
    // Both calls append to the same missing and stray lists. With multisets, a name found twice
    // but expected once lands in stray once, which is how a second constructor symbol shows.
    auto compare = [&](const std::multiset<std::string>& expected,
                       const std::multiset<std::string>& found) {
        std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                            std::back_inserter(missing));
        std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                            std::back_inserter(stray));
    };
    compare(expectedPlain, plain);
    compare(Set(kCppNames), cpp);
    std::string missingText, strayText;
    for (const auto& n : missing) missingText += " " + n;
    for (const auto& n : stray) strayText += " " + n;
    // The message lists every differing name on each side, so one run shows the whole difference.
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing:" << missingText;
    EXPECT_TRUE(stray.empty()) << stray.size() << " not expected:" << strayText;
}

}  // namespace
