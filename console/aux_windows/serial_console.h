// SerialConsole: the controller's text console on a serial line as the
// console's dialogs use it, over the main window's serial-port control: the
// line settings "115200,N,8,1", text in both directions, commands ended by a
// carriage return. A dialog opens the port for one exchange and closes it
// right after.
//
// An exchange writes the command text, pauses with a plain sleep (the window
// does not run meanwhile), then collects the reply: while characters are
// waiting, pending events are delivered and the waiting text is appended.
// The reply ends at the first look that finds nothing waiting. A reply that
// goes on for more than 64 KiB or 2 s (an endless sender, line noise) is
// dropped: the exchange then gives an empty reply.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/combo_box.h"
#include "platform/ms_comm.h"

class SerialConsole {
  public:
    static inline const QString kLineSettings = QStringLiteral("115200,N,8,1");
    static constexpr int kReplyLimitChars = 64 * 1024;
    static constexpr uint32_t kReplyLimitMs = 2000;

    explicit SerialConsole(MSComm& port) : port_(port) {}

    // Opens port number n (1 to 15) with the console's line settings: the
    // serial layer's description of the error, or nullopt when it is open.
    std::optional<QString> Open(int portNumber);
    void Close() { port_.Close(); }
    bool IsOpen() const { return port_.PortOpen(); }

    // Writes the command text, sleeps pauseMs without delivering events and
    // collects the reply. nullopt when the program is ending (the caller
    // returns at once).
    std::optional<QString> Exchange(const QString& command, int pauseMs);

    // Collects the reply as described above; nullopt when the program is
    // ending.
    std::optional<QString> CollectReply();

  private:
    MSComm& port_;
};

// Holds the serial port for one exchange or download: Held() is false when
// someone else holds it already, and then the caller does nothing at all.
// A held port is given back when the claim ends.
class PortClaim {
  public:
    explicit PortClaim(MSComm& port) : port_(port), held_(port.Claim()) {}
    ~PortClaim() {
        if (held_) port_.Release();
    }
    PortClaim(const PortClaim&) = delete;
    PortClaim& operator=(const PortClaim&) = delete;
    bool Held() const { return held_; }

  private:
    MSComm& port_;
    bool held_;
};

// Fills a port list with "COM1" to "COM15" (item i is port i + 1).
void FillPortList(ComboBox& list);

// The list index of the list's text: the index of the item equal to it (so
// a typed "COM3" counts as the third item), -1 when the text is no item.
int PortListIndex(const ComboBox& list);
