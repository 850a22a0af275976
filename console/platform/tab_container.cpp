/*
 * Asks the style where the pages go, so their size is known before any layout.
 */
#include "platform/tab_container.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

QSize TabContainer::pageSize() const {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).size();
}
