// Batch files: the command table kept on disk, as a binary table file
// (".dat") and a tab-separated text copy beside it (".xls", written only).
//
// The ".dat" file is a sequence of little-endian signed 32-bit integers and
// counted texts (a length, then that many bytes, one byte per character in
// Latin-1), with no terminators or filler:
//
//   offset  size  content
//    0      4     11, then the 11 bytes "Total Rows:"
//   15      4     R, the row count, header row included
//   19      4     14, then the 14 bytes "Total Columns:"
//   37      4     C, the column count, number column included
//   41      ...   R x C cells, row 0 to R - 1, within a row column 0 to
//                 C - 1; each a length n (0 for an empty cell) and n bytes
//
// Row 0 (the headers) and column 0 (the row numbers) are stored like every
// other cell. A reader ignores the two header texts and anything behind the
// last cell.
//
// The ".xls" copy holds, for every row, each cell followed by one tab (the
// last one too), then CR LF; same code page, no quoting.
//
// Everything here works on a plain snapshot of the table; the codec is pure,
// and the file functions touch only the files they are given.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

#include "platform/message_service.h"

// The counts a batch file may hold. Row and column numbers are 16-bit in the
// console; no table row ever needs more than 15 columns.
inline constexpr int kBatchMinRows = 2;
inline constexpr int kBatchMaxRows = 32767;
inline constexpr int kBatchMinColumns = 3;
inline constexpr int kBatchMaxColumns = 64;
// The largest ".dat" file read or written: room for a table of the largest
// counts (8 MiB of cell lengths alone) with cell texts far longer than any a
// command row holds.
inline constexpr qsizetype kBatchFileMaxBytes = qsizetype{64} * 1024 * 1024;

// A snapshot of the command table: every cell of rows 0 to rows - 1 and
// columns 0 to columns - 1, row by row, as Latin-1 bytes.
struct BatchTable {
    int rows = 0;
    int columns = 0;
    std::vector<QByteArray> cells;  // rows * columns texts

    // A table of that size with every cell empty.
    static BatchTable Blank(int rows, int columns);

    const QByteArray& cell(int row, int column) const {
        return cells[static_cast<std::size_t>(row) * columns + column];
    }
    QByteArray& cell(int row, int column) {
        return cells[static_cast<std::size_t>(row) * columns + column];
    }

    bool operator==(const BatchTable&) const = default;
};

// True when the table can be stored: counts within the limits above, one
// text per cell, and a ".dat" file of at most kBatchFileMaxBytes.
bool IsStorableBatchTable(const BatchTable& table);

// The ".dat" bytes of a table; nullopt when the table is not storable.
std::optional<QByteArray> EncodeBatchFile(const BatchTable& table);

// The ".xls" text copy of a table (any size).
QByteArray EncodeBatchTextCopy(const BatchTable& table);

// Why bytes are not a batch file.
enum class BatchFileFault {
    None,
    MissingBytes,  // the bytes end inside a count or a length
    BadLength,     // a text length is negative or runs past the end
    RowCount,      // R outside kBatchMinRows .. kBatchMaxRows
    ColumnCount,   // C outside kBatchMinColumns .. kBatchMaxColumns
};

struct BatchFileDecoding {
    BatchFileFault fault = BatchFileFault::None;
    BatchTable table;  // empty unless fault is None
    bool ok() const { return fault == BatchFileFault::None; }
};

// Reads a ".dat" file's bytes. The whole input is checked before a table is
// built: on any fault the result holds no table at all.
BatchFileDecoding DecodeBatchFile(QByteArrayView bytes);

// The counts of a ".dat" file and where its first cell begins, once every
// count and length in it has been checked (no text is copied).
struct BatchFileLayout {
    BatchFileFault fault = BatchFileFault::None;
    int rows = 0;             // 0 unless fault is None
    int columns = 0;          // 0 unless fault is None
    qsizetype firstCell = 0;  // offset of the cell (0, 0)
    bool ok() const { return fault == BatchFileFault::None; }

    bool operator==(const BatchFileLayout&) const = default;
};

// Checks a ".dat" file's bytes the way DecodeBatchFile does, without
// building the table.
BatchFileLayout CheckBatchFile(QByteArrayView bytes);

// Reads the cells of bytes that CheckBatchFile accepted, one after the
// other, row by row from (0, 0), so that a large file can be taken in a few
// rows at a time.
class BatchCellReader {
  public:
    BatchCellReader(QByteArrayView bytes, const BatchFileLayout& layout);

    // The next cell's text, a view into the bytes; the empty view once every
    // cell has been read.
    QByteArrayView Next();

  private:
    QByteArrayView bytes_;
    qsizetype at_;
    qsizetype cellsLeft_;
};

// The two file names of a save: "prog" gives "prog.dat" and "prog.xls".
struct BatchFileNames {
    QString table;     // the ".dat" file
    QString textCopy;  // the ".xls" copy beside it

    bool operator==(const BatchFileNames&) const = default;
};

// The file names for a name chosen in the save dialog. A file name (the part
// after the last '/') without a '.' gets ".dat" appended; one with a '.' must
// end in ".dat", in lower case. nullopt when the name is refused (show
// InvalidExtensionMessage, write nothing) and for the empty name; a cancelled
// dialog is handled before.
std::optional<BatchFileNames> BatchFileNamesFor(const QString& chosen);

// "Invalid file extension!" ...: the refusal of a save name.
MessageRequest InvalidExtensionMessage();
// "The file is not a valid batch file!": an opened file that is not one.
MessageRequest InvalidBatchFileMessage();

// File reading, bounded.
enum class FileReadFault {
    None,
    CannotOpen,      // absent, no permission, ...: description says why
    NotRegularFile,  // a folder, a device, a pipe: never opened for reading
    TooLarge,        // more than the bound
    ReadFailed,      // a read error: description says why
};

struct FileReading {
    FileReadFault fault = FileReadFault::None;
    QString description;  // the system's description of a CannotOpen or ReadFailed
    QByteArray bytes;     // the whole file when fault is None
};

// Reads a regular file whole, refusing one of more than maxBytes bytes. The
// file is opened without blocking, so a pipe or device named by mistake
// cannot hang the console.
FileReading ReadWholeFile(const QString& path, qsizetype maxBytes);

// Writes bytes to a temporary file in the target's folder and renames it
// over the target, so that the target is either the old file or the new one.
// A replaced file keeps its permissions. A name that is a symbolic link, or
// a chain of them, stays one: the file at the end of the chain is replaced
// (or made). Only a regular file is ever replaced: a folder, a pipe, a
// device or a socket there is refused and left alone, as is a chain of more
// than 40 links.
// Returns the empty text on success, otherwise the system's description of
// the failure; the old file is then left as it was, and no temporary file
// is left behind (a write past the file-size limit included, once SIGXFSZ is
// ignored).
QString WriteFileAtomically(const QString& path, QByteArrayView bytes);

// Opening a batch file: what OpenMacroFile needs.
enum class BatchOpenFault {
    None,
    CannotOpen,    // the file could not be opened: description says why
    NotBatchFile,  // not a regular file, too large, unreadable or malformed
};

struct BatchFileOpening {
    BatchOpenFault fault = BatchOpenFault::None;
    QString description;     // the system's description for CannotOpen
    QByteArray bytes;        // the whole file when fault is None
    BatchFileLayout layout;  // its counts and first cell when fault is None
};

// Reads and checks a whole ".dat" file; its bytes only when all of it is
// good. BatchCellReader reads its cells.
BatchFileOpening ReadBatchFile(const QString& path);

// A failed save: the file that could not be written and why.
struct BatchSaveFailure {
    QString path;
    QString description;
};

// Writes the ".dat" file, then the ".xls" copy, each atomically. nullopt
// when both are written. On a failure the file named is left as it was (the
// ".xls" is not written when the ".dat" failed).
std::optional<BatchSaveFailure> WriteBatchFiles(const BatchFileNames& names,
                                                const BatchTable& table);

// "Could not write <path>!" CR LF <description>: a failed save (OK, critical,
// the default title).
MessageRequest SaveFailedMessage(const BatchSaveFailure& failure);
