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
 *   -1      not connected, or the exchange failed (send, receive, the
 *           controller closed the connection, no reply within 5 s); the
 *           connection is then closed and every export returns -1 without
 *           sending until the next successful NXK_Connect
 *   -2      write access locked: a command or coil write was held back and
 *           nothing was sent (reads and network-settings writes are never
 *           locked)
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

/* The connection state is process-wide: one connected flag for the whole
 * library, whichever socket. A socket is the descriptor NXK_Connect returned;
 * the library never sends on, receives from or closes a number it did not
 * open itself (such a call is a failed exchange: -1, the library is left not
 * connected, the number untouched). Every request carries transaction id 1.
 * A reply is read up to the end of its frame (its length field) within 5 s;
 * at most 50 bytes of it are kept. A reply whose protocol id is not 0, whose
 * length field is below 2, or whose function code is neither the request's
 * nor the request's with bit 7 set (an exception reply) is a failed
 * receive: -1, the connection closed. */

/* Connects to TCP port 502 (NXK_MODBUS_PORT overrides it) of `ip`, a dotted
 * IPv4 address such as "192.168.0.10" (no host names), waiting at most 5 s.
 * Returns the socket to pass to the other exports, or -1 (not a dotted
 * address, refused, unreachable, time-out); a failure leaves the library not
 * connected and no socket open. Send and receive time-outs are 5 s. */
NXK_API int32_t NXK_Connect(const char* ip);

/* Marks the library not connected and closes `sock`. Always 0. */
NXK_API int32_t NXK_DisConnect(int32_t sock);

/* Probes the connection with a read of the firmware version (input register
 * 69, unit 1) and returns 1 while connected, 0 otherwise (also when the probe
 * failed, which closes the connection). Not connected: sends nothing, 0. */
NXK_API int32_t NXK_Connection_State(int32_t sock);

/* Debug mode: nonzero shows every request ("Send_Data"), reply ("Recv_Data")
 * and socket failure ("SOCKET ERROR") through the host message sink, the
 * bytes as "00_01_00_00_00_06". Always 0. */
NXK_API int32_t NXK_Set_DebugMode(unsigned char mode);

/* Raw exchange: sends `requestLength` bytes (8 to 100) of `request` as they
 * are and receives one reply into `reply`, which must hold 50 bytes;
 * `*replyLength` gets the bytes stored there. Result as above: 0, the
 * exception code of the reply, or -1 with *replyLength -1 (exchange failed,
 * connection closed). It needs an open socket from NXK_Connect, not the
 * connected flag, and ignores debug mode. The reply must answer the
 * function code in request byte 7 (see above). A null pointer or a length
 * outside 8..100: -1 with *replyLength -1, nothing sent, the connection
 * stays. */
NXK_API int32_t NXK_MODBUS_CMD(int32_t sock, const unsigned char* request, int32_t requestLength,
                               unsigned char* reply, int32_t* replyLength);
/* NXK_MODBUS_CMD with the debug-mode message boxes. */
NXK_API int32_t NXK_MODBUS_CMD_DEBUG(int32_t sock, const unsigned char* request,
                                     int32_t requestLength, unsigned char* reply,
                                     int32_t* replyLength);

/* ---- Device commands (function code 16 to register 8000) -------------- */

/* NXK_<command>(sock, unit, parameters...): writes the command code and the
 * parameters to the command register 8000 of controller `unit` (the card
 * number). Result: 0, the exception code, -1 or -2 (see the top).
 * Parameters go out in argument order: an unsigned char as one register
 * 00 vv; a uint16_t as one register; an int32_t as two registers, high word
 * first; a float as its IEEE-754 bits, high word first.
 * `axis` is an axis mask: X 1, Y 2, Z 4, U 8, or a sum of them. */

/* Card and axis settings. */
NXK_API int32_t NXK_RESET_CARD(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_CLEAR_CARD_BUFFER(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_LOAD_INITIAL(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_SET_PULSE_MODE(int32_t sock, unsigned char unit, unsigned char axis,
                                   unsigned char mode);
NXK_API int32_t NXK_SET_MAX_V(int32_t sock, unsigned char unit, unsigned char axis,
                              int32_t maxSpeed);
NXK_API int32_t NXK_SET_HLMT(int32_t sock, unsigned char unit, unsigned char axis,
                             unsigned char forwardLevel, unsigned char reverseLevel);
NXK_API int32_t NXK_LIMITSTOP_MODE(int32_t sock, unsigned char unit, unsigned char axis,
                                   unsigned char mode);
NXK_API int32_t NXK_SET_NHOME(int32_t sock, unsigned char unit, unsigned char axis,
                              unsigned char level);
NXK_API int32_t NXK_SET_HOME_EDGE(int32_t sock, unsigned char unit, unsigned char axis,
                                  unsigned char level);
NXK_API int32_t NXK_SET_SLMT(int32_t sock, unsigned char unit, unsigned char axis,
                             int32_t forwardLimit, int32_t reverseLimit, unsigned char mode);
NXK_API int32_t NXK_CLEAR_SLMT(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_SET_ENCODER(int32_t sock, unsigned char unit, unsigned char axis,
                                unsigned char mode, unsigned char divisions,
                                unsigned char triggerLevel);
NXK_API int32_t NXK_SERVO_ON(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_SERVO_OFF(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_SET_ALARM(int32_t sock, unsigned char unit, unsigned char axis,
                              unsigned char mode, unsigned char triggerLevel);
NXK_API int32_t NXK_SET_INPOS(int32_t sock, unsigned char unit, unsigned char axis,
                              unsigned char mode, unsigned char triggerLevel);
NXK_API int32_t NXK_SET_FILTER(int32_t sock, unsigned char unit, unsigned char axis,
                               unsigned char mode, unsigned char timeConstant);
NXK_API int32_t NXK_VRING_ENABLE(int32_t sock, unsigned char unit, unsigned char axis,
                                 int32_t maxValue);
NXK_API int32_t NXK_VRING_DISABLE(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_AVTRI_ENABLE(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_AVTRI_DISABLE(int32_t sock, unsigned char unit, unsigned char axis);

/* Driving by external input: manual pulser, fixed pulses, continuous pulses. */
NXK_API int32_t NXK_EXD_MP(int32_t sock, unsigned char unit, unsigned char axis, int32_t data);
NXK_API int32_t NXK_EXD_FP(int32_t sock, unsigned char unit, unsigned char axis, int32_t data);
NXK_API int32_t NXK_EXD_CP(int32_t sock, unsigned char unit, unsigned char axis, int32_t data);
NXK_API int32_t NXK_EXD_DISABLE(int32_t sock, unsigned char unit, unsigned char axis);

/* Variables and machine data. `variable` is the variable's encoded name
 * (bVAR n: 0x80 + n; VAR n: 0x7FFF0000 + n). NXK_WRITE_MD writes machine data
 * `md` with both values (from MD1024 on the controller takes the float). */
NXK_API int32_t NXK_WRITE_bVAR(int32_t sock, unsigned char unit, unsigned char variable,
                               unsigned char value);
NXK_API int32_t NXK_WRITE_VAR(int32_t sock, unsigned char unit, int32_t variable, int32_t value);
NXK_API int32_t NXK_WRITE_MD(int32_t sock, unsigned char unit, int32_t md, int32_t longValue,
                             float floatValue);

/* Status requests. NXK_GET_LP, NXK_GET_EP and NXK_GET_DI take exactly one
 * axis (1, 2, 4 or 8); any other value returns 1 and sends nothing. */
NXK_API int32_t NXK_SET_LP(int32_t sock, unsigned char unit, unsigned char axis, int32_t position);
NXK_API int32_t NXK_GET_LP(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_SET_EP(int32_t sock, unsigned char unit, unsigned char axis, int32_t position);
NXK_API int32_t NXK_GET_EP(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_GET_DI(int32_t sock, unsigned char unit, unsigned char axis,
                           unsigned char triggerLevel);
NXK_API int32_t NXK_GET_DI_ALL(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_GET_ERROR(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_GET_ERROR_CODE(int32_t sock, unsigned char unit, unsigned char axis);

/* Torvo digital I/O by group. */
NXK_API int32_t NXK_TORVO_IN(int32_t sock, unsigned char unit, unsigned char group);
NXK_API int32_t NXK_TORVO_OUT(int32_t sock, unsigned char unit, unsigned char group, int32_t data);

/* Homing. */
NXK_API int32_t NXK_SET_HV(int32_t sock, unsigned char unit, unsigned char axis, int32_t velocity);
NXK_API int32_t NXK_HOME_LIMIT(int32_t sock, unsigned char unit, unsigned char axis,
                               unsigned char type);
NXK_API int32_t NXK_SET_HOME_MODE(int32_t sock, unsigned char unit, unsigned char axis,
                                  unsigned char step1, unsigned char step2, unsigned char step3,
                                  unsigned char step4, int32_t offset);
NXK_API int32_t NXK_HOME_START(int32_t sock, unsigned char unit, unsigned char axis);

/* Single-axis motion. */
NXK_API int32_t NXK_NORMAL_SPEED(int32_t sock, unsigned char unit, unsigned char axis,
                                 unsigned char profile);
NXK_API int32_t NXK_SET_SV(int32_t sock, unsigned char unit, unsigned char axis,
                           int32_t startVelocity);
NXK_API int32_t NXK_SET_V(int32_t sock, unsigned char unit, unsigned char axis, int32_t velocity);
NXK_API int32_t NXK_SET_A(int32_t sock, unsigned char unit, unsigned char axis,
                          int32_t acceleration);
NXK_API int32_t NXK_SET_D(int32_t sock, unsigned char unit, unsigned char axis,
                          int32_t deceleration);
NXK_API int32_t NXK_SET_K(int32_t sock, unsigned char unit, unsigned char axis,
                          int32_t accelerationRate);
NXK_API int32_t NXK_SET_L(int32_t sock, unsigned char unit, unsigned char axis,
                          int32_t decelerationRate);
NXK_API int32_t NXK_SET_AO(int32_t sock, unsigned char unit, unsigned char axis,
                           int32_t offsetPulses);
NXK_API int32_t NXK_FIXED_MOVE(int32_t sock, unsigned char unit, unsigned char axis,
                               int32_t pulses);
NXK_API int32_t NXK_SET_PULSE(int32_t sock, unsigned char unit, unsigned char axis, int32_t pulses);
NXK_API int32_t NXK_CONTINUE_MOVE(int32_t sock, unsigned char unit, unsigned char axis,
                                  int32_t velocity);

/* Interpolation: the axes, the vector speed values, then the moves
 * (displacements and relative arc or circle centre and end positions). */
NXK_API int32_t NXK_AXIS_ASSIGN(int32_t sock, unsigned char unit, unsigned char axis1,
                                unsigned char axis2, unsigned char axis3);
NXK_API int32_t NXK_VECTOR_SPEED(int32_t sock, unsigned char unit, unsigned char mode);
NXK_API int32_t NXK_SET_VSV(int32_t sock, unsigned char unit, int32_t startVelocity);
NXK_API int32_t NXK_SET_VV(int32_t sock, unsigned char unit, int32_t velocity);
NXK_API int32_t NXK_SET_VA(int32_t sock, unsigned char unit, int32_t acceleration);
NXK_API int32_t NXK_SET_VD(int32_t sock, unsigned char unit, int32_t deceleration);
NXK_API int32_t NXK_SET_VK(int32_t sock, unsigned char unit, int32_t accelerationRate);
NXK_API int32_t NXK_SET_VL(int32_t sock, unsigned char unit, int32_t decelerationRate);
NXK_API int32_t NXK_SET_VAO(int32_t sock, unsigned char unit, int32_t offsetPulses);
NXK_API int32_t NXK_LINE_2D(int32_t sock, unsigned char unit, int32_t d1, int32_t d2);
NXK_API int32_t NXK_LINE_3D(int32_t sock, unsigned char unit, int32_t d1, int32_t d2, int32_t d3);
NXK_API int32_t NXK_ARC_CW(int32_t sock, unsigned char unit, int32_t center1, int32_t center2,
                           int32_t end1, int32_t end2);
NXK_API int32_t NXK_ARC_CCW(int32_t sock, unsigned char unit, int32_t center1, int32_t center2,
                            int32_t end1, int32_t end2);
NXK_API int32_t NXK_CIRCLE_CW(int32_t sock, unsigned char unit, int32_t center1, int32_t center2);
NXK_API int32_t NXK_CIRCLE_CCW(int32_t sock, unsigned char unit, int32_t center1, int32_t center2);

/* Synchronous action. NXK_SYNC_ACTION: the monitored axis, a second axis,
 * the synchronisation value, the five action codes (drive, latch, preset,
 * output, interrupt) and the interrupt routine numbers of X, Y, Z and U. */
NXK_API int32_t NXK_SYNC_ACTION(int32_t sock, unsigned char unit, unsigned char axis1,
                                unsigned char axis2, int32_t syncValue, unsigned char drive,
                                unsigned char latch, unsigned char preset, unsigned char output,
                                unsigned char interrupt, unsigned char isrX, unsigned char isrY,
                                unsigned char isrZ, unsigned char isrU);
NXK_API int32_t NXK_SET_COMPARE(int32_t sock, unsigned char unit, unsigned char axis,
                                unsigned char select, unsigned char type, int32_t value);
NXK_API int32_t NXK_GET_LATCH(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_SET_PRESET(int32_t sock, unsigned char unit, unsigned char axis, int32_t value);
NXK_API int32_t NXK_SET_OUT(int32_t sock, unsigned char unit, unsigned char axis,
                            unsigned char edge, unsigned char pulseWidth);

/* Continuous interpolation. The *_INITIAL commands take the axes one by one
 * (1 X, 2 Y, 4 Z, 8 U) and the speeds; the *_CONTINUE commands a type and one
 * value per axis. NXK_MIX_2D_CONTINUE: blending mode, type, the relative arc
 * centre (two values), the relative arc end (two values). */
NXK_API int32_t NXK_RECTANGLE(int32_t sock, unsigned char unit, unsigned char axis1,
                              unsigned char axis2, unsigned char profile, unsigned char startPoint,
                              unsigned char direction, int32_t length, int32_t width,
                              int32_t radius, int32_t startVelocity, int32_t velocity,
                              int32_t acceleration, int32_t deceleration);
NXK_API int32_t NXK_LINE_2D_INITIAL(int32_t sock, unsigned char unit, unsigned char axis1,
                                    unsigned char axis2, int32_t startVelocity,
                                    int32_t vectorVelocity, int32_t vectorAcceleration);
NXK_API int32_t NXK_LINE_2D_CONTINUE(int32_t sock, unsigned char unit, unsigned char type,
                                     int32_t d1, int32_t d2);
NXK_API int32_t NXK_LINE_3D_INITIAL(int32_t sock, unsigned char unit, unsigned char axis1,
                                    unsigned char axis2, unsigned char axis3, int32_t startVelocity,
                                    int32_t vectorVelocity, int32_t vectorAcceleration);
NXK_API int32_t NXK_LINE_3D_CONTINUE(int32_t sock, unsigned char unit, unsigned char type,
                                     int32_t d1, int32_t d2, int32_t d3);
NXK_API int32_t NXK_MIX_2D_INITIAL(int32_t sock, unsigned char unit, unsigned char axis1,
                                   unsigned char axis2, unsigned char profile,
                                   int32_t startVelocity, int32_t vectorVelocity,
                                   int32_t vectorAcceleration);
NXK_API int32_t NXK_MIX_2D_CONTINUE(int32_t sock, unsigned char unit, unsigned char blending,
                                    unsigned char type, int32_t center1, int32_t center2,
                                    int32_t end1, int32_t end2);
NXK_API int32_t NXK_CONTINUE_INTP(int32_t sock, unsigned char unit, unsigned char axis1,
                                  unsigned char axis2, unsigned char axis3, unsigned char profile,
                                  int32_t startVelocity, int32_t vectorVelocity,
                                  int32_t vectorAcceleration, int32_t vectorDeceleration);
NXK_API int32_t NXK_HELIX_3D(int32_t sock, unsigned char unit, unsigned char axis1,
                             unsigned char axis2, unsigned char axis3, unsigned char direction,
                             int32_t vectorVelocity, int32_t center1, int32_t center2,
                             int32_t cycles, int32_t pitch);
NXK_API int32_t NXK_RATIO_INITIAL(int32_t sock, unsigned char unit, unsigned char axis1,
                                  unsigned char axis2, int32_t startVelocity,
                                  int32_t vectorVelocity, int32_t acceleration, unsigned char cmx,
                                  unsigned char cdv);
NXK_API int32_t NXK_RATIO_2D(int32_t sock, unsigned char unit, unsigned char mode, int32_t value,
                             unsigned char direction);

/* Line scan. NXK_LINE_SCAN_OFFSET2 sends `start` and then `count` offset
 * bytes from `offsets`, one register each; `count` may be 0 to 40. A larger
 * count, or a null `offsets` with a count above 0, returns 1 and sends
 * nothing. */
NXK_API int32_t NXK_LINE_SCAN(int32_t sock, unsigned char unit, unsigned char axis,
                              unsigned char scanType, unsigned char triggerLevel,
                              unsigned char pulseWidth, int32_t pitch);
NXK_API int32_t NXK_LINE_SCAN_START(int32_t sock, unsigned char unit, unsigned char axis,
                                    unsigned char type, int32_t position);
NXK_API int32_t NXK_LINE_SCAN_OFFSET2(int32_t sock, unsigned char unit, int32_t start,
                                      uint16_t count, const unsigned char* offsets);

/* Interrupts. `isr` is an interrupt routine number (1 to 20). */
NXK_API int32_t NXK_ENABLE_INT(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_DISABLE_INT(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_INTFACTOR_ENABLE(int32_t sock, unsigned char unit, unsigned char axis,
                                     unsigned char factor, unsigned char isr);
NXK_API int32_t NXK_INTFACTOR_DISABLE(int32_t sock, unsigned char unit, unsigned char axis,
                                      unsigned char factor);
NXK_API int32_t NXK_ENABLE_RINT(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_DISABLE_RINT(int32_t sock, unsigned char unit);

/* Drive and stop. */
NXK_API int32_t NXK_DRV_HOLD(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_DRV_START(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_STOP_SLOWLY(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_STOP_SUDDENLY(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_VSTOP_SLOWLY(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_VSTOP_SUDDENLY(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_CLEAR_STOP(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_INTP_END(int32_t sock, unsigned char unit, unsigned char type);

/* Macro programs. `routine`: 1 to 20 an interrupt routine, 21 to 177 the
 * macro programs MP1 to MP157. Variables as above (VAR n: 0x7FFF0000 + n, or a
 * plain value). `op` is the character code of "+", "-", "*" or "/";
 * `comparison` a comparison code (for example 0x3C3D for "<="). */
NXK_API int32_t NXK_MP_CREATE(int32_t sock, unsigned char unit, unsigned char routine);
NXK_API int32_t NXK_MP_CLOSE(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_MP_CALL(int32_t sock, unsigned char unit, unsigned char routine);
NXK_API int32_t NXK_MP_SET_VAR(int32_t sock, unsigned char unit, int32_t variable, int32_t value);
NXK_API int32_t NXK_MP_SET_RVAR(int32_t sock, unsigned char unit, int32_t variable);
NXK_API int32_t NXK_MP_VAR_CALCULATE(int32_t sock, unsigned char unit, int32_t variable1,
                                     unsigned char op, int32_t variable2, int32_t result);
NXK_API int32_t NXK_MP_FOR(int32_t sock, unsigned char unit, int32_t count);
NXK_API int32_t NXK_MP_NEXT(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_MP_IF(int32_t sock, unsigned char unit, int32_t variable1, uint16_t comparison,
                          int32_t variable2);
NXK_API int32_t NXK_MP_ELSE(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_MP_IF_END(int32_t sock, unsigned char unit);
NXK_API int32_t NXK_MP_TIMER(int32_t sock, unsigned char unit, int32_t milliseconds);
NXK_API int32_t NXK_MP_STOP_WAIT(int32_t sock, unsigned char unit, unsigned char axis);
NXK_API int32_t NXK_MP_SET_RINT(int32_t sock, unsigned char unit);

/* ---- Status reads (function code 4) ----------------------------------- */

/* Each read sends one request for input registers of controller `unit` and
 * returns 0, the exception code of the reply or -1 (see the top); reads are
 * never held back by write access. The output is written in every case: the
 * value read when the result is 0, otherwise 0 (NXK04_GET_STOP_STATUS: 1).
 * Outputs: a uint16_t receives a 16-bit register (unsigned); an unsigned char
 * a byte (the register's low byte) or a bit (bit 0 of the register); an
 * int32_t a 32-bit value (two registers, high word first).
 *
 * `axis` is an axis mask (X 1, Y 2, Z 4, U 8) and selects the register by
 * base + the integer part of k * log2(axis), modulo 256: k = 1 for DI_ALL,
 * ERROR_CODE and STOP_STATUS, k = 2 for the 32-bit LATCH, LP, EP, CV and CA,
 * k = 10 for DI. The masks 1, 2, 4, 8 give the registers of X, Y, Z, U; other
 * masks follow the same rule (mask 3: offset 1 with k = 1, 3 with k = 2, 15
 * with k = 10); a mask of 0 reads register 0, whatever the base and n. */

/* Input register 0 + axis offset: the 16 digital inputs of the axis as a
 * bitmap. */
NXK_API int32_t NXK04_GET_DI_ALL(int32_t sock, unsigned char unit, unsigned char axis,
                                 uint16_t* inputs);
/* Input register 4: all interrupt-return bits (low byte). */
NXK_API int32_t NXK04_GET_RINT_STATE_ALL(int32_t sock, unsigned char unit, unsigned char* state);
/* Input register 5: the error state, 0 or 1. */
NXK_API int32_t NXK04_GET_ERROR_STATE(int32_t sock, unsigned char unit, unsigned char* error);
/* Input register 6: the free command buffer (low byte). */
NXK_API int32_t NXK04_GET_FREE_BUFFER(int32_t sock, unsigned char unit, unsigned char* freeBuffer);
/* Input register `group`: the Torvo general-purpose inputs of that group. */
NXK_API int32_t NXK04_GET_TORVO_GPDI(int32_t sock, unsigned char unit, unsigned char group,
                                     uint16_t* inputs);
/* Input register 16 + axis offset: the error code of the axis. */
NXK_API int32_t NXK04_GET_ERROR_CODE(int32_t sock, unsigned char unit, unsigned char axis,
                                     uint16_t* code);
/* Input register 20 + 10 * axis offset + n: digital input n of the axis,
 * 0 or 1. */
NXK_API int32_t NXK04_GET_DI(int32_t sock, unsigned char unit, unsigned char axis, unsigned char n,
                             unsigned char* input);
/* Input registers 60, 61, 62: line scan done, macro program done, user
 * interrupt; each 0 or 1. */
NXK_API int32_t NXK04_GET_LINE_SCAN_DONE(int32_t sock, unsigned char unit, unsigned char* done);
NXK_API int32_t NXK04_GET_MP_DONE(int32_t sock, unsigned char unit, unsigned char* done);
NXK_API int32_t NXK04_GET_USER_RINT(int32_t sock, unsigned char unit, unsigned char* set);
/* Input register 68: the module id. */
NXK_API int32_t NXK04_GET_MODULE_ID(int32_t sock, unsigned char unit, uint16_t* id);
/* Input register 69 of unit 1: the firmware version. */
NXK_API int32_t NXK04_GET_FIRMWARE_VERSION(int32_t sock, uint16_t* version);
/* Input register 70 + axis offset: the stop status of the axis, 0 or 1.
 * A failed read stores 1. */
NXK_API int32_t NXK04_GET_STOP_STATUS(int32_t sock, unsigned char unit, unsigned char axis,
                                      unsigned char* stopped);
/* Input registers 80 + 2 * axis offset: the latch value of the axis. */
NXK_API int32_t NXK04_GET_LATCH(int32_t sock, unsigned char unit, unsigned char axis,
                                int32_t* value);
/* Input register 90 of unit 1: the TCN (low byte). */
NXK_API int32_t NXK04_GET_TCN(int32_t sock, unsigned char* tcn);

/* ---- Value reads (function code 3) ------------------------------------ */

/* As the status reads, for holding registers; failure value 0. */

/* Holding register `group`: the Torvo general-purpose outputs of that group. */
NXK_API int32_t NXK03_GET_TORVO_GPDO(int32_t sock, unsigned char unit, unsigned char group,
                                     uint16_t* outputs);
/* Holding registers 90, 98, 106, 114 + 2 * axis offset: the logical position,
 * encoder position, current velocity and current acceleration of the axis. */
NXK_API int32_t NXK03_GET_LP(int32_t sock, unsigned char unit, unsigned char axis,
                             int32_t* position);
NXK_API int32_t NXK03_GET_EP(int32_t sock, unsigned char unit, unsigned char axis,
                             int32_t* position);
NXK_API int32_t NXK03_GET_CV(int32_t sock, unsigned char unit, unsigned char axis,
                             int32_t* velocity);
NXK_API int32_t NXK03_GET_CA(int32_t sock, unsigned char unit, unsigned char axis,
                             int32_t* acceleration);
/* Holding register `reg` (the register number itself: 128 + n for bVAR n):
 * its low byte. */
NXK_API int32_t NXK03_READ_bVAR(int32_t sock, unsigned char unit, unsigned char reg,
                                unsigned char* value);
/* VAR n: holding registers 300 + 2n (modulo 65536). */
NXK_API int32_t NXK03_READ_VAR(int32_t sock, unsigned char unit, int32_t n, int32_t* value);
/* Machine data i: holding registers 3000 + 2i (modulo 65536). For i up to
 * 1023 (also negative i) the value goes to *integerValue, from 1024 on its
 * bits go to *floatValue as a 32-bit float; the other output is left as it
 * was. A failed read stores 0 in both. */
NXK_API int32_t NXK03_READ_MD(int32_t sock, unsigned char unit, int32_t i, int32_t* integerValue,
                              float* floatValue);

/* ---- Network settings and IP filter ----------------------------------- */

/* The controller's network settings and IP filter, holding registers 20 to
 * 30 of unit 1, an address in two registers, first octet first. Never held
 * back by write access. Result: 0, the exception code or -1 (see the top).
 *
 * Address texts in are dotted decimal: the text is split at "." (empty
 * tokens skipped) and each of the first four tokens gives one octet, read as
 * a decimal number (leading white space and a sign allowed, digits up to the
 * first other character, 0 without digits; "010" is 10) of which the low
 * byte is taken ("300" gives 44, "-1" gives 255). Missing octets are 0,
 * tokens after the fourth are ignored, a null or empty text gives 0.0.0.0.
 * The texts are only read.
 *
 * Address texts out are written as "192.168.0.1" into a buffer of at least
 * 16 characters; a failed read writes "0.0.0.0" into every output. */

/* IP filter: accept clients from `firstAddress` to `lastAddress`
 * (registers 20-23). */
NXK_API int32_t NXK_Lock_IP(int32_t sock, const char* firstAddress, const char* lastAddress);
/* Removes the IP filter: writes 0x0000 to register 24. */
NXK_API int32_t NXK_UnLock_IP(int32_t sock);
/* Writes the IP address, subnet mask and default gateway (registers
 * 25-30). The mask alone and the gateway alone: NXK_SetMask and
 * NXK_SetGateway (C++ linkage, at the end). */
NXK_API int32_t NXK_SetNET(int32_t sock, const char* ip, const char* mask, const char* gateway);
/* Reads the IP filter's first and last address (registers 20-23). */
NXK_API int32_t NXK03_Read_LockIP(int32_t sock, char* firstAddress, char* lastAddress);
/* Reads the IP address, subnet mask and default gateway (registers 25-30). */
NXK_API int32_t NXK03_GetNET(int32_t sock, char* ip, char* mask, char* gateway);

/* ---- Torvo coils (function codes 1, 2, 5, 15) -------------------------- */

/* The Torvo digital outputs as coils and its inputs as discrete inputs of
 * controller `unit`. `start` and `address` are coil or input numbers 0 to
 * 255, `count` a number of them 0 to 255. A bitmap holds (count + 7) / 8
 * bytes, the first coil or input in bit 0 of its first byte. Result: 0, the
 * exception code, -1, and for the two writes -2 (see the top). */

/* Reads `count` outputs (function code 1) or inputs (function code 2) from
 * `start` into `bitmap`, which must hold (count + 7) / 8 bytes. Done: at most
 * that many bytes are copied, and never more than the reply's byte count nor
 * than the reply holds; *byteCount receives the number copied. Failed: the
 * first bitmap byte (if count is above 0) and *byteCount are 0. */
NXK_API int32_t NXK01_READ_TORVO_MultiDO(int32_t sock, unsigned char unit, unsigned char start,
                                         unsigned char count, unsigned char* bitmap,
                                         int32_t* byteCount);
NXK_API int32_t NXK02_READ_TORVO_MultiDI(int32_t sock, unsigned char unit, unsigned char start,
                                         unsigned char count, unsigned char* bitmap,
                                         int32_t* byteCount);
/* Reads input `address`: *value receives the first byte of the reply's
 * bitmap (the input in bit 0; 0 or 1 from a well-formed reply), 0 when the
 * read failed. */
NXK_API int32_t NXK02_READ_TORVO_SingleDI(int32_t sock, unsigned char unit, unsigned char address,
                                          unsigned char* value);
/* Writes `count` outputs from `start` (function code 15): byte count
 * (count + 7) / 8 and that many bytes of `bitmap`. A null bitmap with a count
 * above 0 returns 1 and sends nothing. */
NXK_API int32_t NXK15_WRITE_TORVO_MultiDO(int32_t sock, unsigned char unit, unsigned char start,
                                          unsigned char count, const unsigned char* bitmap);
/* Switches output `address` on (any nonzero `on`: 0xFF00) or off (0x0000),
 * function code 5. */
NXK_API int32_t NXK05_WRITE_TORVO_SingleDO(int32_t sock, unsigned char unit, unsigned char address,
                                           unsigned char on);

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

/* Runs one step of the host's message loop (NXKHost_SetMessageStep) and
 * returns; without a host step it returns at once. Always 0. */
NXK_API unsigned char NXK_DoEvents(void);

/* Splits `text` into tokens at any of the characters of `delimiters` (empty
 * tokens between adjacent delimiters are skipped) and writes one byte per
 * token, in order, to `output`: the low byte of the token read as a decimal
 * number (leading white space, an optional sign, the digits up to the first
 * other character; 0 without digits; values beyond the 32-bit range stop at
 * its ends). "192.168.0.1" with "." writes C0 A8 00 01; "300" writes 2C and
 * "-1" FF. At most the first 50 tokens are written, so `output` needs one
 * byte per token and never more than 50. A text without tokens (empty, or
 * only delimiters) writes nothing. `text` is not changed. A null argument
 * writes nothing. Always 0. */
NXK_API unsigned char NXK_Strtok(const char* text, const char* delimiters, unsigned char* output);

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

/* Network settings, one address each (see "Network settings and IP filter"):
 * the subnet mask (registers 27-28) or the default gateway (29-30) of unit 1.
 * `sock` is the socket NXK_Connect returned, passed as an unsigned number.
 * Result: 0, the exception code or -1. Never held back by write access. */
NXK_API int32_t NXK_SetMask(uint32_t sock, const char* mask);
NXK_API int32_t NXK_SetGateway(uint32_t sock, const char* gateway);

/* Write-access password. While a password is set, the command and coil
 * writes send nothing and return -2; reads and the network-settings writes
 * are never locked. The password lives, only as a salted hash, in the file
 * Passwd of the store folder /etc/nxk4720b (NXK_STORE_DIR names another
 * folder); every export below reads it afresh, so a password changed by
 * another process counts at once. Write access itself is per process.
 *
 * When the library is loaded: no Passwd yet creates the folder and an empty
 * Passwd and allows writes; an empty Passwd allows writes; a stored password
 * locks them. A Passwd that cannot be read or holds no valid hash is left
 * untouched and locks writes; no password unlocks them then until an
 * administrator repairs or removes the file.
 *
 * Passwords are zero-terminated texts of at most 99 bytes, compared exactly
 * (letter case counts). A null pointer or a longer text is refused (1). */

/* Sets `newPassword` (not empty) when `oldPassword` is the stored password
 * (the empty text while none is set), then locks writes until NXK_LogIn.
 * 0 done; 1 refused: empty new password, wrong old password, unusable store,
 * or the store could not be written (nothing changed then). */
NXK_API unsigned char NXK_Set_PWD(const char* oldPassword, const char* newPassword);

/* Removes the password when `password` is the stored one and allows writes.
 * 0 done; 1 refused: wrong password, unusable store, or the store could not
 * be written (nothing changed then). */
NXK_API unsigned char NXK_Reset_PWD(const char* password);

/* Allows writes when `password` is the stored one (the empty text while none
 * is set). 0 done; 1 refused, nothing changed. */
NXK_API unsigned char NXK_LogIn(const char* password);

/* Locks writes again while a password is set; otherwise changes nothing.
 * Always 0. */
NXK_API unsigned char NXK_LogOut();

/* 1 while command and coil writes are sent, 0 while they are locked. */
NXK_API unsigned char NXK_Access_State();

/* A placeholder class without data or behaviour; no export uses it. The
 * default constructor does nothing; the copy assignment returns *this. It
 * cannot be derived from. */
class NXK_API CNX_K4720B_API_2 final {
  public:
    CNX_K4720B_API_2();
    CNX_K4720B_API_2(const CNX_K4720B_API_2&) = default;
    CNX_K4720B_API_2& operator=(const CNX_K4720B_API_2&);
};

#endif

#endif /* NX_K4720B_API_H */
