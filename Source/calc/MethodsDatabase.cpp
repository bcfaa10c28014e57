/*
 * Reads, checks and writes the repeatability table. The first bytes of a file choose the SQLite or
 * the Access reader. Rows from a database and lines of the CSV source both go through
 * CheckRepeatabilityRow and the same duplicate check on element and object. FormatMethodsCsv
 * writes the fixed header and the rows back as text that ParseMethodsCsv accepts.
 * LoadMethodsDbFile does not throw: it turns a missing file or any exception into a translated
 * message in MethodsDbLoad.
 */
#include "MethodsDatabase.h"

#include "MethodsColumns.h"
#include "common/FileIO.h"
#include "common/Json.h"
#include "common/TextDecoding.h"
#include "common/Translate.h"

#include <charconv>
#include <cmath>
#include <set>
#include <utility>

namespace kestro {
namespace {

// Splits one CSV line; fields may be quoted with "" for a quote inside.
std::vector<std::string> SplitCsv(std::string_view line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char ch = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote, and the index skips the
            // second one. For example, "a""b" reads as a"b.
            if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cur += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                cur += ch;
            }
        } else if (ch == '"') {
            // A quote outside quotes only switches quoting on and is not kept, so a quote may also
            // open in mid-field. For example, ab"c,d" reads as one field, abc,d.
            quoted = true;
        } else if (ch == ',') {
            // Commas split fields only outside quotes. Each field is trimmed of blanks, including
            // blanks that were inside quotes at either end.
            out.push_back(std::string(TrimBlanks(cur)));
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // The last field is pushed after the loop, so an empty line gives one empty field and a
    // trailing comma gives an empty last field.
    out.push_back(std::string(TrimBlanks(cur)));
    return out;
}

} // namespace

MethodsDbKind DetectMethodsDb(std::string_view b) {
    // SQLite files begin with a 16-byte header string whose last byte is a NUL. On a shorter
    // input, substr returns fewer bytes, so the comparison fails.
    if (b.substr(0, 16) == std::string_view("SQLite format 3\0", 16)) return MethodsDbKind::SQLite;
    // Jet and ACE files carry their format name at offset 4. The size check keeps substr(4, 15)
    // from throwing on input shorter than four bytes.
    if (b.size() >= 19 && (b.substr(4, 15) == "Standard Jet DB" || b.substr(4, 15) == "Standard ACE DB"))
        return MethodsDbKind::Access;
    return MethodsDbKind::Unknown;
}

std::vector<RepeatabilityRow> ReadMethodsDb(const std::filesystem::path& file) {
    // Regular files only: the database libraries would block on a named pipe.
    std::string head;
    try {
        // Thirty-two bytes cover both signatures. A read failure is rethrown as MethodsDbError, so
        // callers catch a single type.
        head = ReadFileBytes(file, 32);
    } catch (const FileError& e) {
        throw MethodsDbError(e.what());
    }
    switch (DetectMethodsDb(head)) {
    case MethodsDbKind::SQLite:
        return ReadSqliteMethods(file);
    case MethodsDbKind::Access:
        return ReadAccessMethods(file);
    case MethodsDbKind::Unknown:
        break;
    }
    throw MethodsDbError(file.string() + ": neither an SQLite nor an Access database");
}

std::string CheckRepeatabilityRow(const RepeatabilityRow& r) {
    if (r.Element.empty()) return "the element is empty";
    if (r.Object.empty()) return "the object is empty";
    // Columns 2..14 are c1..c5, d1..d4 and delta1..delta4. A NaN or infinity fails isfinite, a
    // negative value fails the second test, and the message names the column through kColumns.
    for (int k = 2; k < 15; ++k)
        if (!std::isfinite(methodsdb::GetNumber(r, k)) || methodsdb::GetNumber(r, k) < 0)
            return std::string("\"") + methodsdb::kColumns[static_cast<std::size_t>(k)] +
                   "\" must be a number of at least 0";
    // The bounds must strictly ascend, so c1..c5 of 1, 2, 2, 3, 4 fail at the equal pair.
    for (int k = 0; k < 4; ++k)
        if (!(r.c[static_cast<std::size_t>(k)] < r.c[static_cast<std::size_t>(k) + 1]))
            return "the bounds c1..c5 must ascend";
    return {};
}

namespace {

// Element and object pairs seen so far: a second row of a pair could never be looked up.
class KeySet {
public:
    // emplace reports false when the pair is already present. The comparison is exact and
    // case-sensitive.
    bool add(const RepeatabilityRow& r) { return keys_.emplace(r.Element, r.Object).second; }

private:
    std::set<std::pair<std::string, std::string>> keys_;
};

} // namespace

void CheckRepeatabilityRows(const std::vector<RepeatabilityRow>& rows, const std::filesystem::path& file) {
    KeySet keys;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string where = file.string() + ": row " + std::to_string(i + 1) + ": ";
        // Checking stops at the first bad row; rows are counted from 1 in the message.
        if (auto bad = CheckRepeatabilityRow(rows[i]); !bad.empty()) throw MethodsDbError(where + bad);
        if (!keys.add(rows[i]))
            throw MethodsDbError(where + rows[i].Element + " / " + rows[i].Object + " is listed twice");
    }
}

std::vector<RepeatabilityRow> ParseMethodsCsv(std::string_view text) {
    std::vector<RepeatabilityRow> rows;
    KeySet keys;
    bool header = false;
    int lineNo = 0;
    std::size_t pos = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3; // a byte-order mark from a spreadsheet
    while (pos < text.size()) {
        // The last line needs no newline: end becomes the text size, and pos then passes the end
        // and stops the loop.
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        const std::string trimmed(TrimBlanks(line));
        // Blank lines and lines starting with # (after leading blanks) are skipped but still
        // counted, so lineNo matches the file's own line numbering.
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const auto f = SplitCsv(line);
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        // The first line that is not a comment must match the header field for field, after
        // trimming; data lines are read only after it.
        if (!header) {
            bool ok = f.size() == methodsdb::kColumns.size();
            for (std::size_t k = 0; ok && k < f.size(); ++k)
                ok = f[k] == methodsdb::kColumns[k];
            if (!ok)
                throw MethodsDbError(where +
                                     "the header must be Element,Object,c1..c5,d1..d4,delta1..delta4");
            header = true;
            continue;
        }
        if (f.size() != methodsdb::kColumns.size())
            throw MethodsDbError(where + "15 fields expected, " + std::to_string(f.size()) + " found");
        if (rows.size() >= methodsdb::kMaxRows) throw MethodsDbError(where + "too many rows");
        RepeatabilityRow r;
        r.Element = f[0];
        r.Object = f[1];
        for (int k = 2; k < 15; ++k) {
            const std::string& s = f[static_cast<std::size_t>(k)];
            double v = 0;
            // from_chars reads "." whatever the locale. The whole field must be consumed, so 1.5x
            // fails because parsing stops at the x.
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            if (s.empty() || ec != std::errc() || p != s.data() + s.size())
                throw MethodsDbError(where + "\"" + methodsdb::kColumns[static_cast<std::size_t>(k)] +
                                     "\" is not a number: \"" + s + "\"");
            methodsdb::SetNumber(r, k, v);
        }
        // Each line is checked as soon as it is parsed, so the first bad or repeated line stops
        // reading.
        if (auto bad = CheckRepeatabilityRow(r); !bad.empty()) throw MethodsDbError(where + bad);
        if (!keys.add(r)) throw MethodsDbError(where + r.Element + " / " + r.Object + " is listed twice");
        rows.push_back(std::move(r));
    }
    // An empty text, or one holding only comments, fails here even though no line in it is bad.
    if (!header) throw MethodsDbError("the table has no header line");
    return rows;
}

std::string FormatMethodsCsv(const std::vector<RepeatabilityRow>& rows) {
    std::string out;
    for (std::size_t k = 0; k < methodsdb::kColumns.size(); ++k)
        out += (k ? "," : "") + std::string(methodsdb::kColumns[k]);
    out += "\n";
    auto field = [](const std::string& s) {
        // Only fields containing a comma or a quote are quoted, with inner quotes doubled, which
        // is the form SplitCsv undoes.
        if (s.find_first_of(",\"") == std::string::npos) return s;
        std::string q = "\"";
        for (char c : s)
            q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q + "\"";
    };
    for (const auto& r : rows) {
        out += field(r.Element) + "," + field(r.Object);
        for (int k = 2; k < 15; ++k)
            out += "," + JsonNumber(methodsdb::GetNumber(r, k)); // shortest text that reads back exactly
        out += "\n";
    }
    return out;
}

MethodsDbLoad LoadMethodsDb(const std::filesystem::path& archiveFolder) {
    return LoadMethodsDbFile(archiveFolder / kMethodsDbName);
}

MethodsDbLoad LoadMethodsDbFile(const std::filesystem::path& file) {
    std::error_code ec;
    // exists with an error_code does not throw; a failed check is reported like a missing file.
    if (!std::filesystem::exists(file, ec))
        return {{}, Tr(QT_TRANSLATE_NOOP("Kestro", "Таблица пределов повторяемости не найдена: ")) + file.string()};
    try {
        // An exception from reading, or from building the RepeatabilityTable, becomes the message,
        // and the table stays default-constructed.
        return {RepeatabilityTable(ReadMethodsDb(file)), {}};
    } catch (const std::exception& e) {
        return {{}, std::string(Tr(QT_TRANSLATE_NOOP("Kestro", "Таблица пределов повторяемости не прочитана: "))) + e.what()};
    }
}

} // namespace kestro
