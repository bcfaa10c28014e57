#pragma once
// The "--results" part of `kestro evaluate`: the results dialog over the three loaded channels.
// The evaluate command takes these options before rejecting unknown ones and, after loading the
// archive, hands its channel sets to PrintResults.
#include "CliCommand.h"
#include "calc/HeadlessResults.h"
#include "calc/MethodsDatabase.h"

#include <filesystem>
#include <optional>

namespace kestro::cli {

struct ResultsCliOptions {
    ResultsOptions results;
    bool json = false;
    bool control = false; // --control: the control check also for a method other than the verification one
    std::string
        table; // --table FILE; empty: "methods.mdb" beside the archive, else in the program's "Archive"
    std::string progDir; // --prog-dir DIR; empty: the program folder of the installation
    bool journal = false; // --journal: the results appended to the program folder's results journal
    std::string comment;  // --comment TEXT for the journal
};

inline constexpr const char* kResultsUsage =
    "  evaluate ARCHIVE --results [--by standard|addition] [--area] [--no-blank] [--repetitions]\n"
    "           [--object NAME] [--table FILE] [--control] [--json] [--budget] [--prog-dir DIR]\n"
    "           [--journal [--comment TEXT]]\n"
    "                                  the result table as the results dialog shows it, the channel\n"
    "                                  results, means and repeatability verdicts, the uncertainty\n"
    "                                  (k = 2), LOD, LOQ and recovery; the control check for the\n"
    "                                  verification method or with --control; --journal appends the\n"
    "                                  results to the results journal";

// Empty when "--results" is not among the arguments. The json flag is taken only with --results.
std::optional<ResultsCliOptions> TakeResultsOptions(Args& args);

// The calculation options alone (--by, --area, --no-blank, --repetitions, --object, --table,
// --prog-dir), for commands that calculate as the results dialog does without printing its table.
ResultsCliOptions TakeCalculationOptions(Args& args);
// The repeatability table for an archive (see ResultsCliOptions::table).
MethodsDbLoad LoadResultsTable(const std::filesystem::path& archive, const ResultsCliOptions& options);
// The calculation of the options with the uncertainty settings and control samples of the program
// folder (problems with those files are told on standard error).
ResultsOptions CalculationOf(const ResultsCliOptions& options, const std::filesystem::path& folder);
// The folder of the running tool: the program folder of an installation.
std::filesystem::path ToolFolder();

// Loads the repeatability table (see ResultsCliOptions::table), the uncertainty settings and the
// control samples of the program folder, prints the results and, with --journal, appends them
// to the results journal. Exit code 0; a choice the data does not allow (no addition curves, an
// object not in the table) throws ResultsOptionError, which the tool reports as a data condition
// (exit code 1).
int PrintResults(const TMethodRec& method, const std::array<ChannelSet*, 3>& channels,
                 const std::filesystem::path& archive, const ResultsCliOptions& options, std::ostream& out);

// The program folder: --prog-dir DIR when given, else the installation's (the tool's folder when
// writable, else the per-user data folder).
std::filesystem::path ProgramFolderOf(const std::string& progDir);

} // namespace kestro::cli
