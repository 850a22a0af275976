/*
 * Decides how a READ_MD or WRITE_MD command reaches the controller, working from its texts alone.
 * PlanMachineDataRead checks the MD text, then the unit, and returns the arguments of a library
 * read. MdReadResultTexts turns the library's two outputs back into the panel's two boxes.
 * PlanMachineDataWrite converts the MD number once and splits on it: float entries get library
 * arguments, and integer entries get a WRITE_MD command frame that BuildRowCommandFrame builds
 * from a made-up table row.
 */
#include "encoding/machine_data_split.h"

#include <cmath>
#include <limits>

#include "encoding/command_catalogue.h"
#include "encoding/command_frames.h"
#include "encoding/hex_conversion.h"
#include "platform/number_text.h"

namespace {

// The library calls of the panel address unit 1.
constexpr uint8_t kPanelLibraryUnit = 1;
// Significant digits of a float as the panel shows it.
constexpr int kFloatDigits = 7;

// The unit a library call of this origin addresses.
std::optional<uint8_t> LibraryUnit(MdOrigin origin, QStringView cardText) {
    // The panel's card text is not consulted here, so a panel library call is never refused for
    // its card.
    return origin == MdOrigin::Panel ? std::optional<uint8_t>(kPanelLibraryUnit)
                                     : CardUnitId(cardText);
}

}  // namespace

QString MdFieldText(QStringView text) {
    return text.isEmpty() ? QStringLiteral("0") : text.toString();
}

std::optional<int32_t> MdIntegerOf(QStringView text) {
    if (text.isEmpty()) return 0;
    // WholeNumber and ToInt32 can each fail, and either failure gives nullopt, which the callers
    // refuse with the wrong-parameter message.
    const std::optional<double> number = WholeNumber(text);
    return number ? ToInt32(*number) : std::nullopt;
}

std::optional<float> MdFloatOf(QStringView text) {
    if (text.isEmpty()) return 0.0f;
    const std::optional<double> number = WholeNumber(text);
    // The negated <= also refuses a NaN, since every comparison with NaN is false, and it refuses
    // an infinity too.
    if (!number || !(std::fabs(*number) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(*number);
}

MdReadCall PlanMachineDataRead(QStringView mdText, MdOrigin origin, QStringView cardText) {
    MdReadCall call;
    const std::optional<int32_t> md = MdIntegerOf(mdText);
    // The MD text is checked before the unit, so a text with both faults shows only the
    // wrong-parameter message.
    if (!md) {
        call.refusal = FrameRefusal::WrongParameter;
        call.messages << kMsgWrongParameter;
        return call;
    }
    const std::optional<uint8_t> unit = LibraryUnit(origin, cardText);
    if (!unit) {
        call.refusal = FrameRefusal::WrongCard;
        call.messages << kMsgWrongCardNumber;
        return call;
    }
    call.ok = true;
    call.unit = *unit;
    call.md = *md;
    return call;
}

MdReadTexts MdReadResultTexts(int32_t md, int32_t integerValue, float floatValue) {
    if (IsFloatEntry(md))
        return {QStringLiteral("0"), QString::number(floatValue, 'g', kFloatDigits)};
    return {QString::number(integerValue), QStringLiteral("0")};
}

MdWritePlan PlanMachineDataWrite(const MdWriteTexts& texts, MdOrigin origin, QStringView cardText,
                                 uint16_t transactionId) {
    MdWritePlan plan;
    const std::optional<int32_t> md = MdIntegerOf(texts.md);
    if (!md) {
        plan.refusal = FrameRefusal::WrongParameter;
        plan.messages << kMsgWrongParameter;
        return plan;
    }

    if (IsFloatEntry(*md)) {
        // On the library road the float text is checked before the card, so only its message shows
        // when both are wrong.
        const std::optional<float> value = MdFloatOf(texts.floatData);
        if (!value) {
            plan.refusal = FrameRefusal::WrongParameter;
            plan.messages << kMsgWrongParameter;
            return plan;
        }
        const std::optional<uint8_t> unit = LibraryUnit(origin, cardText);
        if (!unit) {
            plan.refusal = FrameRefusal::WrongCard;
            plan.messages << kMsgWrongCardNumber;
            return plan;
        }
        plan.road = MdRoad::Library;
        plan.unit = *unit;
        plan.md = *md;
        plan.value = *value;
        return plan;
    }

    // The frame carries the MD number the split was made on, so that a text
    // such as "+5" or " 5" goes out as 5 and not as whatever the parameter
    // encoder would make of its first character.
    const CommandEntry* writeMd = FindCommand(u"WRITE_MD");
    // Columns 3, 4 and 5 of the made-up row hold the MD number, the long text and the float text,
    // which the builder reads as parameters 1 to 3. The card goes into column 2 for both origins,
    // so on this road the panel's card combo does decide the unit.
    const TableRowTexts row{{QString(), QString(), cardText.toString(), QString::number(*md),
                             MdFieldText(texts.longData), MdFieldText(texts.floatData)}};
    const FrameBuild build = BuildRowCommandFrame(*writeMd, row, transactionId);
    // The builder's messages and refusal are copied before the check, so a refused plan still
    // carries the encoder's or the card's messages to show.
    plan.messages = build.messages;
    plan.refusal = build.refusal;
    if (!build.ok()) return plan;
    plan.road = MdRoad::Frame;
    plan.frame = build.frame;
    return plan;
}
