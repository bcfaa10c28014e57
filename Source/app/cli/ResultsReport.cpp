#include "ResultsReport.h"

#include "calc/MethodsDatabase.h"
#include "common/FileIO.h"
#include "settings/ProgramFolder.h"

#include <QCoreApplication>
#include <ostream>

namespace kestro::cli {

std::optional<ResultsCliOptions> TakeResultsOptions(Args& args) {
    if (!TakeFlag(args, "--results")) return std::nullopt;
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
    o.json = TakeFlag(args, "--json");
    return o;
}

namespace {

std::filesystem::path TablePath(const std::filesystem::path& archive, const ResultsCliOptions& o) {
    if (!o.table.empty()) return PathFromUtf8(o.table);
    std::error_code ec;
    auto beside = archive.parent_path() / kMethodsDbName;
    if (std::filesystem::exists(beside, ec)) return beside;
    // The program folder: where the tool itself is installed.
    std::filesystem::path prog = QCoreApplication::instance()
                                     ? PathFromUtf8(QCoreApplication::applicationDirPath().toStdString())
                                     : std::filesystem::current_path();
    return prog / "Archive" / kMethodsDbName;
}

// The verification method, as the program folder supplies it, carries its file's name.
bool IsVerificationMethod(const TMethodRec& m) {
    return m.MethodName.str() == PathToUtf8(PathFromUtf8(files::kVerificationMethod).stem());
}

} // namespace

int PrintResults(const TMethodRec& method, const std::array<ChannelSet*, 3>& channels,
                 const std::filesystem::path& archive, const ResultsCliOptions& o, std::ostream& out) {
    MethodsDbLoad table = LoadMethodsDbFile(TablePath(archive, o));
    ResultsOptions results = o.results;
    results.controlCheck = o.control || IsVerificationMethod(method);
    // A choice the data does not allow is a condition of the data, not of the command line: its
    // one line and exit code 1 (ResultsOptionError is not a UsageError).
    HeadlessResults r(method, channels, std::move(table), results);
    out << (o.json ? r.json() : r.text());
    return 0;
}

} // namespace kestro::cli
