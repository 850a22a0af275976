/*
 * Fills the version record from the macros of program_version_values.h, making each text value a
 * QString built at compile time.
 */
#include "platform/program_version.h"

#include "program_version_values.h"

VersionInfo ProgramVersionInfo() {
    return {QStringLiteral(DRIVIX_PRODUCT_NAME),
            DRIVIX_VERSION_MAJOR,
            DRIVIX_VERSION_MINOR,
            DRIVIX_VERSION_REVISION,
            QStringLiteral(DRIVIX_LEGAL_NOTICE),
            QStringLiteral(DRIVIX_COMPANY_NAME),
            QStringLiteral(DRIVIX_COMPANY_LEGAL_FORM)};
}
