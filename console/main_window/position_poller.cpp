#include "main_window/position_poller.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>

#include "platform/number_text.h"

PositionPoller::PositionPoller(QPushButton& TimerSwitchButton, QLineEdit& TextBox_TimeInterval,
                               QPushButton& CurrentValuesButton, QCheckBox& chkGetVelocity,
                               QTimer& CurrentPositionTimer, bool& PollingFlag)
    : switch_(TimerSwitchButton),
      interval_(TextBox_TimeInterval),
      currentValues_(CurrentValuesButton),
      getVelocity_(chkGetVelocity),
      timer_(CurrentPositionTimer),
      pollingFlag_(PollingFlag) {}

bool PositionPoller::PollingOn() const {
    return switch_.text() == QLatin1String("Disable");
}

void PositionPoller::SwitchButtonClick() {
    const QString caption = switch_.text();
    if (caption == QLatin1String("Enable")) {
        // The poll timer takes 1 to 65535 ms; any other interval text leaves
        // polling off.
        const std::optional<double> number = WholeNumber(interval_.text());
        const std::optional<int32_t> interval = number ? ToInt32(*number) : std::nullopt;
        if (!interval || *interval < 1 || *interval > 65535) return;
        currentValues_.setEnabled(false);
        timer_.setInterval(*interval);
        pollingFlag_ = true;
        timer_.start();
        switch_.setText(QStringLiteral("Disable"));
        interval_.setEnabled(false);
        getVelocity_.setEnabled(false);
    } else if (caption == QLatin1String("Disable")) {
        pollingFlag_ = false;
        currentValues_.setEnabled(true);
        timer_.stop();
        switch_.setText(QStringLiteral("Enable"));
        interval_.setEnabled(true);
        getVelocity_.setEnabled(true);
    }
}

void PositionPoller::SwitchOff() {
    if (PollingOn()) SwitchButtonClick();
}

void PositionPoller::ResumeAfterConnect() {
    if (!pollingFlag_) return;
    timer_.start();
    switch_.setText(QStringLiteral("Disable"));
}

void PositionPoller::StopTimer() {
    timer_.stop();
}

void PositionPoller::DisplayCurrentValues(const QByteArray& /*bCurrentValues*/) {}
