// The pictures of the About, figure and table windows. The program draws
// them itself; the two table pictures are drawn from the batch run's rules
// (function_line_tables.h).
#pragma once

#include <QImage>

// The program's icon, 32 x 32 pixels.
QImage ProgramIconPicture();

// The controller module seen from the front (Ethernet ports, status lights,
// terminal block), 64 x 64 pixels.
QImage ControllerFrontPicture();

// The wiring between the PC's COM port and the controller's terminal block
// through the serial cable RZ-7341, 800 x 450 pixels.
QImage WireConnectionPicture();

// The controller's front with its status lights and the DIP switch at Init
// (init true) or at Run, 260 x 240 pixels.
QImage DipSwitchPicture(bool init);

// The read-only jumper JP1 on the controller's board and its two cap
// positions, 406 x 233 pixels.
QImage JumperPicture();

// The routine line limits as a table, 648 x 552 pixels.
QImage RoutineLimitPicture();

// The commands that take more than one line, 342 x 369 pixels.
QImage MultipleLinePicture();
