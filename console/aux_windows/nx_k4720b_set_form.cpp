/*
 * Builds a two-tab settings window for a networked controller: the Network tab edits the address,
 * mask and gateway octets, and the IP Security tab edits a filter range and locks or unlocks the
 * filter. Button and tab clicks are queued through RunAfterEvent, so each handler runs after its
 * event has been delivered and only while the window is still the loaded one. The procedures send
 * read or write requests through the host's roads, wait with host.TimeDelay, and check StillLoaded
 * again before touching controls. Results come back through the public Show and SetupStatus
 * methods, and NetworkSettingsBoxes copies every box's text for the validators.
 */
#include "aux_windows/nx_k4720b_set_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QTabBar>
#include <QVBoxLayout>
#include <optional>

#include "aux_windows/ethernet_settings_text.h"
#include "aux_windows/form_controls.h"
#include "sending/command_dispatch.h"

namespace {

// These two states are compared with host.SocketState() in cmdSetConnection_Click. Any other value
// is treated as a connect still under way and is ended with CloseConnection.
constexpr int kSocketClosed = 0;
constexpr int kSocketConnected = 7;

const QString kWrongValues = QStringLiteral("Wrong Setting Values!");

// The window is still the loaded one: not closed, and not discarded.
bool StillLoaded(const QPointer<NX_K4720B_SetForm>& form) {
    // The QPointer turns null when the window is destroyed. Comparing it with IfLoaded also
    // rejects a window that still exists but is no longer the registry's loaded instance.
    return form && Forms::IfLoaded<NX_K4720B_SetForm>() == form;
}

// Runs a handler of the window once the event that asked for it has been
// delivered: the handlers wait while events are delivered, and the window
// may be closed meanwhile, so no control of it may be on the call stack
// below the wait. A window closed before the handler runs does nothing.
template <class Action>
void RunAfterEvent(NX_K4720B_SetForm* form, Action action) {
    // The lambda is queued on the application object and holds only a QPointer. A window destroyed
    // before the queue is processed therefore leaves a null pointer, and the action is skipped.
    QMetaObject::invokeMethod(
        qApp,
        [form = QPointer<NX_K4720B_SetForm>(form), action] {
            if (StillLoaded(form)) action(*form);
        },
        Qt::QueuedConnection);
}

// A box holds at most 3 characters, enough for 255, and starts with its design text. Its range is
// not checked here; the check happens later, through NetworkAddressToSet or FilterRangeSendable.
QLineEdit* Octet(QWidget* parent, const QString& name, const char* design) {
    auto* box = new QLineEdit(QString::fromLatin1(design), parent);
    box->setObjectName(name);
    box->setMaxLength(3);
    box->setFixedWidth(44);
    return box;
}

// A "Caution" frame holding a single word-wrapped label with the given text.
QGroupBox* Caution(QWidget* parent, const QString& text) {
    auto* frame = new QGroupBox(QStringLiteral("Caution"), parent);
    auto* label = new QLabel(text, frame);
    label->setWordWrap(true);
    (new QVBoxLayout(frame))->addWidget(label);
    return frame;
}

}  // namespace

NX_K4720B_SetForm::NX_K4720B_SetForm(NetworkSettingsHost host) : host_(std::move(host)) {
    setObjectName(QStringLiteral("NX_K4720B_SetForm"));
    setWindowTitle(QStringLiteral("NX-K4720B Setting by Ethernet"));

    SettingTabs = new QTabWidget(this);
    SettingTabs->setObjectName(QStringLiteral("SettingTabs"));

    // Network
    auto* network = new QWidget;
    auto* networkFrame = new QGroupBox(QStringLiteral("Network Setting"), network);
    auto* grid = new QGridLayout(networkFrame);
    txtSetIP1 = Octet(networkFrame, QStringLiteral("txtSetIP1"), "192");
    txtSetIP2 = Octet(networkFrame, QStringLiteral("txtSetIP2"), "168");
    txtSetIP3 = Octet(networkFrame, QStringLiteral("txtSetIP3"), "0");
    txtSetIP4 = Octet(networkFrame, QStringLiteral("txtSetIP4"), "16");
    txtSetMask1 = Octet(networkFrame, QStringLiteral("txtSetMask1"), "255");
    txtSetMask2 = Octet(networkFrame, QStringLiteral("txtSetMask2"), "255");
    txtSetMask3 = Octet(networkFrame, QStringLiteral("txtSetMask3"), "255");
    txtSetMask4 = Octet(networkFrame, QStringLiteral("txtSetMask4"), "0");
    txtSetGate1 = Octet(networkFrame, QStringLiteral("txtSetGate1"), "192");
    txtSetGate2 = Octet(networkFrame, QStringLiteral("txtSetGate2"), "168");
    txtSetGate3 = Octet(networkFrame, QStringLiteral("txtSetGate3"), "0");
    txtSetGate4 = Octet(networkFrame, QStringLiteral("txtSetGate4"), "254");
    OctetRow(grid, 0, QStringLiteral("IP:"), {txtSetIP1, txtSetIP2, txtSetIP3, txtSetIP4});
    OctetRow(grid, 1, QStringLiteral("Mask:"),
             {txtSetMask1, txtSetMask2, txtSetMask3, txtSetMask4});
    OctetRow(grid, 2, QStringLiteral("Gateway:"),
             {txtSetGate1, txtSetGate2, txtSetGate3, txtSetGate4});
    // Only the first address box gets the key filter; the other boxes accept any three characters.
    txtSetIP1->installEventFilter(this);
    cmdGetSetting = NamedButton(network, "cmdGetSetting", "Get Setting");
    cmdSetConnection = NamedButton(network, "cmdSetConnection", "Set");
    lblSetStatus = new QLabel(network);
    lblSetStatus->setObjectName(QStringLiteral("lblSetStatus"));
    lblSetStatus->setTextFormat(Qt::PlainText);
    auto* networkButtons = new QHBoxLayout;
    networkButtons->addWidget(cmdGetSetting);
    networkButtons->addWidget(cmdSetConnection);
    networkButtons->addWidget(lblSetStatus, 1);
    auto* networkLayout = new QVBoxLayout(network);
    networkLayout->addWidget(networkFrame);
    networkLayout->addLayout(networkButtons);
    networkLayout->addWidget(
        Caution(network, QStringLiteral("Set IP, Mask or Gateway carefully to avoid no access to "
                                        "the remote NX-K4720B.")));
    // addTab reparents the parentless page into the tab widget, which then owns it.
    SettingTabs->addTab(network, QStringLiteral("Network"));

    // IP Security
    auto* security = new QWidget;
    auto* rangeFrame = new QGroupBox(QStringLiteral("Allowable IP Range"), security);
    auto* rangeGrid = new QGridLayout(rangeFrame);
    txt_FrmIP1 = Octet(rangeFrame, QStringLiteral("txt_FrmIP1"), "192");
    txt_FrmIP2 = Octet(rangeFrame, QStringLiteral("txt_FrmIP2"), "168");
    txt_FrmIP3 = Octet(rangeFrame, QStringLiteral("txt_FrmIP3"), "0");
    txt_FrmIP4 = Octet(rangeFrame, QStringLiteral("txt_FrmIP4"), "101");
    txt_ToIP1 = Octet(rangeFrame, QStringLiteral("txt_ToIP1"), "192");
    txt_ToIP2 = Octet(rangeFrame, QStringLiteral("txt_ToIP2"), "168");
    txt_ToIP3 = Octet(rangeFrame, QStringLiteral("txt_ToIP3"), "0");
    txt_ToIP4 = Octet(rangeFrame, QStringLiteral("txt_ToIP4"), "102");
    OctetRow(rangeGrid, 0, QStringLiteral("IP 1:"),
             {txt_FrmIP1, txt_FrmIP2, txt_FrmIP3, txt_FrmIP4});
    OctetRow(rangeGrid, 1, QStringLiteral("IP 2 / Mask:"),
             {txt_ToIP1, txt_ToIP2, txt_ToIP3, txt_ToIP4});
    LockButton = NamedButton(security, "LockButton", "Lock");
    UnlockBtn = NamedButton(security, "UnlockBtn", "Unlock");
    lblStatus = new QLabel(QStringLiteral("Unlock"), security);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    auto* securityButtons = new QHBoxLayout;
    securityButtons->addWidget(LockButton);
    securityButtons->addWidget(UnlockBtn);
    securityButtons->addWidget(new QLabel(QStringLiteral("IP Filter Status:"), security));
    securityButtons->addWidget(lblStatus, 1);
    auto* securityLayout = new QVBoxLayout(security);
    securityLayout->addWidget(rangeFrame);
    securityLayout->addLayout(securityButtons);
    securityLayout->addWidget(
        Caution(security, QStringLiteral("Set IP Range carefully on remote NX-K4720B  to avoid "
                                         "blocking the Host with Drivix.")));
    SettingTabs->addTab(security, QStringLiteral("IP Security"));

    cmdExit = NamedButton(this, "cmdExit", "Exit");

    using F = NX_K4720B_SetForm;
    // later turns a member handler into a callable that queues it. Calling
    // later(&F::LockButton_Click)() posts LockButton_Click to run after the current event, and
    // only on a window that is still loaded.
    const auto later = [this](void (F::*handler)()) {
        return [this, handler] { RunAfterEvent(this, [handler](F& f) { (f.*handler)(); }); };
    };
    // A button is disabled at once, so that a second click before its
    // procedure has started cannot start it twice.
    const auto button = [this, later](QPushButton* b, void (F::*handler)()) {
        connect(b, &QPushButton::clicked, this, [b, run = later(handler)] {
            // Each procedure enables its button again at its end, or at once when it rejects the
            // input.
            b->setEnabled(false);
            run();
        });
    };
    button(cmdGetSetting, &F::cmdGetSetting_Click);
    button(cmdSetConnection, &F::cmdSetConnection_Click);
    button(LockButton, &F::LockButton_Click);
    button(UnlockBtn, &F::UnlockBtn_Click);
    connect(SettingTabs->tabBar(), &QTabBar::tabBarClicked, this,
            [run = later(&F::SettingTabs_Click)](int index) {
                // tabBarClicked reports -1 for a click that misses every tab, so only clicks on a
                // tab, including the current one, queue SettingTabs_Click.
                if (index >= 0) run();
            });
    // Exit is not queued; it unloads the window directly inside the click.
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SettingTabs);
    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch(1);
    exitRow->addWidget(cmdExit);
    layout->addLayout(exitRow);
}

void NX_K4720B_SetForm::Form_Load() {
    // Clears any status text left from an earlier use of the window.
    lblSetStatus->clear();
}

void NX_K4720B_SetForm::Form_Activate() {
    // Every activation queues a new read of the connection settings. The read is sent only when
    // the host has a send context.
    RunAfterEvent(this, [](NX_K4720B_SetForm& form) {
        if (const SendContext* roads = form.host_.roads)
            SendReadRequest(*roads, u"GetConnectSetting");
    });
}

// ---- The procedures -------------------------------------------------------------------
//
// Each keeps its own copy of the host: the window may be discarded during a
// wait, and after each wait a procedure touches the window only while it is
// still loaded.

void NX_K4720B_SetForm::cmdGetSetting_Click() {
    const QPointer<NX_K4720B_SetForm> self(this);
    // The window's host is copied, so it is still available after the wait even if the window is
    // discarded.
    const NetworkSettingsHost host = host_;
    cmdGetSetting->setEnabled(false);
    lblSetStatus->clear();
    // The reply fills the boxes during the wait.
    if (host.roads) SendReadRequest(*host.roads, u"GetConnectSetting");
    // When TimeDelay returns false, the procedure stops at once and touches nothing more.
    if (!host.TimeDelay(kReplyWaitMs)) return;
    if (StillLoaded(self)) self->cmdGetSetting->setEnabled(true);
}

void NX_K4720B_SetForm::cmdSetConnection_Click() {
    const QPointer<NX_K4720B_SetForm> self(this);
    const NetworkSettingsHost host = host_;
    cmdSetConnection->setEnabled(false);
    // A box that cannot become its byte: nothing is written, and the
    // connection stays where it is.
    const std::optional<QString> address = NetworkAddressToSet(NetworkSettingsBoxes(*this));
    if (!address) {
        lblSetStatus->setText(kWrongValues);
        // Only rejected input enables the button again at this point; the success path enables it
        // after the reconnect wait.
        cmdSetConnection->setEnabled(true);
        return;
    }
    lblSetStatus->setText(QStringLiteral("Setting..."));
    // Waits for the reply when the socket is connected.
    if (host.roads) SendWriteRequest(*host.roads, u"GetConnectSetting");
    // The controller takes over its new settings meanwhile.
    if (!host.TimeDelay(kTakeOverWaitMs)) return;

    // The new address is given to the host before the reconnect, so the final ConnectDisconnect
    // connects to it.
    host.SetServerAddress(*address);
    // From state 7 the toggle disconnects; from state 0 nothing is done; any other state is closed
    // outright.
    const int state = host.SocketState();
    if (state == kSocketConnected) {
        host.ConnectDisconnect();  // disconnects
    } else if (state != kSocketClosed) {
        // A connect still under way would make ConnectDisconnect do nothing.
        host.CloseConnection();
    }
    // If the toolbar still offers "Disconnect" after the close, one more toggle is applied.
    if (host.ToolbarConnectCaption() == QStringLiteral("Disconnect")) host.ConnectDisconnect();
    if (StillLoaded(self)) self->lblSetStatus->setText(QStringLiteral("Reconnect..."));
    if (!host.TimeDelay(kReconnectWaitMs)) return;
    // Connects to the new address; the connect event shows "Setup OK!".
    host.ConnectDisconnect();
    if (StillLoaded(self)) self->cmdSetConnection->setEnabled(true);
}

void NX_K4720B_SetForm::LockButton_Click() {
    // Lock first checks that the filter range in the boxes can be sent; Unlock sends its request
    // without that check.
    FilterWrite(&NX_K4720B_SetForm::LockButton, u"IP_Filter_Lock", true);
}

void NX_K4720B_SetForm::UnlockBtn_Click() {
    FilterWrite(&NX_K4720B_SetForm::UnlockBtn, u"IP_Filter_UnLock", false);
}

// The button is passed as a pointer-to-member, so after the wait it is reached through self rather
// than through a control held across the wait.
void NX_K4720B_SetForm::FilterWrite(QPushButton* NX_K4720B_SetForm::*button, QStringView name,
                                    bool sendsRange) {
    const QPointer<NX_K4720B_SetForm> self(this);
    const NetworkSettingsHost host = host_;
    (this->*button)->setEnabled(false);
    // The range check runs before anything is sent, so a rejected range leaves the controller
    // untouched.
    if (sendsRange && !FilterRangeSendable(NetworkSettingsBoxes(*this))) {
        // Nothing is written.
        lblStatus->setText(kWrongValues);
        (this->*button)->setEnabled(true);
        return;
    }
    // The reply handler shows the new status in lblStatus.
    if (host.roads) SendWriteRequest(*host.roads, name);
    if (!host.TimeDelay(kReplyWaitMs)) return;
    if (StillLoaded(self)) (self->*button)->setEnabled(true);
}

void NX_K4720B_SetForm::SettingTabs_Click() {
    // The status before the reply to this read is handled decides.
    if (lblStatus->text() == QStringLiteral("Unlock")) {
        const QString local = host_.LocalAddress();
        // Without a dotted IPv4 address there is nothing to propose.
        if (IsDottedIPv4(local)) {
            QLineEdit* const from[] = {txt_FrmIP1, txt_FrmIP2, txt_FrmIP3, txt_FrmIP4};
            QLineEdit* const to[] = {txt_ToIP1, txt_ToIP2, txt_ToIP3, txt_ToIP4};
            // GetIpOctet is asked for octets 1 to 4, while the box arrays are indexed from 0,
            // hence n - 1.
            for (uint8_t n = 1; n <= 4; ++n) {
                from[n - 1]->setText(GetIpOctet(local, n));
                to[n - 1]->setText(from[n - 1]->text());
            }
        }
    }
    // Its reply may fill the range with the stored one.
    if (host_.roads) SendReadRequest(*host_.roads, u"IP_Filter_State");
}

void NX_K4720B_SetForm::cmdExit_Click() {
    Forms::Unload(*this);
}

// ---- What the main window shows ------------------------------------------------------

void NX_K4720B_SetForm::SetSetupStatus(const QString& text) {
    // The main window sets this text from outside, for example "Setup OK!" once the connect event
    // arrives.
    lblSetStatus->setText(text);
}

void NX_K4720B_SetForm::ClearSetupStatus() {
    lblSetStatus->clear();
}

namespace {

void ShowOctets(QLineEdit* const (&boxes)[4], const std::array<uint8_t, 4>& octets) {
    // Each octet is written in decimal, so {192, 168, 0, 16} fills the four boxes with "192",
    // "168", "0" and "16".
    for (int i = 0; i < 4; ++i) boxes[i]->setText(QString::number(octets[i]));
}

}  // namespace

void NX_K4720B_SetForm::ShowFilterStatus(const QString& status) {
    lblStatus->setText(status);
}

void NX_K4720B_SetForm::ShowFilterRange(const std::array<uint8_t, 4>& from,
                                        const std::array<uint8_t, 4>& to) {
    // The from octets go to the IP 1 row and the to octets to the IP 2 / Mask row.
    ShowOctets({txt_FrmIP1, txt_FrmIP2, txt_FrmIP3, txt_FrmIP4}, from);
    ShowOctets({txt_ToIP1, txt_ToIP2, txt_ToIP3, txt_ToIP4}, to);
}

void NX_K4720B_SetForm::ShowNetworkSettings(const std::array<uint8_t, 4>& address,
                                            const std::array<uint8_t, 4>& mask,
                                            const std::array<uint8_t, 4>& gateway) {
    // Each array fills one row of the Network tab: address, then mask, then gateway.
    ShowOctets({txtSetIP1, txtSetIP2, txtSetIP3, txtSetIP4}, address);
    ShowOctets({txtSetMask1, txtSetMask2, txtSetMask3, txtSetMask4}, mask);
    ShowOctets({txtSetGate1, txtSetGate2, txtSetGate3, txtSetGate4}, gateway);
}

bool NX_K4720B_SetForm::eventFilter(QObject* watched, QEvent* event) {
    // The first octet of the device address takes digits and Backspace only.
    if (watched == txtSetIP1 && event->type() == QEvent::KeyPress) {
        // Keys that produce no text, such as arrows, Delete or Tab, give an empty string and pass
        // through unchanged.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            const QChar c = text.at(0);
            // Only the first character of the key's text is checked.
            const bool allowed =
                (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c.unicode() == 8;
            // Returning true consumes the key, so it never reaches the box; typing "." is dropped
            // this way.
            if (!allowed) return true;
        }
    }
    // All other events, and keys in any other watched object, go to the base filter.
    return Form::eventFilter(watched, event);
}

// Copies the texts of all twenty boxes, grouped by role, into NetworkSettingsTexts for the
// validators. The result holds strings and no pointers to the boxes.
NetworkSettingsTexts NetworkSettingsBoxes(const NX_K4720B_SetForm& form) {
    const auto texts = [](std::array<const QLineEdit*, 4> boxes) {
        std::array<QString, 4> octets;
        for (std::size_t i = 0; i < boxes.size(); ++i) octets[i] = boxes[i]->text();
        return octets;
    };
    NetworkSettingsTexts boxes;
    boxes.filterFrom = texts({form.txt_FrmIP1, form.txt_FrmIP2, form.txt_FrmIP3, form.txt_FrmIP4});
    boxes.filterTo = texts({form.txt_ToIP1, form.txt_ToIP2, form.txt_ToIP3, form.txt_ToIP4});
    boxes.address = texts({form.txtSetIP1, form.txtSetIP2, form.txtSetIP3, form.txtSetIP4});
    boxes.mask = texts({form.txtSetMask1, form.txtSetMask2, form.txtSetMask3, form.txtSetMask4});
    boxes.gateway = texts({form.txtSetGate1, form.txtSetGate2, form.txtSetGate3, form.txtSetGate4});
    return boxes;
}
