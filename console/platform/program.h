// The program as a whole: its folder and its end.
#pragma once

#include <QString>

// The folder the executable lives in.
QString ExecutableFolder();

// The program folder: the folder named by DRIVIX_HOME when it is set and not
// empty, else the executable's folder. Param.log and the firmware files live
// there.
QString ProgramFolder();

// Makes the program folder the process's current folder; false when that
// fails (the current folder then stays as it was).
bool EnterProgramFolder();

// Ends the program: marks it as ending (every wait loop returns), discards
// every loaded window without running its unload handler and asks the
// application to quit. Safe to call more than once.
void EndProgram();

// True once EndProgram has run.
bool ProgramEnding();

// Clears the ending mark (tests that end the program more than once in one
// process).
void ClearProgramEnding();
