// The device-command exports on the wire, against the fake controller.
//
// The expected command codes and parameter widths are typed here from the
// controller's command list, independently of the library's own table; each
// row also takes the export's address with the function type its widths
// imply, so a header signature that differs does not compile.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "connected_fixture.h"

using fake::Behaviour;
using fake::Bytes;

namespace {

// The parameter widths an export can take after its socket and unit: an unsigned byte, a 16-bit
// word, a signed 32-bit value and a float. Each picks its C type through CType and its register
// count in ExpectedFrame.
enum Width { B8, W16, L32, F32 };

// Maps a Width to the C parameter type the export's signature must use. Only the four
// specialisations are defined, so any other value fails to compile.
template <Width W>
struct CType;
template <>
struct CType<B8> {
    using type = unsigned char;
};
template <>
struct CType<W16> {
    using type = uint16_t;
};
template <>
struct CType<L32> {
    using type = int32_t;
};
template <>
struct CType<F32> {
    using type = float;
};

// Turns the raw 32-bit test value into the parameter type. Bytes and words keep their low bits,
// 32-bit values wrap into int32_t, and a float takes the same bit pattern rather than the numeric
// value, so 0x3FC00000 becomes 1.5f.
template <Width W>
typename CType<W>::type Convert(uint32_t v) {
    // bit_cast is needed for the float; a plain conversion would pass the integer's value, and the
    // float's registers would then hold different bits.
    if constexpr (W == F32)
        return std::bit_cast<float>(v);
    else
        return typename CType<W>::type(v);
}

using Invoke = std::function<int32_t(int32_t sock, uint8_t unit, const std::vector<uint32_t>&)>;

// One export under test: its name for traces, the command code the frame must start with, its
// parameter widths in order, and a call that feeds it a vector of raw values.
struct Row {
    std::string name;
    uint16_t code;
    // Each entry is one parameter, and together with its value from ArgumentValue it decides how
    // many registers that parameter fills in the expected frame.
    std::vector<Width> widths;
    // Takes the values in the same order as widths. args must hold at least widths.size() values,
    // since the call indexes them without a check.
    Invoke call;
};

template <Width... Ws, std::size_t... I>
Invoke MakeInvoke(int32_t (*fn)(int32_t, unsigned char, typename CType<Ws>::type...),
                  std::index_sequence<I...>) {
    // Captures only the function pointer, so a row can be copied and called after Rows() returns.
    return [fn](int32_t sock, uint8_t unit, const std::vector<uint32_t>& args) {
        return fn(sock, unit, Convert<Ws>(args[I])...);
    };
}

// The Ws are given explicitly, so fn is not deduced. The export's address must convert to exactly
// the pointer type these widths imply, and a header whose parameters differ fails here at compile
// time.
template <Width... Ws>
Row MakeRow(const char* name, uint16_t code,
            int32_t (*fn)(int32_t, unsigned char, typename CType<Ws>::type...)) {
    return {name, code, {Ws...}, MakeInvoke<Ws...>(fn, std::make_index_sequence<sizeof...(Ws)>{})};
}

// Stringises the name for the row and pastes NXK_ in front of it for the export, so the name in a
// trace and the function called match. An empty width list gives MakeRow<> for the exports without
// parameters.
#define ROW(NAME, CODE, ...) MakeRow<__VA_ARGS__>(#NAME, CODE, &NXK_##NAME)

// LINE_SCAN_OFFSET2 with ten offsets: the start, then ten bytes.
Row LineScanOffset2Row() {
    // Built by hand because the export takes a count and a pointer, which MakeRow cannot express.
    // The row lists the 32-bit start and ten byte widths, so ExpectedFrame expects the same eleven
    // parameters that a plain row of this layout would.
    std::vector<Width> widths{L32};
    widths.insert(widths.end(), 10, B8);
    return {"LINE_SCAN_OFFSET2", 0x0A93, widths,
            [](int32_t sock, uint8_t unit, const std::vector<uint32_t>& args) {
                unsigned char offsets[10];
                // Each value keeps only its low byte, matching the B8 width that the expected
                // frame uses.
                for (int i = 0; i < 10; ++i) offsets[i] = uint8_t(args[1 + i]);
                // The count passed is 10, the same as the number of byte widths in the row, so the
                // frame carries exactly the offsets the row expects.
                return NXK_LINE_SCAN_OFFSET2(sock, unit, int32_t(args[0]), 10, offsets);
            }};
}

// Every device export, grouped by parameter layout.
std::vector<Row> Rows() {
    // Short aliases keep each row on one line.
    constexpr auto B = B8, W = W16, L = L32, F = F32;
    // The order matters only for traces; CoversEveryExportOnce checks that names and codes are
    // each distinct across the 115 rows.
    return {
        // No parameters.
        ROW(RESET_CARD, 0x0A0A),
        ROW(CLEAR_CARD_BUFFER, 0x0A0B),
        ROW(GET_ERROR, 0x0A2F),
        ROW(ENABLE_INT, 0x0AAA),
        ROW(DISABLE_INT, 0x0AAB),
        ROW(ENABLE_RINT, 0x0AAE),
        ROW(DISABLE_RINT, 0x0AAF),
        ROW(VSTOP_SLOWLY, 0x0AB9),
        ROW(VSTOP_SUDDENLY, 0x0ABA),
        ROW(CLEAR_STOP, 0x0ABB),
        ROW(LOAD_INITIAL, 0x0AC8),
        ROW(MP_CLOSE, 0x0ACA),
        ROW(MP_NEXT, 0x0AD6),
        ROW(MP_ELSE, 0x0AD8),
        ROW(MP_IF_END, 0x0AD9),
        ROW(MP_SET_RINT, 0x0ADC),
        // 8
        ROW(CLEAR_SLMT, 0x0A13, B),
        ROW(SERVO_ON, 0x0A15, B),
        ROW(SERVO_OFF, 0x0A16, B),
        ROW(VRING_DISABLE, 0x0A1B, B),
        ROW(AVTRI_ENABLE, 0x0A1C, B),
        ROW(AVTRI_DISABLE, 0x0A1D, B),
        ROW(EXD_DISABLE, 0x0A21, B),
        ROW(GET_ERROR_CODE, 0x0A30, B),
        ROW(GET_DI_ALL, 0x0A31, B),
        ROW(TORVO_IN, 0x0A32, B),
        ROW(HOME_START, 0x0A3F, B),
        ROW(VECTOR_SPEED, 0x0A5B, B),
        ROW(GET_LATCH, 0x0A71, B),
        ROW(DRV_HOLD, 0x0AB4, B),
        ROW(DRV_START, 0x0AB5, B),
        ROW(STOP_SLOWLY, 0x0AB7, B),
        ROW(STOP_SUDDENLY, 0x0AB8, B),
        ROW(INTP_END, 0x0ABC, B),
        ROW(MP_CREATE, 0x0AC9, B),
        ROW(MP_CALL, 0x0ACB, B),
        ROW(MP_STOP_WAIT, 0x0ADB, B),
        // GET_LP and GET_EP: 8, sent only for one axis (below).
        // 8, 8
        ROW(SET_PULSE_MODE, 0x0A0C, B, B),
        ROW(LIMITSTOP_MODE, 0x0A0F, B, B),
        ROW(SET_NHOME, 0x0A10, B, B),
        ROW(SET_HOME_EDGE, 0x0A11, B, B),
        ROW(WRITE_bVAR, 0x0A23, B, B),
        ROW(HOME_LIMIT, 0x0A3D, B, B),
        ROW(NORMAL_SPEED, 0x0A46, B, B),
        ROW(INTFACTOR_DISABLE, 0x0AAD, B, B),
        // GET_DI: 8, 8, sent only for one axis (below).
        // 8, 8, 8
        ROW(SET_HLMT, 0x0A0E, B, B, B),
        ROW(SET_ALARM, 0x0A17, B, B, B),
        ROW(SET_INPOS, 0x0A18, B, B, B),
        ROW(SET_FILTER, 0x0A19, B, B, B),
        ROW(AXIS_ASSIGN, 0x0A5A, B, B, B),
        ROW(SET_OUT, 0x0A73, B, B, B),
        ROW(INTFACTOR_ENABLE, 0x0AAC, B, B, B),
        // 8, 8, 8, 8
        ROW(SET_ENCODER, 0x0A14, B, B, B, B),
        // 8, 32
        ROW(SET_MAX_V, 0x0A0D, B, L),
        ROW(VRING_ENABLE, 0x0A1A, B, L),
        ROW(EXD_MP, 0x0A1E, B, L),
        ROW(EXD_FP, 0x0A1F, B, L),
        ROW(EXD_CP, 0x0A20, B, L),
        ROW(SET_LP, 0x0A28, B, L),
        ROW(SET_EP, 0x0A2A, B, L),
        ROW(TORVO_OUT, 0x0A33, B, L),
        ROW(SET_HV, 0x0A3C, B, L),
        ROW(SET_SV, 0x0A47, B, L),
        ROW(SET_V, 0x0A48, B, L),
        ROW(SET_A, 0x0A49, B, L),
        ROW(SET_D, 0x0A4A, B, L),
        ROW(SET_K, 0x0A4B, B, L),
        ROW(SET_L, 0x0A4C, B, L),
        ROW(SET_AO, 0x0A4D, B, L),
        ROW(FIXED_MOVE, 0x0A4E, B, L),
        ROW(SET_PULSE, 0x0A4F, B, L),
        ROW(CONTINUE_MOVE, 0x0A50, B, L),
        ROW(SET_PRESET, 0x0A72, B, L),
        // Mixed layouts.
        ROW(RATIO_2D, 0x0A8D, B, L, B),
        ROW(LINE_2D_CONTINUE, 0x0A7E, B, L, L),
        ROW(SET_SLMT, 0x0A12, B, L, L, B),
        ROW(LINE_3D_CONTINUE, 0x0A81, B, L, L, L),
        ROW(LINE_SCAN_START, 0x0A91, B, B, L),
        ROW(LINE_2D_INITIAL, 0x0A7C, B, B, L, L, L),
        ROW(MIX_2D_CONTINUE, 0x0A84, B, B, L, L, L, L),
        ROW(RATIO_INITIAL, 0x0A8B, B, B, L, L, L, B, B),
        ROW(SYNC_ACTION, 0x0A6E, B, B, L, B, B, B, B, B, B, B, B, B),
        ROW(SET_COMPARE, 0x0A70, B, B, B, L),
        ROW(LINE_3D_INITIAL, 0x0A7F, B, B, B, L, L, L),
        ROW(MIX_2D_INITIAL, 0x0A82, B, B, B, L, L, L),
        ROW(LINE_SCAN, 0x0A90, B, B, B, B, L),
        ROW(CONTINUE_INTP, 0x0A86, B, B, B, B, L, L, L, L),
        ROW(HELIX_3D, 0x0A88, B, B, B, B, L, L, L, L, L),
        ROW(SET_HOME_MODE, 0x0A3E, B, B, B, B, B, L),
        ROW(RECTANGLE, 0x0A78, B, B, B, B, B, L, L, L, L, L, L, L),
        // 32
        ROW(SET_VSV, 0x0A5C, L),
        ROW(SET_VV, 0x0A5D, L),
        ROW(SET_VA, 0x0A5E, L),
        ROW(SET_VD, 0x0A5F, L),
        ROW(SET_VK, 0x0A60, L),
        ROW(SET_VL, 0x0A61, L),
        ROW(SET_VAO, 0x0A62, L),
        ROW(MP_SET_RVAR, 0x0AD3, L),
        ROW(MP_FOR, 0x0AD5, L),
        ROW(MP_TIMER, 0x0ADA, L),
        // 32, 32 and longer
        ROW(WRITE_VAR, 0x0A25, L, L),
        ROW(LINE_2D, 0x0A63, L, L),
        ROW(CIRCLE_CW, 0x0A69, L, L),
        ROW(CIRCLE_CCW, 0x0A6A, L, L),
        ROW(MP_SET_VAR, 0x0AD2, L, L),
        ROW(WRITE_MD, 0x0A27, L, L, F),
        ROW(LINE_3D, 0x0A64, L, L, L),
        ROW(ARC_CW, 0x0A65, L, L, L, L),
        ROW(ARC_CCW, 0x0A67, L, L, L, L),
        ROW(MP_VAR_CALCULATE, 0x0AD4, L, B, L, L),
        ROW(MP_IF, 0x0AD7, L, W, L),
        LineScanOffset2Row(),
        // The three that check their axis, given one.
        ROW(GET_LP, 0x0A29, B),
        ROW(GET_EP, 0x0A2B, B),
        ROW(GET_DI, 0x0A2E, B, B),
    };
}

// Distinct values per position, so a swapped, dropped or sign-extended
// parameter shows: bytes with the high bit set, 32-bit values whose four
// bytes all differ, the float 1.5 (3F C0 00 00).
uint32_t ArgumentValue(Width w, std::size_t i) {
    // Values depend on position as well as width, so two parameters of one width swapped inside
    // the export still differ. The largest byte index here is 12, so 0xF0 + i fits a byte for
    // every row.
    switch (w) {
        case B8:
            return uint32_t(i == 0 ? 1 : 0xF0 + i);  // the first is a valid single axis
        case W16:
            return 0x3C3D;
        case L32:
            // With i = 1 this gives 0x82838485. Every byte has its high bit set, so sign extension
            // of a truncated part shows, and so does the byte order of both halves.
            return 0x81828384u + uint32_t(i) * 0x01010101u;
        case F32:
            return std::bit_cast<uint32_t>(1.5f);
    }
    // Reached only for a value outside the enum; it keeps the function from running off its end.
    return 0;
}

// Builds the request expected for one row: the code and each parameter become 16-bit registers,
// written high byte first after a six-byte header, and fake::Frame wraps them with transaction 1
// and the unit.
Bytes ExpectedFrame(uint8_t unit, uint16_t code, const std::vector<Width>& widths,
                    const std::vector<uint32_t>& args) {
    std::vector<uint16_t> registers{code};
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const uint32_t v = args[i];
        // A byte fills a whole register with a zero high byte, so 0xF1 is expected as 00 F1 and
        // never as FF F1.
        if (widths[i] == B8) {
            registers.push_back(uint8_t(v));
        } else if (widths[i] == W16) {
            registers.push_back(uint16_t(v));
        } else {
            // 32-bit values and floats take two registers, high word first: 0x81828384 gives
            // 0x8182, then 0x8384.
            registers.push_back(uint16_t(v >> 16));
            registers.push_back(uint16_t(v));
        }
    }
    // The fifth and sixth bytes are the register count and twice that in bytes. SET_V with two
    // parameters gives 4 registers and 8 bytes, as in SetVelocityExample.
    Bytes pdu{16, 0x1F, 0x40, 0x00, uint8_t(registers.size()), uint8_t(2 * registers.size())};
    for (uint16_t r : registers) {
        pdu.push_back(uint8_t(r >> 8));
        pdu.push_back(uint8_t(r));
    }
    return fake::Frame(1, unit, pdu);
}

}  // namespace

TEST(DeviceCommandTable, CoversEveryExportOnce) {
    std::set<std::string> names;
    std::set<uint16_t> codes;
    for (const Row& r : Rows()) {
        names.insert(r.name);
        codes.insert(r.code);
    }
    // Rows() builds a fresh vector on each call, so the size is counted on a second copy. Equal
    // set sizes show that no name and no code repeats.
    EXPECT_EQ(Rows().size(), 115u);
    EXPECT_EQ(names.size(), 115u);
    EXPECT_EQ(codes.size(), 115u);
}

class DeviceCommands : public ConnectedTest {};

// Every row goes through the same connection in turn, with requests cleared before each call, so
// each call must produce exactly one frame of its own.
TEST_F(DeviceCommands, EveryExportSendsItsCommandFrame) {
    const uint8_t unit = 7;
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        std::vector<uint32_t> args;
        for (std::size_t i = 0; i < row.widths.size(); ++i)
            args.push_back(ArgumentValue(row.widths[i], i));
        // Clearing first keeps a frame from the previous row out of this row's count.
        fc.ClearRequests();
        EXPECT_EQ(row.call(sock, unit, args), 0);
        const auto requests = fc.Requests();
        // ASSERT ends the test at the first row that sends no frame or several, before requests[0]
        // is read.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].bytes, ExpectedFrame(unit, row.code, row.widths, args));
    }
    // All 115 exports used the one connection the fixture opened, so none reconnects between
    // commands.
    EXPECT_EQ(fc.AcceptedConnections(), 1);
}

TEST_F(DeviceCommands, SetVelocityExample) {
    // Traced: a 7-byte header of transaction 1, protocol 0, length 15 and unit 1. Then come
    // function 0x10, the start 1F 40, 4 registers and 8 bytes, and finally the registers 0A48,
    // axis 0002 and 1000 as 0000 03E8, for 21 bytes in all.
    EXPECT_EQ(NXK_SET_V(sock, 1, 2, 1000), 0);
    const Bytes expected{0x00, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x01, 0x10, 0x1F, 0x40, 0x00,
                         0x04, 0x08, 0x0A, 0x48, 0x00, 0x02, 0x00, 0x00, 0x03, 0xE8};
    ASSERT_EQ(fc.Requests().size(), 1u);
    EXPECT_EQ(fc.Requests()[0].bytes, expected);
}

TEST_F(DeviceCommands, MinusOneIsOneByteOrFourBytes) {
    // The byte parameter -1 arrives as 0xFF and is sent as 00FF, while the 32-bit -1 fills both of
    // its registers with FFFF.
    EXPECT_EQ(NXK_SET_V(sock, 1, static_cast<unsigned char>(-1), -1), 0);
    EXPECT_EQ(fc.Requests().at(0).bytes, CommandFrame(1, {0x0A48, 0x00FF, 0xFFFF, 0xFFFF}));
}

TEST_F(DeviceCommands, ResetCardIsAFifteenByteFrame) {
    EXPECT_EQ(NXK_RESET_CARD(sock, 1), 0);
    EXPECT_EQ(fc.Requests().at(0).bytes, CommandFrame(1, {0x0A0A}));
    // The smallest request: 7 header bytes, 6 bytes of function, start and counts, and the 2-byte
    // code register.
    EXPECT_EQ(fc.Requests().at(0).bytes.size(), 15u);
}

TEST_F(DeviceCommands, RectangleIsTheLargestFrame) {
    EXPECT_EQ(NXK_RECTANGLE(sock, 1, 1, 2, 1, 0, 0, 1500, 1000, 200, 10, 8000, 2000, 2000), 0);
    // Five byte and seven 32-bit parameters give 1 + 5 + 14 = 20 registers, so the frame is 7 + 6
    // + 40 = 53 bytes.
    EXPECT_EQ(fc.Requests().at(0).bytes.size(), 53u);
}

// Every request carries transaction number 1 in its first two bytes; the number does not count up
// between calls.
TEST_F(DeviceCommands, RequestsAreNotNumbered) {
    NXK_SERVO_ON(sock, 1, 1);
    NXK_SERVO_OFF(sock, 1, 1);
    NXK_GET_ERROR(sock, 1);
    for (const auto& r : fc.Requests())
        EXPECT_EQ(Bytes(r.bytes.begin(), r.bytes.begin() + 2), (Bytes{0, 1}));
}

// For each query, axes 0, 3, 5, 6, 15, 16 and 255 must return 1 and send nothing, while 1, 2, 4
// and 8 must send one frame.
TEST_F(DeviceCommands, AxisQueriesSendOnlyForOneAxis) {
    struct Query {
        const char* name;
        std::function<int32_t(unsigned char axis)> call;
        uint16_t code;
    };
    const Query queries[] = {
        {"GET_LP", [&](unsigned char a) { return NXK_GET_LP(sock, 1, a); }, 0x0A29},
        {"GET_EP", [&](unsigned char a) { return NXK_GET_EP(sock, 1, a); }, 0x0A2B},
        {"GET_DI", [&](unsigned char a) { return NXK_GET_DI(sock, 1, a, 0); }, 0x0A2E},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.name);
        for (unsigned axis : {0u, 3u, 5u, 6u, 15u, 16u, 255u}) {
            fc.ClearRequests();
            EXPECT_EQ(q.call(uint8_t(axis)), 1) << "axis " << axis;
            EXPECT_TRUE(fc.Requests().empty()) << "axis " << axis;
        }
        for (unsigned axis : {1u, 2u, 4u, 8u}) {
            fc.ClearRequests();
            EXPECT_EQ(q.call(uint8_t(axis)), 0) << "axis " << axis;
            ASSERT_EQ(fc.Requests().size(), 1u);
            const Bytes f = fc.Requests()[0].bytes;
            // Bytes 13 and 14 are the code register, and 15 and 16 are the axis register, the
            // first parameter after the 13-byte header.
            EXPECT_EQ(Bytes(f.begin() + 13, f.begin() + 17),
                      (Bytes{uint8_t(q.code >> 8), uint8_t(q.code), 0x00, uint8_t(axis)}));
        }
    }
}

TEST_F(DeviceCommands, LineScanOffsets) {
    const unsigned char two[] = {5, 0xFD};
    // The start 0x00012345 splits into 0001 and 2345, and each offset takes its own register, so
    // 0xFD is sent as 00FD.
    EXPECT_EQ(NXK_LINE_SCAN_OFFSET2(sock, 1, 0x00012345, 2, two), 0);
    EXPECT_EQ(fc.Requests().at(0).bytes, CommandFrame(1, {0x0A93, 0x0001, 0x2345, 0x0005, 0x00FD}));

    fc.ClearRequests();
    // A count of zero with a null pointer is accepted, and the frame holds only the code and the
    // start.
    EXPECT_EQ(NXK_LINE_SCAN_OFFSET2(sock, 1, -1, 0, nullptr), 0);
    EXPECT_EQ(fc.Requests().at(0).bytes, CommandFrame(1, {0x0A93, 0xFFFF, 0xFFFF}));

    unsigned char forty[41];
    for (int i = 0; i < 41; ++i) forty[i] = uint8_t(i);
    fc.ClearRequests();
    // forty has 41 entries, but only the first 40 are passed.
    EXPECT_EQ(NXK_LINE_SCAN_OFFSET2(sock, 1, 7, 40, forty), 0);
    ASSERT_EQ(fc.Requests().size(), 1u);
    const Bytes f = fc.Requests()[0].bytes;
    // 1 code + 2 start + 40 offsets make 43 registers of 86 bytes, and 13 + 86 gives 99.
    EXPECT_EQ(f.size(), 99u);
    EXPECT_EQ(f[11], 43);  // quantity
    EXPECT_EQ(f[12], 86);  // byte count
    // The last register holds forty[39] = 39, so the 41st byte is not sent.
    EXPECT_EQ(Bytes(f.end() - 2, f.end()), (Bytes{0x00, 39}));
}

TEST_F(DeviceCommands, LineScanOffsetsRefusedWhenTheyDoNotFit) {
    unsigned char offsets[64] = {};
    // 41 offsets exceed the 40 that fit, 0xFFFF is refused the same way, and a nonzero count with
    // a null pointer also returns 1. None of the three sends anything.
    EXPECT_EQ(NXK_LINE_SCAN_OFFSET2(sock, 1, 7, 41, offsets), 1);
    EXPECT_EQ(NXK_LINE_SCAN_OFFSET2(sock, 1, 7, 0xFFFF, offsets), 1);
    EXPECT_EQ(NXK_LINE_SCAN_OFFSET2(sock, 1, 7, 1, nullptr), 1);
    EXPECT_TRUE(fc.Requests().empty());
}

TEST_F(DeviceCommands, MpIfSendsTheComparisonAsSixteenBits) {
    // The 32-bit first parameter splits into 7FFF and 0003, the 16-bit 0x3C3D takes a single
    // register, and 10 takes two.
    EXPECT_EQ(NXK_MP_IF(sock, 1, 0x7FFF0003, 0x3C3D, 10), 0);
    EXPECT_EQ(fc.Requests().at(0).bytes,
              CommandFrame(1, {0x0AD7, 0x7FFF, 0x0003, 0x3C3D, 0x0000, 0x000A}));
}

TEST_F(DeviceCommands, WriteMdSendsTheFloatBits) {
    EXPECT_EQ(NXK_WRITE_MD(sock, 1, 1024, 0, 1.5f), 0);
    // 1024 gives 0000 0400 and zero gives two zero registers. 1.5f is sent as its IEEE-754 bits
    // 3FC0 0000, not as an integer.
    EXPECT_EQ(fc.Requests().at(0).bytes,
              CommandFrame(1, {0x0A27, 0x0000, 0x0400, 0x0000, 0x0000, 0x3FC0, 0x0000}));
}

// ---- Result codes ---------------------------------------------------------

TEST_F(DeviceCommands, ExceptionReplyGivesItsCode) {
    // The queued behaviours answer the next two requests in order, so their exception codes become
    // the return values. The third call finds nothing queued and gets 0.
    fc.Push(Behaviour::Exception(4));
    fc.Push(Behaviour::Exception(255));
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 100), 4);
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 100), 255);
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 100), 0);
}

TEST_F(DeviceCommands, ExceptionBitWithCodeZeroIsDone) {
    // The reply function 0x90 is 0x10 with the high bit set; with exception code 0 the export
    // returns 0.
    fc.Push(Behaviour::Raw(fake::Frame(1, 1, {0x90, 0x00})));
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 100), 0);
}

TEST_F(DeviceCommands, NotConnectedSendsNothing) {
    // After DisConnect, each export returns -1 without writing to the controller, whatever its
    // parameters.
    NXK_DisConnect(sock);
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 100), -1);
    EXPECT_EQ(NXK_RESET_CARD(sock, 1), -1);
    EXPECT_EQ(NXK_GET_LP(sock, 1, 1), -1);
    EXPECT_TRUE(fc.Requests().empty());

    // A fresh Connect gives a socket that works again, so the next command is sent and returns 0.
    sock = NXK_Connect("127.0.0.1");
    ASSERT_GE(sock, 0);
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 100), 0);
    EXPECT_EQ(fc.Requests().size(), 1u);
}

TEST_F(DeviceCommands, AfterAFailedExchangeNothingIsSentUntilTheNextConnect) {
    // The controller closes the connection on the next request, so SET_V sends its frame, gets no
    // reply and returns -1.
    fc.Push(Behaviour::Close());
    EXPECT_EQ(NXK_SET_V(sock, 1, 1, 100), -1);
    ASSERT_EQ(fc.Requests().size(), 1u);
    // Once an exchange has failed, later calls on the same socket return -1 without sending.
    EXPECT_EQ(NXK_SET_A(sock, 1, 1, 100), -1);
    EXPECT_EQ(NXK_RESET_CARD(sock, 1), -1);
    EXPECT_EQ(fc.Requests().size(), 1u);

    sock = NXK_Connect("127.0.0.1");
    ASSERT_GE(sock, 0);
    EXPECT_EQ(NXK_SET_A(sock, 1, 1, 100), 0);
    EXPECT_EQ(fc.Requests().size(), 2u);
    // The frame after reconnecting arrives on the controller's second accepted connection.
    EXPECT_EQ(fc.Requests()[1].connection, 2);
}
