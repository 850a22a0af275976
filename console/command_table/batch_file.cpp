#include "command_table/batch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace {

constexpr char kRowsLabel[] = "Total Rows:";
constexpr char kColumnsLabel[] = "Total Columns:";
// The two counted labels and the two counts in front of the cells.
constexpr qsizetype kHeaderBytes = 4 + 11 + 4 + 4 + 14 + 4;

void AppendInt32LE(QByteArray& out, int32_t value) {
    auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.append(static_cast<char>(u & 0xFF));
        u >>= 8;
    }
}

void AppendText(QByteArray& out, QByteArrayView text) {
    AppendInt32LE(out, static_cast<int32_t>(text.size()));
    out.append(text.data(), text.size());
}

// Walks the bytes of a ".dat" file front to back.
class Reader {
  public:
    explicit Reader(QByteArrayView bytes, qsizetype at = 0) : bytes_(bytes), at_(at) {}

    qsizetype at() const { return at_; }
    qsizetype left() const { return bytes_.size() - at_; }

    // Reads one integer; false when fewer than four bytes are left.
    bool Int32(int32_t& value) {
        if (left() < 4) return false;
        uint32_t u = 0;
        for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(bytes_[at_ + i]);
        at_ += 4;
        value = static_cast<int32_t>(u);
        return true;
    }

    // Reads one counted text (a view of its bytes into text when given).
    BatchFileFault Text(QByteArrayView* text) {
        int32_t length = 0;
        if (!Int32(length)) return BatchFileFault::MissingBytes;
        if (length < 0 || length > left()) return BatchFileFault::BadLength;
        if (text) *text = bytes_.sliced(at_, length);
        at_ += length;
        return BatchFileFault::None;
    }

  private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

// Reads the two header pairs; the counts go to rows and columns.
BatchFileFault ReadHeader(Reader& in, int& rows, int& columns) {
    int32_t count = 0;
    if (const auto fault = in.Text(nullptr); fault != BatchFileFault::None) return fault;
    if (!in.Int32(count)) return BatchFileFault::MissingBytes;
    if (count < kBatchMinRows || count > kBatchMaxRows) return BatchFileFault::RowCount;
    rows = count;
    if (const auto fault = in.Text(nullptr); fault != BatchFileFault::None) return fault;
    if (!in.Int32(count)) return BatchFileFault::MissingBytes;
    if (count < kBatchMinColumns || count > kBatchMaxColumns) return BatchFileFault::ColumnCount;
    columns = count;
    return BatchFileFault::None;
}

QString ErrorText(int error) {
    return qt_error_string(error);
}

// The most symbolic links followed from one name, as many as the system
// itself follows.
constexpr int kMaxLinks = 40;

// The text of a symbolic link, a relative one taken from the link's folder.
bool ReadLink(const QByteArray& link, QByteArray& target) {
    QByteArray text(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t size = ::readlink(link.constData(), text.data(), text.size());
        if (size < 0) return false;
        if (size < text.size()) {
            text.truncate(size);
            break;
        }
        text.resize(text.size() * 2);
    }
    if (!text.startsWith('/')) {
        const qsizetype slash = link.lastIndexOf('/');
        if (slash >= 0) text.prepend(link.left(slash + 1));
    }
    target = text;
    return true;
}

// The file a write to a name replaces: the name itself, or the name at the
// end of its chain of symbolic links (which need not exist yet). Only a
// regular file or a new one may be replaced: a folder, a pipe, a device or a
// socket is refused, so that the write never puts a file in their place.
struct WriteTarget {
    QByteArray path;
    int error = 0;  // why there is none
};

WriteTarget ResolveWriteTarget(QByteArray path) {
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0) {
            if (errno == ENOENT) return {path, 0};  // a new file
            return {{}, errno};
        }
        if (S_ISREG(info.st_mode)) return {path, 0};
        if (S_ISDIR(info.st_mode)) return {{}, EISDIR};
        if (!S_ISLNK(info.st_mode)) return {{}, EOPNOTSUPP};
        if (links == kMaxLinks) return {{}, ELOOP};
        if (!ReadLink(path, path)) return {{}, errno};
    }
}

}  // namespace

BatchTable BatchTable::Blank(int rows, int columns) {
    BatchTable table;
    table.rows = rows;
    table.columns = columns;
    table.cells.resize(static_cast<std::size_t>(rows) * columns);
    return table;
}

bool IsStorableBatchTable(const BatchTable& table) {
    if (table.rows < kBatchMinRows || table.rows > kBatchMaxRows) return false;
    if (table.columns < kBatchMinColumns || table.columns > kBatchMaxColumns) return false;
    if (table.cells.size() != static_cast<std::size_t>(table.rows) * table.columns) return false;
    qsizetype size = kHeaderBytes + 4 * static_cast<qsizetype>(table.cells.size());
    for (const QByteArray& cell : table.cells) {
        size += cell.size();
        if (size > kBatchFileMaxBytes) return false;
    }
    return size <= kBatchFileMaxBytes;
}

std::optional<QByteArray> EncodeBatchFile(const BatchTable& table) {
    if (!IsStorableBatchTable(table)) return std::nullopt;
    QByteArray out;
    AppendText(out, kRowsLabel);
    AppendInt32LE(out, table.rows);
    AppendText(out, kColumnsLabel);
    AppendInt32LE(out, table.columns);
    for (const QByteArray& cell : table.cells) AppendText(out, cell);
    return out;
}

QByteArray EncodeBatchTextCopy(const BatchTable& table) {
    QByteArray out;
    for (int r = 0; r < table.rows; ++r) {
        for (int c = 0; c < table.columns; ++c) {
            out.append(table.cell(r, c));
            out.append('\t');
        }
        out.append("\r\n");
    }
    return out;
}

BatchFileLayout CheckBatchFile(QByteArrayView bytes) {
    BatchFileLayout layout;
    Reader in(bytes);
    int rows = 0;
    int columns = 0;
    layout.fault = ReadHeader(in, rows, columns);
    if (layout.fault != BatchFileFault::None) return layout;
    const qsizetype cellCount = static_cast<qsizetype>(rows) * columns;
    if (in.left() / 4 < cellCount) {
        layout.fault = BatchFileFault::MissingBytes;
        return layout;
    }
    const qsizetype firstCell = in.at();
    for (qsizetype i = 0; i < cellCount; ++i) {
        layout.fault = in.Text(nullptr);
        if (layout.fault != BatchFileFault::None) return layout;
    }
    layout.rows = rows;
    layout.columns = columns;
    layout.firstCell = firstCell;
    return layout;
}

BatchCellReader::BatchCellReader(QByteArrayView bytes, const BatchFileLayout& layout)
    : bytes_(bytes),
      at_(layout.firstCell),
      cellsLeft_(layout.ok() ? static_cast<qsizetype>(layout.rows) * layout.columns : 0) {}

QByteArrayView BatchCellReader::Next() {
    if (cellsLeft_ == 0) return {};
    --cellsLeft_;
    Reader in(bytes_, at_);
    QByteArrayView text;
    if (in.Text(&text) != BatchFileFault::None) {
        // Bytes other than those checked: nothing more is read from them.
        cellsLeft_ = 0;
        return {};
    }
    at_ = in.at();
    return text;
}

BatchFileDecoding DecodeBatchFile(QByteArrayView bytes) {
    BatchFileDecoding result;
    // Every count and length must be usable before anything is built.
    const BatchFileLayout layout = CheckBatchFile(bytes);
    result.fault = layout.fault;
    if (!layout.ok()) return result;
    result.table = BatchTable::Blank(layout.rows, layout.columns);
    BatchCellReader cells(bytes, layout);
    for (QByteArray& cell : result.table.cells) cell = cells.Next().toByteArray();
    return result;
}

std::optional<BatchFileNames> BatchFileNamesFor(const QString& chosen) {
    if (chosen.isEmpty()) return std::nullopt;
    // Only a '.' in the file name itself counts: a folder such as
    // "/home/op/my.programs" does not give the name an extension.
    const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    if (dot > slash) {
        if (!chosen.endsWith(QLatin1String(".dat"), Qt::CaseSensitive)) return std::nullopt;
        const QString base = chosen.chopped(4);
        return BatchFileNames{chosen, base + QLatin1String(".xls")};
    }
    return BatchFileNames{chosen + QLatin1String(".dat"), chosen + QLatin1String(".xls")};
}

MessageRequest InvalidExtensionMessage() {
    return {QStringLiteral("Invalid file extension!\r\nOnly '.dat'- extension is allowed.\r\n"
                           "File has not been saved!"),
            QStringLiteral("Invalid Extension Name"), MsgButtons::Ok, MsgIcon::Critical};
}

MessageRequest InvalidBatchFileMessage() {
    return {QStringLiteral("The file is not a valid batch file!"), QString(), MsgButtons::Ok,
            MsgIcon::Critical};
}

FileReading ReadWholeFile(const QString& path, qsizetype maxBytes) {
    FileReading result;
    const QByteArray native = QFile::encodeName(path);
    // Look before opening: opening a device can have effects of its own.
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        result.fault = FileReadFault::CannotOpen;
        result.description = ErrorText(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.fault = FileReadFault::NotRegularFile;
        return result;
    }
    if (info.st_size > maxBytes) {
        result.fault = FileReadFault::TooLarge;
        return result;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.fault = FileReadFault::CannotOpen;
        result.description = ErrorText(errno);
        return result;
    }
    // The name may have been replaced between the look and the open.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.fault = FileReadFault::NotRegularFile;
        return result;
    }
    // Read up to one byte past the bound, so that a file that grew is noticed.
    QByteArray bytes;
    bytes.resize(std::min<qsizetype>(std::max<qsizetype>(info.st_size, 0), maxBytes) + 1);
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size > maxBytes) break;
            bytes.resize(std::min<qsizetype>(size * 2, maxBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.fault = FileReadFault::ReadFailed;
            result.description = ErrorText(errno);
            ::close(fd);
            return result;
        }
        if (got == 0) break;
        size += got;
    }
    ::close(fd);
    if (size > maxBytes) {
        result.fault = FileReadFault::TooLarge;
        return result;
    }
    bytes.truncate(size);
    result.bytes = bytes;
    return result;
}

QString WriteFileAtomically(const QString& path, QByteArrayView bytes) {
    // A name that is a symbolic link, or a chain of them, keeps its links:
    // the file at the end of the chain is replaced.
    const WriteTarget resolved = ResolveWriteTarget(QFile::encodeName(path));
    if (resolved.error != 0) return ErrorText(resolved.error);
    const QByteArray& nativeTarget = resolved.path;
    const qsizetype slash = nativeTarget.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : nativeTarget.left(slash);
    const QByteArray fileName = nativeTarget.mid(slash + 1);

    // The temporary file beside the target; the mode the process gives new
    // files, or the old file's.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = folder + "/." + fileName + '.' +
                    QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        fd =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) return ErrorText(errno);
    }
    const auto fail = [&](int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.constData());
        return ErrorText(error);
    };
    struct stat old {};
    if (::stat(nativeTarget.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += put;
    }
    if (::fsync(fd) != 0) return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (::rename(temporary.constData(), nativeTarget.constData()) != 0) return fail(errno);
    // Make the new name itself durable; a failure here loses nothing.
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return QString();
}

BatchFileOpening ReadBatchFile(const QString& path) {
    BatchFileOpening result;
    FileReading file = ReadWholeFile(path, kBatchFileMaxBytes);
    switch (file.fault) {
        case FileReadFault::None:
            break;
        case FileReadFault::CannotOpen:
            result.fault = BatchOpenFault::CannotOpen;
            result.description = file.description;
            return result;
        case FileReadFault::NotRegularFile:
        case FileReadFault::TooLarge:
        case FileReadFault::ReadFailed:
            result.fault = BatchOpenFault::NotBatchFile;
            result.description = file.description;
            return result;
    }
    const BatchFileLayout layout = CheckBatchFile(file.bytes);
    if (!layout.ok()) {
        result.fault = BatchOpenFault::NotBatchFile;
        return result;
    }
    result.bytes = std::move(file.bytes);
    result.layout = layout;
    return result;
}

std::optional<BatchSaveFailure> WriteBatchFiles(const BatchFileNames& names,
                                                const BatchTable& table) {
    const std::optional<QByteArray> bytes = EncodeBatchFile(table);
    if (!bytes)
        return BatchSaveFailure{names.table,
                                QStringLiteral("The table is too large for a batch file.")};
    if (QString error = WriteFileAtomically(names.table, *bytes); !error.isEmpty())
        return BatchSaveFailure{names.table, error};
    if (QString error = WriteFileAtomically(names.textCopy, EncodeBatchTextCopy(table));
        !error.isEmpty())
        return BatchSaveFailure{names.textCopy, error};
    return std::nullopt;
}

MessageRequest SaveFailedMessage(const BatchSaveFailure& failure) {
    return {QStringLiteral("Could not write ") + failure.path + QStringLiteral("!\r\n") +
                failure.description,
            QString(), MsgButtons::Ok, MsgIcon::Critical};
}
