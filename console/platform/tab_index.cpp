/*
 * Keeps each control's tab position in a Qt property and builds the focus chain by linking
 * neighbours in position order.
 */
#include "platform/tab_index.h"

#include <QVariant>
#include <algorithm>

#include "platform/visibility.h"

namespace {
constexpr char kTabIndexProperty[] = "TabIndex";
}

void SetTabIndex(QWidget* control, int index) {
    control->setProperty(kTabIndexProperty, index);
}

int TabIndex(const QWidget* control) {
    const QVariant value = control->property(kTabIndexProperty);
    return value.isValid() ? value.toInt() : -1;
}

void ChainByTabIndex(const std::vector<QWidget*>& controls) {
    std::vector<QWidget*> chain;
    for (QWidget* c : controls)
        if (c && OwnVisible(c) && c->focusPolicy() != Qt::NoFocus && TabIndex(c) >= 0)
            chain.push_back(c);
    // Stable, so two controls both at position 3 follow the order of controls.
    std::stable_sort(chain.begin(), chain.end(),
                     [](const QWidget* a, const QWidget* b) { return TabIndex(a) < TabIndex(b); });
    // Each call links one pair; one control or none links nothing.
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}
