/*
 * Builds the status bar's numbered panels and keeps the command buttons' enabled state in step
 * with the ready flag and the batch run. StatusPanels adds one label at construction and seven in
 * Initialise, all reached through the 1-based Panel; SetText is the one writer of panel text and
 * ends a lasting text, which only EmptyUnlessLasting respects. CommandButtonLock holds references
 * to the buttons and to the run flag: Lock disables, Release marks the buttons ready and hands
 * over to FollowRun, which recomputes every enable from ready_ and runInProgress_.
 */
#include "main_window/status_bar.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include "main_window/resource_images.h"

// ---- Status bar --------------------------------------------------------------------

StatusPanels::StatusPanels(QStatusBar& bar) : bar_(bar) {
    // Panel 1 exists from construction, so the connection bitmap can be shown before Initialise.
    AddPanel();
}

QLabel* StatusPanels::AddPanel() {
    auto* panel = new QLabel(&bar_);
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar_.addWidget(panel);
    panels_.push_back(panel);
    return panel;
}

void StatusPanels::Initialise() {
    // This is panel 2; panel 1 keeps a narrow centred cell for its bitmap.
    AddPanel();
    QLabel* first = Panel(1);
    first->setFixedWidth(30);
    first->setAlignment(Qt::AlignCenter);
    Panel(2)->setFixedWidth(200);
    // Panels 3 to 7, alternating narrow and wide.
    for (int width : {30, 200, 30, 200, 30}) AddPanel()->setFixedWidth(width);
    QLabel* last = AddPanel();
    bar_.removeWidget(last);
    // The last panel is added again with stretch 1; removeWidget hid it, hence the show below.
    bar_.addWidget(last, 1);  // fills the rest of the bar
    last->show();
}

QLabel* StatusPanels::Panel(int index) const {
    // Indices outside 1 to the panels built give nullptr, so every caller before Initialise gets a
    // no-op.
    if (index < 1 || index > static_cast<int>(panels_.size())) return nullptr;
    return panels_[index - 1];
}

void StatusPanels::SetText(int index, const QString& text) {
    QLabel* panel = Panel(index);
    if (!panel) return;
    // Any plain text in the lasting panel ends its lasting, so the next EmptyUnlessLasting empties
    // it.
    if (lasting_ == index) lasting_ = 0;
    // A new text asks the bar to lay out its panels again, which repaints
    // the whole bar, unless the panel's size is fixed both ways. Fixed-width
    // panels therefore keep the height the bar gave them once it is shown:
    // a response time or send status shown several times per request then
    // repaints its own panel only.
    if (panel->minimumWidth() == panel->maximumWidth() &&
        panel->minimumHeight() != panel->maximumHeight() && panel->isVisible())
        panel->setFixedHeight(panel->height());
    panel->setText(text);
}

void StatusPanels::SetLastingText(int index, const QString& text) {
    SetText(index, text);
    // Marked only for a built panel, so lasting_ never names a panel that does not exist.
    if (Panel(index)) lasting_ = index;
}

void StatusPanels::EmptyUnlessLasting(int index) {
    if (lasting_ != index) SetText(index, QString());
}

QString StatusPanels::Text(int index) const {
    const QLabel* panel = Panel(index);
    return panel ? panel->text() : QString();
}

void StatusPanels::ShowBitmap(int id) {
    if (QLabel* panel = Panel(1)) {
        panel->setPixmap(ResourceBitmap(id));
        // bitmap_ changes only when the panel exists; before the bar is built it stays 0.
        bitmap_ = id;
    }
}

// ---- Command buttons ------------------------------------------------------------------

CommandButtonLock::CommandButtonLock(QPushButton& Send_Button, QAction& mnu_SendCommand,
                                     QPushButton& LP_To_ZERO_Button, QPushButton& EP_To_ZERO_Button,
                                     QPushButton& CurrentValuesButton,
                                     QPushButton& TimerSwitchButton, const bool& RunInProgress)
    : send_(Send_Button),
      sendEntry_(mnu_SendCommand),
      zeroLP_(LP_To_ZERO_Button),
      zeroEP_(EP_To_ZERO_Button),
      currentValues_(CurrentValuesButton),
      pollingSwitch_(TimerSwitchButton),
      runInProgress_(RunInProgress) {}

bool CommandButtonLock::PollingOff() const {
    return pollingSwitch_.text() == QLatin1String("Enable");
}

void CommandButtonLock::Lock() {
    // The menu entry is disabled together with the Send button, judged by the button alone.
    if (send_.isEnabled()) {
        send_.setEnabled(false);
        sendEntry_.setEnabled(false);
    }
    for (QPushButton* b : {&zeroLP_, &zeroEP_, &currentValues_})
        if (b->isEnabled()) b->setEnabled(false);
    // A switch reading "Disable" stays enabled, so polling can always be switched off.
    if (pollingSwitch_.isEnabled() && pollingSwitch_.text() != QLatin1String("Disable"))
        pollingSwitch_.setEnabled(false);
}

void CommandButtonLock::LockNotReady() {
    Lock();
    ready_ = false;
}

void CommandButtonLock::Release() {
    // The polling switch is enabled whatever the batch run; only the other buttons depend on it.
    pollingSwitch_.setEnabled(true);
    ready_ = true;
    FollowRun();
}

void CommandButtonLock::SendFollowsReadyFlag() {
    send_.setEnabled(SendAllowed());
}

void CommandButtonLock::SendEntriesFollowReadyFlag() {
    SendFollowsReadyFlag();
    sendEntry_.setEnabled(SendAllowed());
}

void CommandButtonLock::FollowRun() {
    SendEntriesFollowReadyFlag();
    zeroLP_.setEnabled(SendAllowed());
    zeroEP_.setEnabled(SendAllowed());
    // With ready set, no run and the switch reading "Disable", Send and both zero buttons are
    // enabled but "Current Values" stays off.
    currentValues_.setEnabled(SendAllowed() && PollingOff());
}

void CommandButtonLock::GuardMouseMove(QPushButton& button) {
    // The guard only disables; enabling again is left to Release or FollowRun.
    if (!ready_) button.setEnabled(false);
}
