// The command-table operations that the menus, the toolbar and the command
// tree call. Seams: each does nothing yet; the row operations, the batch
// files and the batch run fill them in.
#pragma once

// "&Open Batch..." and the toolbar's "Open Batch": loads a batch file into
// the command table.
void OpenMacroFile();

// "&Save Batch..." and the toolbar's "Save Batch": writes the command table
// as a batch file.
void SaveMacroTable();

// "&Clear Row Contents": empties the cells of the active row.
void ClearContentOfActiveRow();

// "De&lete Row": deletes the active row.
void DeleteActiveRow();

// "In&sert New Row": inserts an empty row at the active row.
void InsertNewRow();

// "Delete &Table Content": empties the table and gives it back its header
// row, column widths and row numbers.
void mnu_DeleteTableContent_Click();

// Paints the active row RowPosition and makes it the grid's current row.
void HighlightActiveRow();

// The batch run over the table. Until it exists, "Run Batch" is not wired to
// it and sets no flag (a set RunBatchInProc would never be cleared).
void DownLoadMacroTable();
