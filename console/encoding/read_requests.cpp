/*
 * Builds the frames the console sends to read device values. BuildReadRequest finds the command in
 * kReadCommands and checks that the card text gives a unit id. It then picks a first register and
 * a register count by the command's kind, and passes them to ReadRequestFrame with function code
 * 3. RintStateRegister maps a wait-bit text to an input register, and BuildInputReadRequest wraps
 * one such register in a function-code-4 frame. A refused build carries a FrameRefusal and, where
 * the operator needs one, a message, but no frame.
 */
#include "encoding/read_requests.h"

#include <optional>
#include <utility>

#include "encoding/hex_conversion.h"
#include "encoding/select_variable.h"
#include "platform/number_text.h"

namespace {

// The interrupt bit values and the input registers that hold their state.
constexpr std::array<std::pair<int16_t, uint16_t>, 8> kRintBitRegisters{{
    {1, 60},
    {2, 61},
    {4, 62},
    {8, 63},
    {16, 64},
    {32, 65},
    {64, 66},
    {128, 67},
}};

// The four single-axis masks in axis order X, Y, Z, U.
constexpr std::array<uint16_t, 4> kAxisMasks{1, 2, 4, 8};

// The 32-bit variables a read accepts: VAR0 to VAR999, at 300 + 2n.
constexpr uint16_t kFirstLongVariableRegister = 300;
// Three digits cap n at 999, so the highest register, 300 + 2 * 999 = 2298, still fits in 16 bits.
constexpr int kMaxLongVariableDigits = 3;

const ReadCommand* FindReadCommand(QStringView name) {
    // The comparison is exact and case-sensitive, and the first matching entry wins.
    for (const ReadCommand& c : kReadCommands)
        if (name == QLatin1String(c.name.data(), c.name.size())) return &c;
    return nullptr;
}

// The register of a single axis; 0 for any other axis value.
uint16_t AxisRegister(uint16_t firstAxisRegister, uint16_t axisValue) {
    // Only single axes match: the value 4 (Z) is index 2, so GET_CV reads from 106 + 2 * 2 = 110.
    // A combined value such as 3 matches no mask.
    for (std::size_t i = 0; i < kAxisMasks.size(); ++i)
        if (axisValue == kAxisMasks[i]) return static_cast<uint16_t>(firstAxisRegister + 2 * i);
    return 0;
}

// n of "VAR" followed by one to three decimal digits; nullopt for any other text.
std::optional<int> LongVariableNumber(QStringView text) {
    // Leading zeros are taken here, so "VAR05" gives 5.
    if (!text.startsWith(u"VAR")) return std::nullopt;
    const QStringView digits = text.mid(3);
    if (digits.isEmpty() || digits.size() > kMaxLongVariableDigits) return std::nullopt;
    int n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

ReadRequest Refused(FrameRefusal why, QStringList messages = {}) {
    ReadRequest read;
    read.refusal = why;
    read.messages = std::move(messages);
    return read;
}

}  // namespace

ReadRequest BuildReadRequest(const ReadSnapshot& read, uint16_t transactionId) {
    const ReadCommand* command = FindReadCommand(read.command);
    // The name is checked before the card, so an unknown command is refused as UnknownName even
    // when the card text is also wrong.
    if (!command) return Refused(FrameRefusal::UnknownName);
    const std::optional<uint8_t> unit = CardUnitId(read.cardText);
    if (!unit) return Refused(FrameRefusal::WrongCard, {kMsgWrongCardNumber});

    ReadRequest request;
    uint16_t first = 0;
    // Two registers hold the 32-bit axis and VAR values; only the byte-variable case lowers the
    // count to one.
    uint16_t count = 2;
    switch (command->kind) {
        case ReadKind::AxisValue: {
            uint16_t axis = 0;
            if (read.parameterShown) {
                const ParameterHex encoded = EncodeParameter(read.parameter, 4);
                if (!encoded.message.isEmpty())
                    return Refused(FrameRefusal::WrongParameter, {encoded.message});
                // The first two hex pairs of the encoded text form the 16-bit axis value, high
                // pair first.
                axis = static_cast<uint16_t>(HexPairByte(encoded.hex, 0) << 8 |
                                             HexPairByte(encoded.hex, 1));
            }
            first = AxisRegister(command->firstAxisRegister, axis);
            // When the parameter is unshown or names several axes, first is 0, so bSendFC3 is 0
            // too. GET_CA on axis Y gives 116.
            request.bSendFC3 = static_cast<uint8_t>(first & 0xFF);
            break;
        }
        case ReadKind::ByteVariable: {
            const QString code = BVarCode(read.parameter);
            if (code.isEmpty()) return Refused(FrameRefusal::WrongParameter, {kMsgWrongParameter});
            // The code's single pair is the register itself: "bVAR5" gives "85", which is register
            // 133.
            first = HexPairByte(code, 0);
            count = 1;
            break;
        }
        case ReadKind::LongVariable: {
            const std::optional<int> n = LongVariableNumber(read.parameter);
            if (!n) return Refused(FrameRefusal::WrongParameter, {kMsgWrongParameter});
            // "VAR7" gives 300 + 14 = 314.
            first = static_cast<uint16_t>(kFirstLongVariableRegister + 2 * *n);
            break;
        }
    }
    // The frame is built only after every refusal check has passed, so a refused request never has
    // a frame.
    request.frame = ReadRequestFrame(transactionId, *unit, kReadHoldingRegisters, first, count);
    return request;
}

uint16_t RintStateRegister(QStringView bitText) {
    const std::optional<double> number = WholeNumber(bitText);
    // The bit is looked up only when the text is one whole number that ToInt16 turns into a value;
    // otherwise the result is 0.
    const std::optional<int16_t> bit = number ? ToInt16(*number) : std::nullopt;
    if (!bit) return 0;
    // "8" matches the fourth entry and gives register 63.
    for (const auto& [value, reg] : kRintBitRegisters)
        if (*bit == value) return reg;
    return 0;
}

FrameBuild BuildInputReadRequest(uint16_t inputRegister, QStringView cardText,
                                 uint16_t transactionId) {
    const std::optional<uint8_t> unit = CardUnitId(cardText);
    if (!unit) {
        FrameBuild refused;
        refused.refusal = FrameRefusal::WrongCard;
        refused.messages << kMsgWrongCardNumber;
        return refused;
    }
    FrameBuild build;
    // The request reads exactly one register with function code 4.
    build.frame = ReadRequestFrame(transactionId, *unit, kReadInputRegisters, inputRegister, 1);
    return build;
}
