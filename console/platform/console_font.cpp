#include "platform/console_font.h"

#include <QApplication>

namespace {

// A narrow sans-serif face (Debian package fonts-liberation): the captions,
// values and list entries of the fixed-size controls fit at a readable size.
constexpr const char* kFamily = "Liberation Sans Narrow";
// 11 pixels: 8.25 points at 96 pixels per inch.
constexpr int kPixelSize = 11;

}  // namespace

QFont ConsoleFont() {
    QFont font(QString::fromLatin1(kFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kPixelSize);
    return font;
}

void UseConsoleFont() {
    QApplication::setFont(ConsoleFont());
}
