#include "ResultsReport.h"

#include "calc/MethodsDatabase.h"
#include "common/FileIO.h"

#include <QCoreApplication>
#include <ostream>
#include <stdexcept>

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

} // namespace

int PrintResults(const TMethodRec& method, const std::array<ChannelSet*, 3>& channels,
                 const std::filesystem::path& archive, const ResultsCliOptions& o, std::ostream& out) {
    MethodsDbLoad table = LoadMethodsDbFile(TablePath(archive, o));
    // An object asked for needs the table: a table that cannot be read is that error, not an
    // object missing from it.
    if (!o.results.object.empty() && !table.error.empty()) throw std::runtime_error(table.error);
    try {
        HeadlessResults r(method, channels, std::move(table), o.results);
        out << (o.json ? r.json() : r.text());
    } catch (const ResultsOptionError& e) {
        throw UsageError(e.what());
    }
    return 0;
}

} // namespace kestro::cli
