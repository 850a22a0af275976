#include "main_window/timeout_form.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "main_window/motion_control_programm_test.h"
#include "platform/number_text.h"

namespace {

bool IsSkipped(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// The value of one hexadecimal digit, or 16 for any other character.
int DigitValue(QChar c) {
    const char16_t u = c.toUpper().unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return 16;
}

// The digits of base radix at the start of text, as a number.
double RadixNumber(QStringView text, int radix) {
    double value = 0;
    for (QChar c : text) {
        const int digit = DigitValue(c);
        if (digit >= radix) break;
        value = value * radix + digit;
    }
    return value;
}

}  // namespace

int32_t TimeoutFromText(QStringView text) {
    QString compact;
    for (QChar c : text)
        if (!IsSkipped(c)) compact.append(c);
    double value = 0;
    if (compact.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        value = RadixNumber(QStringView(compact).mid(2), 16);
    else if (compact.startsWith(QLatin1String("&O"), Qt::CaseInsensitive))
        value = RadixNumber(QStringView(compact).mid(2), 8);
    else
        value = LeadingNumber(text);
    if (const std::optional<int32_t> whole = ToInt32(value)) return *whole;
    // Out of range: the nearest value that can be stored.
    return value < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

TimeoutForm::TimeoutForm() {
    setObjectName(QStringLiteral("TimeoutForm"));
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    Frame1 = named(
        new QGroupBox(QStringLiteral("Timeout for Connecting to the  NX-K4720B Module:"), this),
        "Frame1");
    LabelTimeoutConnect =
        named(new QLabel(QStringLiteral("Timeout:"), Frame1), "LabelTimeoutConnect");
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
    connect(Command1, &QPushButton::clicked, this, &TimeoutForm::Command1_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    resize(360, 200);
}

void TimeoutForm::Form_Load() {
    setWindowTitle(QStringLiteral("Timeout Setting"));
    if (const MotionControlProgrammTest* main = MotionControlProgrammTest::Instance()) {
        txtConnectionTimeout->setText(QString::number(main->ConnectionTimeout));
        txtResponseTimeout->setText(QString::number(main->MBResponseTimeout));
    }
}

void TimeoutForm::Command1_Click() {
    if (MotionControlProgrammTest* main = MotionControlProgrammTest::Instance()) {
        main->ConnectionTimeout = TimeoutFromText(txtConnectionTimeout->text());
        main->MBResponseTimeout = TimeoutFromText(txtResponseTimeout->text());
    }
    Forms::Unload(*this);
}
