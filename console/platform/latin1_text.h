// The texts of the program's constexpr tables (std::string_view, Latin-1)
// as Qt texts, and exact comparison with them.
#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <string_view>

// The table text as a QString.
inline QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// True when text equals the table text exactly (letter case counts).
inline bool SameLatin1(QStringView text, std::string_view latin1) {
    return text == QLatin1String(latin1.data(), static_cast<qsizetype>(latin1.size()));
}
