/*
 * Opens the main window, closes it from the event loop, and checks that the loop returns 0 and
 * that the window ends up hidden.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "main_window/main_window.h"

TEST(Startup, MainWindowOpensAndClosesCleanly) {
    MotionControlProgrammTest window;
    window.show();
    EXPECT_EQ(window.objectName(), QStringLiteral("MotionControlProgrammTest"));
    QTimer::singleShot(0, &window, &QWidget::close);
    QTimer::singleShot(50, qApp, &QApplication::quit);
    EXPECT_EQ(qApp->exec(), 0);
    EXPECT_FALSE(window.isVisible());
}
