#include "command_table/command_table_seams.h"

void OpenMacroFile() {}

void SaveMacroTable() {}

void ClearContentOfActiveRow() {}

void DeleteActiveRow() {}

void InsertNewRow() {}

void mnu_DeleteTableContent_Click() {}

void HighlightActiveRow() {}

void DownLoadMacroTable() {}
