// GraphForm: the position graph. The controller's X, Y and Z positions are
// plotted as a trace in a fixed oblique view, over three coordinate axes
// whose extent the six shared graph ranges give. DrawLine plots one point;
// the position display is to hand it one point per position reply while the
// window is shown, the logical or the encoder positions as its option
// buttons say. "Set Axes Range" takes new ranges from the six boxes,
// "Delete  Graph" clears the picture, "Hide Window" hides the window (it
// stays loaded with its picture).
#pragma once

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/window_registry.h"

// The graph ranges in the order Xmin, Xmax, Ymin, Ymax, Zmin, Zmax.
using GraphRanges = std::array<float, 6>;

// The place of the point (x, y, z) on a drawing area `height` pixels high,
// seen under the angles theta and phi (degrees). Only the three maxima of
// the ranges scale the view: the end of each axis maximum always lands on
// the same spot. Nothing when the point cannot be placed: a maximum is 0,
// or a step of the computation is not a finite number or leaves the 32-bit
// pixel range.
std::optional<QPoint> ProjectGraphPoint(const GraphRanges& ranges, double height, int32_t x,
                                        int32_t y, int32_t z, double theta, double phi);

// The six range texts read as new ranges (single-precision numbers). Every
// text must be a number as a whole (a point for the decimals, an exponent
// allowed, blanks around it), finite and within the signed 32-bit range, and
// every maximum must not be 0 once rounded to single precision. Nothing when
// one of them fails.
std::optional<GraphRanges> ReadGraphRanges(const std::array<QString, 6>& texts);

// The width of a solid trace segment, from the texts of the X and Y maximum
// boxes (their leading numbers; a text without one counts 0).
int TraceWidth(const QString& xMaxText, const QString& yMaxText);

// The drawing area: a white picture in pixel coordinates, y downwards. The
// picture is kept in an image of its own, so it survives being covered.
class GraphPicture : public QWidget {
    Q_OBJECT
  public:
    explicit GraphPicture(QWidget* parent = nullptr);
    QImage& image() { return image_; }
    void clear();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QImage image_;
};

class GraphForm : public Form {
    Q_OBJECT
  public:
    GraphForm();

    GraphPicture* Picture1 = nullptr;
    QGroupBox* RangeFrame = nullptr;
    QLineEdit* Xmin_TextBox = nullptr;
    QLineEdit* Xmax_TextBox = nullptr;
    QLineEdit* Ymin_TextBox = nullptr;
    QLineEdit* Ymax_TextBox = nullptr;
    QLineEdit* Zmin_TextBox = nullptr;
    QLineEdit* Zmax_TextBox = nullptr;
    QRadioButton* optLogicPos = nullptr;
    QRadioButton* optEncoderPos = nullptr;
    QPushButton* cmdSetGraph = nullptr;
    QPushButton* DeleteGraphButton = nullptr;
    QPushButton* HideWindowButton = nullptr;

    // One axis segment: from the origin to a range end.
    struct AxisSegment {
        std::array<float, 3> start;
        std::array<float, 3> end;
    };

    // View angles in degrees, set at load.
    double Theta = 60;
    double Phi = -110;
    // Segments 0 to 5: to Xmin, Xmax, Ymin, Ymax, Zmin, Zmax.
    std::array<AxisSegment, 6> AxisPoints{};
    // Picture coordinates of the last trace point.
    int32_t PrevX = 0;
    int32_t PrevY = 0;
    // Set only while "Set Axes Range" is handled: the new axes are drawn
    // over the picture instead of on a cleared one.
    bool SetRangeMode = false;

    // Draws the six axis segments (blue, 3 pixels wide) and "X", "Y", "Z" at
    // the ends of the maxima, on a cleared picture unless SetRangeMode is
    // set. False, with nothing drawn, when an axis end cannot be placed.
    bool DrawAxies();

    // Draws the trace segment from the previous point to this one. The first
    // point after the window has been activated starts a new trace with a
    // dot. A point that cannot be placed draws nothing and leaves the
    // previous point as it is.
    void DrawLine(const int32_t& Xvalue, const int32_t& Yvalue, const int32_t& Zvalue);

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    // Showing the window after "Hide Window" starts a new trace as an
    // activation does, also where the window system keeps the window active
    // across the hide and sends no activation.
    void showEvent(QShowEvent* event) override;

  private:
    void cmdSetGraph_Click();
    void DeleteGraphButton_Click();

    // The point's place on the picture with the current ranges and the
    // picture's height; nothing when it cannot be placed.
    std::optional<QPoint> ProjectPoint(int32_t x, int32_t y, int32_t z, double theta,
                                       double phi) const;

    // Fills AxisPoints from the six ranges.
    void BuildAxisPoints();
    // Shows the six ranges in the boxes, as whole numbers.
    void ShowRanges();
};
