// Fuzz target: the reading of a function-code-3 reply by the position
// display.
//
// Input: one byte of situation flags, one byte for bSendFC3, then the reply.
// Properties: every text is a decimal 32-bit number, the value of the four
// reply bytes it stands for (or "0" in the abort mode); the boxes filled are
// a prefix of those the situation asks for, as far as whole values were
// received; a graph point comes only with all of them, from the boxes its
// source names; the panel's read fills at most one velocity box (four zeros
// in the abort mode) and never draws; a batch run fills nothing.
#include <QByteArray>
#include <cstdint>

#include "fuzz_check.h"
#include "main_window/position_poller.h"

namespace {

// The value of box i, decoded here on its own terms.
bool ValueAt(const QByteArray& reply, int i, int32_t& value) {
    const int at = 9 + 4 * i;
    if (at + 4 > reply.size()) return false;
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<uint8_t>(reply[at + k]);
    value = static_cast<int32_t>(v);
    return true;
}

int32_t Number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    FUZZ_CHECK(ok && QString::number(value) == text, "a box text is a plain decimal number");
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t flags = data[0];
    DisplaySituation s;
    s.sendButton = flags & 0x01;
    s.abort = flags & 0x02;
    s.batchRun = flags & 0x04;
    s.getVelocity = flags & 0x08;
    s.treeString = (flags & 0x10) ? QStringLiteral("GET_CV") : QStringLiteral("GET_CA");
    s.graph = static_cast<GraphSource>((flags >> 5) % 3);
    s.bSendFC3 = data[1];
    const QByteArray reply(reinterpret_cast<const char*>(data + 2),
                           static_cast<qsizetype>(size - 2));

    const PositionDisplay out = InterpretPositionReply(reply, s);
    int filled = 0;
    for (const std::optional<QString>& text : out.texts) {
        if (!text) continue;
        ++filled;
        Number(*text);
        if (s.abort) FUZZ_CHECK(*text == QLatin1String("0"), "the abort mode shows 0");
    }
    FUZZ_CHECK(out.panelRead == s.sendButton, "the panel's read is the reply after its Send");

    if (s.sendButton) {
        FUZZ_CHECK(!out.point && !out.rearm, "the panel's read neither draws nor re-arms");
        for (int box = 0; box < kFirstVelocityBox; ++box)
            FUZZ_CHECK(!out.texts[box], "the panel's read shows only velocities");
        if (!s.getVelocity) FUZZ_CHECK(filled == 0, "without Get Velocity the read shows nothing");
        if (!s.abort) {
            FUZZ_CHECK(filled <= 1, "the read fills one box at most");
            int32_t value = 0;
            if (filled == 1)
                FUZZ_CHECK(ValueAt(reply, 0, value) &&
                               Number(*out.texts[*VelocityBoxOfRead(s.bSendFC3)]) == value,
                           "the read's value goes to its axis");
        } else if (s.getVelocity) {
            FUZZ_CHECK(filled == 4, "the abort mode zeroes the four velocities");
        }
        return 0;
    }
    if (s.batchRun) {
        FUZZ_CHECK(filled == 0 && !out.point && out.rearm, "a batch run shows nothing");
        return 0;
    }

    const int wanted = s.getVelocity ? kValueBoxCount : kFirstVelocityBox;
    for (int box = 0; box < kValueBoxCount; ++box) {
        const bool isFilled = out.texts[box].has_value();
        FUZZ_CHECK(!isFilled || box < wanted, "only the boxes the situation asks for");
        if (box > 0 && isFilled)
            FUZZ_CHECK(out.texts[box - 1].has_value(), "the boxes are a prefix");
        if (!isFilled || s.abort) continue;
        int32_t value = 0;
        FUZZ_CHECK(ValueAt(reply, box, value), "a value the reply holds whole");
        FUZZ_CHECK(Number(*out.texts[box]) == value, "the box shows the value of its bytes");
    }
    if (!s.abort) {
        int32_t value = 0;
        if (filled < wanted) FUZZ_CHECK(!ValueAt(reply, filled, value), "filling stops at the end");
    }
    const bool complete = filled == wanted;
    FUZZ_CHECK(out.rearm == complete, "a complete reading re-arms the poll");
    FUZZ_CHECK(out.point.has_value() == (complete && s.graph != GraphSource::None),
               "a point with a complete reading and a shown graph");
    if (out.point) {
        const int first = s.graph == GraphSource::LogicalPositions ? 0 : kFirstEncoderBox;
        FUZZ_CHECK(out.point->x == Number(*out.texts[first]) &&
                       out.point->y == Number(*out.texts[first + 1]) &&
                       out.point->z == Number(*out.texts[first + 2]),
                   "the point is what the boxes show");
    }
    return 0;
}
