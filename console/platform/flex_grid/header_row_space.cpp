/*
 * Reports its length and minimum height, and paints nothing.
 */
#include "platform/flex_grid/header_row_space.h"

namespace flex_grid_detail {

QSize HeaderRowSpace::sizeHint() const {
    return {length(), minimumHeight()};
}

void HeaderRowSpace::paintEvent(QPaintEvent*) {}

}  // namespace flex_grid_detail
