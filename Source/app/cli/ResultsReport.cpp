#include "ResultsReport.h"

#include "calc/JournalEntries.h"
#include "calc/MethodsDatabase.h"
#include "common/FileIO.h"
#include "common/IniFile.h"
#include "settings/AppSettings.h"
#include "settings/ProgramFolder.h"
#include "shell/ProgDirLocator.h"

#include <QCoreApplication>
#include <iostream>
#include <ostream>
#include <stdexcept>

namespace kestro::cli {

std::optional<ResultsCliOptions> TakeResultsOptions(Args& args) {
    if (!TakeFlag(args, "--results")) return std::nullopt;
    ResultsCliOptions o = TakeCalculationOptions(args);
    o.json = TakeFlag(args, "--json");
    o.results.budget = TakeFlag(args, "--budget");
    o.journal = TakeFlag(args, "--journal");
    o.comment = TakeOption(args, "--comment");
    if (!o.comment.empty() && !o.journal) throw UsageError("--comment goes with --journal");
    return o;
}

ResultsCliOptions TakeCalculationOptions(Args& args) {
    ResultsCliOptions o;
    const std::string by = TakeOption(args, "--by");
    if (by == "standard")
        o.results.by = 0;
    else if (by == "addition")
        o.results.by = 1;
    else if (!by.empty())
        throw UsageError("--by takes standard or addition");
    o.results.area = TakeFlag(args, "--area");
    o.results.noBlank = TakeFlag(args, "--no-blank");
    o.results.repetitions = TakeFlag(args, "--repetitions");
    o.results.object = TakeOption(args, "--object");
    o.control = TakeFlag(args, "--control");
    o.table = TakeOption(args, "--table");
    o.progDir = TakeOption(args, "--prog-dir");
    return o;
}

std::filesystem::path ToolFolder() {
    return QCoreApplication::instance() ? PathFromUtf8(QCoreApplication::applicationDirPath().toStdString())
                                        : std::filesystem::current_path();
}

namespace {

std::filesystem::path TablePath(const std::filesystem::path& archive, const ResultsCliOptions& o) {
    if (!o.table.empty()) return PathFromUtf8(o.table);
    std::error_code ec;
    auto beside = archive.parent_path() / kMethodsDbName;
    if (std::filesystem::exists(beside, ec)) return beside;
    // The program folder: where the tool itself is installed.
    return ToolFolder() / "Archive" / kMethodsDbName;
}

// The verification method, as the program folder supplies it, carries its file's name.
bool IsVerificationMethod(const TMethodRec& m) {
    return m.MethodName.str() == PathToUtf8(PathFromUtf8(files::kVerificationMethod).stem());
}

} // namespace

MethodsDbLoad LoadResultsTable(const std::filesystem::path& archive, const ResultsCliOptions& o) {
    MethodsDbLoad table = LoadMethodsDbFile(TablePath(archive, o));
    // An object asked for needs the table: a table that cannot be read is that error, not an
    // object missing from it.
    if (!o.results.object.empty() && !table.error.empty()) throw std::runtime_error(table.error);
    return table;
}

ResultsOptions CalculationOf(const ResultsCliOptions& o, const std::filesystem::path& folder) {
    ResultsOptions ro = o.results;
    std::vector<std::string> problems;
    std::string unreadable;
    // IniFile::load reports a file it cannot read through `unreadable`, with the given text about
    // defaults, and still returns a settings object, so a missing settings file only adds a
    // warning.
    const IniFile settings = IniFile::load(folder / kSettingsFileName, unreadable,
                                           "the default tolerances and uncertainty settings are used");
    if (!unreadable.empty()) problems.push_back(unreadable);
    ro.uncertainty = UncertaintySettings::read(settings, &problems);
    ro.controls = ControlSamples::load(folder / ControlSamples::kFileName, &problems);
    // Every collected problem is only warned about on standard error with the "kestro: " prefix;
    // the calculation goes on with defaults.
    for (const auto& p : problems)
        std::cerr << "kestro: " << p << "\n";
    return ro;
}

int PrintResults(const TMethodRec& method, const std::array<ChannelSet*, 3>& channels,
                 const std::filesystem::path& archive, const ResultsCliOptions& o, std::ostream& out) {
    MethodsDbLoad table = LoadResultsTable(archive, o);
    const std::filesystem::path folder = ProgramFolderOf(o.progDir);
    ResultsOptions ro = CalculationOf(o, folder);
    // The control-sample check is switched on by --control, and also, without it, for any method
    // that IsVerificationMethod recognises.
    ro.controlCheck = o.control || IsVerificationMethod(method);
    // A choice the data does not allow is a condition of the data, not of the command line: its
    // one line and exit code 1 (ResultsOptionError is not a UsageError).
    HeadlessResults r(method, channels, std::move(table), ro);
    // The archive's absolute path is recorded with each journal entry; the error_code form of
    // absolute keeps a failure from throwing.
    out << (o.json ? r.json() : r.text());
    if (o.journal) {
        const auto file = folder / kJournalFileName;
        std::error_code ec;
        const auto rows = AppendToJournal(
            file, JournalEntriesOf(r.model(), o.comment, PathToUtf8(std::filesystem::absolute(archive, ec))));
        // The summary is written only when rows were appended; it names the sequence numbers of
        // the first and the last row added, e.g. "3 results appended to … (rows 41 to 43)".
        if (!rows.empty())
            std::cerr << "kestro: " << rows.size() << " results appended to " << PathToUtf8(file) << " (rows "
                      << rows.front().seq << " to " << rows.back().seq << ")\n";
    }
    // The result is always 0 here: every failure on this path leaves as an exception.
    return 0;
}

// ProgDirLocator::locate gets the --prog-dir text, which may be empty, together with the tool's
// own folder. That folder is the application directory, or the current directory when no
// QCoreApplication exists.
std::filesystem::path ProgramFolderOf(const std::string& progDir) {
    const QString program = QCoreApplication::instance()
                                ? QCoreApplication::applicationDirPath()
                                : QString::fromStdString(PathToUtf8(std::filesystem::current_path()));
    return PathFromUtf8(ProgDirLocator::locate(QString::fromStdString(progDir), program).toStdString());
}

} // namespace kestro::cli
