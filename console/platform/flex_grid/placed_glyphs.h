// The logs' texts (numbers and hexadecimal fields: digits, upper-case
// hexadecimal letters, blanks and points) as glyphs placed one after the
// other by their advances and the font's kerning of each pair, without
// laying the text out. Used only for a font that has every character of the
// set itself (another would be laid out in a fallback font) and measures
// each of them alone as its advance says.
//
// Relies on Qt where it documents nothing: a laid-out line of these characters puts each glyph
// at the advances and pair kernings before it, as QFontMetricsF measures them, and shapes
// nothing else; the glyphs placed so then look as the laid-out text does.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>

namespace flex_grid_detail {

class PlacedGlyphs {
  public:
    // The text's glyphs, or nullptr for a text of other characters (or too
    // long, or a font the glyphs are not used for). The run lives until the
    // next call.
    const QGlyphRun* Of(const QString& text, const QFont& font);
    // The last text's size as a laid-out line gives it, and its baseline
    // below its top.
    QSizeF size() const { return size_; }
    qreal ascent() const { return ascent_; }

  private:
    static constexpr qsizetype kMaxGlyphs = 32;
    static constexpr char16_t kChars[] = u"0123456789ABCDEF .";
    static constexpr int kCount = sizeof(kChars) / sizeof(kChars[0]) - 1;

    void Take(const QFont& font);

    std::optional<QFont> font_;
    bool usable_ = false;
    std::array<int8_t, 128> slotOf_{};
    std::array<quint32, kCount> glyph_{};
    std::array<qreal, kCount> advance_{};
    std::array<std::array<qreal, kCount>, kCount> kerning_{};
    qreal ascent_ = 0;
    qreal height_ = 0;
    QSizeF size_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
    QGlyphRun run_;
};

}  // namespace flex_grid_detail
