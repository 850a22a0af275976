/*
 * Paints the figures for the help and information windows with QPainter on fixed-size QImages: the
 * program icon, the controller front, the wiring, the DIP switch, the jumper, and two tables
 * filled from function_line_tables. The shared helpers save and restore the painter, so each one
 * leaves the pen, brush and font as it found them. Text shrinks its font until a line fits its
 * box. ControllerFront returns the switch slot, and DipSwitchPicture aims its arrow at that slot.
 * Each picture function creates its own image and painter and returns the image.
 */
#include "aux_windows/info_pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "aux_windows/function_line_tables.h"

namespace {

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kModule(214, 218, 222);  // the controller's housing
const QColor kTerminal(90, 150, 90);  // the green terminal block
const QColor kHeading(0, 0, 128);
const QColor kGridLine(128, 128, 128);
const QColor kShade(225, 235, 250);  // heading rows of the tables

// Every figure except the transparent program icon starts from this white image.
QImage Blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(kPaper);
    return image;
}

// Sizes are in pixels, not points, so the text keeps its size relative to the fixed image sizes.
QFont Font(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// One line of text in the box, made smaller where the font in use would
// not fit it.
void Text(QPainter& p, const QRectF& box, const QString& text, int pixelSize, bool bold = false,
          Qt::Alignment align = Qt::AlignCenter, const QColor& colour = kInk) {
    QFont font = Font(pixelSize, bold);
    // Shrinks the font one pixel at a time until the text fits the box less 2 pixels on each side,
    // but never below 6 pixels. At 6 the text is drawn even when it is still too wide.
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(text) > box.width() - 4)
        font.setPixelSize(font.pixelSize() - 1);
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, align, text);
    p.restore();
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
    p.save();
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // The head is two 14-pixel wings from the tip, 25 degrees either side of the shaft turned
    // back, filled as a triangle with the tip.
    const QLineF back(to, from);
    QLineF wing1 = back, wing2 = back;
    wing1.setLength(14);
    wing2.setLength(14);
    wing1.setAngle(back.angle() + 25);
    wing2.setAngle(back.angle() - 25);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({to, wing1.p2(), wing2.p2()}));
    p.restore();
}

// A status light with its name beside it.
void Light(QPainter& p, QPointF at, double radius, const QColor& colour, const QString& name,
           int pixelSize) {
    p.save();
    p.setPen(QPen(kInk, 1));
    p.setBrush(colour);
    p.drawEllipse(at, radius, radius);
    p.restore();
    // The name box starts 4 pixels right of the light, is 60 wide, and is two font heights tall,
    // centred on the light.
    Text(p, QRectF(at.x() + radius + 4, at.y() - pixelSize, 60, 2 * pixelSize), name, pixelSize,
         false, Qt::AlignLeft | Qt::AlignVCenter);
}

// A table of text cells in a grid; row 0 is the heading row.
void Table(QPainter& p, const QRectF& area, const std::vector<QStringList>& rows,
           const std::vector<double>& columnShares, int pixelSize) {
    // The rows share the height evenly; 5 rows in 310 pixels would be 62 each. The heading row is
    // shaded before any text, so its text lies on top of the shade.
    const double rowHeight = area.height() / static_cast<double>(rows.size());
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kShade);
    p.drawRect(QRectF(area.left(), area.top(), area.width(), rowHeight));
    p.restore();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        double x = area.left();
        const double y = area.top() + static_cast<double>(r) * rowHeight;
        // Cells past the end of a row, or past the column shares, stay empty; the heading row is
        // bold.
        for (std::size_t c = 0;
             c < columnShares.size() && static_cast<qsizetype>(c) < rows[r].size(); ++c) {
            const double w = area.width() * columnShares[c];
            Text(p, QRectF(x, y, w, rowHeight), rows[r][c], pixelSize, r == 0);
            x += w;
        }
    }
    p.save();
    p.setPen(QPen(kGridLine, 1));
    // Draws one horizontal line more than there are rows, ending with the bottom edge. The
    // vertical lines are one at the left and one after each column share.
    for (std::size_t r = 0; r <= rows.size(); ++r) {
        const double y = area.top() + static_cast<double>(r) * rowHeight;
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    double x = area.left();
    p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    for (double share : columnShares) {
        x += area.width() * share;
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    p.restore();
}

// The lever is 20 pixels high: for Init its top is 3 below the slot top, and for Run it ends 3
// above the slot bottom (bottom - 23 + 20).
double LeverTop(const QRectF& slot, bool init) {
    return init ? slot.top() + 3 : slot.bottom() - 23;
}

// The controller's front as the figures show it: housing, the lights Sys,
// TxD and RxD, and the DIP switch with its lever up (Init) or down (Run).
// Returns the switch's slot.
QRectF ControllerFront(QPainter& p, const QRectF& housing, bool init) {
    p.save();
    p.setPen(QPen(kInk, 2));
    p.setBrush(kModule);
    p.drawRoundedRect(housing, 8, 8);
    p.restore();
    Text(p, QRectF(housing.left(), housing.top() + 6, housing.width(), 18),
         QStringLiteral("NX-K4720B"), 14, true);

    const double lx = housing.left() + 20;
    Light(p, QPointF(lx, housing.top() + 44), 5, QColor(0, 200, 0), QStringLiteral("Sys"), 12);
    Light(p, QPointF(lx, housing.top() + 64), 5, QColor(255, 170, 0), QStringLiteral("TxD"), 12);
    Light(p, QPointF(lx, housing.top() + 84), 5, QColor(255, 170, 0), QStringLiteral("RxD"), 12);

    // The switch: a slot with the lever at its upper or lower end, its two
    // positions named on its left.
    const QRectF slot(housing.left() + 56, housing.top() + 108, 22, 48);
    p.save();
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(slot);
    p.setBrush(kPaper);
    p.drawRect(QRectF(slot.left() + 3, LeverTop(slot, init), slot.width() - 6, 20));
    p.restore();
    Text(p, QRectF(slot.left() - 46, slot.top() - 2, 40, 16), QStringLiteral("Init"), 12, false,
         Qt::AlignRight | Qt::AlignVCenter);
    Text(p, QRectF(slot.left() - 46, slot.bottom() - 14, 40, 16), QStringLiteral("Run"), 12, false,
         Qt::AlignRight | Qt::AlignVCenter);
    return slot;
}

// One pin row of the jumper, pins numbered from the left, with the cap over
// two neighbouring pins (firstCapped 0-based).
void JumperPins(QPainter& p, QPointF origin, int firstCapped) {
    // Pin centres are 26 apart. The cap spans pins firstCapped and firstCapped + 1, reaching 11
    // pixels past each centre, so it is the pitch plus 22 wide.
    const double pitch = 26;
    p.save();
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(200, 160, 40));
    for (int i = 0; i < 3; ++i) p.drawEllipse(origin + QPointF(i * pitch, 0), 5, 5);
    p.setBrush(QColor(30, 30, 30, 200));
    p.drawRoundedRect(
        QRectF(origin.x() + firstCapped * pitch - 11, origin.y() - 11, pitch + 22, 22), 4, 4);
    p.restore();
    // "1" is written under the leftmost pin.
    Text(p, QRectF(origin.x() - 10, origin.y() + 12, 20, 14), QStringLiteral("1"), 11);
}

}  // namespace

QImage ProgramIconPicture() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // Transparent outside the rounded square.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 40, 110), 1));
    p.setBrush(QColor(30, 90, 190));
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
    // Three axes from one corner, as in the position graph.
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    const QPointF origin(9, 23);
    p.drawLine(origin, QPointF(27, 27));
    p.drawLine(origin, QPointF(25, 12));
    p.drawLine(origin, QPointF(9, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 80, 80));
    p.drawEllipse(QPointF(19, 15), 3, 3);
    return image;
}

QImage ControllerFrontPicture() {
    QImage image = Blank(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kModule);
    // The housing drawn 64 pixels square, with the ports, lights and terminal block inside it.
    p.drawRoundedRect(QRectF(6.5, 1.5, 51, 61), 3, 3);
    // Two Ethernet ports.
    p.setBrush(QColor(70, 70, 70));
    p.drawRect(QRectF(12, 6, 16, 13));
    p.drawRect(QRectF(36, 6, 16, 13));
    // Status lights.
    const QColor lights[3] = {QColor(0, 200, 0), QColor(255, 170, 0), QColor(255, 170, 0)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(lights[i]);
        p.drawEllipse(QPointF(16 + i * 10, 27), 2.5, 2.5);
    }
    // Terminal block with seven screws.
    p.setBrush(kTerminal);
    p.drawRect(QRectF(12, 34, 40, 24));
    p.setBrush(QColor(200, 200, 200));
    for (int i = 0; i < 7; ++i) p.drawEllipse(QPointF(15.5 + i * 5.5, 46), 2, 2);
    return image;
}

QImage WireConnectionPicture() {
    QImage image = Blank(800, 450);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The PC with its 9-pin COM connector.
    const QRectF pc(40, 110, 170, 200);
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(pc, 6, 6);
    Text(p, QRectF(pc.left(), pc.top() - 40, pc.width(), 32), QStringLiteral("PC"), 24, true);
    const QRectF connector(150, 150, 60, 150);
    p.setBrush(QColor(190, 190, 190));
    p.drawRoundedRect(connector, 10, 10);
    Text(p, QRectF(connector.left() - 90, connector.top(), 85, 20), QStringLiteral("COM port"), 14,
         false, Qt::AlignRight | Qt::AlignVCenter);

    // The controller's terminal block, labelled from top to bottom.
    const QStringList terminals = {"F.G.", "N.C.", "GND", "TxD", "RxD", "IGND", "+Vs"};
    const QRectF block(560, 90, 80, 280);
    p.setPen(QPen(kInk, 2));
    p.setBrush(kModule);
    p.drawRoundedRect(block.adjusted(-20, -20, 60, 20), 8, 8);
    Text(p, QRectF(block.left() - 20, block.top() - 60, 160, 32), QStringLiteral("NX-K4720B"), 24,
         true);
    p.setBrush(kTerminal);
    p.drawRect(block);
    // The block is 280 high with seven terminals, so the pitch is 40 and terminal i is centred at
    // 110 + 40 * i. GND, at index 2, is at 190.
    const double pitch = block.height() / static_cast<double>(terminals.size());
    auto terminalAt = [&](int i) {
        return QPointF(block.left() + 16, block.top() + pitch * (i + 0.5));
    };
    for (int i = 0; i < terminals.size(); ++i) {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(210, 210, 210));
        p.drawEllipse(terminalAt(i), 9, 9);
        Text(p, QRectF(block.left() + 30, terminalAt(i).y() - 12, 50, 24), terminals[i], 14, true,
             Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
    }
    Text(p, QRectF(block.left() - 40, block.bottom() + 26, 200, 24),
         QStringLiteral("DC +10 ~ 36 V"), 16, true);

    // The cable RZ-7341: pin 3 RXD (black) to TxD, pin 2 TXD (red) to RxD,
    // pin 5 GND (white) to GND.
    struct Wire {
        int pin;
        const char* signal;
        QColor colour;
        int terminal;  // index into terminals
    };
    // terminal is an index into terminals: 4 is RxD, 3 is TxD and 2 is GND. The pins sit 45 apart
    // from 30 below the connector top.
    const Wire wires[] = {{2, "TXD", QColor(220, 0, 0), 4},
                          {3, "RXD", QColor(0, 0, 0), 3},
                          {5, "GND", QColor(255, 255, 255), 2}};
    for (int i = 0; i < 3; ++i) {
        const Wire& w = wires[i];
        const QPointF pin(connector.center().x(), connector.top() + 30 + i * 45);
        const QPointF end = terminalAt(w.terminal);
        QPainterPath path(pin);
        // The control points share their end's height, so each wire leaves and arrives level.
        path.cubicTo(QPointF(380, pin.y()), QPointF(400, end.y()), end);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, 7, Qt::SolidLine, Qt::RoundCap));  // outline, so white shows
        p.drawPath(path);
        p.setPen(QPen(w.colour, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(240, 240, 240));
        p.drawEllipse(pin, 6, 6);
        Text(p, QRectF(pin.x() + 12, pin.y() - 26, 120, 20),
             QStringLiteral("%1 (pin %2)").arg(QLatin1String(w.signal)).arg(w.pin), 13, false,
             Qt::AlignLeft | Qt::AlignVCenter);
    }
    Text(p, QRectF(300, 120, 160, 24), QStringLiteral("RZ-7341"), 18, true);

    // The supply: GND to IGND, +24V to +Vs.
    const QRectF supply(330, 330, 130, 80);
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(245, 240, 200));
    p.drawRect(supply);
    Text(p, supply.adjusted(0, 0, 0, -40), QStringLiteral("Power supply"), 14, true);
    const struct {
        const char* name;
        int terminal;
        double y;
    } supplyLines[] = {{"GND", 5, 380}, {"+24V", 6, 400}};
    for (const auto& s : supplyLines) {
        Text(p, QRectF(supply.left() + 8, s.y - 10, 60, 20), QString::fromLatin1(s.name), 13, false,
             Qt::AlignLeft | Qt::AlignVCenter);
        p.setPen(QPen(kInk, 2));
        const QPointF end = terminalAt(s.terminal);
        p.drawPolyline(QPolygonF({QPointF(supply.right(), s.y), QPointF(500 + (s.y - 380), s.y),
                                  QPointF(500 + (s.y - 380), end.y()), end}));
    }
    return image;
}

QImage DipSwitchPicture(bool init) {
    QImage image = Blank(260, 240);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // This housing puts the slot at (96, 128), 22 by 48. The middle of the lever is at 141 for
    // Init, and the arrow starts 20 pixels above it for Init or below it for Run.
    const QRectF slot = ControllerFront(p, QRectF(40, 20, 140, 180), init);
    // An arrow from the right pointing at the lever.
    const double lever = LeverTop(slot, init) + 10;
    Arrow(p, QPointF(250, lever + (init ? -20 : 20)), QPointF(slot.right() + 6, lever),
          QColor(200, 0, 0));
    Text(p, QRectF(0, 206, 260, 28),
         init ? QStringLiteral("Dip Switch -- Init") : QStringLiteral("Dip Switch -- Run"), 16,
         true);
    return image;
}

QImage JumperPicture() {
    QImage image = Blank(406, 233);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Text(p, QRectF(0, 4, 406, 24), QStringLiteral("Jumper - Enable/Disable read-only function"), 15,
         true, Qt::AlignCenter, kHeading);

    // The board outline with JP1 circled.
    const QRectF board(14, 40, 150, 180);
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(200, 225, 200));
    p.drawRect(board);
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(QRectF(40, 70, 50, 40));   // a chip
    p.drawRect(QRectF(40, 150, 90, 20));  // a connector
    const QPointF jp1(120, 100);
    p.setBrush(QColor(200, 160, 40));
    // Three dots 8 pixels apart centred on JP1, inside a red ellipse.
    for (int i = 0; i < 3; ++i) p.drawEllipse(jp1 + QPointF(i * 8 - 8, 0), 2.5, 2.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(220, 0, 0), 2));
    p.drawEllipse(jp1, 20, 14);
    Text(p, QRectF(jp1.x() - 20, jp1.y() + 14, 40, 16), QStringLiteral("JP1"), 12, true);

    // Enlarged: Enable (Lock), the default, with the cap on the two pins
    // under LOCK and pin 1 free; Disable with the cap on pin 1 and the middle
    // pin.
    Text(p, QRectF(190, 40, 200, 18), QStringLiteral("Enable (Lock)  - Default"), 13, true,
         Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRectF(236, 62, 60, 14), QStringLiteral("LOCK"), 11, true);
    // firstCapped 1 covers the middle and right pins, leaving pin 1 free. The Disable row below
    // uses 0 to cover pin 1 and the middle pin.
    JumperPins(p, QPointF(214, 92), 1);
    Text(p, QRectF(190, 136, 200, 18), QStringLiteral("Disable"), 13, true,
         Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRectF(236, 158, 60, 14), QStringLiteral("LOCK"), 11, true);
    JumperPins(p, QPointF(214, 188), 0);
    p.setPen(QPen(kGridLine, 1, Qt::DashLine));
    // A dashed line from the circled JP1 to the enlarged view.
    p.drawLine(QPointF(jp1.x() + 20, jp1.y()), QPointF(186, 90));
    return image;
}

QImage RoutineLimitPicture() {
    QImage image = Blank(648, 552);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Text(p, QRectF(0, 10, 648, 34), RoutineLimitHeading(), 20, true, Qt::AlignCenter, kHeading);
    std::vector<QStringList> rows = {
        {QStringLiteral("Routine"), QStringLiteral("Maximum Function Lines")}};
    for (const RoutineLimitRow& r : RoutineLimitRows())
        rows.push_back({r.routines, QString::number(r.lines)});
    // Two columns of equal width: routines and their maximum line count.
    Table(p, QRectF(84, 60, 480, 470), rows, {0.5, 0.5}, 17);
    return image;
}

QImage MultipleLinePicture() {
    QImage image = Blank(342, 369);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Text(p, QRectF(0, 8, 342, 28), kMultipleLineHeading, 17, true, Qt::AlignCenter, kHeading);
    std::vector<QStringList> rows = {{QStringLiteral("Function"), QStringLiteral("Lines")}};
    // One table row for each function, each repeating its group's line count.
    for (const MultipleLineGroup& g : MultipleLineGroups())
        for (const QString& f : g.functions) rows.push_back({f, QString::number(g.lines)});
    Table(p, QRectF(16, 46, 310, 310), rows, {0.72, 0.28}, 14);
    return image;
}
