/*
 * Provides the default message service as a QMessageBox, and a global pointer that can replace it.
 * Messages returns the installed service if there is one, else a function-local Qt box that is
 * built on the first call. MsgBox packs its arguments into a MessageRequest and routes it through
 * Messages, so an installed service sees every box.
 */
#include "platform/message_service.h"

#include <QMessageBox>

#include "platform/window_registry.h"

namespace {

class QtMessageService final : public MessageService {
public:
    MsgAnswer show(const MessageRequest& request) override {
        // Over the window in front (the main window, or a dialog of it).
        QMessageBox box(Forms::ModalParent());
        // Plain text, so characters that look like markup appear as typed.
        box.setTextFormat(Qt::PlainText);
        box.setText(request.text);
        // An empty title falls back to kProgramTitle.
        box.setWindowTitle(request.title.isEmpty() ? kProgramTitle : request.title);
        switch (request.icon) {
            case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
            case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
            case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
            // Exclamation has no Qt icon of that name; Warning stands for it.
            case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
            case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        }
        QMessageBox::StandardButtons buttons;
        switch (request.buttons) {
            case MsgButtons::Ok: buttons = QMessageBox::Ok; break;
            case MsgButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
            case MsgButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
            case MsgButtons::YesNoCancel:
                buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
                break;
            case MsgButtons::RetryCancel: buttons = QMessageBox::Retry | QMessageBox::Cancel; break;
        }
        box.setStandardButtons(buttons);
        // exec blocks in its own event loop until a button is chosen. Ok, and any result not
        // listed, map to MsgAnswer::Ok.
        switch (box.exec()) {
            case QMessageBox::Yes: return MsgAnswer::Yes;
            case QMessageBox::No: return MsgAnswer::No;
            case QMessageBox::Cancel: return MsgAnswer::Cancel;
            case QMessageBox::Retry: return MsgAnswer::Retry;
            default: return MsgAnswer::Ok;
        }
    }
};

// nullptr means that no service is installed.
MessageService* g_installed = nullptr;

}  // namespace

MessageService& Messages() {
    static QtMessageService qtBox;
    // The pointer is stored without ownership, so an installed service must outlive its
    // installation.
    return g_installed ? *g_installed : qtBox;
}

void SetMessageService(MessageService* service) { g_installed = service; }

MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    return Messages().show(MessageRequest{text, title, buttons, icon});
}
