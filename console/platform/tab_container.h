// A tab container whose page area is known before it is first shown (Qt
// lays out a tab widget's pages only once it is visible, while the console
// computes its layout at load).
#pragma once

#include <QTabWidget>

class TabContainer : public QTabWidget {
    Q_OBJECT
  public:
    explicit TabContainer(QWidget* parent = nullptr) : QTabWidget(parent) {}

    // Size of the page area below the tab row, for the container's present
    // size and tabs.
    QSize pageSize() const;
};
