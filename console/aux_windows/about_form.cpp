/*
 * Builds the About window and fills it in when it loads. The constructor creates the two pictures,
 * the plain-text label and the button that unloads the form, and places them in a grid. Form_Load
 * then sets the label from the program's version information each time the form loads.
 */
#include "aux_windows/about_form.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>

#include "aux_windows/info_pictures.h"
#include "aux_windows/info_window.h"
#include "platform/twips.h"

QString AboutText(const VersionInfo& v) {
    const QString crlf = QStringLiteral("\r\n");
    return v.productName + QStringLiteral(" Utility - Version ") +
           QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision) + crlf + crlf +
           QStringLiteral("For NX-K4720B controller") + crlf + crlf + crlf + v.legalNotice +
           v.companyName + v.companyLegalForm;
}

AboutForm::AboutForm() {
    DesignInfoWindow(this, "AboutForm", "About Drivix");
    Image1 = ImageControl(this, "Image1", ProgramIconPicture());
    Image2 = ImageControl(this, "Image2", ControllerFrontPicture());
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(QFont(QStringLiteral("Arial"), 9));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setMinimumWidth(300);
    Command1 = UnloadButton(this, "Command1");

    auto* layout = new QGridLayout(this);
    layout->addWidget(Image1, 0, 0, Qt::AlignTop);
    // The label spans rows 0 and 1, beside both pictures, and the button row spans both columns
    // below them.
    layout->addWidget(Label1, 0, 1, 2, 1);
    layout->addWidget(Image2, 1, 0, Qt::AlignTop);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(Command1);
    layout->addLayout(row, 2, 0, 1, 2);
    // With SetFixedSize the window takes its layout's size hint and cannot be resized, so the
    // length of the text decides the window's height.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutForm::Form_Load() {
    Label1->setText(AboutText(ProgramVersionInfo()));
    // The height is given in twips and converted to pixels at load time.
    Image2->setFixedHeight(TwipsToPixels(61));
}
