/*
 * Shows a build's messages first, then hands its frame to the sender only when the build is ok and
 * the socket is connected.
 */
#include "sending/send_context.h"

#include "platform/message_service.h"

void ShowMessages(const QStringList& messages) {
    for (const QString& text : messages) MsgBox(text);
}

SendReport SendBuiltFrame(FrameSender& sender, const FrameBuild& build, FunctionCode code) {
    ShowMessages(build.messages);
    if (!build.ok()) {
        // Any refusal other than WrongParameter counts as Refused.
        return {build.refusal == FrameRefusal::WrongParameter ? SendResult::ParameterRefused
                                                              : SendResult::Refused};
    }
    if (!sender.Connected()) return {SendResult::NotConnected};
    return {SendResult::Sent, sender.Send(code, build.frame)};
}
