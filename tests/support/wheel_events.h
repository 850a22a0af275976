// The mouse wheel turned over a widget, delivered as the window system
// delivers it: to the deepest child under the point, as a spontaneous event
// through QApplication::notify, so that Qt gives the focus by the focus
// policies and hands an ignored wheel on to the parents. (A wheel event
// sent with QApplication::sendEvent reaches its receiver only.)
#pragma once

#include <QtTest/qtestspontaneevent.h>

#include <QApplication>
#include <QPoint>
#include <QWheelEvent>
#include <QWidget>

namespace test_support {

// One notch of a wheel is 120 eighths of a degree; a negative delta turns
// the wheel towards the operator (down the page).
inline constexpr int kNotchDown = -120;
inline constexpr int kNotchUp = 120;

// Turns the wheel by delta over the point at local in widget; an upright
// wheel unless sideways.
inline void WheelOver(QWidget& widget, int delta, QPoint local, bool sideways = false) {
    const QPoint global = widget.mapToGlobal(local);
    QWidget* target = widget.childAt(local);
    if (target == nullptr) target = &widget;
    const QPoint angle = sideways ? QPoint(delta, 0) : QPoint(0, delta);
    QWheelEvent wheel(QPointF(target->mapFromGlobal(global)), QPointF(global), QPoint(), angle,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(target, &wheel);
}

// The same over the widget's centre.
inline void WheelOver(QWidget& widget, int delta) {
    WheelOver(widget, delta, widget.rect().center());
}

// A widget that holds others: counts the wheel events that reach it, and
// takes them.
class WheelHolder : public QWidget {
  public:
    using QWidget::QWidget;
    int wheels = 0;

  protected:
    void wheelEvent(QWheelEvent* event) override {
        ++wheels;
        event->accept();
    }
};

}  // namespace test_support
