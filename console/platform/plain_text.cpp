/*
 * Makes labels show plain text, and uses one shared event filter to redisplay markup-like tool
 * tips escaped, with their spacing kept.
 */
#include "platform/plain_text.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace {

class PlainToolTips : public QObject {
  public:
    // Events other than tool tips pass on unchanged; returning true suppresses Qt's own tool tip.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        auto* control = static_cast<QWidget*>(watched);
        const QString text = control->toolTip();
        if (text.isEmpty() || !Qt::mightBeRichText(text)) return false;  // Qt shows it as it is
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
                               QStringLiteral("</p>"),
                           control);
        return true;
    }
};

PlainToolTips& Filter() {
    // One filter instance serves every control and lives until the program exits.
    static PlainToolTips filter;
    return filter;
}

}  // namespace

void UsePlainText(QLabel* label) {
    label->setTextFormat(Qt::PlainText);
}

void UsePlainTextToolTip(QWidget* control) {
    control->installEventFilter(&Filter());
}
