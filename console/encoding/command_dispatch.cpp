#include "encoding/command_dispatch.h"

void DispatchPanelCommand() {}
