// Helpers for computing a window's layout before it is first shown.
#pragma once

class QTabWidget;
class QSize;
class QWidget;

// Delivers the resize events Qt keeps pending for hidden widgets, parents
// before children, so that containers such as tab widgets have laid out
// their pages before the window is first shown.
void SettleGeometry(QWidget* root);

// Size of the page area of a tab container (below its tab row).
QSize TabPageSize(const QTabWidget* tabs);
