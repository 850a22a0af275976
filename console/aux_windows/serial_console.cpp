/*
 * Drives the controller's serial console through the main window's port control. Open sets the
 * port number and line settings; Exchange writes a command, sleeps, and then has CollectReply
 * gather whatever the port holds while pending events are delivered.
 */
#include "aux_windows/serial_console.h"

#include "platform/event_wait.h"
#include "platform/plain_sleep.h"
#include "platform/program.h"
#include "platform/tick_count.h"

std::optional<QString> SerialConsole::Open(int portNumber) {
    port_.setCommPort(portNumber);
    port_.setSettings(kLineSettings);
    // Failure comes back as text: nullopt means the port opened, otherwise the port's own error
    // description is returned.
    if (port_.Open()) return std::nullopt;
    return port_.ErrorDescription();
}

std::optional<QString> SerialConsole::Exchange(const QString& command, int pauseMs) {
    // A device that does not take the command gives no reply, which the
    // caller reports as such.
    port_.Output(command);
    PlainSleep(pauseMs);
    return CollectReply();
}

std::optional<QString> SerialConsole::CollectReply() {
    QString reply;
    const uint32_t start = TickCount();
    while (port_.InBufferCount() != 0) {
        ProcessPendingEvents();
        if (ProgramEnding()) return std::nullopt;
        reply += port_.Input();
        // Both limits are checked after each append. A reply of exactly 65536 characters is kept,
        // while one of 65537 characters, or one still arriving at 2000 ms, returns an empty string
        // rather than nullopt.
        if (reply.size() > kReplyLimitChars || TicksBetween(start, TickCount()) >= kReplyLimitMs)
            return QString();
    }
    return reply;
}

void FillPortList(ComboBox& list) {
    list.clearList();
    // Index i holds "COM(i+1)", so index 0 is "COM1".
    for (int i = 0; i < MSComm::kLastPort; ++i) list.setItem(i, QStringLiteral("COM%1").arg(i + 1));
}

int PortListIndex(const ComboBox& list) {
    return list.findText(list.text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}
