#include "main_window/emergency_stop.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include "encoding/command_catalogue.h"
#include "encoding/frame_buffer.h"
#include "encoding/hex_conversion.h"
#include "main_window/position_poller.h"
#include "main_window/resource_images.h"
#include "platform/latin1_text.h"
#include "platform/message_service.h"
#include "sending/frame_sender.h"

namespace {

// A parameter register: four hex digits.
constexpr uint8_t kRegisterWidth = 4;

const QColor kRed(255, 0, 0);

const StopCommand* FindStopCommand(std::string_view name) {
    for (const StopCommand& command : kStopCommands)
        if (command.name == name) return &command;
    return nullptr;
}

const StopButtonState* FindState(const QString& caption) {
    for (const StopButtonState& state : kStopButtonStates)
        if (caption == Latin1(state.caption)) return &state;
    return nullptr;
}

QColor ButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

void Paint(QPushButton& button, const QColor& colour) {
    QPalette palette = button.palette();
    palette.setColor(QPalette::Button, colour);
    button.setPalette(palette);
}

}  // namespace

QByteArray EmergencyStopFrame(std::string_view command, uint16_t transactionId) {
    const StopCommand* stop = FindStopCommand(command);
    const CommandEntry* entry = stop ? FindCommand(Latin1(command)) : nullptr;
    if (!entry) return QByteArray();
    FrameBuffer frame;
    BeginWriteRequest(frame, transactionId, kEmergencyStopUnit, kCommandRegister);
    frame.AppendWord(entry->codeValue());
    if (!stop->parameter.empty()) {
        const ParameterHex hex = EncodeParameter(Latin1(stop->parameter), kRegisterWidth);
        frame.AppendHex(hex.hex, kRegisterWidth / 2);
    }
    return FinishWriteRequest(frame);
}

EmergencyStop::EmergencyStop(QPushButton& cmdEmgStop, QTimer& BackkColorTimer, bool& BackColorFlag,
                             Link link)
    : button_(cmdEmgStop),
      blinkTimer_(BackkColorTimer),
      BackColorFlag_(BackColorFlag),
      link_(std::move(link)) {}

void EmergencyStop::Click() {
    // A stop that cannot be sent must not look as if it had been.
    if (!link_.sender.Connected()) {
        MsgBox(QStringLiteral(" Error!\r\nNo connection! Emergency stop not sent."));
        return;
    }
    blinkTimer_.start();
    // Polling a batch run paused stays paused until the run ends.
    const bool resume = link_.poller.Pause();
    if (const StopButtonState* state = FindState(button_.text())) {
        for (std::string_view command : state->commands) {
            if (command.empty()) continue;
            // Each frame carries the id that is current once the reply to the
            // one before has been handled.
            link_.sender.Send(
                FunctionCode::FC16,
                EmergencyStopFrame(command, static_cast<uint16_t>(link_.sender.TransactionId())));
        }
        button_.setText(Latin1(state->nextCaption));
        button_.setIcon(QIcon(ResourceBitmap(Latin1(state->nextPicture))));
        if (!state->blink) {
            blinkTimer_.stop();
            Paint(button_, ButtonFace());
        }
    }
    if (resume) link_.poller.Resume();
}

void EmergencyStop::BlinkTick() {
    // The phase is kept across blinks: a new blink goes on where the last one
    // stopped.
    Paint(button_, BackColorFlag_ ? ButtonFace() : kRed);
    BackColorFlag_ = !BackColorFlag_;
}
