#include "platform/popup_menu.h"

namespace {

PopupMenuHandler& Installed() {
    static PopupMenuHandler handler;
    return handler;
}

}  // namespace

void PopupMenu(QMenu& menu, const QPoint& globalPos) {
    if (const PopupMenuHandler& handler = Installed()) {
        handler(menu, globalPos);
        return;
    }
    // exec() triggers the chosen item before it returns.
    menu.exec(globalPos);
}

void SetPopupMenuHandler(PopupMenuHandler handler) {
    Installed() = std::move(handler);
}
