// drivix_utility: the operator console of the NX-K4720B.
#include <QApplication>

#include "main_window/run_console.h"
#include "platform/console_font.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("drivix_utility"));
    UseConsoleFont();
    // Creating the main window reads the settings; showing it loads it;
    // closing it saves the settings and ends the program.
    return RunConsole();
}
