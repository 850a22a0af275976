#include "encoding/command_frames.h"

#include <utility>

#include "encoding/hex_conversion.h"

namespace {

FrameBuild Refused(FrameRefusal why, QStringList messages = {}) {
    FrameBuild build;
    build.refusal = why;
    build.messages = std::move(messages);
    return build;
}

// Encodes text at width hex digits and appends its width / 2 bytes; the
// encoder's message, if any, goes to messages (the caller then refuses the
// frame, having collected the messages of every parameter).
bool AppendParameter(FrameBuffer& frame, QStringView text, uint8_t width, QStringList& messages) {
    const ParameterHex encoded = EncodeParameter(text, width);
    if (!encoded.message.isEmpty()) messages << encoded.message;
    return frame.AppendHex(encoded.hex, width / 2);
}

// The finished frame, or, when a parameter drew a message from the encoder,
// WrongParameter with those messages and no frame: a command its operator
// has just been told is wrong never reaches the controller.
FrameBuild Finish(FrameBuffer& frame, QStringList messages) {
    if (!messages.isEmpty()) return Refused(FrameRefusal::WrongParameter, std::move(messages));
    FrameBuild build;
    build.frame = FinishWriteRequest(frame);
    return build;
}

// Registers one parameter takes: 1 at width 4, 2 at width 8.
int Registers(ParameterKind kind) {
    return kind == ParameterKind::Choice ? 1 : 2;
}
uint8_t Width(ParameterKind kind) {
    return kind == ParameterKind::Choice ? 4 : 8;
}

// Hex width of a catalogue width code; 0 for a parameter that is not sent.
uint8_t WidthOfCode(int widthCode) {
    switch (widthCode) {
        case kWidthRegister:
        case kWidthOperator:
            return 4;
        case kWidthDouble:
            return 8;
        default:
            return 0;
    }
}

}  // namespace

FrameBuild BuildPanelCommandFrame(QStringView codeText, const PanelSnapshot& panel,
                                  uint16_t transactionId) {
    if (!panel.cardShown) return Refused(FrameRefusal::NoCommandPanel);
    const std::optional<uint8_t> unit = CardUnitId(panel.cardText);
    if (!unit) return Refused(FrameRefusal::WrongCard, {kMsgWrongCardNumber});

    // The layout is known before anything is encoded, so that a frame too
    // large for the buffer is refused before any message is collected.
    int registers = 1;
    for (const PanelParameter& p : panel.parameters) {
        registers += Registers(p.kind);
        if (registers > kMaxFrameRegisters) return Refused(FrameRefusal::TooManyRegisters);
    }

    QStringList messages;
    FrameBuffer frame;
    BeginWriteRequest(frame, transactionId, *unit, kCommandRegister);
    bool fits = frame.AppendHex(codeText, 2);
    for (const PanelParameter& p : panel.parameters)
        fits = fits && AppendParameter(frame, p.text, Width(p.kind), messages);
    if (!fits) return Refused(FrameRefusal::TooManyRegisters);
    return Finish(frame, std::move(messages));
}

QString TableRowTexts::cell(int column) const {
    return column >= 0 && column < cells.size() ? cells.at(column) : QString();
}

FrameBuild BuildRowCommandFrame(const CommandEntry& command, const TableRowTexts& row,
                                uint16_t transactionId) {
    if (command.code.empty()) return Refused(FrameRefusal::NoCommandCode);
    const std::optional<uint8_t> unit = CardUnitId(row.cardText());
    if (!unit) return Refused(FrameRefusal::WrongCard, {kMsgWrongCardNumber});

    QStringList messages;
    FrameBuffer frame;
    BeginWriteRequest(frame, transactionId, *unit, kCommandRegister);
    bool fits = frame.AppendHex(command.codeText(), 2);
    for (int k = 1; k <= command.parameterCount(); ++k) {
        const uint8_t width = WidthOfCode(command.widthCode(k));
        if (width == 0) continue;  // not sent, and the cell is not read
        fits = fits && AppendParameter(frame, row.parameter(k), width, messages);
    }
    if (!fits) return Refused(FrameRefusal::TooManyRegisters);
    return Finish(frame, std::move(messages));
}
