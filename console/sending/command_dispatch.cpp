#include "sending/command_dispatch.h"

#include <QPushButton>

#include "encoding/command_catalogue.h"
#include "encoding/command_frames.h"
#include "encoding/read_requests.h"
#include "panels/parameter_panel.h"
#include "platform/combo_box.h"
#include "platform/flex_grid/flex_grid.h"
#include "platform/message_service.h"
#include "platform/visibility.h"
#include "sending/machine_data.h"

namespace {

// A send's result together with the reason a build was refused.
struct Outcome {
    SendResult result = SendResult::Refused;
    FrameRefusal refusal = FrameRefusal::None;
    SendOutcome reply = SendOutcome::NotConnected;
};

// The public result of an outcome: a refused parameter text is told apart,
// so that a batch run can stop at its row.
SendResult ResultOf(const Outcome& outcome) {
    if (outcome.result == SendResult::Refused && outcome.refusal == FrameRefusal::WrongParameter)
        return SendResult::ParameterRefused;
    return outcome.result;
}

SendReport ReportOf(const Outcome& outcome) {
    return {ResultOf(outcome), outcome.reply};
}

uint16_t CurrentTransactionId(const SendContext& p) {
    return static_cast<uint16_t>(p.sender.TransactionId());
}

bool Connected(const SendContext& p) {
    return p.sender.Connected();
}

// Messages first; then, if the build is ok and the socket connected, the
// frame goes to its sender.
Outcome ShowAndSend(const SendContext& p, const FrameBuild& build, FunctionCode code) {
    ShowMessages(build.messages);
    if (!build.ok()) return {SendResult::Refused, build.refusal};
    if (!Connected(p)) return {SendResult::NotConnected, FrameRefusal::None};
    return {SendResult::Sent, FrameRefusal::None, p.sender.Send(code, build.frame)};
}

// Every read ends so: "Current Values" is ready while polling is off.
void EnableCurrentValuesWhilePollingOff(const SendContext& p) {
    if (p.TimerSwitchButton.text() == QLatin1String("Enable"))
        p.CurrentValuesButton.setEnabled(true);
}

PanelSnapshot ReadPanel(const ParameterPanel& panel) {
    PanelSnapshot snapshot;
    snapshot.cardShown = OwnVisible(panel.CardNo_ComboBox);
    snapshot.cardText = panel.CardNo_ComboBox->text();
    for (const ParameterPanel::SlotCombo& slot : panel.ParameterCombosWithKind()) {
        if (OwnVisible(slot.combo)) snapshot.parameters.push_back({slot.kind, slot.combo->text()});
    }
    return snapshot;
}

bool IsVariableRead(QStringView name) {
    return name == u"READ_bVAR" || name == u"READ_VAR";
}

// The read a name asks for: in a batch run a variable read is the row's
// (column 1); outside one, a variable read named by the caller or shown in
// the panel (TreeString) wins; otherwise the name itself.
QString ReadCommandName(const SendContext& p, QStringView name, bool batch) {
    if (batch) {
        const QString rowCommand = p.MSFlexGrid1.textMatrix(p.RowPosition, 1);
        if (IsVariableRead(rowCommand)) return rowCommand;
        return name.toString();
    }
    for (QStringView variableRead : {QStringView(u"READ_bVAR"), QStringView(u"READ_VAR")}) {
        if (name == variableRead || p.TreeString == variableRead) return variableRead.toString();
    }
    return name.toString();
}

Outcome WriteOn(const SendContext& p, QStringView name) {
    if (IsSettingsWriteName(name)) {
        const SettingsFrame frame = BuildSettingsWriteFrame(
            name, p.SettingsBoxes ? p.SettingsBoxes() : NetworkSettingsTexts{},
            CurrentTransactionId(p));
        if (!frame.ok()) return {SendResult::Refused, frame.refusal};
        if (!Connected(p)) return {SendResult::NotConnected, FrameRefusal::None};
        // Before the hand-over: the reply is handled inside FC16_Send's wait.
        p.sender.ExpectSettingsReply(static_cast<int16_t>(frame.startAddress));
        return {SendResult::Sent, FrameRefusal::None,
                p.sender.Send(FunctionCode::FC16, frame.frame)};
    }
    const FrameBuild build =
        BuildPanelCommandFrame(name, ReadPanel(p.Panel), CurrentTransactionId(p));
    return ShowAndSend(p, build, FunctionCode::FC16);
}

// Hands a value read to FC3_Send. A batch run's variable read ends with its
// frame; every other read readies "Current Values" while polling is off.
Outcome ValueReadOn(const SendContext& p, const ReadSnapshot& snapshot, bool batch) {
    const ReadRequest request = BuildReadRequest(snapshot, CurrentTransactionId(p));
    ShowMessages(request.messages);
    if (!request.ok()) return {SendResult::Refused, request.refusal};
    // A box may have been open: the socket may have closed meanwhile.
    if (!Connected(p)) return {SendResult::NotConnected, FrameRefusal::None};
    p.bSendFC3 = request.bSendFC3;
    const SendOutcome reply = p.sender.Send(FunctionCode::FC3, request.frame);
    if (!(batch && IsVariableRead(snapshot.command))) EnableCurrentValuesWhilePollingOff(p);
    return {SendResult::Sent, FrameRefusal::None, reply};
}

Outcome ReadOn(const SendContext& p, QStringView name) {
    if (!Connected(p)) return {SendResult::NotConnected, FrameRefusal::None};
    if (IsSettingsReadName(name)) {
        const SettingsFrame frame = BuildSettingsReadFrame(name, CurrentTransactionId(p));
        if (!frame.ok()) return {SendResult::Refused, frame.refusal};
        p.sender.ExpectSettingsReply(static_cast<int16_t>(frame.startAddress));
        const SendOutcome reply = p.sender.Send(FunctionCode::FC3, frame.frame);
        EnableCurrentValuesWhilePollingOff(p);
        return {SendResult::Sent, FrameRefusal::None, reply};
    }

    const bool batch = p.RunBatchInProc;
    ReadSnapshot snapshot;
    snapshot.command = ReadCommandName(p, name, batch);
    const ComboBox& cbo_1_Read = *p.Panel.cbo_Read[1];
    if (batch) {
        snapshot.parameter = p.MSFlexGrid1.textMatrix(p.RowPosition, 3);
        snapshot.parameterShown = true;
    } else {
        snapshot.parameter = cbo_1_Read.text();
        snapshot.parameterShown = OwnVisible(&cbo_1_Read);
    }
    snapshot.cardText = p.cmbCardNo.text();
    return ValueReadOn(p, snapshot, batch);
}

Outcome InputReadOn(const SendContext& p, uint16_t inputRegister) {
    if (!Connected(p)) return {SendResult::NotConnected, FrameRefusal::None};
    const FrameBuild build =
        BuildInputReadRequest(inputRegister, p.cmbCardNo.text(), CurrentTransactionId(p));
    const Outcome outcome = ShowAndSend(p, build, FunctionCode::FC4);
    if (outcome.result == SendResult::Sent) EnableCurrentValuesWhilePollingOff(p);
    return outcome;
}

}  // namespace

SendResult DispatchPanelCommand(const SendContext& p) {
    const CommandEntry* command = FindCommand(p.TreeString);
    if (!command) {
        MsgBox(QStringLiteral("Wrong Command"));
        return SendResult::Refused;
    }
    Outcome outcome;
    switch (command->path) {
        case SendPath::Fc16:
            outcome = WriteOn(p, command->codeText());
            break;
        case SendPath::Fc3Read:
            outcome = ReadOn(p, command->nameText());
            break;
        case SendPath::Fc4Read:
            outcome = InputReadOn(p, RintStateRegister(p.Panel.cbo_Read[1]->text()));
            break;
        case SendPath::Library:
        case SendPath::Fc16OrLibrary:
            return PanelMachineDataCommand(p, command->nameText());
    }
    // The connection went before the reply came: as good as not connected.
    if (outcome.result == SendResult::Sent && outcome.reply == SendOutcome::ConnectionLost)
        return SendResult::NotConnected;
    return outcome.result;
}

SendResult SendWriteRequest(const SendContext& p, QStringView name) {
    return ResultOf(WriteOn(p, name));
}

SendResult SendReadRequest(const SendContext& p, QStringView name) {
    return ResultOf(ReadOn(p, name));
}

SendReport SendRowReadRequest(const SendContext& p, QStringView command, QStringView parameter) {
    if (!Connected(p)) return {SendResult::NotConnected};
    ReadSnapshot snapshot;
    snapshot.command = command.toString();
    snapshot.parameter = parameter.toString();
    snapshot.parameterShown = true;
    snapshot.cardText = p.cmbCardNo.text();
    return ReportOf(ValueReadOn(p, snapshot, true));
}

SendReport SendInputReadRequest(const SendContext& p, uint16_t inputRegister) {
    return ReportOf(InputReadOn(p, inputRegister));
}
