// The small exports that belong to no family, and the placeholder class.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "NX_K4720B_API.h"

namespace {

// Fill byte for output buffers: any byte still 0xEE after a call was not written.
constexpr unsigned char kUntouched = 0xEE;

struct StrtokCase {
    const char* text;
    const char* delimiters;
    std::vector<unsigned char> bytes;
};

TEST(Strtok, WritesTheLowByteOfEachToken) {
    // Each token is read as a signed decimal number and only its low byte is kept: 300 gives 0x2C
    // (300 - 256), and -1 gives 0xFF. Values outside the 32-bit range clamp to its ends, so
    // 4294967297 gives 0xFF rather than 0x01, and -2147483649 gives 0x00.
    const StrtokCase cases[] = {
        {"10,20,30", ",;", {0x0A, 0x14, 0x1E}},
        {"10;20,,30;", ",;", {0x0A, 0x14, 0x1E}},  // empty tokens are skipped
        {"192.168.0.1", ".", {0xC0, 0xA8, 0x00, 0x01}},
        {"192.168.000.010", ".", {192, 168, 0, 10}},  // decimal, not octal
        {" 10.\t1.2.3", ".", {10, 1, 2, 3}},          // leading white space
        {"300", ".", {0x2C}},
        {"-1", ".", {0xFF}},
        {"+7x.abc.-", ".", {7, 0, 0}},  // digits up to the first other character
        {"2147483647.2147483648.4294967297", ".", {0xFF, 0xFF, 0xFF}},  // 32-bit range
        {"-2147483648.-2147483649", ".", {0x00, 0x00}},
        {"", ".", {}},
        {"...", ".", {}},
    };
    for (const StrtokCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text(c.text);
        std::array<unsigned char, 64> out;
        out.fill(kUntouched);
        EXPECT_EQ(NXK_Strtok(text.data(), c.delimiters, out.data()), 0);
        // Exactly one byte per token is written, and the byte after them stays untouched.
        EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + c.bytes.size()), c.bytes);
        EXPECT_EQ(out[c.bytes.size()], kUntouched);
        EXPECT_EQ(text, c.text);  // the text is not changed
    }
}

TEST(Strtok, WritesAtMostFiftyBytes) {
    std::string text;
    // Sixty tokens, 1 to 60; only the first fifty reach the output.
    for (int i = 1; i <= 60; ++i) text += std::to_string(i) + ",";
    std::array<unsigned char, 64> out;
    out.fill(kUntouched);
    EXPECT_EQ(NXK_Strtok(text.c_str(), ",", out.data()), 0);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(out[i], i + 1);
    EXPECT_EQ(out[50], kUntouched);
}

TEST(Strtok, NullArgumentsWriteNothing) {
    unsigned char out = kUntouched;
    // Each null argument alone makes the call write nothing, and it still returns 0.
    EXPECT_EQ(NXK_Strtok(nullptr, ".", &out), 0);
    EXPECT_EQ(NXK_Strtok("1.2", nullptr, &out), 0);
    EXPECT_EQ(NXK_Strtok("1.2", ".", nullptr), 0);
    EXPECT_EQ(out, kUntouched);
}

// Counts calls of the host step set in DoEvents.RunsOneHostStep.
int g_steps = 0;

TEST(DoEvents, RunsOneHostStep) {
    EXPECT_EQ(NXK_DoEvents(), 0);  // no host step: returns at once
    NXKHost_SetMessageStep([] { ++g_steps; });
    EXPECT_EQ(NXK_DoEvents(), 0);
    EXPECT_EQ(g_steps, 1);
    // Clearing the step with nullptr makes DoEvents return without calling it.
    NXKHost_SetMessageStep(nullptr);
    EXPECT_EQ(NXK_DoEvents(), 0);
    EXPECT_EQ(g_steps, 1);
}

TEST(DllVersion, Is0x0100) {
    // 256 is 0x0100.
    EXPECT_EQ(NXK_GET_DLL_VERSION(), 256);
}

TEST(PlaceholderClass, ConstructsAndAssigns) {
    static_assert(std::is_final_v<CNX_K4720B_API_2>);
    // Size 1 is the smallest size a C++ object can have, so the class holds no data; its
    // assignment returns the left operand.
    static_assert(sizeof(CNX_K4720B_API_2) == 1);
    CNX_K4720B_API_2 a;
    const CNX_K4720B_API_2 b;
    EXPECT_EQ(&(a = b), &a);
}

}  // namespace
