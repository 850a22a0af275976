// The console's main window.
#pragma once

#include <QMainWindow>

class MotionControlProgrammTest : public QMainWindow {
    Q_OBJECT
public:
    explicit MotionControlProgrammTest(QWidget* parent = nullptr);
};
