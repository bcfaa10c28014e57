// kestro evaluate ARCHIVE [--json] [--no-tune] [--results ...]; kestro export ARCHIVE DIR
#include "ArchiveFile.h"
#include "CliCommand.h"
#include "ResultsReport.h"
#include "archive/ArchiveStore.h"
#include "archive/EvaluationReport.h"
#include "common/FileIO.h"

#include <ostream>

namespace kestro::cli {
namespace {

int Evaluate(Args args, std::ostream& out) {
    auto results = TakeResultsOptions(args); // takes its own --json
    bool json = TakeFlag(args, "--json");
    bool noTune = TakeFlag(args, "--no-tune");
    RejectUnknownOptions(args);
    if (args.size() != 1) throw UsageError("evaluate needs one archive file");
    MethodState ms;
    Experiment e(ms);
    LoadArchiveFile(e, args[0], noTune ? LoadEvaluation::StoredWindows : LoadEvaluation::AsProgram);
    if (results)
        return PrintResults(ms.CurMethod, {&e.channel(1), &e.channel(2), &e.channel(3)},
                            PathFromUtf8(args[0]), *results, out);
    ReportInfo info{PathToUtf8(PathFromUtf8(args[0]).filename()), !noTune};
    out << (json ? EvaluationJson(e, info) : EvaluationText(e, info));
    return 0;
}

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

CliRegistrar evaluateReg{
    {"evaluate",
     "  evaluate ARCHIVE [--json] [--no-tune]\n"
     "                                  peak tables (E, I, Q, LCrop, RCrop) per channel, kind and\n"
     "                                  repetition of an archive, backup or restore file, evaluated as\n"
     "                                  after opening it; --no-tune keeps the stored windows\n" +
         std::string(kResultsUsage),
     [](const Args& a, std::ostream& out) { return Evaluate(a, out); }}};

CliRegistrar exportReg{
    {"export",
     "  export ARCHIVE DIR              the mean curves and repetitions as CSV, one file per\n"
     "                                  channel and kind",
     [](const Args& a, std::ostream& out) { return Export(a, out); }}};

} // namespace
} // namespace kestro::cli
