// The two roads of a command to the controller: the one the panel's Send
// button takes and the one of a command-table row in a batch run.
#pragma once

// DispatchPanelCommand: sends the command whose parameter panel is shown
// (TreeString) on the road its name takes.
//
// Seam: it sends nothing yet; the panel's frame builders and read requests
// join it.
void DispatchPanelCommand();
