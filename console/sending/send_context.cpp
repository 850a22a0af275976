#include "sending/send_context.h"

#include "platform/message_service.h"

void ShowMessages(const QStringList& messages) {
    for (const QString& text : messages) MsgBox(text);
}

SendOutcome HandTo(FrameSender& sender, FunctionCode code, const QByteArray& frame) {
    return sender.Send(code,
                       WithTransactionId(frame, static_cast<uint16_t>(sender.TransactionId())));
}

SendReport SendBuiltFrame(FrameSender& sender, const FrameBuild& build, FunctionCode code) {
    ShowMessages(build.messages);
    if (!build.ok()) {
        return {build.refusal == FrameRefusal::WrongParameter ? SendResult::ParameterRefused
                                                              : SendResult::Refused};
    }
    if (!sender.Connected()) return {SendResult::NotConnected};
    return {SendResult::Sent, HandTo(sender, code, build.frame)};
}
