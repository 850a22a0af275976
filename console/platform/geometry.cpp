/*
 * Sends each pending resize event depth first, parents before children, skipping child windows,
 * and reports a tab widget's page size.
 */
#include "platform/geometry.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QTabWidget>
#include <QWidget>

void SettleGeometry(QWidget* root) {
    if (root->testAttribute(Qt::WA_PendingResizeEvent)) {
        // The flag is cleared first so that Qt does not deliver the same resize again on show.
        root->setAttribute(Qt::WA_PendingResizeEvent, false);
        // The old size is invalid because none was delivered before.
        QResizeEvent resize(root->size(), QSize());
        QCoreApplication::sendEvent(root, &resize);
    }
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow()) SettleGeometry(widget);
    }
}

QSize TabPageSize(const QTabWidget* tabs) {
    // Every page gets the geometry of the current one.
    if (const QWidget* page = tabs->currentWidget()) return page->size();
    return tabs->size();
}
