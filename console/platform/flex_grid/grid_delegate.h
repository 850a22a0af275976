// Draws a grid's cell as its background colour (its own, or the grid's for
// fixed and other cells) and its text in one line, aligned as the cell or
// its column says, cut at the cell's edge: one fill and one text call a
// cell, the text laid out once and kept.
// Measuring a cell (sizeHint) is the styled delegate's, with the same
// alignment.
//
// Relies on Qt where it documents nothing: the styled delegate sets a text in from the cell's
// edges by PM_FocusFrameHMargin + 1 and frames the current cell with PE_FrameFocusRect as
// DrawFocus does, so that the grid looks like a plain table.
#pragma once

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QPen>
#include <QStaticText>
#include <QString>
#include <QStyledItemDelegate>

class FlexGrid;
class QPainter;

namespace flex_grid_detail {

class GridDelegate : public QStyledItemDelegate {
  public:
    GridDelegate(const FlexGrid* grid, QObject* parent)
        : QStyledItemDelegate(parent), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // While a grid draws its cells with painter, the painter has the cells'
    // font already, so each cell need not set it again, and the view has
    // filled the part drawn with viewFill (no brush: it has not): a cell of
    // that very colour need not fill its room again. nullptr: each cell
    // sets its font and fills its room.
    void SetDrawingOn(const QPainter* painter, const QBrush& viewFill = {}) {
        drawingOn_ = painter;
        viewFill_ = viewFill;
    }

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    // Where a text of the given extent starts in room of that extent from
    // start, aligned (one direction of an alignment).
    static qreal Aligned(Qt::Alignment alignment, qreal start, qreal room, qreal extent);

    // A text laid out once in a font: the grids show the same texts again and
    // again (each repaint of a row), and laying out is the dear part of
    // drawing one. At most kLaidOutTexts are kept.
    const QStaticText& LaidOut(const QString& text, const QFont& font) const;

    static constexpr qsizetype kLaidOutTexts = 1024;

    // The space the style keeps between a cell's edge and its text.
    int TextMargin(const QWidget* widget) const;

    // The style's frame around the current cell of a grid with the focus.
    static void DrawFocus(QPainter* painter, const QStyleOptionViewItem& option);

    // Both brushes one opaque colour, the same: filling with one over the
    // other changes no pixel.
    static bool SameOpaqueColour(const QBrush& brush, const QBrush& under);

    const FlexGrid* grid_;
    const QPainter* drawingOn_ = nullptr;
    QBrush viewFill_;
    mutable QPen pen_;
    mutable int textMargin_ = -1;
    mutable QFont laidOutFont_;
    mutable QHash<QString, QStaticText> laidOut_;
};

}  // namespace flex_grid_detail
