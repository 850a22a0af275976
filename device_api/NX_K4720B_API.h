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

/* Downloads new firmware into the controller over serial port `port`: the
 * boot file `firstFile`, then the firmware file `secondFile`. Port n (1 to
 * 15) is the device /dev/ttyS(n-1), or the device that the environment
 * variable NXK_COMn names. The files are opened exactly by the names given
 * (relative to the current folder); each name, as given, also goes into the
 * file's header block (its first 12 characters and a zero byte; of a longer
 * name its first 13 characters).
 *
 * The port is opened at 115200 baud, 8 data bits, no parity, 1 stop bit, raw,
 * without flow control, exclusively. Both files are opened before anything is
 * sent. Then the controller's serial console gets "del /y" and, before each
 * file, "LOAD" (each ended by a carriage return, with fixed pauses of 1 to
 * 2.5 s around them; what the console answers is read and discarded), and each
 * file is sent as a header block and one data block per 256 bytes. Every
 * 260-byte block must be acknowledged (0x06); a negative acknowledgement
 * (0x15) sends the block again, at most three times in all; the reply byte is
 * awaited for up to 2 s. The call blocks for the whole download (about 9 s of
 * pauses plus the transfer); between its steps it runs the host's message
 * step (NXKHost_SetMessageStep), so the host can show progress with
 * NXK_LoadInfo. A message step must not start another download.
 *
 * Results:
 *   0  done: both files sent and acknowledged
 *   1  the port does not open with these settings; or a download is already
 *      running (a call from a message step of NXK_LoadFile): nothing is done
 *   2  a file does not open for reading (no regular file, or larger than
 *      4 GiB): nothing has been sent; or a file yields fewer bytes than its
 *      size during the transfer (it changed, or a read failed)
 *   3  a block was not acknowledged: another reply byte, a third negative
 *      acknowledgement, or no reply within 2 s; the download stops there
 *   4  the port number is not 1 to 15: nothing else happens
 * The progress counters are set to 0 at the start of every call that gets
 * past result 4; the port is closed again whatever the result. */
NXK_API unsigned char NXK_LoadFile(unsigned char port, const char* firstFile,
                                   const char* secondFile);

/* The download's progress: *total receives the number of data blocks of the
 * file being sent (set when its header block is built), *current the number
 * of the data block being sent (1 to total; it keeps the first file's last
 * value until the second file's first data block). Both are 0 from the start
 * of NXK_LoadFile until set, and keep their values after it returns. May be
 * called at any time, also from a message step during NXK_LoadFile. A null
 * pointer is not written. Result: always 0. */
NXK_API unsigned char NXK_LoadInfo(int32_t* total, int32_t* current);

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
