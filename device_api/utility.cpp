// Small exports that belong to no family.
#include "NX_K4720B_API.h"

extern "C" uint16_t NXK_GET_DLL_VERSION(void) { return 0x0100; }
