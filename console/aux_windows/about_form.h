// "About Drivix": the program's name and version, the controller it is for,
// and the legal notice with the company name, from the program's version
// information.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "platform/program_version.h"
#include "platform/window_registry.h"

// The About text: lines separated by CR LF, "<product> Utility - Version
// <major>.<minor>.<revision>", an empty line, "For NX-K4720B controller",
// two empty lines, then the legal notice, the company name and its
// legal-form suffix in one line.
QString AboutText(const VersionInfo& version);

class AboutForm : public Form {
    Q_OBJECT
  public:
    AboutForm();
    QLabel* Image1 = nullptr;  // the program's icon
    QLabel* Image2 = nullptr;  // the controller module
    QLabel* Label1 = nullptr;  // the About text
    QPushButton* Command1 = nullptr;

  protected:
    void Form_Load() override;
};
