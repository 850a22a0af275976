// A message service for tests: records every box and answers it from a
// script (the first button when the script is empty). Installs itself while
// it lives.
#pragma once

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/message_service.h"

class ScriptedMessages final : public MessageService {
public:
    ScriptedMessages() { SetMessageService(this); }
    ~ScriptedMessages() override { SetMessageService(nullptr); }

    MsgAnswer show(const MessageRequest& request) override {
        shown.push_back(request);
        if (onShow) onShow(request);  // runs while the box is "open"
        if (!answers.empty()) {
            const MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        switch (request.buttons) {
            case MsgButtons::YesNo:
            case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
            case MsgButtons::RetryCancel: return MsgAnswer::Retry;
            default: return MsgAnswer::Ok;
        }
    }

    QStringList texts() const {
        QStringList t;
        for (const auto& r : shown) t << r.text;
        return t;
    }

    std::vector<MessageRequest> shown;
    std::deque<MsgAnswer> answers;
    std::function<void(const MessageRequest&)> onShow;
};
