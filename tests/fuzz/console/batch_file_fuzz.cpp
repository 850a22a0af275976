// Fuzz target: the batch-file reader, and the block check over what it reads.
//
// Properties: a refused input yields no table; an accepted one has counts
// within the limits, one text per cell and texts that fit the input; the
// table written again reads back the same; the text copy holds every cell
// and its separators; the block check over the table's rows names a row of
// the table or none.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "command_table/batch_file.h"
#include "command_table/batch_run.h"

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const BatchFileDecoding decoded = DecodeBatchFile(input);
    if (!decoded.ok()) {
        Require(decoded.table == BatchTable(), "a refused input yields no table");
        return 0;
    }

    const BatchTable& table = decoded.table;
    Require(table.rows >= kBatchMinRows && table.rows <= kBatchMaxRows, "row count in bounds");
    Require(table.columns >= kBatchMinColumns && table.columns <= kBatchMaxColumns,
            "column count in bounds");
    Require(table.cells.size() == static_cast<std::size_t>(table.rows) * table.columns,
            "one text per cell");
    qsizetype textBytes = 0;
    for (const QByteArray& cell : table.cells) textBytes += cell.size();
    // Two label lengths, two counts and one length per cell precede the texts.
    Require(16 + 4 * static_cast<qsizetype>(table.cells.size()) + textBytes <= input.size(),
            "the texts fit the input");

    // Written again, the table reads back the same; the writer adds at most
    // the two labels the reader skipped.
    const std::optional<QByteArray> bytes = EncodeBatchFile(table);
    if (input.size() + 25 <= kBatchFileMaxBytes)
        Require(bytes.has_value(), "the table is storable");
    if (bytes) {
        const BatchFileDecoding again = DecodeBatchFile(*bytes);
        Require(again.ok() && again.table == table, "decode(encode(decode(x))) == decode(x)");
        Require(EncodeBatchFile(again.table) == bytes, "encoding is stable");
    }

    const QByteArray copy = EncodeBatchTextCopy(table);
    Require(copy.size() == textBytes + qsizetype{table.rows} * (table.columns + 2),
            "the text copy holds every cell, a tab behind each and CR LF per row");

    std::vector<BatchCheckRow> rows;
    for (int r = 1; r < table.rows; ++r) {
        rows.push_back({QString::fromLatin1(table.cell(r, 1)),
                        table.columns > 3 ? QString::fromLatin1(table.cell(r, 3)) : QString()});
    }
    const BatchCheckResult check = CheckBatchBlocks(rows);
    Require(check.row >= 0 && check.row <= static_cast<int>(rows.size()), "the check names a row");
    Require(check.message.has_value() == (check.row != 0), "a message comes with its row");
    Require(check.send || check.message.has_value(), "a stop comes with a message");
    if (check.message) Require(!check.box.text.isEmpty(), "a message has its text");
    return 0;
}
