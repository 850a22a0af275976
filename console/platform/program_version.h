// The program's version information: product name, version numbers, legal
// notice and company name. The build sets them once, from the project's
// settings.
#pragma once

#include <QString>

struct VersionInfo {
    QString productName;
    int major = 0;
    int minor = 0;
    int revision = 0;
    QString legalNotice;
    QString companyName;
    QString companyLegalForm;  // the suffix that follows the company name
};

// The version information of this build.
VersionInfo ProgramVersionInfo();
