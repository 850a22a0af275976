// The batch-file and batch-run operations that the menus and the toolbar
// call. Seams: each does nothing yet; the batch files and the batch run fill
// them in. (The row operations are RowOperations and CommandTable.)
#pragma once

// "&Open Batch..." and the toolbar's "Open Batch": loads a batch file into
// the command table.
void OpenMacroFile();

// "&Save Batch..." and the toolbar's "Save Batch": writes the command table
// as a batch file.
void SaveMacroTable();

// The batch run over the table. Until it exists, "Run Batch" is not wired to
// it and sets no flag (a set RunBatchInProc would never be cleared).
void DownLoadMacroTable();
