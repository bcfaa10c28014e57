// kestro evaluate ARCHIVE... [--json] [--no-tune] [--results ...]; kestro export ARCHIVE DIR
#include "ArchiveFile.h"
#include "CliCommand.h"
#include "ResultsReport.h"
#include "archive/ArchiveStore.h"
#include "archive/EvaluationReport.h"
#include "common/FileIO.h"
#include "common/Json.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>

namespace kestro::cli {
namespace {

namespace fs = std::filesystem;

bool HasDatSuffix(const fs::path& p) {
    std::string ext = PathToUtf8(p.extension());
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".dat";
}

// The archives a batch names: files as given, folders by their ".dat" files (regular files only,
// sorted by name, not descending into sub-folders). A folder without archives is an error.
std::vector<std::string> BatchFiles(const Args& args) {
    std::vector<std::string> files;
    for (const auto& a : args) {
        const fs::path p = PathFromUtf8(a);
        std::error_code ec;
        if (!fs::is_directory(p, ec)) {
            files.push_back(a);
            continue;
        }
        std::vector<std::string> inFolder;
        for (const auto& entry : fs::directory_iterator(p, ec)) {
            std::error_code fec;
            if (entry.is_regular_file(fec) && HasDatSuffix(entry.path()))
                inFolder.push_back(PathToUtf8(entry.path()));
        }
        if (ec) throw std::runtime_error(a + ": " + ec.message());
        if (inFolder.empty()) throw UsageError("no archive (*.dat) in the folder \"" + a + "\"");
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

// Many archives in one process: one JSON line per archive, in the order named. An archive that
// cannot be read gives a line with its error and the others go on; the exit code is then 1.
int EvaluateBatch(const Args& args, bool noTune, std::ostream& out) {
    int code = 0;
    for (const auto& file : BatchFiles(args)) {
        try {
            // A pipe or a device would be read until it ends, if ever.
            std::error_code ec;
            const auto st = fs::status(PathFromUtf8(file), ec);
            if (fs::exists(st) && !fs::is_regular_file(st)) throw std::runtime_error("not a regular file");
            MethodState ms;
            Experiment e(ms);
            LoadArchiveFile(e, file, noTune ? LoadEvaluation::StoredWindows : LoadEvaluation::AsProgram);
            out << EvaluationJsonLine(e, {file, !noTune});
        } catch (const std::exception& ex) {
            out << "{\"archive\": " << JsonString(file) << ", \"error\": " << JsonString(ex.what()) << "}\n";
            code = 1;
        }
    }
    return code;
}

int Evaluate(Args args, std::ostream& out) {
    auto results = TakeResultsOptions(args); // takes its own --json
    bool json = TakeFlag(args, "--json");
    bool noTune = TakeFlag(args, "--no-tune");
    RejectUnknownOptions(args);
    if (args.empty()) throw UsageError("evaluate needs an archive file");
    std::error_code ec;
    const bool batch = args.size() > 1 || fs::is_directory(PathFromUtf8(args[0]), ec);
    if (batch) {
        if (results) throw UsageError("--results takes one archive file");
        return EvaluateBatch(args, noTune, out);
    }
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
     "                                  after opening it; --no-tune keeps the stored windows\n"
     "  evaluate ARCHIVE|FOLDER ... [--no-tune]\n"
     "                                  several archives (a folder: its *.dat files) in one run, one\n"
     "                                  JSON line per archive; one that cannot be read gives a line\n"
     "                                  with its \"error\" and exit code 1\n" +
         std::string(kResultsUsage),
     [](const Args& a, std::ostream& out) { return Evaluate(a, out); }}};

CliRegistrar exportReg{
    {"export",
     "  export ARCHIVE DIR              the mean curves and repetitions as CSV, one file per\n"
     "                                  channel and kind",
     [](const Args& a, std::ostream& out) { return Export(a, out); }}};

} // namespace
} // namespace kestro::cli
