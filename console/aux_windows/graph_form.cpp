/*
 * Projects X, Y, Z positions into a fixed oblique view and draws them into the image kept by
 * GraphPicture. GraphForm reads the six ranges from the shared Globals() store and builds six axis
 * segments from them into AxisPoints, which DrawAxies projects and draws. DrawLine projects each
 * new point and draws a segment from PrevX/PrevY; FirstPointPending, set on activation and on
 * show, makes the next point start a new trace. Every placement goes through ProjectGraphPoint,
 * which gives nothing rather than a point outside the 32-bit range. Segments are clipped to the
 * picture plus a margin before painting. New ranges must pass ReadGraphRanges and must project all
 * six axes before the shared ranges are replaced.
 */
#include "aux_windows/graph_form.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineF>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "encoding/hex_conversion.h"
#include "platform/message_service.h"
#include "platform/number_text.h"
#include "state/global_variables.h"

namespace {

// The ranges Form_Load falls back to when the stored ones cannot draw the axes, in GraphRanges
// order: X from 0 to 3000, Y from 0 to 3000, Z from 0 to 2000.
constexpr GraphRanges kDefaultRanges = {0, 3000, 0, 3000, 0, 2000};
constexpr double kPi = 3.14;  // the view's own value of pi

const QColor kAxisColor(0, 0, 255);
const QColor kRaisedTraceColor(255, 0, 0);  // points with z not 0
// Widths in pixels; the axis width is also the size of the dot drawn for an axis of no length,
// such as one whose minimum is 0.
constexpr int kAxisWidth = 3;
constexpr int kRaisedTraceWidth = 2;

// One range box; at most 10 characters can be typed into it.
QLineEdit* RangeBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(10);
    box->setFixedWidth(90);
    return box;
}

// Each segment runs from the origin along one axis to one range value, in GraphRanges order; the
// default ranges give segment 1 from (0,0,0) to (3000,0,0). A minimum of 0 gives a segment of no
// length, which DrawSegment draws as a dot.
std::array<GraphForm::AxisSegment, 6> AxisSegments(const GraphRanges& r) {
    return {{{{0, 0, 0}, {r[0], 0, 0}},
             {{0, 0, 0}, {r[1], 0, 0}},
             {{0, 0, 0}, {0, r[2], 0}},
             {{0, 0, 0}, {0, r[3], 0}},
             {{0, 0, 0}, {0, 0, r[4]}},
             {{0, 0, 0}, {0, 0, r[5]}}}};
}

std::optional<QPoint> ProjectAxisPoint(const std::array<float, 3>& p, const GraphRanges& ranges,
                                       double height, double theta, double phi) {
    // The ends are floats, so each coordinate must first become an int32; if ToInt32 gives nothing
    // for any of the three, the whole point cannot be placed.
    const std::optional<int32_t> x = ToInt32(p[0]);
    const std::optional<int32_t> y = ToInt32(p[1]);
    const std::optional<int32_t> z = ToInt32(p[2]);
    if (!x || !y || !z) return std::nullopt;
    return ProjectGraphPoint(ranges, height, *x, *y, *z, theta, phi);
}

// The six segments on the picture, or nothing when one end cannot be placed.
std::optional<std::array<QLine, 6>> ProjectAxes(const std::array<GraphForm::AxisSegment, 6>& axes,
                                                const GraphRanges& ranges, double height,
                                                double theta, double phi) {
    std::array<QLine, 6> lines;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const auto from = ProjectAxisPoint(axes[i].start, ranges, height, theta, phi);
        const auto to = ProjectAxisPoint(axes[i].end, ranges, height, theta, phi);
        // One end that cannot be placed refuses all six lines, so DrawAxies draws every axis or
        // none.
        if (!from || !to) return std::nullopt;
        lines[i] = QLine(*from, *to);
    }
    return lines;
}

// The part of the segment a to b inside the rectangle (Liang-Barsky), or
// nothing when it misses it. Points may lie anywhere in the 32-bit range;
// the painter gets coordinates near the picture only.
std::optional<QLineF> ClipToRect(QPointF a, QPointF b, const QRectF& rect) {
    // t0 and t1 bound the kept part of the segment, as fractions from a (0) to b (1); they start
    // with the whole segment.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // Edge i keeps the points with p[i] * t <= q[i]; the four edges are left, right, top and
    // bottom.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(),
                         rect.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it lies wholly outside when its start is beyond
        // the edge, and otherwise this edge does not cut it.
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this edge, so the latest entry wins; a
        // positive p means it leaves, so the earliest exit wins. For a=(-10,5), b=(10,5) and a
        // left edge at 0: t = -10 / -20 = 0.5, so the kept part starts at (0,5).
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        // It would have to leave before it enters, so the segment misses the rectangle.
        if (t0 > t1) return std::nullopt;
    }
    return QLineF(a.x() + t0 * dx, a.y() + t0 * dy, a.x() + t1 * dx, a.y() + t1 * dy);
}

// A round dot as wide as a line of that width, on the pixels such a line
// covers across: for width w the pixels from at - w / 2 on, w of them.
void DrawDot(QImage& image, QPoint at, int width, const QColor& color) {
    // The offsets are centred on their middle: width 7 gives offsets -3 to 3 around 0 with radius
    // squared 12.25, so (3,1) is set and (3,2) is not. Width 2 gives offsets -1 and 0 around -0.5,
    // which sets all four pixels.
    const double center = -(width / 2) + (width - 1) / 2.0;  // of the offsets
    const double radius2 = width * width / 4.0;
    for (int dy = -(width / 2); dy < width - width / 2; ++dy) {
        for (int dx = -(width / 2); dx < width - width / 2; ++dx) {
            const double ox = dx - center, oy = dy - center;
            if (ox * ox + oy * oy > radius2) continue;
            const QPoint pixel = at + QPoint(dx, dy);
            // Pixels off the image are skipped, so a dot at the border is cut off.
            if (image.rect().contains(pixel)) image.setPixelColor(pixel, color);
        }
    }
}

// Draws a segment; one of no length is a dot as wide as the pen.
void DrawSegment(QImage& image, QPoint from, QPoint to, const QPen& pen) {
    // A segment of no length is set pixel by pixel as a dot, so it shows even though the line has
    // no extent; the first point of a trace is drawn this way.
    if (from == to) {
        DrawDot(image, from, std::max(1, pen.width()), pen.color());
        return;
    }
    QPainter p(&image);
    // The clip area is the image grown on each side by the pen width plus 2 pixels. A clipped end
    // then lies farther outside than the pen reaches, and the visible part looks as it would
    // unclipped.
    const double margin = pen.widthF() + 2;
    const QRectF near = QRectF(image.rect()).adjusted(-margin, -margin, margin, margin);
    if (const std::optional<QLineF> part = ClipToRect(from, to, near)) {
        p.setPen(pen);
        p.drawLine(*part);
    }
}

}  // namespace

std::optional<QPoint> ProjectGraphPoint(const GraphRanges& ranges, double height, int32_t x,
                                        int32_t y, int32_t z, double theta, double phi) {
    // A maximum of 0 is refused before it is used as a divisor.
    if (ranges[1] == 0 || ranges[3] == 0 || ranges[5] == 0) return std::nullopt;
    const double a = theta * kPi / 180;
    const double b = phi * kPi / 180;
    // The scales are single-precision numbers.
    const double kx = 750.0f / ranges[1];
    const double ky = 900.0f / ranges[3];
    const double kz = 400.0f / ranges[5];
    if (!std::isfinite(kx) || !std::isfinite(ky) || !std::isfinite(kz)) return std::nullopt;

    // u is the distance across and v the distance down: the ground plane is turned by theta,
    // tipped by cos(phi), and z is lifted by sin(phi). With theta 60, phi -110 and the default
    // ranges, the point (3000,0,0) gives u of about 649 and v of about 128.
    const double u = std::sin(a) * x * kx + y * std::cos(a) * ky;
    const double v =
        (y * std::sin(a) * ky - x * std::cos(a) * kx) * std::cos(b) + kz * z * std::sin(b);
    const std::optional<int32_t> across = ToInt32(u);  // not finite: nothing
    const std::optional<int32_t> t = ToInt32(v);
    if (!across || !t) return std::nullopt;
    // Offsets are added to the origin only after they fit in int32, and each sum is checked again.
    // The origin is (30, three quarters of the height), so on the 628-pixel picture the example
    // point lands at (679, 599).
    const std::optional<int32_t> px = ToInt32(static_cast<double>(*across) + 30);
    const std::optional<int32_t> py = ToInt32(height / 4 * 3 + *t);
    if (!px || !py) return std::nullopt;
    return QPoint(*px, *py);
}

std::optional<GraphRanges> ReadGraphRanges(const std::array<QString, 6>& texts) {
    GraphRanges ranges{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // WholeNumber reads the whole text. The bounds are checked on the double before it narrows
        // to float.
        const std::optional<double> value = WholeNumber(texts[i]);
        if (!value || !std::isfinite(*value)) return std::nullopt;
        if (*value < -2147483648.0 || *value > 2147483647.0) return std::nullopt;
        // Narrowing can round: 2147483647 becomes 2147483648 as a float.
        ranges[i] = static_cast<float>(*value);
        // The odd indexes are Xmax, Ymax and Zmax; a minimum may be 0.
        const bool maximum = i % 2 == 1;
        // For example "1e-50" is within the 32-bit bounds but becomes 0 as a float, so it is
        // refused.
        if (maximum && ranges[i] == 0) return std::nullopt;  // also what rounds to 0
    }
    return ranges;
}

int TraceWidth(const QString& xMaxText, const QString& yMaxText) {
    // The box texts are used as typed, even before "Set Axes Range" has taken them. A smaller sum
    // gives a thicker trace: 3000 + 3000 = 6000 gives 7, 10000 + 10000 = 20000 gives 5, and
    // anything above 40000 gives 2.
    const double s = LeadingNumber(xMaxText) + LeadingNumber(yMaxText);
    if (s <= 6000) return 7;
    if (s <= 20000) return 5;
    if (s <= 40000) return 3;
    return 2;
}

GraphPicture::GraphPicture(QWidget* parent) : QWidget(parent) {
    // Opaque painting: paintEvent covers every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    clear();
}

void GraphPicture::clear() {
    // At least 1 by 1, so the image is never null even before the widget has its size; whatever
    // was drawn before is lost.
    image_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    image_.fill(Qt::white);
    update();
}

void GraphPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // White first, for any part of the widget the image does not reach.
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
}

void GraphPicture::resizeEvent(QResizeEvent*) {
    // Keeps the drawing across a resize: the old image is copied to the top left of a white image
    // of the new size, and a smaller size crops it.
    if (image_.size() == size()) return;
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(Qt::white);
    QPainter p(&grown);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = grown;
}

GraphForm::GraphForm() {
    setObjectName(QStringLiteral("GraphForm"));
    setWindowTitle(QStringLiteral("Graph"));

    Picture1 = new GraphPicture(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // A fixed height of 628 makes every projection use 471 as the origin row.
    Picture1->setFixedSize(1005, 628);

    RangeFrame = new QGroupBox(QStringLiteral("Coordinate-Axes Range"), this);
    auto* ranges = new QGridLayout(RangeFrame);
    Xmin_TextBox = RangeBox(RangeFrame, "Xmin_TextBox");
    Xmax_TextBox = RangeBox(RangeFrame, "Xmax_TextBox");
    Ymin_TextBox = RangeBox(RangeFrame, "Ymin_TextBox");
    Ymax_TextBox = RangeBox(RangeFrame, "Ymax_TextBox");
    Zmin_TextBox = RangeBox(RangeFrame, "Zmin_TextBox");
    Zmax_TextBox = RangeBox(RangeFrame, "Zmax_TextBox");
    // Each grid row is the min box, a label such as "< X <", then the max box.
    QLineEdit* const rows[3][2] = {
        {Xmin_TextBox, Xmax_TextBox}, {Ymin_TextBox, Ymax_TextBox}, {Zmin_TextBox, Zmax_TextBox}};
    const char* axes[3] = {"< X <", "< Y <", "< Z <"};
    for (int i = 0; i < 3; ++i) {
        ranges->addWidget(rows[i][0], i, 0);
        ranges->addWidget(new QLabel(QString::fromLatin1(axes[i]), RangeFrame), i, 1);
        ranges->addWidget(rows[i][1], i, 2);
    }

    optLogicPos = new QRadioButton(QStringLiteral("Logic Position"), this);
    optLogicPos->setObjectName(QStringLiteral("optLogicPos"));
    optLogicPos->setChecked(true);
    optEncoderPos = new QRadioButton(QStringLiteral("Encoder Position"), this);
    optEncoderPos->setObjectName(QStringLiteral("optEncoderPos"));

    cmdSetGraph = new QPushButton(QStringLiteral("Set Axes Range"), this);
    cmdSetGraph->setObjectName(QStringLiteral("cmdSetGraph"));
    connect(cmdSetGraph, &QPushButton::clicked, this, &GraphForm::cmdSetGraph_Click);
    DeleteGraphButton = new QPushButton(QStringLiteral("Delete  Graph"), this);
    DeleteGraphButton->setObjectName(QStringLiteral("DeleteGraphButton"));
    connect(DeleteGraphButton, &QPushButton::clicked, this, &GraphForm::DeleteGraphButton_Click);
    HideWindowButton = new QPushButton(QStringLiteral("Hide Window"), this);
    HideWindowButton->setObjectName(QStringLiteral("HideWindowButton"));
    // Hiding only hides: the form stays loaded with its picture, and showEvent starts a new trace
    // when it is shown again.
    connect(HideWindowButton, &QPushButton::clicked, this, &QWidget::hide);

    auto* controls = new QHBoxLayout;
    controls->addWidget(RangeFrame);
    auto* options = new QVBoxLayout;
    options->addWidget(optLogicPos);
    options->addWidget(optEncoderPos);
    controls->addLayout(options);
    controls->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSetGraph);
    buttons->addWidget(DeleteGraphButton);
    buttons->addWidget(HideWindowButton);
    controls->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Picture1);
    layout->addLayout(controls);
}

void GraphForm::Form_Load() {
    // Order matters here: the boxes and AxisPoints must come from the stored ranges before
    // DrawAxies projects them. The view angles are reset on every load.
    Picture1->clear();
    SetRangeMode = false;
    ShowRanges();
    BuildAxisPoints();
    Theta = 60;
    Phi = -110;
    if (!DrawAxies()) {
        // Ranges with which the axes cannot be drawn (a stored maximum of 0,
        // for one): start again from the default ranges.
        Globals().SetGraphRanges(kDefaultRanges);
        ShowRanges();
        BuildAxisPoints();
        DrawAxies();
    }
}

void GraphForm::Form_Activate() {
    // The next point DrawLine gets starts a new trace instead of joining the last point drawn
    // before.
    Globals().FirstPointPending = true;
}

void GraphForm::showEvent(QShowEvent* event) {
    Globals().FirstPointPending = true;
    Form::showEvent(event);
}

void GraphForm::ShowRanges() {
    const GlobalVariables& g = Globals();
    Xmin_TextBox->setText(QString::number(NearestInt32(g.GraphXmin)));
    Xmax_TextBox->setText(QString::number(NearestInt32(g.GraphXmax)));
    Ymin_TextBox->setText(QString::number(NearestInt32(g.GraphYmin)));
    Ymax_TextBox->setText(QString::number(NearestInt32(g.GraphYmax)));
    Zmin_TextBox->setText(QString::number(NearestInt32(g.GraphZmin)));
    Zmax_TextBox->setText(QString::number(NearestInt32(g.GraphZmax)));
}

void GraphForm::BuildAxisPoints() {
    AxisPoints = AxisSegments(Globals().GraphRanges());
}

std::optional<QPoint> GraphForm::ProjectPoint(int32_t x, int32_t y, int32_t z, double theta,
                                              double phi) const {
    // Uses the picture's height at the time of the call, so the origin row follows Picture1.
    return ProjectGraphPoint(Globals().GraphRanges(), Picture1->height(), x, y, z, theta, phi);
}

bool GraphForm::DrawAxies() {
    // The projection comes first, so when it fails nothing is cleared or drawn.
    const std::optional<std::array<QLine, 6>> lines =
        ProjectAxes(AxisPoints, Globals().GraphRanges(), Picture1->height(), Theta, Phi);
    if (!lines) return false;
    // While new ranges are being set, the old trace and axes stay and the new axes are drawn over
    // them.
    if (!SetRangeMode) Picture1->clear();

    QImage& image = Picture1->image();
    const QPen axisPen(kAxisColor, kAxisWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QFont font = Picture1->font();
    font.setStyleStrategy(QFont::NoAntialias);  // plain black letters, as the lines
    const QFontMetrics metrics(font);
    // Only the maximum segments, at the odd indexes, get a letter.
    const char* const letters[6] = {nullptr, "X", nullptr, "Y", nullptr, "Z"};
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const QLine& axis = (*lines)[i];
        DrawSegment(image, axis.p1(), axis.p2(), axisPen);
        if (!letters[i]) continue;
        // The letter's top left corner sits at the end of the axis maximum.
        QPainter p(&image);
        p.setPen(Qt::black);
        p.setFont(font);
        // drawText places text by its baseline, so adding the ascent puts the top of the letter at
        // the axis end.
        p.drawText(axis.p2() + QPoint(0, metrics.ascent()), QString::fromLatin1(letters[i]));
    }
    Picture1->update();
    return true;
}

void GraphForm::DrawLine(const int32_t& Xvalue, const int32_t& Yvalue, const int32_t& Zvalue) {
    const std::optional<QPoint> to = ProjectPoint(Xvalue, Yvalue, Zvalue, Theta, Phi);
    if (!to) return;  // off any picture: the trace goes on from the last point drawn
    GlobalVariables& g = Globals();
    // First point of a trace: the previous point becomes this one, so the segment has no length
    // and DrawSegment draws a dot.
    if (g.FirstPointPending) {
        PrevX = to->x();
        PrevY = to->y();
        g.FirstPointPending = false;
    }
    QPen pen;
    // A point with z not 0 gets a thin red dotted pen; a point on the ground plane gets a solid
    // black pen whose width comes from the X and Y max boxes.
    if (Zvalue != 0) {
        pen = QPen(kRaisedTraceColor, kRaisedTraceWidth, Qt::DotLine, Qt::FlatCap);
    } else {
        const int width = TraceWidth(Xmax_TextBox->text(), Ymax_TextBox->text());
        pen = QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }
    DrawSegment(Picture1->image(), QPoint(PrevX, PrevY), *to, pen);
    Picture1->update();
    // Only a point that was placed becomes the previous point.
    PrevX = to->x();
    PrevY = to->y();
}

void GraphForm::cmdSetGraph_Click() {
    // Set first so that DrawAxies draws over the picture instead of clearing it; every way out
    // resets it.
    SetRangeMode = true;
    // An empty maximum box becomes 1, which passes the non-zero check.
    for (QLineEdit* box : {Xmax_TextBox, Ymax_TextBox, Zmax_TextBox})
        if (box->text().isEmpty()) box->setText(QStringLiteral("1"));
    const std::optional<GraphRanges> ranges =
        ReadGraphRanges({Xmin_TextBox->text(), Xmax_TextBox->text(), Ymin_TextBox->text(),
                         Ymax_TextBox->text(), Zmin_TextBox->text(), Zmax_TextBox->text()});
    // Ranges whose axes cannot be drawn are refused as well, before
    // anything changes.
    if (!ranges || !ProjectAxes(AxisSegments(*ranges), *ranges, Picture1->height(), Theta, Phi)) {
        // Refused: the mode is reset, and the stored ranges, the boxes and the picture stay as
        // they were.
        SetRangeMode = false;
        MsgBox(kMsgWrongParameter);
        return;
    }
    // The shared store is updated first, because BuildAxisPoints and DrawAxies read the ranges
    // from there.
    Globals().SetGraphRanges(*ranges);
    BuildAxisPoints();
    DrawAxies();
    SetRangeMode = false;
}

void GraphForm::DeleteGraphButton_Click() {
    // Clears the trace and redraws the axes from the stored ranges. FirstPointPending is not set
    // here, so the next segment still starts at the last point drawn before the clear.
    Picture1->clear();
    BuildAxisPoints();
    DrawAxies();
}
