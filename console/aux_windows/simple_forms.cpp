/*
 * Builds the two plain auxiliary windows. Design sets each window's object name, title and size.
 * CloseButton makes a button that unloads its window, and ButtonRow places the buttons at the
 * bottom right.
 */
#include "aux_windows/simple_forms.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A button that unloads its window.
QPushButton* CloseButton(Form* form, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), form);
    button->setObjectName(QString::fromLatin1(name));
    // The form is the connection's context, so the connection ends when the form is destroyed.
    QObject::connect(button, &QPushButton::clicked, form, [form] { Forms::Unload(*form); });
    return button;
}

void ButtonRow(Form* form, std::initializer_list<QPushButton*> buttons) {
    // The stretch above the row pushes the buttons to the bottom; the stretch inside the row
    // pushes them to the right, kept in the given order.
    auto* layout = new QVBoxLayout(form);
    layout->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
    layout->addLayout(row);
}

void Design(Form* form, const char* name, const char* caption, QSize size) {
    form->setObjectName(QString::fromLatin1(name));
    form->setWindowTitle(QString::fromLatin1(caption));
    form->resize(size);
}

}  // namespace

AboutForm::AboutForm() {
    Design(this, "AboutForm", "About Drivix", {400, 240});
    Command1 = CloseButton(this, "Command1", "OK");
    ButtonRow(this, {Command1});
}

TableMpFuncLineForm::TableMpFuncLineForm() {
    Design(this, "TableMpFuncLineForm", "Table of MP Function Lines", {680, 640});
    cmdMutiLines = new QPushButton(QStringLiteral("Function list for multiple FLines"), this);
    cmdMutiLines->setObjectName(QStringLiteral("cmdMutiLines"));
    cmdOK = CloseButton(this, "cmdOK", "OK");
    ButtonRow(this, {cmdMutiLines, cmdOK});
}
