// The console's application font. Every window is drawn with it unless a
// control names a font of its own. The window geometry is given in pixels
// (twips at 15 per pixel), so the font's size is given in pixels too: the
// captions and values then keep the room the geometry leaves them, whatever
// resolution the desktop reports.
#pragma once

#include <QFont>

// The family and its size in pixels.
QFont ConsoleFont();

// Makes ConsoleFont() the application font. Called once at start-up, after
// the application object exists and before any window is created.
void UseConsoleFont();
