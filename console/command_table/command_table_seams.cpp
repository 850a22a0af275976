/*
 * Each batch-file and batch-run entry point returns at once and leaves the table untouched.
 */
#include "command_table/command_table_seams.h"

void OpenMacroFile() {}

void SaveMacroTable() {}

void DownLoadMacroTable() {}
