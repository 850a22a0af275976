#include "aux_windows/firmware_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// The longest file name the device library takes.
constexpr qsizetype kMaxNameLength = 35;
// Characters of the boot file's first line that are compared.
constexpr qsizetype kComparedLength = 12;
// In place of an errno: the name belongs to something other than a regular
// file (a device, a pipe), for which the system has no error of its own.
constexpr int kNotRegularFile = -1;

struct PlainFile {
    QByteArray name;
    off_t size = 0;
};

// The folder's regular files (no folders, no links, nothing else), sorted
// by the bytes of their names; empty when the folder cannot be read.
std::vector<PlainFile> PlainFiles(const QString& folder) {
    std::vector<PlainFile> files;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return files;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode)) continue;
        files.push_back({QByteArray(entry->d_name), st.st_size});
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end(),
              [](const PlainFile& a, const PlainFile& b) { return a.name < b.name; });
    return files;
}

bool IsFirmwareFile(const PlainFile& file) {
    const QString name = QString::fromLatin1(file.name);
    return name.startsWith(kFirmwarePrefix) &&
           (name.endsWith(QLatin1String(".EXE")) || name.endsWith(QLatin1String(".exe"))) &&
           name.size() <= kMaxNameLength && file.size > 0;
}

QString Describe(int error) {
    return kBootFileName + QStringLiteral(": ") +
           (error == kNotRegularFile ? QStringLiteral("Not a regular file")
                                     : qt_error_string(error));
}

QByteArray BootFilePath(const QString& folder) {
    return QFile::encodeName(folder + QLatin1Char('/') + kBootFileName);
}

// Opens the boot file without following a link (a link gives ELOOP) and
// without waiting (a pipe), and makes sure it is a regular file: the
// descriptor, or -1 with the error in `error`.
int OpenRegular(const QByteArray& path, int flags, int& error) {
    const int fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

// The first characters of the boot file's first line (it ends at CR or LF),
// enough to compare; nullopt with the error in `error` when it cannot be
// read.
std::optional<QByteArray> FirstLineStart(const QByteArray& path, int& error) {
    const int fd = OpenRegular(path, O_RDONLY, error);
    if (fd < 0) return std::nullopt;
    QByteArray start;
    char buffer[kComparedLength + 1];
    while (start.size() <= kComparedLength) {
        const ssize_t n = ::read(fd, buffer, size_t(kComparedLength + 1 - start.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        start.append(buffer, n);
    }
    ::close(fd);
    const qsizetype end = std::min(start.indexOf('\r') < 0 ? start.size() : start.indexOf('\r'),
                                   start.indexOf('\n') < 0 ? start.size() : start.indexOf('\n'));
    return start.left(end);
}

// Writes the boot file as the single line `line` and CR LF; 0 or the error.
int WriteBootFile(const QByteArray& path, const QByteArray& line) {
    int error = 0;
    const int fd = OpenRegular(path, O_WRONLY | O_CREAT, error);
    if (fd < 0) return error;
    const QByteArray content = line + "\r\n";
    if (::ftruncate(fd, 0) != 0) error = errno;
    qsizetype done = 0;
    while (error == 0 && done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            error = errno;
        else
            done += n;
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

void FindFirmwareFile(const QString& folder, const QString& pattern, QString& fileName,
                      int16_t& status) {
    const bool exact = pattern == kBootFileName;
    if (!exact && !pattern.startsWith(kFirmwarePrefix)) {
        fileName = QStringLiteral("InvalidFileName!");
        status = kInvalidPattern;
        return;
    }
    QString found;
    for (const PlainFile& file : PlainFiles(folder)) {
        const bool qualifies =
            exact ? QString::fromLatin1(file.name) == kBootFileName : IsFirmwareFile(file);
        if (qualifies) found = QString::fromLatin1(file.name);
    }
    if (found.isEmpty()) {
        fileName = QStringLiteral("FileNotFound!");
        status = kNoFileQualifies;
        return;
    }
    fileName = found;
    status = kFileFound;
}

std::optional<QString> PrepareBootFile(const QString& folder, const QString& firmwareFileName) {
    QString name;
    int16_t status = 0;
    FindFirmwareFile(folder, kBootFileName, name, status);
    const QByteArray path = BootFilePath(folder);
    const QByteArray wanted = firmwareFileName.toLatin1();
    if (status == kFileFound) {
        int error = 0;
        const std::optional<QByteArray> start = FirstLineStart(path, error);
        if (!start) return Describe(error);
        if (start->left(kComparedLength) == wanted) return std::nullopt;
    }
    if (const int error = WriteBootFile(path, wanted)) return Describe(error);
    return std::nullopt;
}

uint8_t CompareFirmwareVersion(QStringView firmwareFileName, QStringView dirListing) {
    const QStringView version = firmwareFileName.mid(6, 2);
    const qsizetype underscore = dirListing.indexOf(QLatin1Char('_'));
    const QStringView shown = dirListing.mid(underscore + 1, 2);
    return version == shown ? 0 : 1;
}
