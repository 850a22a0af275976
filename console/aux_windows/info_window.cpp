/*
 * Supplies the pieces shared by the windows that only inform: naming and captioning a form, a
 * label that shows a picture at the picture's own size, a button that unloads its form, and a
 * fixed-size layout with the pictures above a row of buttons. HelpStepsForm places one label per
 * step in a grid inside a frame. Its "fig." buttons go in the second column, on the row of their
 * step, and an OK row sits below the frame. The step texts are written only in Form_Load, so the
 * labels stay empty until the form is loaded. OK unloads the help, then looks up the helped dialog
 * by name and shows it again.
 */
#include "aux_windows/info_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "aux_windows/form_controls.h"
#include "platform/visibility.h"

void DesignInfoWindow(Form* form, const char* name, const char* caption) {
    form->setObjectName(QString::fromLatin1(name));
    form->setWindowTitle(QString::fromLatin1(caption));
}

QLabel* ImageControl(QWidget* parent, const char* name, const QImage& picture) {
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setPixmap(QPixmap::fromImage(picture));
    // Fixing the size to the picture's size keeps the layout from stretching or shrinking the
    // label around the image.
    image->setFixedSize(picture.size());
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return image;
}

QPushButton* UnloadButton(Form* form, const char* name, const char* caption) {
    QPushButton* button = NamedButton(form, name, caption);
    // The lambda captures only the form pointer, and the click unloads that form through the Forms
    // registry.
    QObject::connect(button, &QPushButton::clicked, form, [form] { Forms::Unload(*form); });
    return button;
}

void LayOutImageWindow(Form* form, std::initializer_list<QWidget*> images,
                       std::initializer_list<QPushButton*> buttons) {
    auto* layout = new QVBoxLayout(form);
    auto* pictures = new QHBoxLayout;
    for (QWidget* image : images) pictures->addWidget(image);
    layout->addLayout(pictures);
    auto* row = new QHBoxLayout;
    std::size_t n = 0;
    for (QPushButton* button : buttons) {
        // The stretch is inserted only before the last button, which pushes that button to the
        // right edge. With {cmdOK}, n becomes 1, which equals the list size 1, so the stretch
        // comes first and OK sits at the right. With an empty list no stretch is added.
        if (++n == buttons.size()) row->addStretch(1);
        row->addWidget(button);
    }
    layout->addLayout(row);
    // With SetFixedSize the window takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

HelpStepsForm::HelpStepsForm(const char* name, const char* caption, const char* frameCaption,
                             std::span<const char* const> steps,
                             std::span<const FigureButton> figures, const char* helpedDialog)
    : steps_(steps), helpedDialog_(QString::fromLatin1(helpedDialog)) {
    DesignInfoWindow(this, name, caption);

    fraNote = new QGroupBox(QString::fromLatin1(frameCaption), this);
    fraNote->setObjectName(QStringLiteral("fraNote"));
    auto* grid = new QGridLayout(fraNote);
    grid->setColumnStretch(0, 1);
    // Row i of the grid holds step i. Column 0 stretches, so the step labels take any spare width
    // while the "fig." buttons keep theirs.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        auto* label = new QLabel(fraNote);
        label->setObjectName(QStringLiteral("lblNote"));
        // All step labels share the object name lblNote, so the "Index" property is what records
        // each label's position.
        label->setProperty("Index", static_cast<int>(i));
        label->setTextFormat(Qt::PlainText);
        grid->addWidget(label, static_cast<int>(i), 0);
        lblNote.push_back(label);
    }
    for (const FigureButton& f : figures) {
        auto* button = new QPushButton(QStringLiteral("fig."), fraNote);
        button->setObjectName(QString::fromLatin1(f.name));
        connect(button, &QPushButton::clicked, this, f.show);
        // f.step is used directly as the grid row, so the button lands in column 1 beside that
        // step. Two buttons given the same step would be placed in the same cell.
        grid->addWidget(button, f.step, 1);
        figureButtons_.push_back(button);
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    connect(cmdOK, &QPushButton::clicked, this, &HelpStepsForm::cmdOK_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraNote);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cmdOK);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void HelpStepsForm::Form_Load() {
    // steps_ is a span and owns no strings, so the array of step texts passed to the constructor
    // must outlive the form.
    for (std::size_t i = 0; i < lblNote.size(); ++i)
        lblNote[i]->setText(QString::fromLatin1(steps_[i]));
}

void HelpStepsForm::cmdOK_Click() {
    Forms::Unload(*this);
    // The dialog may have been closed while the help was open.
    Form* helped = Forms::FindByName(helpedDialog_);
    if (helped && OwnVisible(helped)) Forms::ShowModeless(*helped);
}
