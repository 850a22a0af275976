#include "aux_windows/graph_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/number_text.h"
#include "state/global_variables.h"

namespace {

// The nearest 32-bit integer, halves to even; 0 for a value that is not a
// number (a range of 0 makes the scales infinite).
int32_t Nearest(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::clamp(RoundHalfEven(value), -2147483648.0, 2147483647.0));
}

QLineEdit* RangeBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(10);
    box->setFixedWidth(90);
    return box;
}

}  // namespace

GraphPicture::GraphPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    clear();
}

void GraphPicture::clear() {
    image_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    image_.fill(Qt::white);
    update();
}

void GraphPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
}

void GraphPicture::resizeEvent(QResizeEvent*) {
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
    Picture1->setFixedSize(1005, 628);

    RangeFrame = new QGroupBox(QStringLiteral("Coordinate-Axes Range"), this);
    auto* ranges = new QGridLayout(RangeFrame);
    Xmin_TextBox = RangeBox(RangeFrame, "Xmin_TextBox");
    Xmax_TextBox = RangeBox(RangeFrame, "Xmax_TextBox");
    Ymin_TextBox = RangeBox(RangeFrame, "Ymin_TextBox");
    Ymax_TextBox = RangeBox(RangeFrame, "Ymax_TextBox");
    Zmin_TextBox = RangeBox(RangeFrame, "Zmin_TextBox");
    Zmax_TextBox = RangeBox(RangeFrame, "Zmax_TextBox");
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
    DeleteGraphButton = new QPushButton(QStringLiteral("Delete  Graph"), this);
    DeleteGraphButton->setObjectName(QStringLiteral("DeleteGraphButton"));
    HideWindowButton = new QPushButton(QStringLiteral("Hide Window"), this);
    HideWindowButton->setObjectName(QStringLiteral("HideWindowButton"));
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
    Picture1->clear();
    const GlobalVariables& g = Globals();
    Xmin_TextBox->setText(QString::number(Nearest(g.GraphXmin)));
    Xmax_TextBox->setText(QString::number(Nearest(g.GraphXmax)));
    Ymin_TextBox->setText(QString::number(Nearest(g.GraphYmin)));
    Ymax_TextBox->setText(QString::number(Nearest(g.GraphYmax)));
    Zmin_TextBox->setText(QString::number(Nearest(g.GraphZmin)));
    Zmax_TextBox->setText(QString::number(Nearest(g.GraphZmax)));
    Theta = 60;
    Phi = -110;
}

void GraphForm::Form_Activate() {
    Globals().FirstPointPending = true;
}

QPoint GraphForm::ProjectPoint(int32_t x, int32_t y, int32_t z) const {
    const GlobalVariables& g = Globals();
    const double a = Theta * 3.14 / 180;
    const double b = Phi * 3.14 / 180;
    const double kx = static_cast<float>(750 / g.GraphXmax);
    const double ky = static_cast<float>(900 / g.GraphYmax);
    const double kz = static_cast<float>(400 / g.GraphZmax);
    const double u = std::sin(a) * x * kx + y * std::cos(a) * ky;
    const double v =
        (y * std::sin(a) * ky - x * std::cos(a) * kx) * std::cos(b) + kz * z * std::sin(b);
    const double h = Picture1->height();
    const int32_t px = Nearest(u) + 30;
    const int32_t py = Nearest(h / 4 * 3 + Nearest(v));
    return {px, py};
}

void GraphForm::DrawLine(const int32_t& Xvalue, const int32_t& Yvalue, const int32_t& Zvalue) {
    const QPoint to = ProjectPoint(Xvalue, Yvalue, Zvalue);
    GlobalVariables& g = Globals();
    if (g.FirstPointPending) {
        PrevX = to.x();
        PrevY = to.y();
        g.FirstPointPending = false;
    }
    QPen pen;
    if (Zvalue != 0) {
        pen = QPen(QColor(255, 0, 0), 2, Qt::DotLine);
    } else {
        const double s = LeadingNumber(Xmax_TextBox->text()) + LeadingNumber(Ymax_TextBox->text());
        const int width = s <= 6000 ? 7 : s <= 20000 ? 5 : s <= 40000 ? 3 : 2;
        pen = QPen(Qt::black, width, Qt::SolidLine);
    }
    QPainter p(&Picture1->image());
    p.setPen(pen);
    p.drawLine(QPoint(PrevX, PrevY), to);
    p.end();
    Picture1->update();
    PrevX = to.x();
    PrevY = to.y();
}
