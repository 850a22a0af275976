#include "sending/machine_data.h"

#include <QByteArray>
#include <QLineEdit>
#include <type_traits>

#include "NX_K4720B_API.h"
#include "encoding/machine_data_split.h"
#include "panels/parameter_panel.h"
#include "platform/combo_box.h"
#include "platform/message_service.h"
#include "state/global_variables.h"

namespace NX_K4720B_Lib {
DeviceFunction<int32_t(const char*)> NXK_Connect("NXK_Connect");
DeviceFunction<int32_t(int32_t, unsigned char, int32_t, int32_t*, float*)> NXK03_READ_MD(
    "NXK03_READ_MD");
DeviceFunction<int32_t(int32_t, unsigned char, int32_t, int32_t, float)> NXK_WRITE_MD(
    "NXK_WRITE_MD");
DeviceFunction<int32_t(int32_t)> NXK_DisConnect("NXK_DisConnect");

// The bindings call the exports with exactly the library's own types.
static_assert(std::is_same_v<decltype(NXK_Connect), DeviceFunction<decltype(::NXK_Connect)>>);
static_assert(std::is_same_v<decltype(NXK03_READ_MD), DeviceFunction<decltype(::NXK03_READ_MD)>>);
static_assert(std::is_same_v<decltype(NXK_WRITE_MD), DeviceFunction<decltype(::NXK_WRITE_MD)>>);
static_assert(std::is_same_v<decltype(NXK_DisConnect), DeviceFunction<decltype(::NXK_DisConnect)>>);
}  // namespace NX_K4720B_Lib

int32_t MdIntegerValue = 0;
float MdFloatValue = 0;

namespace {

// The bound exports (the header's own declarations are never called).
namespace Lib = NX_K4720B_Lib;

// The address the library connects to, as 8-bit text.
QByteArray LibraryAddress(const SendContext& p) {
    return (p.ServerAddress ? p.ServerAddress() : QString()).toLatin1();
}

// Opens the library's connection and keeps its socket in DeviceSocket; -1
// when the connection failed (the following calls then send nothing).
int32_t ConnectLibrary(const SendContext& p) {
    const QByteArray address = LibraryAddress(p);
    Globals().DeviceSocket = Lib::NXK_Connect(address.constData()).value_or(-1);
    return Globals().DeviceSocket;
}

// One read through the library. false, with the message naming what is
// missing and nothing called, when a function cannot be bound.
bool ReadThroughLibrary(const SendContext& p, uint8_t unit, int32_t md) {
    if (!(Lib::NXK_Connect.Bind() && Lib::NXK03_READ_MD.Bind() && Lib::NXK_DisConnect.Bind()))
        return false;
    const int32_t socket = ConnectLibrary(p);
    Lib::NXK03_READ_MD(socket, unit, md, &MdIntegerValue, &MdFloatValue);
    Lib::NXK_DisConnect(socket);
    return true;
}

// One write through the library; false as for the read.
bool WriteThroughLibrary(const SendContext& p, uint8_t unit, int32_t md, float value) {
    if (!(Lib::NXK_Connect.Bind() && Lib::NXK_WRITE_MD.Bind() && Lib::NXK_DisConnect.Bind()))
        return false;
    const int32_t socket = ConnectLibrary(p);
    Lib::NXK_WRITE_MD(socket, unit, md, 0, value);
    Lib::NXK_DisConnect(socket);
    return true;
}

// The result of a plan or call refused after its messages.
SendResult RefusedFor(FrameRefusal why) {
    return why == FrameRefusal::WrongParameter ? SendResult::ParameterRefused : SendResult::Refused;
}

// A device-library call that was made (Sent, its exchange complete) or could
// not be bound (Refused).
SendReport LibraryCalled(bool called) {
    if (!called) return {SendResult::Refused};
    return {SendResult::Sent, SendOutcome::Answered};
}

// Carries out a write plan: its messages, then the frame or the library call.
SendReport CarryOut(const SendContext& p, const MdWritePlan& plan) {
    switch (plan.road) {
        case MdRoad::Refused:
            ShowMessages(plan.messages);
            return {RefusedFor(plan.refusal)};
        case MdRoad::Frame: {
            FrameBuild build;
            build.frame = plan.frame;
            build.messages = plan.messages;
            return SendBuiltFrame(p.sender, build, FunctionCode::FC16);
        }
        case MdRoad::Library:
            ShowMessages(plan.messages);
            return LibraryCalled(WriteThroughLibrary(p, plan.unit, plan.md, plan.value));
    }
    return {SendResult::Refused};
}

// An empty panel field becomes "0" (written back into the field).
QString FieldText(ComboBox& field) {
    if (field.text().isEmpty()) field.setText(MdFieldText(field.text()));
    return field.text();
}

SendResult PanelRead(const SendContext& p) {
    const ParameterPanel& panel = p.Panel;
    const MdReadCall call =
        PlanMachineDataRead(FieldText(*panel.cbo_Write[1]), MdOrigin::Panel, {});
    ShowMessages(call.messages);
    if (!call.ok) return SendResult::Refused;
    if (!ReadThroughLibrary(p, call.unit, call.md)) return SendResult::Refused;
    // The other kind's output shows 0.
    if (IsFloatEntry(call.md))
        MdIntegerValue = 0;
    else
        MdFloatValue = 0;
    const MdReadTexts texts = MdReadResultTexts(call.md, MdIntegerValue, MdFloatValue);
    panel.txt_1_Write->setText(texts.longData);
    panel.txt_2_Write->setText(texts.floatData);
    return SendResult::Sent;
}

SendResult PanelWrite(const SendContext& p) {
    const ParameterPanel& panel = p.Panel;
    MdWriteTexts texts;
    texts.md = FieldText(*panel.cbo_Write[1]);
    texts.longData = FieldText(*panel.cbo_Write[2]);
    texts.floatData = FieldText(*panel.cbo_Write[3]);
    return CarryOut(p, PlanMachineDataWrite(texts, MdOrigin::Panel, panel.CardNo_ComboBox->text(),
                                            static_cast<uint16_t>(p.sender.TransactionId())))
        .result;
}

}  // namespace

SendResult PanelMachineDataCommand(const SendContext& p, QStringView name) {
    const CommandEntry* command = FindCommand(name);
    if (!command) return SendResult::Refused;
    if (command->path == SendPath::Library) return PanelRead(p);
    if (command->path == SendPath::Fc16OrLibrary) return PanelWrite(p);
    return SendResult::Refused;
}

SendReport RowMachineDataCommand(const SendContext& p, const CommandEntry& command,
                                 const TableRowTexts& row) {
    if (command.path == SendPath::Library) {
        MdIntegerValue = 0;
        MdFloatValue = 0;
        const MdReadCall call =
            PlanMachineDataRead(row.parameter(1), MdOrigin::TableRow, row.cardText());
        ShowMessages(call.messages);
        if (!call.ok) return {RefusedFor(call.refusal)};
        return LibraryCalled(ReadThroughLibrary(p, call.unit, call.md));
    }
    if (command.path == SendPath::Fc16OrLibrary) {
        const MdWriteTexts texts{row.parameter(1), row.parameter(2), row.parameter(3)};
        return CarryOut(p, PlanMachineDataWrite(texts, MdOrigin::TableRow, row.cardText(),
                                                static_cast<uint16_t>(p.sender.TransactionId())));
    }
    return {};
}
