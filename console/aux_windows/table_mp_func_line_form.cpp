/*
 * Builds the function-line table window: a picture, a button that shows MutipleFuncLineListForm
 * through ShowForm, and an OK button that unloads the window, all placed by LayOutImageWindow.
 */
#include "aux_windows/table_mp_func_line_form.h"

#include "aux_windows/info_pictures.h"
#include "aux_windows/info_window.h"
#include "aux_windows/mutiple_func_line_list_form.h"

TableMpFuncLineForm::TableMpFuncLineForm() {
    DesignInfoWindow(this, "TableMpFuncLineForm", "Table of MP Function Lines");
    Image1 = ImageControl(this, "Image1", RoutineLimitPicture());
    cmdMutiLines = new QPushButton(QStringLiteral("Function list for multiple FLines"), this);
    cmdMutiLines->setObjectName(QStringLiteral("cmdMutiLines"));
    connect(cmdMutiLines, &QPushButton::clicked, this, &ShowForm<MutipleFuncLineListForm>);
    cmdOK = UnloadButton(this, "cmdOK");

    LayOutImageWindow(this, {Image1}, {cmdMutiLines, cmdOK});
}
