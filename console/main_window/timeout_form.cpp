/*
 * A dialog that edits two caller-owned millisecond time-outs through references bound in the
 * constructor, so the caller's variables must outlive the form. The constructor lays out two group
 * boxes, each with a label, a line edit and a "(ms)" label, and puts an OK button below them.
 * Form_Load replaces the edits' placeholder texts with the current values. OK parses both texts
 * back into the referenced variables and unloads the form.
 */
#include "main_window/timeout_form.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/number_text.h"

// Two separate steps: LeadingNumberOrRadix reads the number and NearestInt32 fits it into int32_t.
// Under the header's rounding rule, "2.5" gives 2 and "3.5" gives 4.
int32_t TimeoutFromText(QStringView text) {
    // Out of range: the nearest value that can be stored.
    return NearestInt32(LeadingNumberOrRadix(text));
}

// The references are stored, not the values, so every write in Command1_Click lands directly in
// the caller's variables.
TimeoutForm::TimeoutForm(int32_t& ConnectionTimeout, int32_t& MBResponseTimeout)
    : connectionTimeout_(ConnectionTimeout), responseTimeout_(MBResponseTimeout) {
    setObjectName(QStringLiteral("TimeoutForm"));
    // Generic over the widget type, and it returns the widget, so each control can be created,
    // parented and named in one expression.
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    Frame1 = named(
        new QGroupBox(QStringLiteral("Timeout for Connecting to the  NX-K4720B Module:"), this),
        "Frame1");
    LabelTimeoutConnect =
        named(new QLabel(QStringLiteral("Timeout:"), Frame1), "LabelTimeoutConnect");
    // "1000" and "5000" are only design texts: Form_Load overwrites both with the referenced
    // values before the user sees them.
    txtConnectionTimeout =
        named(new QLineEdit(QStringLiteral("1000"), Frame1), "txtConnectionTimeout");
    Label1 = named(new QLabel(QStringLiteral("(ms)"), Frame1), "Label1");
    auto* connectRow = new QGridLayout(Frame1);
    connectRow->addWidget(LabelTimeoutConnect, 0, 0);
    connectRow->addWidget(txtConnectionTimeout, 0, 1);
    connectRow->addWidget(Label1, 0, 2);

    Frame2 =
        named(new QGroupBox(QStringLiteral("Timeout for the Modbus Response:"), this), "Frame2");
    Label3 = named(new QLabel(QStringLiteral("Timeout:"), Frame2), "Label3");
    txtResponseTimeout = named(new QLineEdit(QStringLiteral("5000"), Frame2), "txtResponseTimeout");
    Label2 = named(new QLabel(QStringLiteral("(ms)"), Frame2), "Label2");
    auto* responseRow = new QGridLayout(Frame2);
    responseRow->addWidget(Label3, 0, 0);
    responseRow->addWidget(txtResponseTimeout, 0, 1);
    responseRow->addWidget(Label2, 0, 2);

    Command1 = named(new QPushButton(QStringLiteral("OK"), this), "Command1");
    // OK is the only path that writes the time-outs; closing the dialog any other way leaves both
    // variables untouched.
    connect(Command1, &QPushButton::clicked, this, &TimeoutForm::Command1_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    resize(360, 200);
}

void TimeoutForm::Form_Load() {
    setWindowTitle(QStringLiteral("Timeout Setting"));
    txtConnectionTimeout->setText(QString::number(connectionTimeout_));
    txtResponseTimeout->setText(QString::number(responseTimeout_));
}

void TimeoutForm::Command1_Click() {
    // Both time-outs are written before Unload, and each is written even when its text has no
    // number (it becomes 0).
    connectionTimeout_ = TimeoutFromText(txtConnectionTimeout->text());
    responseTimeout_ = TimeoutFromText(txtResponseTimeout->text());
    Forms::Unload(*this);
}
