/*
 * Shows MultipleLinePicture in a fixed-size window above a single OK button that unloads the
 * window.
 */
#include "aux_windows/mutiple_func_line_list_form.h"

#include "aux_windows/info_pictures.h"
#include "aux_windows/info_window.h"

MutipleFuncLineListForm::MutipleFuncLineListForm() {
    DesignInfoWindow(this, "MutipleFuncLineListForm", "Function list for multiple function lines");
    Image1 = ImageControl(this, "Image1", MultipleLinePicture());
    cmdOK = UnloadButton(this, "cmdOK");

    LayOutImageWindow(this, {Image1}, {cmdOK});
}
