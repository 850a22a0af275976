/*
 * Builds the DIP switch window from two switch pictures, one made with true and one with false,
 * and an OK button, and passes them to the shared image-window layout.
 */
#include "aux_windows/fig_dip_switch_form.h"

#include "aux_windows/info_pictures.h"
#include "aux_windows/info_window.h"

FigDipSwitchForm::FigDipSwitchForm() {
    DesignInfoWindow(this, "FigDipSwitchForm", "DIP Switch");
    Image1 = ImageControl(this, "Image1", DipSwitchPicture(true));
    Image2 = ImageControl(this, "Image2", DipSwitchPicture(false));
    cmdOK = UnloadButton(this, "cmdOK");

    LayOutImageWindow(this, {Image1, Image2}, {cmdOK});
}
