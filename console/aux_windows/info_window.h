// Building blocks of the windows that only inform the operator (About, the
// help dialogs, the figure and table windows): their design, an image
// control, the "OK" button that unloads its window, and the help dialog
// with numbered steps and "fig." buttons.
#pragma once

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/window_registry.h"

// Sets the window's object name and caption; the window cannot be resized.
void DesignInfoWindow(Form* form, const char* name, const char* caption);

// A picture control of the picture's own size.
QLabel* ImageControl(QWidget* parent, const char* name, const QImage& picture);

// A button that unloads its window.
QPushButton* UnloadButton(Form* form, const char* name, const char* caption = "OK");

// Lays out a picture window: the images side by side, below them the
// buttons, the last one at the right edge. The window keeps that size.
void LayOutImageWindow(Form* form, std::initializer_list<QWidget*> images,
                       std::initializer_list<QPushButton*> buttons);

// Shows W modeless, loading it when needed; an open one is brought up.
template <class W>
void ShowForm() {
    Forms::Show<W>();
}

// A help dialog: numbered steps in a frame, "fig." buttons beside some steps
// that show figure windows, and "OK", which unloads the dialog and then gives
// the focus back to the dialog it helps with when that one is open.
class HelpStepsForm : public Form {
    Q_OBJECT
  public:
    // A "fig." button: its name, the step it stands beside (0-based) and
    // what it shows.
    struct FigureButton {
        const char* name;
        int step;
        void (*show)();
    };

    QGroupBox* fraNote = nullptr;
    std::vector<QLabel*> lblNote;  // the steps, in order
    QPushButton* cmdOK = nullptr;

  protected:
    // steps: the step texts, set at load. helpedDialog: the object name of
    // the dialog that the help is for.
    HelpStepsForm(const char* name, const char* caption, const char* frameCaption,
                  std::span<const char* const> steps, std::span<const FigureButton> figures,
                  const char* helpedDialog);

    // The "fig." button of figures[i].
    QPushButton* FigureButtonAt(std::size_t i) const { return figureButtons_[i]; }

    void Form_Load() override;

  private:
    void cmdOK_Click();

    std::span<const char* const> steps_;
    std::vector<QPushButton*> figureButtons_;
    QString helpedDialog_;
};
