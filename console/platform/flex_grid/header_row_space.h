// The room of a grid's header row above its rows: a column header that
// draws nothing (the header row's view lies over it).
#pragma once

#include <QHeaderView>

namespace flex_grid_detail {

class HeaderRowSpace : public QHeaderView {
  public:
    explicit HeaderRowSpace(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    // Its height is fixed to the header row's: nothing to measure (the
    // header's own hint measures the header texts of its sections, which it
    // has none of, each time the table lays itself out).
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace flex_grid_detail
