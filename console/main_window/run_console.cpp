#include "main_window/run_console.h"

#include <QApplication>

#include "main_window/main_window.h"
#include "platform/file_size_signal.h"
#include "platform/termination_signals.h"

int RunConsole() {
    // A save past the file-size limit fails with a message, not the program.
    IgnoreFileSizeSignal();
    // The signals are caught before the window exists, so that none of them
    // ends the program without its settings being saved; one that comes
    // early waits until the event loop runs.
    MotionControlProgrammTest* window = nullptr;
    TerminationSignals termination([&window](int) {
        if (window) window->mnu_Exit_Click();
    });
    MotionControlProgrammTest mainWindow;
    window = &mainWindow;
    mainWindow.show();
    const int exitCode = QApplication::exec();
    // The end has begun: from here until the process is gone (the window,
    // the application object and the libraries still go) a signal must not
    // end it with the signal's own status instead of exitCode.
    termination.IgnoreFromNow();
    window = nullptr;
    return exitCode;
}
