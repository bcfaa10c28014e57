// kestro journal list|show|export|verify: the results journal of the program folder.
#include "CliCommand.h"
#include "ResultsReport.h"
#include "common/FileIO.h"
#include "common/GeneralFormat.h"
#include "common/Json.h"
#include "quality/ResultsJournal.h"

#include <ostream>

namespace kestro::cli {
namespace {

// Takes --file and --prog-dir from args. --file names the journal directly; otherwise it is the
// journal file name inside ProgramFolderOf the --prog-dir value, which is empty when the option is
// absent.
std::filesystem::path JournalFile(Args& args) {
    const std::string file = TakeOption(args, "--file");
    const std::string progDir = TakeOption(args, "--prog-dir");
    if (!file.empty() && !progDir.empty()) throw UsageError("--file and --prog-dir exclude each other");
    if (!file.empty()) return PathFromUtf8(file);
    return ProgramFolderOf(progDir) / kJournalFileName;
}

// An absent value prints "-"; digits is passed to FormatGeneral and is 6 by default.
std::string Value(const std::optional<double>& v, int digits = 6) {
    return v ? FormatGeneral(*v, digits) : "-";
}

// A below-LOQ entry with a known LOQ prints "< LOQ". When belowLoq is set without a LOQ, the
// result is printed instead. The result uses 3 digits, and U, when present, uses 2 digits after
// "±".
std::string ResultText(const JournalEntry& e) {
    if (e.belowLoq && e.LOQ) return "< " + FormatGeneral(*e.LOQ, 2);
    if (!e.result) return "-";
    std::string s = FormatGeneral(*e.result, 3);
    if (e.U) s += " ± " + FormatGeneral(*e.U, 2);
    return s;
}

// Builds one JSON object by hand with keys in a fixed order. Absent numbers become null,
// recoveryWithin becomes true, false or null, and strings go through JsonString. There is no
// trailing newline; callers add separators.
std::string EntryJson(const JournalEntry& e) {
    auto number = [](const std::optional<double>& v) { return v ? JsonNumber(*v) : std::string("null"); };
    std::string s = "{\"seq\": " + std::to_string(e.seq) + ", \"batch\": " + std::to_string(e.batch) +
                    ", \"time\": " + JsonString(e.time) + ", \"comment\": " + JsonString(e.comment) +
                    ", \"object\": " + JsonString(e.object) + ", \"method\": " + JsonString(e.method) +
                    ", \"archive\": " + JsonString(e.archive) + ", \"element\": " + JsonString(e.element) +
                    ", \"unit\": " + JsonString(e.unit) + ", \"channels\": [" + number(e.channels[0]) + ", " +
                    number(e.channels[1]) + ", " + number(e.channels[2]) + "], \"used\": " + JsonString(e.used) +
                    ", \"result\": " + number(e.result) + ", \"U\": " + number(e.U) + ", \"LOQ\": " + number(e.LOQ) +
                    ", \"belowLOQ\": " + (e.belowLoq ? "true" : "false") +
                    ", \"repeatability\": " + JsonString(e.repeatability) + ", \"recovery\": " + number(e.recovery) +
                    ", \"recoveryWithin\": " +
                    (e.recoveryWithin ? (*e.recoveryWithin ? "true" : "false") : "null") +
                    ", \"prevHash\": " + JsonString(e.prevHash) + ", \"hash\": " + JsonString(e.hash) + "}";
    return s;
}

// --json prints a JSON array with one entry per line, or "[]" when there are no rows. Plain text
// prints one line per row: "-" stands for an empty object, "OUTSIDE" appears only when
// recoveryWithin is known and false, and a comment is quoted when present.
int List(Args args, std::ostream& out) {
    const bool json = TakeFlag(args, "--json");
    const auto file = JournalFile(args);
    RejectUnknownOptions(args);
    if (!args.empty()) throw UsageError("unexpected argument \"" + args[0] + "\"");
    const auto rows = ReadJournal(file);
    if (json) {
        out << "[";
        for (std::size_t i = 0; i < rows.size(); ++i)
            out << (i ? ",\n " : "\n ") << EntryJson(rows[i]);
        out << (rows.empty() ? "]\n" : "\n]\n");
        return 0;
    }
    for (const auto& e : rows) {
        out << e.seq << "  " << e.time << "  " << (e.object.empty() ? "-" : e.object) << "  " << e.element << "  "
            << ResultText(e) << " " << e.unit;
        if (e.recovery)
            out << "  recovery " << FormatGeneral(*e.recovery, 3) << " %"
                << (e.recoveryWithin && !*e.recoveryWithin ? " OUTSIDE" : "");
        out << "  " << e.repeatability;
        if (!e.comment.empty()) out << "  \"" << e.comment << "\"";
        out << "\n";
    }
    // An empty journal gives this note and still returns 0.
    if (rows.empty()) out << "the results journal is empty\n";
    return 0;
}

// stoll failures (no digits, out of range) set used to 0, so they end in the same UsageError as
// trailing text or a number below 1, such as "3a" or "0".
int Show(Args args, std::ostream& out) {
    const bool json = TakeFlag(args, "--json");
    const auto file = JournalFile(args);
    RejectUnknownOptions(args);
    if (args.size() != 1) throw UsageError("show needs the number of one row");
    std::size_t used = 0;
    long long seq = 0;
    try {
        seq = std::stoll(args[0], &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != args[0].size() || seq < 1) throw UsageError("\"" + args[0] + "\" is not a row number");
    // Rows are matched by seq and the first match is printed. A valid number without a row is a
    // runtime error naming the file, not a usage error.
    for (const auto& e : ReadJournal(file)) {
        if (e.seq != seq) continue;
        if (json) {
            out << EntryJson(e) << "\n";
            return 0;
        }
        out << "row " << e.seq << " (accepted together: " << e.batch << ")\n"
            << "time: " << e.time << "\ncomment: " << e.comment << "\nobject: " << e.object
            << "\nmethod: " << e.method << "\narchive: " << e.archive << "\nelement: " << e.element
            << "\nunit: " << e.unit << "\nchannels A, B, C: " << Value(e.channels[0]) << ", "
            << Value(e.channels[1]) << ", " << Value(e.channels[2]) << " (result from " << e.used << ")"
            << "\nresult: " << Value(e.result) << "\nU (k = 2): " << Value(e.U) << "\nLOQ: " << Value(e.LOQ)
            << (e.belowLoq ? " (the result is below it)" : "") << "\nrepeatability: " << e.repeatability
            << "\nrecovery: " << Value(e.recovery)
            << (e.recoveryWithin ? (*e.recoveryWithin ? " % (within its range)" : " % (OUTSIDE its range)") : "")
            << "\nprevious hash: " << e.prevHash << "\nhash: " << e.hash << "\n";
        return 0;
    }
    throw std::runtime_error(PathToUtf8(file) + ": there is no row " + args[0]);
}

int Export(Args args, std::ostream& out) {
    const auto file = JournalFile(args);
    RejectUnknownOptions(args);
    if (args.size() != 1) throw UsageError("export needs the CSV file to write");
    const auto rows = ReadJournal(file);
    // The CSV is written with the UTF-8 byte order mark in front; the count printed is that of the
    // rows read.
    WriteFileAtomically(PathFromUtf8(args[0]), "\xEF\xBB\xBF" + JournalCsv(rows));
    out << "written " << args[0] << " (" << rows.size() << " rows)\n";
    return 0;
}

// Each problem is printed on its own line. Any problem adds a summary and returns 1; otherwise the
// row count and the last hash v.head are printed.
int Verify(Args args, std::ostream& out) {
    const auto file = JournalFile(args);
    RejectUnknownOptions(args);
    if (!args.empty()) throw UsageError("unexpected argument \"" + args[0] + "\"");
    const JournalVerification v = VerifyJournal(file);
    for (const auto& p : v.problems)
        out << p << "\n";
    if (!v.ok()) {
        out << PathToUtf8(file) << ": " << v.problems.size() << " problem(s) in " << v.rows << " rows\n";
        return 1;
    }
    out << PathToUtf8(file) << ": " << v.rows << " rows, the chain holds; last hash " << v.head << "\n";
    return 0;
}

// The first word picks the subcommand and is removed, so each subcommand parses only its own
// options. An option put before that word is read as the word: "journal --json list" is an unknown
// journal command.
int Journal(Args args, std::ostream& out) {
    if (args.empty()) throw UsageError("journal needs list, show, export or verify");
    const std::string word = args[0];
    args.erase(args.begin());
    if (word == "list") return List(args, out);
    if (word == "show") return Show(args, out);
    if (word == "export") return Export(args, out);
    if (word == "verify") return Verify(args, out);
    throw UsageError("unknown journal command \"" + word + "\"");
}

// Registered as the single command "journal"; the subcommands are dispatched inside Journal.
CliRegistrar reg{
    {"journal",
     "  journal list [--json] | show N [--json] | export FILE.csv | verify   [--prog-dir DIR | --file FILE]\n"
     "                                  the results journal (\"ResultsJournal.db\" in the program folder):\n"
     "                                  its rows, one row, all rows as CSV, or a check that no row was\n"
     "                                  changed, removed or inserted (exit code 1 when one was)",
     [](const Args& a, std::ostream& out) { return Journal(a, out); }}};

} // namespace
} // namespace kestro::cli
