// Every message box of the console goes through one message service, so that
// tests can record boxes and answer them.
#pragma once

#include <QString>

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
    QString text;
    QString title;  // empty: the box has no title of its own and shows the program's title
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows one modal box and returns the operator's answer.
    virtual MsgAnswer show(const MessageRequest& request) = 0;
};

// The title a box without a title of its own carries.
inline const QString kProgramTitle = QStringLiteral("drivix_utility");

// The service in use: the one installed last, or the Qt message box.
MessageService& Messages();
// Installs a service (tests install a scripted one); nullptr restores the Qt box.
void SetMessageService(MessageService* service);

// Shorthand for Messages().show(...).
MsgAnswer MsgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None, const QString& title = QString());
