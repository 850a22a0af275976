/*
 * Keeps the ending mark in a single global flag, and resolves the program folder from DRIVIX_HOME
 * or the executable's location.
 */
#include "platform/program.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "platform/window_registry.h"

namespace {
bool g_ending = false;
}

QString ExecutableFolder() {
    return QCoreApplication::applicationDirPath();
}

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("DRIVIX_HOME");
    return home.isEmpty() ? ExecutableFolder() : home;
}

bool EnterProgramFolder() {
    return QDir::setCurrent(ProgramFolder());
}

void EndProgram() {
    g_ending = true;
    Forms::DiscardAll();
    // Every top-level widget is hidden so that none stays visible while the event loop winds down.
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    QCoreApplication::quit();
}

bool ProgramEnding() {
    return g_ending;
}

void ClearProgramEnding() {
    g_ending = false;
}
