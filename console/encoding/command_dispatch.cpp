/*
 * Holds the pending settings start address and the panel Send entry point.
 */
#include "encoding/command_dispatch.h"

int16_t SettingStartAddress = 0;

void DispatchPanelCommand() {}
