// kestro report ARCHIVE -o FILE.rtf [--object NAME] [--template FILE] [calculation options]
#include "ArchiveFile.h"
#include "CliCommand.h"
#include "ResultsReport.h"
#include "common/FileIO.h"
#include "reports/AnalysisProtocol.h"

#include <QDate>
#include <ostream>

namespace kestro::cli {
namespace {

int Report(Args args, std::ostream& out) {
    ResultsCliOptions calc = TakeCalculationOptions(args);
    const std::string target = TakeOption(args, "-o");
    const std::string templ = TakeOption(args, "--template");
    RejectUnknownOptions(args);
    if (args.size() != 1) throw UsageError("report needs one archive file");
    if (target.empty()) throw UsageError("report needs -o FILE.rtf");

    MethodState ms;
    Experiment e(ms);
    LoadArchiveFile(e, args[0]);

    const std::filesystem::path archive = PathFromUtf8(args[0]);
    const std::filesystem::path folder = ProgramFolderOf(calc.progDir);
    ProtocolFields fields;
    try {
        HeadlessResults r(ms.CurMethod, {&e.channel(1), &e.channel(2), &e.channel(3)},
                          LoadResultsTable(archive, calc), CalculationOf(calc, folder));
        fields = ProtocolFieldsOf(ms.CurMethod, r.model(), e.conditions,
                                  QDate::currentDate().toString("dd.MM.yyyy").toStdString());
    } catch (const ResultsOptionError& err) {
        throw UsageError(err.what());
    }
    const std::filesystem::path templatePath =
        templ.empty() ? folder / ProtocolTemplateName(ms.CurMethod.elementCount()) : PathFromUtf8(templ);
    WriteProtocol(templatePath, PathFromUtf8(target), fields);
    out << "written " << target << " from " << PathToUtf8(templatePath) << "\n";
    return 0;
}

CliRegistrar reportReg{
    {"report",
     "  report ARCHIVE -o FILE.rtf [--object NAME] [--template FILE] [--by standard|addition] [--area]\n"
     "         [--no-blank] [--repetitions] [--table FILE] [--prog-dir DIR]\n"
     "                                  the analysis protocol: the template for the method's number of\n"
     "                                  elements (\"Protocol\" + N + \".rtf\" of the program folder) filled\n"
     "                                  with the date, the conditions, the object and the results",
     [](const Args& a, std::ostream& out) { return Report(a, out); }}};

} // namespace
} // namespace kestro::cli
