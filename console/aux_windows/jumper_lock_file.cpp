/*
 * Shows JumperPicture in a fixed-size window above a single OK button that unloads the window.
 */
#include "aux_windows/jumper_lock_file.h"

#include "aux_windows/info_pictures.h"
#include "aux_windows/info_window.h"

JumperLockFile::JumperLockFile() {
    DesignInfoWindow(this, "JumperLockFile", "Jumper - Enable/Disable Read-Only");
    Image1 = ImageControl(this, "Image1", JumperPicture());
    cmdOK = UnloadButton(this, "cmdOK");

    LayOutImageWindow(this, {Image1}, {cmdOK});
}
