// Fuzz target: reading the serial console's reply to its network commands.
//
// Properties: the reading is repeatable; a reply without "=" gives all
// zeros; a setting is only found after as many "=" as its place needs; text
// without "=" in front of the reply changes nothing; the settings written
// out as a reply read back the same.
#include <cstdint>

#include "aux_windows/serial_console_text.h"
#include "fuzz_check.h"

namespace {

QString Quad(const NetSettingBytes& bytes, int field) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(bytes[4 * field])
        .arg(bytes[4 * field + 1])
        .arg(bytes[4 * field + 2])
        .arg(bytes[4 * field + 3]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString reply =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const NetSettingBytes bytes = ParseNetReply(reply);
    FUZZ_CHECK(ParseNetReply(reply) == bytes, "the reading is repeatable");

    const qsizetype equals = reply.count(QLatin1Char('='));
    for (int field = 0; field < 3; ++field) {
        bool set = false;
        for (int k = 0; k < 4; ++k) set = set || bytes[4 * field + k] != 0;
        if (set) FUZZ_CHECK(equals > field, "a setting needs its \"=\"");
    }

    FUZZ_CHECK(ParseNetReply(QStringLiteral("ip\r\n> 1.2.3.4 ") + reply) == bytes,
               "text without \"=\" in front changes nothing");

    const QString written = QStringLiteral("ip=") + Quad(bytes, 0) + QStringLiteral("\r\nmask=") +
                            Quad(bytes, 1) + QStringLiteral("\r\ngateway=") + Quad(bytes, 2) +
                            QStringLiteral("\r\n");
    FUZZ_CHECK(ParseNetReply(written) == bytes, "written out, the settings read back the same");
    return 0;
}
