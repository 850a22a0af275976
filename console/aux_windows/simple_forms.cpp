#include "aux_windows/simple_forms.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A button that unloads its window.
QPushButton* CloseButton(Form* form, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), form);
    button->setObjectName(QString::fromLatin1(name));
    QObject::connect(button, &QPushButton::clicked, form, [form] { Forms::Unload(*form); });
    return button;
}

void ButtonRow(Form* form, std::initializer_list<QPushButton*> buttons) {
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

GetNetByComForm::GetNetByComForm() {
    Design(this, "GetNetByComForm", "Network Setting By COM Port", {520, 420});
    cmdExit = CloseButton(this, "cmdExit", "Exit");
    ButtonRow(this, {cmdExit});
}

UpdateFirmwareForm::UpdateFirmwareForm() {
    Design(this, "UpdateFirmwareForm", "Update Firmware", {520, 460});
    cmdExit = CloseButton(this, "cmdExit", "Exit");
    ButtonRow(this, {cmdExit});
}
