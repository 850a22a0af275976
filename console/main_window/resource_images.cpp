/*
 * Draws every picture of the main window at run time instead of loading files: Tile paints a
 * rounded square with centred letters and Disc a filled circle. ResourceBitmap maps ids 101 and
 * 102 to a red and a green 16-pixel disc and the two stop names to labelled 32-pixel tiles; any
 * other id or name gives a null pixmap. ImageListIcon and ToolbarIcon derive a tile's hue from
 * qHash of their key, so one key gets one colour throughout a run.
 */
#include "main_window/resource_images.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace {

QPixmap Tile(int size, const QColor& fill, const QString& letters, const QColor& ink) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(160), 1));
    p.setBrush(fill);
    // The half-pixel offset puts the 1-pixel border on pixel centres inside the image; the corner
    // radius is a sixth of the side.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    if (!letters.isEmpty()) {
        QFont font(QStringLiteral("Sans Serif"));
        font.setBold(true);
        // More than two letters get a smaller font: at 32 pixels "STOP" is drawn 10 pixels high,
        // "MP" 12.
        font.setPixelSize(letters.size() > 2 ? size / 3 : size * 2 / 5);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letters);
    }
    p.end();
    return QPixmap::fromImage(image);
}

QPixmap Disc(int size, const QColor& fill) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(170), 1));
    p.setBrush(fill);
    // The 2.5-pixel inset leaves a margin, so a 16-pixel disc is 11 pixels across.
    p.drawEllipse(QRectF(2.5, 2.5, size - 5, size - 5));
    p.end();
    return QPixmap::fromImage(image);
}

// Up to three initials of the words of a key, without the "_bmp" ending.
QString Initials(const QString& key) {
    QString name = key;
    if (name.endsWith(QStringLiteral("_bmp"))) name.chop(4);
    QString letters;
    for (const QString& word : name.split(QLatin1Char('_'), Qt::SkipEmptyParts)) {
        // "SET_MAX_V_bmp" gives "SMV", "MP_bmp" gives "M"; a key with no words gives no letters
        // and a blank tile.
        if (letters.size() == 3) break;
        letters += word.at(0).toUpper();
    }
    return letters;
}

}  // namespace

QPixmap ResourceBitmap(int id) {
    switch (id) {
        case 101:
            return Disc(16, QColor(220, 0, 0));
        case 102:
            return Disc(16, QColor(0, 180, 0));
        default:
            return QPixmap();
    }
}

QPixmap ResourceBitmap(const QString& name) {
    if (name == QLatin1String("EMG_STOP")) return Tile(32, QColor(230, 0, 0), "STOP", Qt::white);
    if (name == QLatin1String("CLEAR_STOP")) return Tile(32, QColor(0, 160, 0), "CLR", Qt::white);
    return QPixmap();
}

QIcon ImageListIcon(const QString& key) {
    const uint hash = qHash(key);
    // Only the hue varies; the low saturation and high value keep the black initials readable.
    const QColor fill = QColor::fromHsv(static_cast<int>(hash % 360), 90, 235);
    return QIcon(Tile(32, fill, Initials(key), Qt::black));
}

QIcon ToolbarIcon(const QString& caption) {
    QString letters;
    // Unlike Initials this takes one letter per word with no limit of three.
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        letters += word.at(0).toUpper();
    const uint hash = qHash(caption.trimmed());
    return QIcon(
        Tile(24, QColor::fromHsv(static_cast<int>(hash % 360), 70, 240), letters, Qt::black));
}
