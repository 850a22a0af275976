// Pop-up menus open through one replaceable call, so that tests can choose an
// item. In the program the menu opens at the pointer and the chosen item is
// triggered before the call returns; a test installs a handler that triggers
// the item it wants (or none) in the same way.
#pragma once

#include <QMenu>
#include <QPoint>
#include <functional>

using PopupMenuHandler = std::function<void(QMenu& menu, const QPoint& globalPos)>;

// Opens menu at globalPos and returns once it has closed and its chosen item,
// if any, has acted.
void PopupMenu(QMenu& menu, const QPoint& globalPos);

// Installs a handler in place of the real menu; an empty one restores it.
void SetPopupMenuHandler(PopupMenuHandler handler);
