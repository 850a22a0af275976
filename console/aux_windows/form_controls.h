// Controls that several of the auxiliary windows build alike: a push button
// with its object name, and a row of four octet boxes for an address.
#pragma once

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <array>

// A push button with its object name and caption.
QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption);

// One row of four octet boxes with "." between them, after its label in
// column 0: the boxes go to columns 1, 3, 5 and 7.
void OctetRow(QGridLayout* grid, int row, const QString& label,
              const std::array<QLineEdit*, 4>& boxes);
