// The repeatability table of a legacy Access "methods.mdb", read through mdbtools. Only the helper
// "kestro-mdb" runs this: mdbtools trusts the file, and a damaged one can crash it.
#include "AccessReader.h"
#include "MethodsColumns.h"

#include <glib.h> // before mdbtools.h, which uses its types
#include <mdbtools.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kestro {
namespace {

// These RAII owners release the mdbtools handle and table on every throw below. Table is declared
// after Handle, so the table is freed before the handle is closed.
struct Handle {
    MdbHandle* h = nullptr;
    ~Handle() {
        if (h) mdb_close(h);
    }
};
struct Table {
    MdbTableDef* t = nullptr;
    ~Table() {
        if (t) mdb_free_tabledef(t);
    }
};

// A size that is a multiple of 4096 also passes the checks below, since 4096 is twice 2048.
constexpr std::uintmax_t kJet3Page = 2048; // Jet 4 and later use 4096, a multiple

bool SameName(const char* a, const char* b) {
    return g_ascii_strcasecmp(a, b) == 0;
}

// Numbers come as text in the C locale or, under another locale, with a decimal comma. An empty
// cell (NULL) is no number.
bool ParseNumber(std::string s, double& v) {
    // Commas become dots, so "1,5" and "1.5" both give 1.5, and from_chars ignores the locale. The
    // whole text must be consumed, so "1.5x" and "" both fail.
    std::replace(s.begin(), s.end(), ',', '.');
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

std::vector<RepeatabilityRow> ReadAccessRows(const std::filesystem::path& file) {
    const std::string where = file.string() + ": ";
    // mdbtools trusts the page structure; a file cut short of whole pages is refused before it.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw MethodsDbError(where + "cannot open the Access database");
    // The file needs at least two pages and a whole number of pages. For example, 6144 bytes
    // passes, while 5000 or 2048 is refused before mdb_open sees the file.
    if (size < 2 * kJet3Page || size % kJet3Page != 0)
        throw MethodsDbError(where + "not a whole Access database (" + std::to_string(size) + " bytes)");
    Handle mdb;
    mdb.h = mdb_open(file.c_str(), MDB_NOFLAGS);
    if (!mdb.h) throw MethodsDbError(where + "cannot open the Access database");
    if (!mdb_read_catalog(mdb.h, MDB_TABLE)) throw MethodsDbError(where + "cannot read the Access catalog");
    // The name is a writable array because mdb_read_table_by_name takes a non-const name.
    char name[] = "methods";
    Table table;
    table.t = mdb_read_table_by_name(mdb.h, name, MDB_TABLE);
    if (!table.t) throw MethodsDbError(where + "no table \"methods\"");
    if (!mdb_read_columns(table.t)) throw MethodsDbError(where + "cannot read the columns of \"methods\"");

    // Each column buffer gets bind_size bytes plus one, and the reads below never look past
    // bind_size.
    const std::size_t bindSize = mdb.h->bind_size;
    std::vector<std::unique_ptr<char[]>> buffers;
    std::vector<int> lengths(methodsdb::kColumns.size(), 0);
    // Columns are found by case-insensitive name in the order of methodsdb::kColumns, not by table
    // position. The search does not stop early, so if a name occurs twice the last match wins.
    for (std::size_t k = 0; k < methodsdb::kColumns.size(); ++k) {
        int found = -1;
        for (unsigned i = 0; i < table.t->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table.t->columns, i));
            if (SameName(col->name, methodsdb::kColumns[k])) found = static_cast<int>(i);
        }
        if (found < 0)
            throw MethodsDbError(where + "table \"methods\" has no column \"" + methodsdb::kColumns[k] +
                                 "\"");
        buffers.push_back(std::make_unique<char[]>(bindSize + 1));
        // mdbtools numbers bound columns from 1, hence found + 1. Each fetch writes the cell's
        // length into lengths[k].
        mdb_bind_column(table.t, found + 1, buffers.back().get(), &lengths[k]);
    }

    std::vector<RepeatabilityRow> rows;
    mdb_rewind_table(table.t);
    while (mdb_fetch_row(table.t)) {
        // Reading stops with an error at kMaxRows rows instead of growing without limit.
        if (rows.size() >= methodsdb::kMaxRows) throw MethodsDbError(where + "too many rows in \"methods\"");
        auto text = [&](std::size_t k) {
            // A negative length counts as 0 and a length above bindSize is capped. strnlen then
            // stops at the first zero byte, so the text never runs past the buffer.
            std::size_t n =
                std::min<std::size_t>(static_cast<std::size_t>(std::max(lengths[k], 0)), bindSize);
            return std::string(buffers[k].get(), strnlen(buffers[k].get(), n));
        };
        RepeatabilityRow r;
        r.Element = text(0);
        r.Object = text(1);
        // Columns 2 to 14 must all hold numbers. The first empty or non-numeric cell stops the
        // read with its 1-based row number and column name.
        for (int k = 2; k < 15; ++k) {
            double v = 0;
            const std::string cell = text(static_cast<std::size_t>(k));
            if (!ParseNumber(cell, v))
                throw MethodsDbError(where + "row " + std::to_string(rows.size() + 1) + ": \"" +
                                     methodsdb::kColumns[static_cast<std::size_t>(k)] + "\" is " +
                                     (cell.empty() ? "empty" : "not a number: \"" + cell + "\""));
            methodsdb::SetNumber(r, k, v);
        }
        rows.push_back(std::move(r));
    }
    // The rows are checked as a whole only after all of them are read. Any error from that check
    // reaches the caller as thrown.
    CheckRepeatabilityRows(rows, file);
    return rows;
}

} // namespace

std::vector<RepeatabilityRow> ReadAccessMethodsInProcess(const std::filesystem::path& file) {
    return ReadAccessRows(file);
}

// Exactly one argument is required. Otherwise usage goes to stderr with exit code 2, which is
// distinct from kAccessReaderRefused.
int RunAccessReader(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: kestro-mdb FILE\n", stderr);
        return 2;
    }
    try {
        const std::string csv = FormatMethodsCsv(ReadAccessMethodsInProcess(argv[1]));
        std::fwrite(csv.data(), 1, csv.size(), stdout);
        // A failed flush of the CSV is reported as kAccessReaderRefused instead of 0.
        return std::fflush(stdout) == 0 ? 0 : kAccessReaderRefused;
    } catch (const std::exception& e) {
        // The reason goes to stdout, apart from mdbtools' own output on stderr, so the caller
        // reads it as the first line of standard output.
        std::fputs(e.what(), stdout);
        std::fflush(stdout);
        return kAccessReaderRefused;
    }
}

} // namespace kestro
