// "Visible" as the console's code means it: the control's own flag, whatever
// its containers show and whether or not its window is on the screen. Qt's
// isVisible() also depends on the parents, so it is not used for this.
#pragma once

#include <QWidget>

inline bool OwnVisible(const QWidget* control) {
    return !control->isHidden();
}

inline void SetOwnVisible(QWidget* control, bool visible) {
    control->setVisible(visible);
}
