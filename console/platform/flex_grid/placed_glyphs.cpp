/*
 * Builds a glyph run for a short text by looking up each character's slot and adding its advance
 * and the pair kerning with the character before it. Take fills these tables once per font, and Of
 * calls it only when the font differs from the last one. A Take that fails leaves usable_ false,
 * so Of returns nullptr for that font until another font is passed.
 */
#include "platform/flex_grid/placed_glyphs.h"

#include <QChar>
#include <QFontMetricsF>
#include <QRawFont>
#include <cmath>
#include <cstdlib>

namespace flex_grid_detail {

const QGlyphRun* PlacedGlyphs::Of(const QString& text, const QFont& font) {
    // Longer texts are left to normal layout.
    if (text.size() > kMaxGlyphs) return nullptr;
    if (!font_ || font != *font_) Take(font);
    if (!usable_) return nullptr;
    glyphs_.resize(text.size());
    positions_.resize(text.size());
    qreal x = 0;
    int previous = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Characters of code 128 or above have no slot, and slotOf_ holds -1 for characters
        // outside the set.
        const int slot = c < slotOf_.size() ? slotOf_[c] : -1;
        if (slot < 0) return nullptr;
        // For "10": '1' is placed at 0 and x moves by its advance. Then the kerning of '1' before
        // '0' is added, and '0' is placed at that x.
        if (previous >= 0) x += kerning_[previous][slot];
        glyphs_[i] = glyph_[slot];
        positions_[i] = QPointF(x, 0);
        x += advance_[slot];
        previous = slot;
    }
    run_.setGlyphIndexes(glyphs_);
    run_.setPositions(positions_);
    // The width is the pen position after the last advance.
    size_ = QSizeF(x, height_);
    return &run_;
}

void PlacedGlyphs::Take(const QFont& font) {
    font_ = font;
    usable_ = false;
    // Cleared first so that a font which fails partway leaves no slots from the previous font.
    slotOf_.fill(-1);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return;
    const QString chars = QString::fromUtf16(kChars, kCount);
    const QList<quint32> glyphs = raw.glyphIndexesForString(chars);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    if (glyphs.size() != kCount || advances.size() != kCount) return;
    const QFontMetricsF metrics(font);
    for (int i = 0; i < kCount; ++i) {
        // Glyph index 0 is the font's missing-glyph glyph, so the font lacks this character.
        if (glyphs[i] == 0) return;
        if (std::abs(metrics.horizontalAdvance(chars.mid(i, 1)) - advances[i].x()) > 1e-3) return;
        glyph_[i] = glyphs[i];
        advance_[i] = advances[i].x();
    }
    // Each pair laid out: how much closer or further apart the font
    // sets the two than their advances.
    for (int i = 0; i < kCount; ++i) {
        for (int j = 0; j < kCount; ++j) {
            const QChar pair[2] = {chars[i], chars[j]};
            kerning_[i][j] =
                metrics.horizontalAdvance(QString(pair, 2)) - advance_[i] - advance_[j];
        }
    }
    // Slots are filled only after every check has passed.
    for (int i = 0; i < kCount; ++i) slotOf_[kChars[i]] = static_cast<int8_t>(i);
    ascent_ = metrics.ascent();
    // Rounded up to whole pixels.
    height_ = std::ceil(metrics.ascent() + metrics.descent());
    run_.setRawFont(raw);
    usable_ = true;
}

}  // namespace flex_grid_detail
