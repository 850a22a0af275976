// The library's Modbus/TCP client: its process-global state, the one request
// frame and reply buffer every export shares, and the exchange with the
// controller.
//
// Every export that talks to the controller follows the same steps:
//   1. ResetFrame(sock): remembers the socket, clears the request frame and
//      the reply buffer (the last result is kept);
//   2. writes the unit id, start address, quantity (and, for function code 15,
//      the byte count) and the data into Request();
//   3. calls one sender, which writes the function code, finishes the frame
//      and exchanges it (SendFrame);
//   4. decodes Reply() when the sender returned kResultDone, and returns the
//      sender's result.
//
// The library has no threads and no locks: one call at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace nxk {

// ---- Result codes ---------------------------------------------------------

// Besides these, 1..255: the exception code of the controller's reply.
inline constexpr int32_t kResultDone = 0;
inline constexpr int32_t kResultFailed = -1;       // not connected, or send/receive failed
inline constexpr int32_t kResultWriteLocked = -2;  // gated write held back by AccessState

// ---- Frame layout ---------------------------------------------------------

inline constexpr std::size_t kRequestSize = 100;  // the request frame
inline constexpr std::size_t kReplySize = 50;     // the most of a reply kept

// Byte offsets in a request frame.
inline constexpr std::size_t kReqUnitId = 6;
inline constexpr std::size_t kReqFunctionCode = 7;
inline constexpr std::size_t kReqStartAddress = 8;  // 16-bit, big-endian
inline constexpr std::size_t kReqQuantity = 10;     // 16-bit; function code 5: the coil value
inline constexpr std::size_t kReqByteCount = 12;    // function codes 15 and 16
inline constexpr std::size_t kReqData = 13;         // function codes 15 and 16

// Byte offsets in a reply.
inline constexpr std::size_t kRepFunctionCode = 7;  // bit 7 set: exception reply
inline constexpr std::size_t kRepExceptionCode = 8;
inline constexpr std::size_t kRepByteCount = 8;  // read replies
inline constexpr std::size_t kRepData = 9;       // read replies: the values

// ---- Process-global state -------------------------------------------------

// Write access: 1 lets the gated senders (SendCommand, SendWriteCoils,
// SendWriteCoil) send; any other value holds them back. Starts at 1; the
// write-access password store sets it.
uint8_t AccessState();
void SetAccessState(uint8_t state);
// The gating rule: true while gated writes may be sent (AccessState() == 1).
bool WriteAccessOpen();

// True from a successful NXK_Connect until NXK_DisConnect, a failed
// NXK_Connect or any failed exchange. Process-wide, whichever socket.
bool Connected();

// Result of the most recent exchange (also of a refused one: -1).
int32_t LastResult();

// Debug mode: nonzero sends every exchange through DebugExchange.
uint8_t DebugMode();
void SetDebugMode(uint8_t mode);

// ---- Building a request ---------------------------------------------------

// Remembers sock as the socket of the running export and clears the request
// frame and the reply buffer.
void ResetFrame(int32_t sock);

// The request frame being built (kRequestSize bytes).
std::span<uint8_t, kRequestSize> Request();
// Writes a 16-bit value big-endian at byte `at` of the request frame.
void PutRequest16(std::size_t at, uint16_t value);
// Unit id, start address and quantity in one go (the common case).
void SetRequestHeader(uint8_t unit, uint16_t start, uint16_t quantity);

// ---- Senders --------------------------------------------------------------
// Each writes its function code and calls SendFrame. They return the result
// of this call: 0, the exception code, -1 (not connected or exchange failed;
// the connection is then closed), or for the gated ones -2 (write access
// locked: nothing sent, the last result unchanged).

int32_t SendCommand();       // 16, start address 8000; gated
int32_t SendReadHolding();   // 3
int32_t SendReadInput();     // 4
int32_t SendReadCoils();     // 1
int32_t SendReadDiscrete();  // 2
int32_t SendWriteCoils();    // 15; the caller sets the byte count; gated
int32_t SendWriteCoil();     // 5; gated

// Finishes the frame (transaction id 1, protocol id 0, length; for function
// code 16 the byte count from the quantity) and exchanges it on the socket
// given to ResetFrame, through DebugExchange in debug mode. The function code
// must already be in the frame. Not gated: the network-settings writes call
// it directly. Not connected, or a frame that would exceed kRequestSize
// bytes: sends nothing, last result -1.
int32_t SendFrame();

// ---- The reply ------------------------------------------------------------

// The reply of the last exchange, kReplySize bytes, zero beyond ReplyLength().
std::span<const uint8_t, kReplySize> Reply();
// Bytes of the last reply kept in Reply().
int32_t ReplyLength();
// Big-endian 16- and 32-bit values at byte `at` of the reply.
uint16_t Reply16(std::size_t at);
uint32_t Reply32(std::size_t at);

// The one check every reply passes before it counts as received: protocol id
// 0, a length field of at least kMinReplyLengthField (the unit id and the
// function code), and the function code of the request, with or without the
// exception bit (0x80). `reply` holds the reply's first bytes, at least up
// to its function code (byte 7); fewer bytes never fit. A reply that does
// not fit is a failed receive.
inline constexpr unsigned kMinReplyLengthField = 2;
bool ReplyFitsRequest(std::span<const uint8_t> reply, uint8_t requestFunctionCode);

// ---- Exchanges and connections --------------------------------------------

// Sends `length` bytes on sock and receives one reply frame (6 bytes plus its
// length field, 5 s at most); the first kReplySize bytes go to `reply`, the
// rest of that frame is read and dropped. *replyLength gets the bytes kept.
// Returns the result code and stores it as the last result. A socket that
// NXK_Connect did not open, a failed send, a failed receive (a reply that
// does not fit the request, see ReplyFitsRequest, included), a closed
// connection or a time-out close the connection (as NXK_DisConnect, but a
// socket the library did not open is never touched) and give -1 with
// *replyLength = -1. `reply` is written only after a successful receive.
int32_t PlainExchange(int32_t sock, const uint8_t* request, std::size_t length, uint8_t* reply,
                      int32_t* replyLength);
// As PlainExchange, and shows the request ("Send_Data"), the reply
// ("Recv_Data") and a failure ("SOCKET ERROR") through the host's message sink.
int32_t DebugExchange(int32_t sock, const uint8_t* request, std::size_t length, uint8_t* reply,
                      int32_t* replyLength);

// Sockets: the descriptors NXK_Connect opened and has not closed yet. The
// library sends on, receives from and closes no other number.
bool IsLibrarySocket(int32_t sock);
void RememberSocket(int32_t sock);
void SetConnected(bool connected);
// Clears the connected flag and closes sock if the library opened it.
void CloseConnection(int32_t sock);

}  // namespace nxk
