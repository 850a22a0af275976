// The console's run: the main window from its creation to the end of the
// event loop. main() calls it once its application object exists.
#pragma once

// Creates the main window (which reads the settings), shows it (which loads
// it) and runs the event loop until the program ends; returns the loop's
// exit code. SIGTERM, SIGINT and SIGHUP end the program the way "E&xit"
// does, from the event loop, also while a wait for a reply runs; once the
// event loop has ended they are ignored, so the process ends with the loop's
// exit code however many come.
int RunConsole();
