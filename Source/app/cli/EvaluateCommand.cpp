// kestro evaluate ARCHIVE... [--json] [--no-tune] [--results ...]; kestro export ARCHIVE DIR
#include "ArchiveEvaluation.h"
#include "ArchiveFile.h"
#include "CliCommand.h"
#include "ResultsReport.h"
#include "archive/ArchiveStore.h"
#include "archive/EvaluationReport.h"
#include "common/FileIO.h"

#include <filesystem>
#include <ostream>

namespace kestro::cli {
namespace {

// TakeResultsOptions runs first because it takes its own --json; a remaining --json is for the
// peak tables. With --results, exactly one archive (not a folder) is loaded and PrintResults
// prints the result table from channels 1 to 3. Otherwise EvaluateArchives handles one or many
// archives. -j is still taken and checked with --results, but jobs is used only by
// EvaluateArchives.
int Evaluate(Args args, std::ostream& out) {
    auto results = TakeResultsOptions(args); // takes its own --json
    bool json = TakeFlag(args, "--json");
    bool noTune = TakeFlag(args, "--no-tune");
    const unsigned jobs = TakeJobsOption(args);
    RejectUnknownOptions(args);
    if (args.empty()) throw UsageError("evaluate needs an archive file");
    if (results) {
        if (IsEvaluationBatch(args)) throw UsageError("--results takes one archive file");
        MethodState ms;
        Experiment e(ms);
        // --no-tune loads with the windows stored in the archive instead of evaluating as the
        // program does after opening.
        LoadArchiveFile(e, args[0], noTune ? LoadEvaluation::StoredWindows : LoadEvaluation::AsProgram);
        return PrintResults(ms.CurMethod, {&e.channel(1), &e.channel(2), &e.channel(3)},
                            PathFromUtf8(args[0]), *results, out);
    }
    return EvaluateArchives(args, json, noTune, out, jobs);
}

// Takes no options. RejectUnknownOptions runs first, so a "--x" gets the unknown-option error
// rather than the count error. Each path returned by ExportCurvesCsv is printed as written.
int Export(Args args, std::ostream& out) {
    RejectUnknownOptions(args);
    if (args.size() != 2) throw UsageError("export needs ARCHIVE and DIR");
    MethodState ms;
    Experiment e(ms);
    LoadArchiveFile(e, args[0], LoadEvaluation::AsProgram);
    for (const auto& p : ExportCurvesCsv(e, PathFromUtf8(args[1])))
        out << "written " << PathToUtf8(p) << "\n";
    return 0;
}

// The usage text joins the evaluate lines with kResultsUsage, so help lists the --results options
// under evaluate.
CliRegistrar evaluateReg{
    {"evaluate",
     "  evaluate ARCHIVE [--json] [--no-tune]\n"
     "                                  peak tables (E, I, Q, LCrop, RCrop) per channel, kind and\n"
     "                                  repetition of an archive, backup or restore file, evaluated as\n"
     "                                  after opening it; --no-tune keeps the stored windows\n"
     "  evaluate ARCHIVE|FOLDER ... [--no-tune] [-j N]\n"
     "                                  several archives (a folder: its *.dat files) in one run, one\n"
     "                                  JSON line per archive in the order named; one that cannot be\n"
     "                                  read gives a line with its \"error\" and exit code 1; -j N:\n"
     "                                  N archives at a time (default: one per processor core)\n" +
         std::string(kResultsUsage),
     [](const Args& a, std::ostream& out) { return Evaluate(a, out); }}};

CliRegistrar exportReg{
    {"export",
     "  export ARCHIVE DIR              the mean curves and repetitions as CSV, one file per\n"
     "                                  channel and kind",
     [](const Args& a, std::ostream& out) { return Export(a, out); }}};

} // namespace
} // namespace kestro::cli
