#include "encoding/select_variable.h"

#include <optional>

namespace {

// n when text is the prefix followed by n written in decimal without leading
// zeros and first <= n <= last; nullopt otherwise. This answers exactly like
// comparing the text with every name prefix + n of the table.
std::optional<int> NumberedName(QStringView text, const VariableNameRange& names) {
    const QLatin1String prefix(names.prefix.data(), qsizetype(names.prefix.size()));
    if (!text.startsWith(prefix)) return std::nullopt;
    const QStringView digits = text.mid(prefix.size());
    if (digits.isEmpty() || digits.size() > 3) return std::nullopt;
    if (digits.size() > 1 && digits.front() == u'0') return std::nullopt;
    int n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    if (n < names.first || n > names.last) return std::nullopt;
    return n;
}

QString Hex(uint32_t value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QChar(u'0')).toUpper();
}

}  // namespace

QString BVarCode(QStringView name) {
    const auto n = NumberedName(name, kBVarNames);
    return n ? Hex(0x80 + *n, 2) : QString();
}

QString VarCode(QStringView name) {
    const auto n = NumberedName(name, kVarNames);
    return n ? Hex(0x7FFF0000u + *n, 8) : QString();
}

QString IsrCode(QStringView name) {
    const auto n = NumberedName(name, kIsrNames);
    return n ? Hex(*n, 2) : QString();
}

QString MpCode(QStringView name) {
    const auto n = NumberedName(name, kMpNames);
    return n ? Hex(20 + *n, 2) : QString();
}

QStringList VariableNameList(const VariableNameRange& names) {
    const QString prefix = QString::fromLatin1(names.prefix.data(), qsizetype(names.prefix.size()));
    QStringList list;
    list.reserve(names.count());
    for (int n = names.first; n <= names.last; ++n) list << prefix + QString::number(n);
    return list;
}
