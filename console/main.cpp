// drivix_utility: the operator console of the NX-K4720B.
#include <QApplication>

#include "main_window/motion_control_programm_test.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("drivix_utility"));
    MotionControlProgrammTest window;
    window.show();
    return app.exec();
}
