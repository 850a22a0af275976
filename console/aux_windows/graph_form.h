// GraphForm: the position graph. DrawLine plots one X/Y/Z point, the
// logical or the encoder positions as its option buttons say; the position
// display is to hand it one point per position reply while it is shown.
// "Hide Window" hides it; it stays loaded with its picture.
#pragma once

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>

#include "platform/window_registry.h"

// The drawing area: a white picture in pixel coordinates, y downwards.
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

    // View angles in degrees, set at load.
    double Theta = 60;
    double Phi = -110;
    // Picture coordinates of the last trace point.
    int32_t PrevX = 0;
    int32_t PrevY = 0;

    // The point's place on the picture.
    QPoint ProjectPoint(int32_t x, int32_t y, int32_t z) const;

    // Draws the trace segment from the previous point to this one (the first
    // point after the window has been activated only sets the start).
    void DrawLine(const int32_t& Xvalue, const int32_t& Yvalue, const int32_t& Zvalue);

  protected:
    void Form_Load() override;
    void Form_Activate() override;
};
