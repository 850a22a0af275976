#include "state/settings_record.h"

#include <QFile>
#include <QSaveFile>

#include "platform/number_text.h"

namespace {

int32_t ReadInt32LE(QByteArrayView bytes, int offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        const int at = offset + i;
        const auto byte = at < bytes.size() ? static_cast<uint8_t>(bytes[at]) : uint8_t{0};
        value = (value << 8) | byte;
    }
    return static_cast<int32_t>(value);
}

void WriteInt32LE(QByteArray& bytes, int offset, int32_t value) {
    auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>(u & 0xFF);
        u >>= 8;
    }
}

}  // namespace

ConsoleSettings DefaultSettings() {
    return ConsoleSettings{QStringLiteral("192.168.0.16"), {0, 3000, 0, 3000, 0, 2000}};
}

SettingsRecord DecodeSettingsRecord(QByteArrayView fileBytes) {
    SettingsRecord record;
    for (int i = 0; i < kAddressFieldSize; ++i)
        record.address[i] = i < fileBytes.size() ? fileBytes[i] : '\0';
    for (int k = 0; k < 6; ++k)
        record.ranges[k] = ReadInt32LE(fileBytes, kAddressFieldSize + 4 * k);
    return record;
}

QByteArray EncodeSettingsRecord(const SettingsRecord& record) {
    QByteArray bytes(kSettingsRecordSize, '\0');
    for (int i = 0; i < kAddressFieldSize; ++i) bytes[i] = record.address[i];
    for (int k = 0; k < 6; ++k) WriteInt32LE(bytes, kAddressFieldSize + 4 * k, record.ranges[k]);
    return bytes;
}

QByteArray PutSettingsRecord(QByteArray fileBytes, const SettingsRecord& record) {
    const QByteArray head = EncodeSettingsRecord(record);
    if (fileBytes.size() < kSettingsRecordSize) fileBytes.resize(kSettingsRecordSize);
    fileBytes.replace(0, kSettingsRecordSize, head);
    return fileBytes;
}

ConsoleSettings SettingsFromRecord(const SettingsRecord& record) {
    if (record.address[0] == '\0') return DefaultSettings();
    ConsoleSettings settings;
    settings.serverIP = QString::fromLatin1(record.address.data(), kAddressFieldSize);
    for (int k = 0; k < 6; ++k) settings.graphRanges[k] = static_cast<float>(record.ranges[k]);
    return settings;
}

SettingsRecord RecordFromSettings(const ConsoleSettings& settings) {
    SettingsRecord record;
    const QByteArray text = settings.serverIP.left(kAddressFieldSize).toLatin1();
    for (int i = 0; i < kAddressFieldSize; ++i) record.address[i] = i < text.size() ? text[i] : ' ';
    for (int k = 0; k < 6; ++k) record.ranges[k] = NearestInt32(settings.graphRanges[k]);
    return record;
}

std::optional<SettingsRecord> ReadSettingsFile(const QString& path) {
    QFile file(path);
    if (!file.exists()) return SettingsRecord{};
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.read(kSettingsRecordSize);
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return DecodeSettingsRecord(bytes);
}

bool WriteSettingsFile(const QString& path, const SettingsRecord& record) {
    QByteArray old;
    QFile current(path);
    if (current.exists()) {
        // The bytes behind the record must survive; a file that cannot be
        // read is therefore left alone.
        if (!current.open(QIODevice::ReadOnly)) return false;
        old = current.readAll();
        if (current.error() != QFileDevice::NoError) return false;
        current.close();
    }
    const QByteArray bytes = PutSettingsRecord(old, record);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
