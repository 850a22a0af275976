// Fuzz target: the batch-file reader, and the block check over what it reads.
//
// Properties: a refused input yields no table, no counts and no cell, from
// the decoder and from the check with its cell reader alike; the check and
// the cell reader give the decoded table's counts and cells; an accepted
// input has counts within the limits, one text per cell and texts that fit
// the input; the table written again reads back the same; the text copy
// holds every cell and its separators; the block check over the table's rows
// names a row of the table or none.
#include <cstdint>
#include <vector>

#include "command_table/batch_file.h"
#include "command_table/batch_run.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const BatchFileDecoding decoded = DecodeBatchFile(input);
    const BatchFileLayout layout = CheckBatchFile(input);
    FUZZ_CHECK(layout.fault == decoded.fault, "the check refuses what the decoder refuses");
    if (!decoded.ok()) {
        FUZZ_CHECK(decoded.table == BatchTable(), "a refused input yields no table");
        FUZZ_CHECK(layout == BatchFileLayout{decoded.fault}, "a refused input has no counts");
        FUZZ_CHECK(BatchCellReader(input, layout).Next().isEmpty(),
                   "no cell is read from a refused input");
        return 0;
    }

    const BatchTable& table = decoded.table;
    FUZZ_CHECK(layout.rows == table.rows && layout.columns == table.columns,
               "the check gives the table's counts");
    FUZZ_CHECK(layout.firstCell >= 16 && layout.firstCell <= input.size(),
               "the first cell lies behind the head");
    BatchCellReader cells(input, layout);
    bool sameCells = true;
    for (const QByteArray& cell : table.cells) sameCells = sameCells && cells.Next() == cell;
    FUZZ_CHECK(sameCells && cells.Next().isEmpty(), "the cell reader gives the decoded cells");
    FUZZ_CHECK(table.rows >= kBatchMinRows && table.rows <= kBatchMaxRows, "row count in bounds");
    FUZZ_CHECK(table.columns >= kBatchMinColumns && table.columns <= kBatchMaxColumns,
               "column count in bounds");
    FUZZ_CHECK(table.cells.size() == static_cast<std::size_t>(table.rows) * table.columns,
               "one text per cell");
    qsizetype textBytes = 0;
    for (const QByteArray& cell : table.cells) textBytes += cell.size();
    // Two label lengths, two counts and one length per cell precede the texts.
    FUZZ_CHECK(16 + 4 * static_cast<qsizetype>(table.cells.size()) + textBytes <= input.size(),
               "the texts fit the input");

    // Written again, the table reads back the same; the writer adds at most
    // the two labels the reader skipped.
    const std::optional<QByteArray> bytes = EncodeBatchFile(table);
    if (input.size() + 25 <= kBatchFileMaxBytes)
        FUZZ_CHECK(bytes.has_value(), "the table is storable");
    if (bytes) {
        const BatchFileDecoding again = DecodeBatchFile(*bytes);
        FUZZ_CHECK(again.ok() && again.table == table, "decode(encode(decode(x))) == decode(x)");
        FUZZ_CHECK(EncodeBatchFile(again.table) == bytes, "encoding is stable");
    }

    const QByteArray copy = EncodeBatchTextCopy(table);
    FUZZ_CHECK(copy.size() == textBytes + qsizetype{table.rows} * (table.columns + 2),
               "the text copy holds every cell, a tab behind each and CR LF per row");

    std::vector<BatchCheckRow> rows;
    for (int r = 1; r < table.rows; ++r) {
        rows.push_back({QString::fromLatin1(table.cell(r, 1)),
                        table.columns > 3 ? QString::fromLatin1(table.cell(r, 3)) : QString()});
    }
    const BatchCheckResult check = CheckBatchBlocks(rows);
    FUZZ_CHECK(check.row >= 0 && check.row <= static_cast<int>(rows.size()),
               "the check names a row");
    FUZZ_CHECK(check.message.has_value() == (check.row != 0), "a message comes with its row");
    FUZZ_CHECK(check.send || check.message.has_value(), "a stop comes with a message");
    if (check.message) FUZZ_CHECK(!check.box.text.isEmpty(), "a message has its text");
    return 0;
}
