#pragma once
// The "--results" part of `kestro evaluate`: the results dialog over the three loaded channels.
// The evaluate command takes these options before rejecting unknown ones and, after loading the
// archive, hands its channel sets to PrintResults.
#include "CliCommand.h"
#include "calc/HeadlessResults.h"

#include <filesystem>
#include <optional>

namespace kestro::cli {

struct ResultsCliOptions {
    ResultsOptions results;
    bool json = false;
    bool control = false; // --control: the control check also for a method other than the verification one
    std::string
        table; // --table FILE; empty: "methods.mdb" beside the archive, else in the program's "Archive"
};

inline constexpr const char* kResultsUsage =
    "  evaluate ARCHIVE --results [--by standard|addition] [--area] [--no-blank] [--repetitions]\n"
    "           [--object NAME] [--table FILE] [--control] [--json]\n"
    "                                  the result table as the results dialog shows it, the channel\n"
    "                                  results, means and repeatability verdicts; the control check\n"
    "                                  for the verification method or with --control";

// Empty when "--results" is not among the arguments. The json flag is taken only with --results.
std::optional<ResultsCliOptions> TakeResultsOptions(Args& args);

// Loads the repeatability table (see ResultsCliOptions::table) and prints the results. Exit code 0;
// a choice the data does not allow (no addition curves, an object not in the table) throws
// ResultsOptionError, which the tool reports as a data condition (exit code 1).
int PrintResults(const TMethodRec& method, const std::array<ChannelSet*, 3>& channels,
                 const std::filesystem::path& archive, const ResultsCliOptions& options, std::ostream& out);

} // namespace kestro::cli
