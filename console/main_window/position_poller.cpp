#include "main_window/position_poller.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "encoding/frame_buffer.h"
#include "encoding/hex_conversion.h"
#include "encoding/select_variable.h"
#include "main_window/connection_state.h"
#include "main_window/modbus_frame.h"
#include "main_window/status_bar.h"
#include "platform/combo_box.h"
#include "platform/latin1_text.h"
#include "platform/message_service.h"
#include "platform/number_text.h"
#include "sending/frame_sender.h"

// ---- Frames ------------------------------------------------------------------------------

namespace {

// Registers of the position query: eight positions, with the velocities twelve
// values of two registers each.
constexpr uint16_t kPositionRegisters = 16;
constexpr uint16_t kPositionAndVelocityRegisters = 24;
// A zeroing write: the four axes' positions.
constexpr int kZeroedRegisters = 8;
// The poll timer's interval range, in milliseconds.
constexpr double kShortestInterval = 1;
constexpr double kLongestInterval = 65535;

}  // namespace

QByteArray PositionQueryFrame(uint16_t transactionId, uint8_t unit, bool withVelocity) {
    return ReadRequestFrame(transactionId, unit, kReadHoldingRegisters, kPositionRegister,
                            withVelocity ? kPositionAndVelocityRegisters : kPositionRegisters);
}

QByteArray ZeroingFrame(uint16_t transactionId, uint8_t unit, ZeroTarget target) {
    FrameBuffer frame;
    BeginWriteRequest(
        frame, transactionId, unit,
        target == ZeroTarget::LogicalPositions ? kPositionRegister : kEncoderPositionRegister);
    for (int i = 0; i < kZeroedRegisters; ++i) frame.AppendWord(0);
    return FinishWriteRequest(frame);
}

std::optional<int> PollInterval(QStringView text) {
    const std::optional<double> number = WholeNumber(text);
    if (!number || *number != std::floor(*number)) return std::nullopt;
    if (*number < kShortestInterval || *number > kLongestInterval) return std::nullopt;
    return static_cast<int>(*number);
}

// ---- Reading a reply ---------------------------------------------------------------------

namespace {

// The first value of a reply: byte 9, after the header, the function code and
// the byte count.
constexpr int kFirstValueAt = 9;
constexpr int kValueBytes = 4;
constexpr int kAxisCount = 4;

// The GET_CV read of each axis, by the low byte of its first register.
struct VelocityRead {
    uint8_t bSendFC3;
    int box;
};
constexpr std::array<VelocityRead, kAxisCount> kVelocityReads{{
    {0x6A, kFirstVelocityBox},      // x_Velocity_Value
    {0x6C, kFirstVelocityBox + 1},  // y_Velocity_Value
    {0x6E, kFirstVelocityBox + 2},  // z_Velocity_Value
    {0x70, kFirstVelocityBox + 3},  // u_Velocity_Value
}};

const QString kZeroText = QStringLiteral("0");

// The panel's read: only the velocity boxes can show it.
void ShowPanelRead(const QByteArray& reply, const DisplaySituation& s, PositionDisplay& out) {
    out.panelRead = true;
    if (!s.getVelocity) return;
    if (s.abort) {
        for (int box = kFirstVelocityBox; box < kValueBoxCount; ++box) out.texts[box] = kZeroText;
        return;
    }
    if (s.treeString != QLatin1String("GET_CV")) return;
    const std::optional<int> box = VelocityBoxOfRead(s.bSendFC3);
    if (!box) return;
    // The read's one value is the reply's first.
    if (const std::optional<int32_t> value = ReplyValue(reply, 0))
        out.texts[*box] = QString::number(*value);
}

}  // namespace

std::optional<int32_t> ReplyValue(const QByteArray& reply, int i) {
    return modbus::Int32(reply, kFirstValueAt + kValueBytes * i);
}

std::optional<int> VelocityBoxOfRead(uint8_t bSendFC3) {
    for (const VelocityRead& read : kVelocityReads)
        if (read.bSendFC3 == bSendFC3) return read.box;
    return std::nullopt;
}

PositionDisplay InterpretPositionReply(const QByteArray& reply, const DisplaySituation& s) {
    PositionDisplay out;
    if (s.sendButton) {
        ShowPanelRead(reply, s, out);
        return out;
    }
    if (!s.batchRun) {
        const int boxes = s.getVelocity ? kValueBoxCount : kFirstVelocityBox;
        std::array<int32_t, kValueBoxCount> values{};
        for (int box = 0; box < boxes; ++box) {
            if (!s.abort) {
                const std::optional<int32_t> value = ReplyValue(reply, box);
                // The reply ends here: the later boxes keep their texts and
                // no point is drawn.
                if (!value) return out;
                values[box] = *value;
            }
            out.texts[box] = QString::number(values[box]);
        }
        if (s.graph == GraphSource::LogicalPositions)
            out.point = GraphPoint{values[0], values[1], values[2]};
        if (s.graph == GraphSource::EncoderPositions)
            out.point = GraphPoint{values[kFirstEncoderBox], values[kFirstEncoderBox + 1],
                                   values[kFirstEncoderBox + 2]};
    }
    out.rearm = true;
    return out;
}

// ---- Helpers nothing in the console calls --------------------------------------------

namespace {

// The boxes FunctionCallReturnValue chooses from: the first box of each
// value group by its command code, the axis by its mask.
struct ReturnValueGroup {
    std::string_view code;
    int firstBox;
};
constexpr std::array<ReturnValueGroup, 3> kReturnValueGroups{{
    {"0a29", 0},                  // logical positions
    {"0a2b", kFirstEncoderBox},   // encoder positions
    {"0a2c", kFirstVelocityBox},  // velocities
}};
constexpr std::array<std::string_view, kAxisCount> kReturnValueAxes{"01", "02", "04", "08"};

}  // namespace

double HexTextToValue(QStringView text) {
    uint32_t value = 0;
    for (QChar c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) break;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(value);
}

QString PadHexLeft(double value, int width) {
    const uint32_t whole = static_cast<uint32_t>(ToInt32(value).value_or(0));
    QString text = QString::number(whole, 16).toUpper();
    while (text.size() < width) text.prepend(QLatin1Char('0'));
    return text;
}

std::optional<QString> AxisHex(QStringView axis) {
    if (axis.startsWith(QLatin1String("bVAR"))) return BVarCode(axis);
    return AxisMaskHex(axis);
}

std::optional<int> ReturnValueBox(QStringView functionName, QStringView axis) {
    for (const ReturnValueGroup& group : kReturnValueGroups) {
        const QString lower = QString::fromLatin1(group.code.data(), 4);
        if (functionName != lower && functionName != lower.toUpper()) continue;
        for (int i = 0; i < kAxisCount; ++i)
            if (SameLatin1(axis, kReturnValueAxes[i])) return group.firstBox + i;
        return std::nullopt;
    }
    return std::nullopt;
}

QString GetAxisHex(const QString& axis) {
    if (const std::optional<QString> hex = AxisHex(axis)) return *hex;
    MsgBox(QStringLiteral("Axis not defined"));
    return QString();
}

// ---- The poller --------------------------------------------------------------------------

namespace {

const QString kPollingOff = QStringLiteral("Enable");
const QString kPollingOn = QStringLiteral("Disable");
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
// The text of a value box whose value is no longer current.
const QColor kNotCurrentText(128, 128, 128);

void SetBackground(QLineEdit& box, const QColor& colour) {
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, colour);
    box.setPalette(palette);
}

}  // namespace

PositionPoller::PositionPoller(PollerControls controls, PollerVariables variables, PollerLink link)
    : c_(controls), v_(variables), link_(std::move(link)) {}

bool PositionPoller::PollingOn() const {
    return c_.TimerSwitchButton.text() == kPollingOn;
}

bool PositionPoller::TakeInterval() {
    const std::optional<int> interval = PollInterval(c_.TextBox_TimeInterval.text());
    if (!interval) return false;
    c_.CurrentPositionTimer.setInterval(*interval);
    return true;
}

void PositionPoller::SwitchButtonClick() {
    const QString caption = c_.TimerSwitchButton.text();
    if (caption == kPollingOff) {
        if (!link_.sender.Connected()) {
            ShowNotConnected();
            return;
        }
        SwitchOn();
    } else if (caption == kPollingOn) {
        v_.PollingFlag = false;
        c_.CurrentValuesButton.setEnabled(true);
        c_.CurrentPositionTimer.stop();
        c_.TimerSwitchButton.setText(kPollingOff);
        c_.TextBox_TimeInterval.setEnabled(true);
        c_.chkGetVelocity.setEnabled(true);
    }
}

bool PositionPoller::SwitchOn() {
    if (c_.TimerSwitchButton.text() != kPollingOff) return false;
    // An interval the timer cannot take leaves polling off, with the box
    // open for a better one.
    if (!PollInterval(c_.TextBox_TimeInterval.text())) return false;
    c_.CurrentValuesButton.setEnabled(false);
    TakeInterval();
    v_.PollingFlag = true;
    c_.CurrentPositionTimer.start();
    c_.TimerSwitchButton.setText(kPollingOn);
    c_.TextBox_TimeInterval.setEnabled(false);
    c_.chkGetVelocity.setEnabled(false);
    return true;
}

void PositionPoller::SwitchOff() {
    if (PollingOn()) SwitchButtonClick();
}

bool PositionPoller::Pause() {
    if (!PollingOn()) return false;
    const bool running = v_.PollingFlag;
    v_.PollingFlag = false;
    c_.CurrentValuesButton.setEnabled(false);
    c_.CurrentPositionTimer.stop();
    c_.TimerSwitchButton.setEnabled(false);
    c_.TextBox_TimeInterval.setEnabled(false);
    return running;
}

void PositionPoller::Resume() {
    if (!PollingOn()) return;
    c_.CurrentValuesButton.setEnabled(false);
    // The box is locked while polling is on, so it still holds the interval
    // polling was switched on with; should it not, the timer keeps its own.
    TakeInterval();
    v_.PollingFlag = true;
    c_.CurrentPositionTimer.start();
    c_.TimerSwitchButton.setEnabled(true);
    c_.TextBox_TimeInterval.setEnabled(false);
}

void PositionPoller::ResumeAfterConnect() {
    if (!v_.PollingFlag) return;
    c_.CurrentPositionTimer.start();
    c_.TimerSwitchButton.setText(kPollingOn);
}

void PositionPoller::StopTimer() {
    c_.CurrentPositionTimer.stop();
}

void PositionPoller::TimerTick() {
    c_.CurrentPositionTimer.stop();
    if (link_.sender.Connected()) RequestCurrentValues();
}

void PositionPoller::RequestCurrentValues() {
    if (!link_.sender.Connected()) return;
    if (link_.sender.PollOpen()) {
        // The open query's reply (or its give-up) re-arms the poll.
    } else if (const std::optional<uint8_t> unit = CardUnitId(c_.cmbCardNo.text())) {
        const bool withVelocity = c_.chkGetVelocity.checkState() == Qt::Checked;
        const QByteArray frame = PositionQueryFrame(
            static_cast<uint16_t>(link_.sender.TransactionId()), *unit, withVelocity);
        c_.status.EmptyUnlessLasting(6);
        link_.sender.Poll(frame);
    } else {
        MsgBox(kMsgWrongCardNumber);
        SwitchOff();
    }
    if (!PollingOn()) c_.CurrentValuesButton.setEnabled(true);
}

void PositionPoller::CurrentValuesClick() {
    if (link_.commandButtons.RunInProgress()) return;
    if (!link_.sender.Connected()) {
        ShowNotConnected();
        return;
    }
    c_.CurrentValuesButton.setEnabled(false);
    c_.CurrentPositionTimer.stop();
    RequestCurrentValues();
}

void PositionPoller::DisplayCurrentValues(const QByteArray& bCurrentValues,
                                          std::optional<uint8_t> readRegister) {
    DisplaySituation s;
    s.sendButton = v_.SendBtnflg;
    s.abort = v_.AbortFlag;
    s.batchRun = v_.RunBatchInProc;
    s.getVelocity = c_.chkGetVelocity.checkState() == Qt::Checked;
    s.treeString = v_.TreeString;
    s.bSendFC3 = readRegister.value_or(v_.bSendFC3);
    s.graph = link_.graphSource ? link_.graphSource() : GraphSource::None;

    const PositionDisplay out = InterpretPositionReply(bCurrentValues, s);
    for (int box = 0; box < kValueBoxCount; ++box) {
        if (!out.texts[box] || !c_.valueBoxes[box]) continue;
        // A box keeps a value it shows already (setting it again would still
        // move its cursor and tell accessibility of a change, every poll).
        if (c_.valueBoxes[box]->text() != *out.texts[box])
            c_.valueBoxes[box]->setText(*out.texts[box]);
        ShowCurrent(box, true);
    }
    // Every reply after the panel's Send is its answer; the flag is cleared
    // also when the reply was too short to show anything.
    if (out.panelRead) v_.SendBtnflg = false;
    if (out.point && link_.drawLine) link_.drawLine(out.point->x, out.point->y, out.point->z);
    if (out.rearm && v_.PollingFlag && link_.commandButtons.Ready())
        c_.CurrentPositionTimer.start();
}

void PositionPoller::ShowValuesNotCurrent() {
    // An empty box has no value to grey.
    for (int box = 0; box < kValueBoxCount; ++box)
        if (c_.valueBoxes[box] && !c_.valueBoxes[box]->text().isEmpty()) ShowCurrent(box, false);
}

void PositionPoller::ShowCurrent(int i, bool current) {
    QLineEdit* box = c_.valueBoxes[i];
    if (!box || notCurrent_[i] == !current) return;
    notCurrent_[i] = !current;
    const QColor text = current ? QApplication::palette(box).color(QPalette::Active, QPalette::Text)
                                : kNotCurrentText;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Active, QPalette::Text, text);
    palette.setColor(QPalette::Inactive, QPalette::Text, text);
    box->setPalette(palette);
}

void PositionPoller::GetVelocityClick() {
    const bool shown = c_.chkGetVelocity.checkState() != Qt::Unchecked;
    for (int box = kFirstVelocityBox; box < kValueBoxCount; ++box) {
        QLineEdit* velocity = c_.valueBoxes[box];
        if (!velocity) continue;
        SetBackground(*velocity, shown ? kWhite : kGrey);
        if (shown) continue;
        velocity->clear();
        ShowCurrent(box, true);
    }
}

void PositionPoller::ZeroClick(ZeroTarget target) {
    if (link_.commandButtons.RunInProgress()) return;
    if (!link_.sender.Connected()) {
        ShowNotConnected();
        return;
    }
    const std::optional<uint8_t> unit = CardUnitId(c_.cmbCardNo.text());
    if (!unit) {
        MsgBox(kMsgWrongCardNumber);
        return;
    }
    link_.commandButtons.AwaitReply();
    c_.CurrentPositionTimer.stop();
    link_.sender.Send(
        FunctionCode::FC16,
        ZeroingFrame(static_cast<uint16_t>(link_.sender.TransactionId()), *unit, target));
}

void PositionPoller::FunctionCallReturnValue(const QString& FunctionName, const QString& axis,
                                             int /*length*/) {
    const std::optional<int> box = ReturnValueBox(FunctionName, axis);
    if (!box || !c_.valueBoxes[*box]) return;
    // The value comes from a text nothing writes, so the box always shows 0.
    c_.valueBoxes[*box]->setText(QString::number(HexTextToValue(QString())));
}
