// The replaceable pop-up menu call.
#include "platform/popup_menu.h"

#include <gtest/gtest.h>

// The handler stands in for showing the menu. The action it triggers has fired before PopupMenu
// returns, and the empty handler at the end leaves nothing installed for later tests.
TEST(PopupMenu, AnInstalledHandlerChoosesTheItemBeforeTheCallReturns) {
    QMenu menu;
    QAction* first = menu.addAction(QStringLiteral("First"));
    QAction* second = menu.addAction(QStringLiteral("Second"));
    QStringList triggered;
    QObject::connect(first, &QAction::triggered, [&] { triggered << "First"; });
    QObject::connect(second, &QAction::triggered, [&] { triggered << "Second"; });

    QPoint shownAt;
    SetPopupMenuHandler([&](QMenu& m, const QPoint& at) {
        EXPECT_EQ(&m, &menu);
        shownAt = at;
        second->trigger();
    });
    PopupMenu(menu, QPoint(40, 50));
    EXPECT_EQ(triggered, QStringList{"Second"});
    EXPECT_EQ(shownAt, QPoint(40, 50));
    SetPopupMenuHandler({});
}
