// main() of the console tests: GoogleTest inside a QApplication, so that
// tests can create real widgets (offscreen) and run the event loop.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/console_font.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("drivix_utility"));
    UseConsoleFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
