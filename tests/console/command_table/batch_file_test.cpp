// Batch files: the ".dat" codec, the ".xls" copy, the save names and the
// bounded, atomic file functions.
#include "command_table/batch_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "batch_file_bytes.h"

namespace {

// A table from its rows of texts.
BatchTable Table(std::initializer_list<std::initializer_list<const char*>> rows) {
    // The column count is taken from the first row, so the list needs at least one row and every
    // row as many texts as the first; cells are filled in row-major order, r counting rows and c
    // columns.
    BatchTable table =
        BatchTable::Blank(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()));
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (const char* text : row) table.cell(r, c++) = text;
        ++r;
    }
    return table;
}

// A fresh command table: 30 rows, 3 columns, headers and row numbers.
BatchTable FreshTable() {
    // Row 0 holds the two column headers and leaves cell (0, 0) empty; rows 1 to 29 are numbered
    // "1" to "29" in column 0, so 31 of the 90 cells carry text.
    BatchTable table = BatchTable::Blank(30, 3);
    table.cell(0, 1) = "Function Name";
    table.cell(0, 2) = "Card No";
    for (int r = 1; r < 30; ++r) table.cell(r, 0) = QByteArray::number(r);
    return table;
}

}  // namespace

// The head takes 4 + 11 + 4 + 4 + 14 + 4 = 41 bytes. Each cell is a 4-byte little-endian length
// followed by exactly that many bytes, with no terminator, so an empty cell is four zero bytes.
TEST(BatchFile, TwoRowTableByteForByte) {
    const BatchTable table = Table({{"", "Function Name", "Card No"}, {"1", "", ""}});
    const QByteArray expected = QByteArray::fromHex(
        "0b000000546f74616c20526f77733a"        // 11, "Total Rows:"
        "02000000"                              // R = 2
        "0e000000546f74616c20436f6c756d6e733a"  // 14, "Total Columns:"
        "03000000"                              // C = 3
        "00000000"                              // (0, 0): empty
        "0d00000046756e6374696f6e204e616d65"    // (0, 1): "Function Name"
        "0700000043617264204e6f"                // (0, 2): "Card No"
        "0100000031"                            // (1, 0): "1"
        "00000000"                              // (1, 1): empty
        "00000000");                            // (1, 2): empty
    EXPECT_EQ(EncodeBatchFile(table), expected);
}

TEST(BatchFile, FreshTableIs470Bytes) {
    // 470 bytes is the 41-byte head, plus 90 cell lengths of 4 bytes (360), plus "Function Name"
    // and "Card No" (13 + 7 = 20), plus "1" to "9" (9), plus "10" to "29" (20 × 2 = 40).
    const std::optional<QByteArray> bytes = EncodeBatchFile(FreshTable());
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), 470);
    // The first 41 bytes are the head alone: rows 30 (0x1e) and columns 3, each label preceded by
    // its length. The last 14 bytes are row 29: 4 + 2 for "29", then 4 + 4 for its two empty
    // cells.
    EXPECT_EQ(bytes->left(41), QByteArray::fromHex("0b000000546f74616c20526f77733a1e000000"
                                                   "0e000000546f74616c20436f6c756d6e733a03000000"));
    // Row 29: "29", then two empty cells.
    EXPECT_EQ(bytes->right(14), QByteArray::fromHex("02000000"
                                                    "3239"
                                                    "00000000"
                                                    "00000000"));
}

TEST(BatchFile, TextCopyEndsEveryCellWithATab) {
    // The text copy puts a tab after every cell, the last one included, and ends each row with CR
    // LF, so an empty cell is a lone tab; it has no head and no lengths.
    const BatchTable table = Table(
        {{"", "Function Name", "Card No", "Var1"}, {"1", "SET_V", "1", ""}, {"2", "", "", ""}});
    EXPECT_EQ(EncodeBatchTextCopy(table), QByteArray("\tFunction Name\tCard No\tVar1\t\r\n"
                                                     "1\tSET_V\t1\t\t\r\n"
                                                     "2\t\t\t\t\r\n"));
}

TEST(BatchFile, RoundTrips) {
    // The wide table holds the smallest 32-bit number as text, and also a cell with a tab, CR LF
    // and the byte 0xE9. Because cells are length-prefixed, these bytes need no escaping and must
    // come back unchanged.
    BatchTable wide = BatchTable::Blank(5, 12);
    wide.cell(0, 1) = "Function Name";
    wide.cell(0, 2) = "Card No";
    for (int c = 3; c < 12; ++c) wide.cell(0, c) = "Var" + QByteArray::number(c - 2);
    for (int r = 1; r < 5; ++r) wide.cell(r, 0) = QByteArray::number(r);
    wide.cell(1, 1) = "MP_CREATE";
    wide.cell(1, 2) = "1";
    wide.cell(1, 3) = "MP1";
    wide.cell(2, 1) = "RECTANGLE";
    wide.cell(2, 11) = "-2147483648";
    wide.cell(3, 1) = "MP_CLOSE";
    wide.cell(3, 5) = "tab\there\r\nand \xE9";

    // Blank(2, 3) is the smallest table the format allows and Blank(2, 64) the widest, as
    // AcceptsTheLimits and RefusesMalformedInput bear out.
    const BatchTable tables[] = {FreshTable(), wide, BatchTable::Blank(2, 3),
                                 BatchTable::Blank(2, 64)};
    for (const BatchTable& table : tables) {
        SCOPED_TRACE(table.columns);
        const std::optional<QByteArray> bytes = EncodeBatchFile(table);
        ASSERT_TRUE(bytes.has_value());
        const BatchFileDecoding decoded = DecodeBatchFile(*bytes);
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(decoded.table, table);
        // Bytes behind the last cell are ignored.
        EXPECT_EQ(DecodeBatchFile(*bytes + "behind the table").table, table);

        // The same read a cell at a time, straight from the bytes.
        const QByteArray behind = *bytes + "behind";
        // CheckBatchFile reports the same counts that decoding finds. The last field, 41, equals
        // the head's size, where the first cell's length begins.
        const BatchFileLayout layout = CheckBatchFile(behind);
        EXPECT_EQ(layout, (BatchFileLayout{BatchFileFault::None, table.rows, table.columns, 41}));
        // The reader yields cells in the same row-major order as table.cells. It stops after rows
        // × columns cells and gives empty arrays from then on, even though "behind" still follows.
        BatchCellReader cells(behind, layout);
        for (const QByteArray& cell : table.cells) EXPECT_EQ(cells.Next(), cell);
        EXPECT_TRUE(cells.Next().isEmpty());
        EXPECT_TRUE(cells.Next().isEmpty());
    }
}

TEST(BatchFile, LatinOneTextIsOneBytePerCharacter) {
    BatchTable table = BatchTable::Blank(2, 3);
    table.cell(1, 1) = QStringLiteral("caf\u00E9").toLatin1();
    const std::optional<QByteArray> bytes = EncodeBatchFile(table);
    ASSERT_TRUE(bytes.has_value());
    // Cell (1, 1) follows the head and four empty cells: length 4, then the bytes.
    EXPECT_EQ(bytes->mid(41 + 16, 8), QByteArray::fromHex("04000000636166e9"));
    const BatchFileDecoding decoded = DecodeBatchFile(*bytes);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.table.cell(1, 1), QByteArray("caf\xE9"));
    EXPECT_EQ(QString::fromLatin1(decoded.table.cell(1, 1)), QStringLiteral("caf\u00E9"));
}

TEST(BatchFile, RefusesMalformedInput) {
    struct Case {
        const char* name;
        QByteArray bytes;
        BatchFileFault fault;
    };
    // Six zero lengths, 24 bytes, make a complete body of empty cells for a 2 × 3 table. It is
    // appended where a case must fail on its counts rather than on missing cells.
    const QByteArray cells2x3 = QByteArray(6 * 4, '\0');
    // The cases walk the file in byte order: first label, row count, second label, column count,
    // then cells. Rows must lie in 2 to 32767 and columns in 3 to 64. A length field cut short is
    // MissingBytes, while a negative length or one reaching past the end is BadLength. In "cell
    // text eats the rest", the first cell takes 16 of the 20 following bytes and the last 4 give
    // the second cell length 0. The third cell then has no length bytes left, so the fault is
    // MissingBytes.
    const Case cases[] = {
        {"empty", QByteArray(), BatchFileFault::MissingBytes},
        {"three bytes", QByteArray::fromHex("0b0000"), BatchFileFault::MissingBytes},
        {"first label cut short", Int32LE(11) + "Total", BatchFileFault::BadLength},
        {"negative label length", Int32LE(-1) + "Total Rows:", BatchFileFault::BadLength},
        {"huge label length", Int32LE(0x7FFFFFFF) + "Total Rows:", BatchFileFault::BadLength},
        {"row count missing", Text("Total Rows:") + Int32LE(2).left(2),
         BatchFileFault::MissingBytes},
        {"one row", Head(1, 3) + QByteArray(12, '\0'), BatchFileFault::RowCount},
        {"no rows", Head(0, 3), BatchFileFault::RowCount},
        {"negative rows", Head(-2, 3) + cells2x3, BatchFileFault::RowCount},
        {"rows past the limit", Head(32768, 3), BatchFileFault::RowCount},
        {"huge rows", Head(0x7FFFFFFF, 3), BatchFileFault::RowCount},
        {"two columns", Head(2, 2) + QByteArray(16, '\0'), BatchFileFault::ColumnCount},
        {"negative columns", Head(2, -3) + cells2x3, BatchFileFault::ColumnCount},
        {"columns past the limit", Head(2, 65), BatchFileFault::ColumnCount},
        {"huge columns", Head(2, 0x7FFFFFFF), BatchFileFault::ColumnCount},
        {"second label past the end",
         Text("Total Rows:") + Int32LE(2) + Int32LE(100) + "Total Columns:",
         BatchFileFault::BadLength},
        {"no cells", Head(2, 3), BatchFileFault::MissingBytes},
        {"largest counts, few bytes", Head(32767, 64) + cells2x3, BatchFileFault::MissingBytes},
        {"last cell length cut short", Head(2, 3) + cells2x3.left(22),
         BatchFileFault::MissingBytes},
        {"cell length past the end", Head(2, 3) + QByteArray(20, '\0') + Int32LE(3) + "ab",
         BatchFileFault::BadLength},
        {"negative cell length", Head(2, 3) + Int32LE(-1) + QByteArray(20, '\0'),
         BatchFileFault::BadLength},
        {"huge cell length", Head(2, 3) + Int32LE(0x7FFFFFFF) + QByteArray(20, '\0'),
         BatchFileFault::BadLength},
        // A long text swallowing the lengths of the cells behind it.
        {"cell text eats the rest", Head(2, 3) + Int32LE(16) + QByteArray(20, '\0'),
         BatchFileFault::MissingBytes},
    };
    // On any fault the decoding holds a default table and CheckBatchFile a layout carrying only
    // the fault. A reader built from that layout yields nothing, so a faulty file gives no partial
    // table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchFileDecoding decoded = DecodeBatchFile(c.bytes);
        EXPECT_EQ(decoded.fault, c.fault);
        EXPECT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.table, BatchTable());
        const BatchFileLayout layout = CheckBatchFile(c.bytes);
        EXPECT_EQ(layout, BatchFileLayout{c.fault});
        EXPECT_TRUE(BatchCellReader(c.bytes, layout).Next().isEmpty());
    }
}

TEST(BatchFile, AcceptsTheLimits) {
    struct Case {
        int rows;
        int columns;
    };
    // There is one case at each inclusive limit: rows 2 and 32767, columns 3 and 64.
    const Case cases[] = {{2, 3}, {32767, 3}, {2, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
        const QByteArray bytes =
            Head(c.rows, c.columns) + QByteArray(4 * qsizetype{c.rows} * c.columns, '\0');
        const BatchFileDecoding decoded = DecodeBatchFile(bytes);
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(decoded.table, BatchTable::Blank(c.rows, c.columns));
        // Re-encoding the decoded blank table gives back the very same bytes, so the encoder
        // writes exactly the head and empty cells that decoding accepted.
        EXPECT_EQ(EncodeBatchFile(decoded.table), bytes);
    }
}

TEST(BatchFile, EncodesOnlyWhatItCanReadBack) {
    // Dropping one cell leaves 5 cells for a 2 × 3 table, so the cell count no longer matches rows
    // × columns.
    BatchTable mismatched = BatchTable::Blank(2, 3);
    mismatched.cells.pop_back();
    BatchTable oversized = BatchTable::Blank(2, 3);
    // One cell of kBatchFileMaxBytes bytes alone makes the encoding longer than kBatchFileMaxBytes
    // once the head and six length fields are added.
    oversized.cell(1, 1) = QByteArray(kBatchFileMaxBytes, 'x');
    // Each count is one step past a limit that decoding enforces: rows 1 and 32768, columns 2 and
    // 65. Encoding refuses them all, together with the mismatched and oversized tables.
    const BatchTable refused[] = {BatchTable::Blank(1, 3),
                                  BatchTable::Blank(32768, 3),
                                  BatchTable::Blank(2, 2),
                                  BatchTable::Blank(2, 65),
                                  mismatched,
                                  oversized};
    for (const BatchTable& table : refused) {
        EXPECT_FALSE(IsStorableBatchTable(table));
        EXPECT_EQ(EncodeBatchFile(table), std::nullopt);
    }
}

TEST(BatchFile, SaveNames) {
    struct Case {
        const char* chosen;
        std::optional<BatchFileNames> expected;
    };
    // A chosen name without an extension gets ".dat", and one ending in exactly ".dat", lower
    // case, is kept. Any other ending, a bare trailing dot, ".dat" followed by more, or an empty
    // name gives no names. The text copy is the same path with ".xls" in place of ".dat".
    const Case cases[] = {
        {"prog", BatchFileNames{"prog.dat", "prog.xls"}},
        {"/home/op/prog", BatchFileNames{"/home/op/prog.dat", "/home/op/prog.xls"}},
        {"/home/op/prog.dat", BatchFileNames{"/home/op/prog.dat", "/home/op/prog.xls"}},
        {"/home/op/archive.v1.dat",
         BatchFileNames{"/home/op/archive.v1.dat", "/home/op/archive.v1.xls"}},
        // A '.' in a folder name is no extension.
        {"/home/op/my.programs/prog",
         BatchFileNames{"/home/op/my.programs/prog.dat", "/home/op/my.programs/prog.xls"}},
        {"/home/op/my.programs/prog.dat",
         BatchFileNames{"/home/op/my.programs/prog.dat", "/home/op/my.programs/prog.xls"}},
        {"/home/op/prog.DAT", std::nullopt},
        {"/home/op/prog.Dat", std::nullopt},
        {"/home/op/prog.txt", std::nullopt},
        {"/home/op/prog.xls", std::nullopt},
        {"/home/op/prog.", std::nullopt},
        {"/home/op/prog.dat.bak", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(BatchFileNamesFor(QString::fromUtf8(c.chosen)), c.expected);
    }
}

TEST(BatchFile, MessageTexts) {
    // Lines within a message are separated by CR LF.
    const MessageRequest s1 = InvalidExtensionMessage();
    EXPECT_EQ(s1.text, QStringLiteral("Invalid file extension!\r\n"
                                      "Only '.dat'- extension is allowed.\r\n"
                                      "File has not been saved!"));
    EXPECT_EQ(s1.title, QStringLiteral("Invalid Extension Name"));
    EXPECT_EQ(s1.buttons, MsgButtons::Ok);
    EXPECT_EQ(s1.icon, MsgIcon::Critical);

    const MessageRequest invalid = InvalidBatchFileMessage();
    EXPECT_EQ(invalid.text, QStringLiteral("The file is not a valid batch file!"));
    EXPECT_EQ(invalid.title, QString());
    EXPECT_EQ(invalid.buttons, MsgButtons::Ok);
    EXPECT_EQ(invalid.icon, MsgIcon::Critical);

    // The save-failure text names the path, then puts the description on its own line after "!"
    // and CR LF.
    const MessageRequest failed = SaveFailedMessage({"/tmp/x/prog.dat", "Permission denied"});
    EXPECT_EQ(failed.text, QStringLiteral("Could not write /tmp/x/prog.dat!\r\nPermission denied"));
    EXPECT_EQ(failed.title, QString());
    EXPECT_EQ(failed.buttons, MsgButtons::Ok);
    EXPECT_EQ(failed.icon, MsgIcon::Critical);
}

// ReadWholeFile refuses anything that is not a regular file, including a FIFO and /dev/zero, which
// never ends. The bound is inclusive, so the 10-byte file passes with 10 and fails with 9, and a
// refused read returns no bytes.
TEST(BatchFile, ReadsRegularFilesWithinTheBound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("file.dat");
    WriteAll(file, "0123456789");
    const QString pipe = dir.filePath("pipe.dat");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    struct Case {
        const char* name;
        QString path;
        qsizetype maxBytes;
        FileReadFault fault;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"whole file", file, 100, FileReadFault::None, "0123456789"},
        {"exactly the bound", file, 10, FileReadFault::None, "0123456789"},
        {"one byte over the bound", file, 9, FileReadFault::TooLarge, {}},
        {"absent", dir.filePath("absent.dat"), 100, FileReadFault::CannotOpen, {}},
        {"folder", dir.path(), 100, FileReadFault::NotRegularFile, {}},
        // A pipe without a writer would block an ordinary open.
        {"pipe", pipe, 100, FileReadFault::NotRegularFile, {}},
        {"device", "/dev/zero", 100, FileReadFault::NotRegularFile, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileReading read = ReadWholeFile(c.path, c.maxBytes);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.bytes, c.bytes);
        // A description is filled only for CannotOpen; every other fault, and success, carries an
        // empty one.
        EXPECT_EQ(read.description.isEmpty(), c.fault != FileReadFault::CannotOpen);
    }
}

// An empty QString means success. The writes shrink the file and then empty it, and the final
// listing shows only prog.dat, so no temporary file is left beside it.
TEST(BatchFile, AtomicWriteReplacesTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("prog.dat");
    EXPECT_EQ(WriteFileAtomically(path, "first"), QString());
    EXPECT_EQ(ReadAll(path), QByteArray("first"));
    EXPECT_EQ(WriteFileAtomically(path, "second, longer"), QString());
    EXPECT_EQ(ReadAll(path), QByteArray("second, longer"));
    EXPECT_EQ(WriteFileAtomically(path, ""), QString());
    EXPECT_EQ(ReadAll(path), QByteArray());
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"prog.dat"});

    // The old file's permissions stay.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_EQ(WriteFileAtomically(path, "third"), QString());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask 07777 keeps the permission, set-id and sticky bits and drops the file type, so the
    // 0640 set before the write must survive the replacement.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // A link stays a link; the file it names gets the bytes.
    const QString link = dir.filePath("link.dat");
    ASSERT_TRUE(QFile::link(path, link));
    // Writing through the link replaces the file it names, not the link itself. The listing then
    // holds both names and nothing else.
    EXPECT_EQ(WriteFileAtomically(link, "through the link"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(path), QByteArray("through the link"));
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"link.dat", "prog.dat"}));
}

TEST(BatchFile, AtomicWriteFollowsLinksAndReplacesOnlyRegularFiles) {
    // What the chain of links ends in: the file "end".
    enum class End { Regular, Missing, Pipe, Device, Folder };
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // name, what it names
        End end;
        const char* written;  // the name given to the write
        const char* error;    // the empty text when the write succeeds
    };
    // A success creates or replaces "end" through any chain of links, and a chain ending in
    // nothing creates "end" as a regular file. Pipes and devices fail with "Operation not
    // supported", a folder with "Is a directory", and links in a circle with "Too many levels of
    // symbolic links".
    const Case cases[] = {
        {"regular file", {}, End::Regular, "end", ""},
        {"link", {{"a.dat", "end"}}, End::Regular, "a.dat", ""},
        {"chain of links", {{"a.dat", "b.dat"}, {"b.dat", "end"}}, End::Regular, "a.dat", ""},
        {"chain of links, one absolute",
         {{"a.dat", "/b.dat"}, {"b.dat", "end"}},
         End::Regular,
         "a.dat",
         ""},
        {"chain of links to a new file",
         {{"a.dat", "b.dat"}, {"b.dat", "end"}},
         End::Missing,
         "a.dat",
         ""},
        {"pipe", {}, End::Pipe, "end", "Operation not supported"},
        {"link to a pipe", {{"a.dat", "end"}}, End::Pipe, "a.dat", "Operation not supported"},
        {"chain of links to a pipe",
         {{"a.dat", "b.dat"}, {"b.dat", "end"}},
         End::Pipe,
         "a.dat",
         "Operation not supported"},
        {"device", {}, End::Device, "end", "Operation not supported"},
        {"link to a device", {{"a.dat", "end"}}, End::Device, "a.dat", "Operation not supported"},
        {"link to a folder", {{"a.dat", "end"}}, End::Folder, "a.dat", "Is a directory"},
        {"links in a circle",
         {{"a.dat", "b.dat"}, {"b.dat", "a.dat"}},
         End::Missing,
         "a.dat",
         "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so names such as "end" and "a.dat" never collide between
        // cases.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString end = dir.filePath("end");
        const QByteArray nativeEnd = QFile::encodeName(end);
        switch (c.end) {
            case End::Regular:
                WriteAll(end, "old");
                break;
            case End::Missing:
                break;
            case End::Pipe:
                ASSERT_EQ(::mkfifo(nativeEnd.constData(), 0600), 0);
                break;
            case End::Device:
                // A node of the null device in the test's own folder; where
                // no node can be made, the case is left out.
                if (::mknod(nativeEnd.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) continue;
                break;
            case End::Folder:
                ASSERT_TRUE(QDir().mkdir(end));
                break;
        }
        // The expected listing starts with "end" unless nothing is made there, then gains each
        // link's name. It is sorted because FolderEntries sorts by name.
        QStringList entries = c.end == End::Missing ? QStringList() : QStringList{"end"};
        for (const auto& [name, target] : c.links) {
            const QByteArray text =
                target[0] == '/' ? QFile::encodeName(dir.filePath(target + 1)) : QByteArray(target);
            ASSERT_EQ(::symlink(text.constData(), QFile::encodeName(dir.filePath(name))), 0);
            entries << name;
        }
        entries.sort();

        // The expected text is empty for a success, and an empty QString compares equal to the
        // null one returned on success.
        EXPECT_EQ(WriteFileAtomically(dir.filePath(c.written), "new"),
                  QString::fromLatin1(c.error));

        // The links stay links, the end is what it was unless it was written,
        // and no temporary file is left.
        for (const auto& [name, target] : c.links)
            EXPECT_TRUE(QFileInfo(dir.filePath(name)).isSymLink()) << name;
        struct stat info {};
        // lstat examines the name "end" itself without following links.
        const int found = ::lstat(nativeEnd.constData(), &info);
        // An empty error text marks a case where the write must succeed. Then "end" must be a
        // regular file holding "new", and a newly created "end" joins the expected listing.
        if (*c.error == '\0') {
            EXPECT_EQ(found, 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(ReadAll(end), QByteArray("new"));
            if (c.end == End::Missing) {
                entries << "end";
                entries.sort();
            }
        } else if (c.end == End::Missing) {
            EXPECT_NE(found, 0);
        } else {
            // Otherwise the pipe, device or folder must still be there with the same type, and the
            // device with the same device number.
            EXPECT_EQ(found, 0);
            switch (c.end) {
                case End::Pipe:
                    EXPECT_TRUE(S_ISFIFO(info.st_mode));
                    break;
                case End::Device:
                    EXPECT_TRUE(S_ISCHR(info.st_mode));
                    EXPECT_EQ(info.st_rdev, makedev(1, 3));
                    break;
                case End::Folder:
                    EXPECT_TRUE(S_ISDIR(info.st_mode));
                    break;
                default:
                    break;
            }
        }
        // Nothing but the expected names may remain, so neither a failed nor a successful write
        // leaves a temporary file.
        EXPECT_EQ(FolderEntries(dir.path()), entries);
    }
}

TEST(BatchFile, FailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // The target is a folder: nothing can replace it.
    const QString folder = dir.filePath("prog.dat");
    ASSERT_TRUE(QDir().mkdir(folder));
    // A folder cannot be replaced by a file, so the write reports an error and the folder stays.
    EXPECT_FALSE(WriteFileAtomically(folder, "new").isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // The file-size limit stops the write half-way, also for root.
    const QString path = dir.filePath("old.dat");
    WriteAll(path, "the old file");
    // The file-size soft limit is cut to 16 bytes and SIGXFSZ is ignored. Writing the 1000 bytes
    // then fails with EFBIG, reported as "File too large", instead of the signal ending the test
    // process. The limit and the handler are restored right after the write, before any
    // expectation can stop the test.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString error = WriteFileAtomically(path, QByteArray(1000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(error, QStringLiteral("File too large"));
    // The failed write leaves the old 12-byte content in place.
    EXPECT_EQ(ReadAll(path), QByteArray("the old file"));

    // No temporary file is left behind.
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"old.dat", "prog.dat"}));
}

TEST(BatchFile, SavesAndOpensBothFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A chosen name without an extension gives prog.dat and prog.xls in the same folder.
    const std::optional<BatchFileNames> names = BatchFileNamesFor(dir.filePath("prog"));
    ASSERT_TRUE(names.has_value());
    BatchTable table = FreshTable();
    table.cell(1, 1) = "SET_V";
    table.cell(1, 2) = "1";

    // nullopt means both files were written.
    EXPECT_EQ(WriteBatchFiles(*names, table), std::nullopt);
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"prog.dat", "prog.xls"}));
    // The ".dat" is the fresh table's 470 bytes plus five for "SET_V" and one for "1". The ".xls"
    // starts with the header row and rows 1 and 2, which take 25 + 12 + 6 = 43 bytes.
    EXPECT_EQ(ReadAll(names->table).size(), 470 + 5 + 1);
    EXPECT_EQ(ReadAll(names->textCopy).left(43),
              QByteArray("\tFunction Name\tCard No\t\r\n1\tSET_V\t1\t\r\n2\t\t\t\r\n"));

    // ReadBatchFile returns the raw bytes with their checked layout, and decoding those bytes
    // gives back the saved table.
    const BatchFileOpening opened = ReadBatchFile(names->table);
    EXPECT_EQ(opened.fault, BatchOpenFault::None);
    EXPECT_EQ(opened.layout.rows, 30);
    EXPECT_EQ(opened.layout.columns, 3);
    EXPECT_EQ(DecodeBatchFile(opened.bytes).table, table);
}

TEST(BatchFile, OpenFailures) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString truncated = dir.filePath("truncated.dat");
    WriteAll(truncated, Head(2, 3) + QByteArray(20, '\0'));
    const QString empty = dir.filePath("empty.dat");
    WriteAll(empty, QByteArray());

    struct Case {
        const char* name;
        QString path;
        BatchOpenFault fault;
    };
    // A folder is reported as NotBatchFile, not CannotOpen. The truncated file has the head of a 2
    // × 3 table but only five of its six cells. On any fault the bytes are empty and the layout is
    // the default.
    const Case cases[] = {
        {"absent", dir.filePath("absent.dat"), BatchOpenFault::CannotOpen},
        {"truncated", truncated, BatchOpenFault::NotBatchFile},
        {"empty", empty, BatchOpenFault::NotBatchFile},
        {"folder", dir.path(), BatchOpenFault::NotBatchFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchFileOpening opened = ReadBatchFile(c.path);
        EXPECT_EQ(opened.fault, c.fault);
        EXPECT_EQ(opened.bytes, QByteArray());
        EXPECT_EQ(opened.layout, BatchFileLayout{});
    }
}

TEST(BatchFile, FailedSaveNamesTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BatchTable table = FreshTable();

    // The ".dat" cannot be written: the ".xls" is not written either.
    const BatchFileNames blocked{dir.filePath("a.dat"), dir.filePath("a.xls")};
    // A folder at the ".dat" path makes its write fail. The failure names the ".dat", and no
    // ".xls" is made.
    ASSERT_TRUE(QDir().mkdir(blocked.table));
    std::optional<BatchSaveFailure> failure = WriteBatchFiles(blocked, table);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path, blocked.table);
    EXPECT_FALSE(failure->description.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(blocked.textCopy));

    // The ".xls" cannot be written: the ".dat" is.
    const BatchFileNames copyBlocked{dir.filePath("b.dat"), dir.filePath("b.xls")};
    ASSERT_TRUE(QDir().mkdir(copyBlocked.textCopy));
    // With a folder at the ".xls" path, the ".dat" is still written in full, 470 bytes, and the
    // failure names the ".xls".
    failure = WriteBatchFiles(copyBlocked, table);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path, copyBlocked.textCopy);
    EXPECT_EQ(ReadAll(copyBlocked.table).size(), 470);

    // A table no batch file can hold.
    failure = WriteBatchFiles({dir.filePath("c.dat"), dir.filePath("c.xls")},
                              BatchTable::Blank(32768, 3));
    // A table of 32768 rows is refused with a fixed description before any file is made.
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->description, QStringLiteral("The table is too large for a batch file."));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("c.dat")));
}
