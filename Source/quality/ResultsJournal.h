#pragma once
// The results journal: every result the analyst accepts, one row per element, appended to an
// SQLite file in the program folder and never rewritten. Each row stores the hash of the row
// before it and its own hash over its contents (SHA-256), so a row that is changed, removed or
// slipped in afterwards is found by VerifyJournal. The file carries its own application id;
// a database of another program, or any other file, is refused without being touched.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestro {

class JournalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct JournalEntry {
    std::int64_t seq = 0;   // 1, 2, … in the order of appending (given by the journal)
    std::int64_t batch = 0; // the acceptance the row came with (given by the journal)
    std::string time;       // UTC, "2024-05-01T10:20:30Z" (given by the journal)
    std::string comment;    // the analyst's
    std::string object;     // analysis object; empty when none was chosen
    std::string method;
    std::string archive; // the experiment's archive file; empty when not saved
    std::string element;
    std::string unit;                              // "мг/л" or "мг/кг"
    std::array<std::optional<double>, 3> channels; // results of channels A, B, C
    std::string used;                              // the channels that make the result, "AB"
    std::optional<double> result;
    std::optional<double> U; // expanded uncertainty, k = 2
    std::optional<double> LOQ;
    bool belowLoq = false;
    std::string repeatability; // "within", "median", "too-few-results" or "not-checked"
    std::optional<double> recovery; // %, for a control sample
    std::optional<bool> recoveryWithin;
    std::string prevHash; // hex SHA-256 of the row before (64 zeros for the first)
    std::string hash;     // hex SHA-256 of this row with prevHash

    bool operator==(const JournalEntry&) const = default;
};

inline constexpr const char* kJournalFileName = "ResultsJournal.db";

// Appends the entries as one acceptance (all or nothing) and returns them as stored, with their
// numbers, time and hashes. The file is created when it does not exist. `time` empty: now.
std::vector<JournalEntry> AppendToJournal(const std::filesystem::path& file, std::vector<JournalEntry> entries,
                                          const std::string& time = {});

// Every row in order. Throws JournalError (one line naming the file and the reason) for a
// missing, empty, special, foreign, damaged or newer file.
std::vector<JournalEntry> ReadJournal(const std::filesystem::path& file);

struct JournalVerification {
    std::size_t rows = 0;
    std::string head;                  // hash of the last row
    std::vector<std::string> problems; // one line each; empty when the chain holds
    bool ok() const { return problems.empty(); }
};
// Recomputes every row's hash and the chain. A file that cannot be read throws JournalError.
JournalVerification VerifyJournal(const std::filesystem::path& file);

// The hash a row must carry (hex SHA-256 of its contents and prevHash).
std::string JournalRowHash(const JournalEntry& e);

// The rows as CSV (UTF-8, comma separated, header line first). Text that a spreadsheet would
// take for a formula is prefixed with an apostrophe.
std::string JournalCsv(const std::vector<JournalEntry>& entries);

} // namespace kestro
