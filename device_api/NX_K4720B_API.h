/*
 * NX_K4720B_API: the device library of the NX-K4720B four-axis motion
 * controller (Modbus/TCP on port 502; NXK_MODBUS_PORT overrides the port).
 *
 * Usable from C and C++. Every export is listed here with its arguments
 * and results.
 *
 * Result convention of the exports that talk to the controller:
 *    0      done
 *    1..255 the exception code the controller replied with
 *   -1      not connected, or the socket failed (the connection is then
 *           closed)
 * Exports of other families document their own result codes.
 *
 * Outputs go through pointer arguments; a null output pointer is not
 * written.
 *
 * The library serves one call at a time and keeps process-global state;
 * it creates no threads.
 */
#ifndef NX_K4720B_API_H
#define NX_K4720B_API_H

#include <stdint.h>

#if defined(NXK_BUILDING_LIBRARY)
#define NXK_API __attribute__((visibility("default")))
#else
#define NXK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Connection and raw exchange -------------------------------------- */

/* ---- Device commands (function code 16 to register 8000) -------------- */

/* ---- Status reads (function code 4) ----------------------------------- */

/* ---- Value reads (function code 3) ------------------------------------ */

/* ---- Network settings and IP filter ----------------------------------- */

/* ---- Torvo coils (function codes 1, 2, 5, 15) -------------------------- */

/* ---- Firmware download over a serial port ----------------------------- */

/* ---- Utilities -------------------------------------------------------- */

/* Version of the library: 0x0100. */
NXK_API uint16_t NXK_GET_DLL_VERSION(void);

/* ---- Host hooks -------------------------------------------------------- */

/* Receives the library's messages (debug mode): a title and a text. Without
 * a sink they go to standard error as "title: text". */
typedef void (*NXKHost_MessageSink)(const char* title, const char* text);
NXK_API void NXKHost_SetMessageSink(NXKHost_MessageSink sink);

/* One step of the host's message loop: process the pending user-interface
 * events and return. NXK_DoEvents and the firmware download call it so that
 * the host stays responsive during long calls. Without one a step does
 * nothing. Pass NULL to remove it. */
typedef void (*NXKHost_MessageStep)(void);
NXK_API void NXKHost_SetMessageStep(NXKHost_MessageStep step);

#ifdef __cplusplus
} /* extern "C" */
#endif

#ifdef __cplusplus
/* ---- Exports with C++ linkage ----------------------------------------- */

#endif

#endif /* NX_K4720B_API_H */
