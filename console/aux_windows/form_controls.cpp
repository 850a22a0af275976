/*
 * Builds the controls that several auxiliary windows share: push buttons that carry an object
 * name, and grid rows of four address boxes.
 */
#include "aux_windows/form_controls.h"

#include <QLabel>

QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void OctetRow(QGridLayout* grid, int row, const QString& label,
              const std::array<QLineEdit*, 4>& boxes) {
    QWidget* parent = grid->parentWidget();
    grid->addWidget(new QLabel(label, parent), row, 0);
    for (int i = 0; i < 4; ++i) {
        // Each box after the first gets a "." label in the even column before it, so the dots land
        // in columns 2, 4 and 6.
        if (i > 0) grid->addWidget(new QLabel(QStringLiteral("."), parent), row, 2 * i);
        grid->addWidget(boxes[i], row, 2 * i + 1);
    }
}
