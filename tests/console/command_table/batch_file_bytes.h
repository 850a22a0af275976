// Byte and file helpers shared by the batch-file tests: the ".dat" file's
// little-endian counts and length-prefixed texts written out by hand, and
// whole-file reads and writes in a test's own folder.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>

inline QByteArray Int32LE(int32_t value) {
    auto u = static_cast<uint32_t>(value);
    QByteArray bytes;
    for (int i = 0; i < 4; ++i, u >>= 8) bytes.append(static_cast<char>(u & 0xFF));
    return bytes;
}

// A text preceded by its length.
inline QByteArray Text(const QByteArray& text) {
    return Int32LE(static_cast<int32_t>(text.size())) + text;
}

// The file head with the given counts.
inline QByteArray Head(int32_t rows, int32_t columns) {
    return Text("Total Rows:") + Int32LE(rows) + Text("Total Columns:") + Int32LE(columns);
}

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The names in a folder, hidden ones, pipes, devices and broken links
// included, sorted by name.
inline QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
