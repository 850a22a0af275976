/*
 * Builds the wire-connection window from one picture and a button that unloads the form, placed by
 * the shared image-window layout.
 */
#include "aux_windows/fig_wire_connect_form.h"

#include "aux_windows/info_pictures.h"
#include "aux_windows/info_window.h"

FigwireConnectForm::FigwireConnectForm() {
    DesignInfoWindow(this, "FigwireConnectForm", "Wire Connection");
    Image1 = ImageControl(this, "Image1", WireConnectionPicture());
    OKButton = UnloadButton(this, "OKButton");

    LayOutImageWindow(this, {Image1}, {OKButton});
}
