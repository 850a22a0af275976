/*
 * Paints one grid cell in a fixed sequence: its background fill, an optional single line of text,
 * and the focus frame. The background comes from the cell's own background data or the grid's
 * default colour, and the alignment from the cell's own alignment or its column's. SetDrawingOn
 * tells paint which painter already carries the cell font and which fill the view has drawn, so
 * that calls made with that painter can skip work. Texts go through a function-local PlacedGlyphs
 * shared by every delegate, or else through a per-delegate QStaticText cache keyed by text for one
 * font.
 */
#include "platform/flex_grid/grid_delegate.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTransform>

#include "platform/flex_grid/flex_grid.h"
#include "platform/flex_grid/placed_glyphs.h"

namespace flex_grid_detail {

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const int row = index.row();
    const int col = index.column();
    const QVariant background = index.data(Qt::BackgroundRole);
    const QBrush brush = background.isValid() ? qvariant_cast<QBrush>(background)
                                              : QBrush(grid_->DefaultBackColor(row, col));
    // The fill is skipped only for the painter named by SetDrawingOn, and only when both brushes
    // are one opaque solid colour. Any other painter, such as one rendering into an image, always
    // gets the fill.
    if (painter != drawingOn_ || !SameOpaqueColour(brush, viewFill_))
        painter->fillRect(option.rect, brush);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QVariant own = index.data(Qt::TextAlignmentRole);
        const Qt::Alignment alignment =
            own.isValid() ? Qt::Alignment(own.toInt()) : grid_->colAlignment(col);
        // A disabled widget takes the Disabled group, an enabled and active one Normal, and
        // anything else Inactive.
        const QPalette::ColorGroup group =
            !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                    : QPalette::Inactive;
        const QVariant foreground = index.data(Qt::ForegroundRole);
        const QColor colour = foreground.isValid() ? qvariant_cast<QBrush>(foreground).color()
                                                   : option.palette.color(group, QPalette::Text);
        // The pen of the last text, shared with the painter: setting it
        // again costs a comparison, not a new pen for every cell.
        if (pen_.color() != colour) pen_ = QPen(colour);
        painter->setPen(pen_);
        // With the painter named by SetDrawingOn, the font is left as it is and assumed to be set
        // already.
        if (painter != drawingOn_) painter->setFont(option.font);
        const int margin = TextMargin(option.widget);
        const QRectF room = QRectF(option.rect).adjusted(margin, 0, -margin, 0);
        // The logs' texts as placed glyphs; anything else laid out.
        static PlacedGlyphs placed;
        // When Of gives no glyph run, the text is laid out as a static text instead, and its size
        // comes from that layout.
        const QGlyphRun* run = placed.Of(text, option.font);
        const QStaticText* laidOut = run ? nullptr : &LaidOut(text, option.font);
        const QSizeF size = run ? placed.size() : laidOut->size();
        const QPointF at(
            Aligned(alignment & Qt::AlignHorizontal_Mask, room.left(), room.width(), size.width()),
            Aligned(alignment & Qt::AlignVertical_Mask, room.top(), room.height(), size.height()));
        // Too long for its cell: cut at the cell's edge.
        const bool cut = size.width() > room.width();
        if (cut) {
            painter->save();
            painter->setClipRect(option.rect, Qt::IntersectClip);
        }
        if (run) {
            // A glyph run's positions are relative to the baseline, so the top-left placement is
            // moved down by the ascent. A static text is drawn from its top-left corner.
            painter->drawGlyphRun(at + QPointF(0, placed.ascent()), *run);
        } else {
            painter->drawStaticText(at, *laidOut);
        }
        if (cut) painter->restore();
    }
    if (option.state & QStyle::State_HasFocus) DrawFocus(painter, option);
}

// Fills the alignment and background the same way paint resolves them, for the styled delegate's
// own uses such as sizeHint.
void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(Qt::TextAlignmentRole).isValid())
        option->displayAlignment = grid_->colAlignment(index.column());
    if (!index.data(Qt::BackgroundRole).isValid()) {
        option->backgroundBrush = grid_->cellBackColor(index.row(), index.column());
    }
}

// The caller passes one masked direction, so one test covers both right and bottom. Example with
// start 3, room 94 and extent 40: right gives 57, centre gives 30, anything else gives 3.
qreal GridDelegate::Aligned(Qt::Alignment alignment, qreal start, qreal room, qreal extent) {
    if (alignment & (Qt::AlignRight | Qt::AlignBottom)) return start + room - extent;
    if (alignment & (Qt::AlignHCenter | Qt::AlignVCenter)) return start + (room - extent) / 2;
    return start;
}

// The whole cache is dropped on a font change, and again once it holds kLaidOutTexts entries. The
// returned reference should be used before the next call, because a later insert or clear may move
// or free it.
const QStaticText& GridDelegate::LaidOut(const QString& text, const QFont& font) const {
    if (font != laidOutFont_) {
        laidOut_.clear();
        laidOutFont_ = font;
    }
    auto known = laidOut_.constFind(text);
    if (known != laidOut_.constEnd()) return *known;
    if (laidOut_.size() >= kLaidOutTexts) laidOut_.clear();
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font);
    return *laidOut_.insert(text, laidOut);
}

// Measured once from the first widget's style and then kept for this delegate, whatever widget
// asks later.
int GridDelegate::TextMargin(const QWidget* widget) const {
    if (textMargin_ < 0) {
        const QStyle* style = widget ? widget->style() : QApplication::style();
        textMargin_ = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    }
    return textMargin_;
}

void GridDelegate::DrawFocus(QPainter* painter, const QStyleOptionViewItem& option) {
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionFocusRect focus;
    // Copies only the base QStyleOption part (state, palette, rect and so on), because the focus
    // option is a different subclass.
    focus.QStyleOption::operator=(option);
    focus.rect = option.rect;
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    const QPalette::ColorGroup group =
        (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    focus.backgroundColor = option.palette.color(group, QPalette::Window);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
}

// Both brushes must be solid, and the brush must have an alpha of 255, before their colours are
// compared.
bool GridDelegate::SameOpaqueColour(const QBrush& brush, const QBrush& under) {
    return brush.style() == Qt::SolidPattern && under.style() == Qt::SolidPattern &&
           brush.color().alpha() == 255 && brush.color() == under.color();
}

}  // namespace flex_grid_detail
