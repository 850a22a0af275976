#include "state/settings_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>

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

namespace {

// A file descriptor closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

SettingsFileContent ReadSettingsFileBytes(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // The kind of the file first, so that a FIFO or a device (even behind a
    // link) is never opened: opening one can block or act on the device.
    struct stat named {};
    if (::stat(name.constData(), &named) != 0) {
        // Absent only when nothing has the name: a dangling link is not an
        // absent file, and writing through it would create its target.
        struct stat link {};
        const bool absent = errno == ENOENT && ::lstat(name.constData(), &link) != 0;
        return {absent ? SettingsFileState::Absent : SettingsFileState::Unreadable, {}};
    }
    if (!S_ISREG(named.st_mode) || named.st_size > kMaxSettingsFileSize)
        return {SettingsFileState::Unreadable, {}};

    // O_NONBLOCK: should the name turn into a FIFO meanwhile, the open still
    // returns at once, and the check below refuses it.
    Fd file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return {SettingsFileState::Unreadable, {}};

    // One byte more than allowed tells a file that has grown meanwhile.
    QByteArray bytes(kMaxSettingsFileSize + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {SettingsFileState::Unreadable, {}};
        if (n == 0) break;
        got += n;
    }
    if (got > kMaxSettingsFileSize) return {SettingsFileState::Unreadable, {}};
    bytes.truncate(got);
    return {SettingsFileState::Read, bytes};
}

std::optional<SettingsRecord> ReadSettingsFile(const QString& path) {
    const SettingsFileContent file = ReadSettingsFileBytes(path);
    if (file.state == SettingsFileState::Unreadable) return std::nullopt;
    return DecodeSettingsRecord(file.bytes);
}

bool WriteSettingsFile(const QString& path, const SettingsRecord& record) {
    // The bytes behind the record must survive; a file that cannot be read
    // is therefore left alone.
    const SettingsFileContent file = ReadSettingsFileBytes(path);
    if (file.state == SettingsFileState::Unreadable) return false;
    const QByteArray bytes = PutSettingsRecord(file.bytes, record);
    // QSaveFile writes beside the file and renames over it; a link to a
    // regular file stays a link, and its target gets the new content.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
