/*
 * Builds the console's main window and gives it its object name and window title.
 */
#include "main_window/motion_control_programm_test.h"

MotionControlProgrammTest::MotionControlProgrammTest(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MotionControlProgrammTest"));
    setWindowTitle(QStringLiteral("Drivix"));
}
