// What every send road shares: the sender with the main window's variables
// and controls a road reads (SendContext), the result a road returns, and
// the hand-over of a built frame to the sender.
//
// The transaction id a frame carries is the one the request takes as it goes
// on the wire: the sender writes it into the frame, whatever id the frame
// was built with (a request sent while a message box was open has taken
// one meanwhile).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "encoding/frame_buffer.h"
#include "encoding/settings_frames.h"
#include "sending/frame_sender.h"

class ComboBox;
class FlexGrid;
class ParameterPanel;
class QPushButton;

// What the send roads read and write besides the sender: the main window's
// variables and controls a road reads its frame from, and the few it writes.
struct SendContext {
    // The engine: every frame goes to it, stamped with its transaction id.
    FrameSender& sender;
    // Variables.
    const QString& TreeString;
    const bool& RunBatchInProc;
    const int16_t& RowPosition;
    uint8_t& bSendFC3;
    // Controls: the parameter panel (card combo and parameter combos), the
    // position frame's card combo (the unit id of every read), the command
    // table (a batch run's read takes its texts from the row RowPosition),
    // the polling switch and the "Current Values" button.
    const ParameterPanel& Panel;
    const ComboBox& cmbCardNo;
    const FlexGrid& MSFlexGrid1;
    const QPushButton& TimerSwitchButton;
    QPushButton& CurrentValuesButton;
    // The texts of the network-settings window's octet boxes (the window is
    // loaded, not shown, when it is not loaded yet).
    std::function<NetworkSettingsTexts()> SettingsBoxes;
    // The text of the connect dialog's ServeripText, the address the device
    // library connects to (the dialog is loaded, not shown, when it is not
    // loaded yet).
    std::function<QString()> ServerAddress;
};

// The outcome of a send function.
enum class SendResult {
    Sent,          // the frame was handed to its sender on a connected socket
    NotConnected,  // the socket is not connected: nothing was sent
    Refused,       // no frame could be built (its message, if any, was shown): nothing was sent
    // A parameter text was refused (FrameRefusal::WrongParameter) after its
    // message(s): nothing was sent. A batch run stops at such a row.
    ParameterRefused,
};

// A send's result and, for a frame handed to the sender, how its exchange
// ended.
struct SendReport {
    SendResult result = SendResult::Refused;
    // Sent only: the sender's outcome (Answered for a device-library call,
    // which has no reply of its own).
    SendOutcome reply = SendOutcome::NotConnected;
};

// Shows a build's messages, one box each, in order.
void ShowMessages(const QStringList& messages);

// For the other roads that build their own frame (a command-table row, a
// machine-data write): shows the build's messages in order, and when it is
// ok and the socket is connected hands the frame to the sender. A build
// refused for a parameter text (WrongParameter) gives ParameterRefused.
SendReport SendBuiltFrame(FrameSender& sender, const FrameBuild& build, FunctionCode code);
