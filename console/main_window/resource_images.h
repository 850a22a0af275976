// The pictures of the main window: the status-bar bitmaps, the
// emergency-stop pictures, the images of the command groups and tree nodes
// and of the toolbar buttons. The program draws them itself.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Bitmap 101 (disconnected, red) and 102 (connected, green) of status panel 1.
QPixmap ResourceBitmap(int id);

// "EMG_STOP" and "CLEAR_STOP", 32 x 32 pixels.
QPixmap ResourceBitmap(const QString& name);

// The image of an image-list key ("MP_bmp", "SET_MAX_V_bmp" ...), 32 x 32
// pixels: a tile in a colour of its own with the key's initials.
QIcon ImageListIcon(const QString& key);

// The image of a toolbar button, by its caption.
QIcon ToolbarIcon(const QString& caption);
