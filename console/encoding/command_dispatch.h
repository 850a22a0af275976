// The send module: the roads by which a command, a read or a settings frame
// leaves the console. The send functions (the panel's Send road, the batch
// row road, the read and settings requests) join this module; today it holds
// the state they share with the reply handlers and the Send road's seam.
#pragma once

#include <cstdint>

// Start register of the pending network-settings or IP-filter frame: 20 (the
// IP-filter lock write or the IP-filter state read), 24 (the unlock write) or
// 25 (the network settings read or write); 0 when no settings reply is
// pending. The settings requests set it before they hand their frame to a
// sender; the reply handlers read it to know which boxes of the
// network-settings window a reply fills, and set it back to 0.
extern int16_t SettingStartAddress;

// DispatchPanelCommand: sends the command whose parameter panel is shown
// (TreeString) on the road its name takes.
//
// Seam: it sends nothing yet; the panel's frame builders and read requests
// join it.
void DispatchPanelCommand();
