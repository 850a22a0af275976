// Tab positions as the console's code sets them: each control of a form has
// a TabIndex, and Tab moves through the shown controls in that order. Qt
// keeps a focus chain instead; ChainByTabIndex builds it from the
// positions.
#pragma once

#include <QWidget>
#include <vector>

// The control's tab position; -1 before one is set.
void SetTabIndex(QWidget* control, int index);
int TabIndex(const QWidget* control);

// Chains the shown controls among these that take focus and have a tab
// position, in the order of their positions (equal positions keep the order
// given).
void ChainByTabIndex(const std::vector<QWidget*>& controls);
