#include "platform/wheel_focus.h"

#include <QEvent>
#include <QWidget>

namespace {

class WheelFocusFilter final : public QObject {
  public:
    explicit WheelFocusFilter(QWidget& control) : QObject(&control), control_(control) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &control_ || event->type() != QEvent::Wheel || control_.hasFocus())
            return false;
        // Filtered and ignored: the control never sees the wheel, and Qt
        // hands an ignored wheel on to the parent.
        event->ignore();
        return true;
    }

  private:
    QWidget& control_;
};

}  // namespace

void TakeWheelOnlyWithFocus(QWidget& control) {
    if (control.focusPolicy() == Qt::WheelFocus) control.setFocusPolicy(Qt::StrongFocus);
    control.installEventFilter(new WheelFocusFilter(control));
}
