/*
 * Implements `kestro print`: it loads an archive into an experiment and paints either the charts
 * of the chosen channels or the results dialog's table into an A4 PDF. The options are taken and
 * checked first, then the archive is loaded, then a QPrinter writes to a temporary file beside the
 * target. CommitWrittenFile moves that file into place only after painting returns. A UsageError
 * passes through unchanged, while any other exception removes the temporary file and becomes a
 * FileError naming the target.
 */
#include "PrintCommand.h"

#include "calc/HeadlessResults.h"
#include "cli/ArchiveFile.h"
#include "cli/ResultsReport.h"
#include "common/FileIO.h"
#include "common/WrittenFile.h"
#include "curves/ui/ChartForm.h"
#include "reports/ui/ChartPrint.h"
#include "reports/ui/ResultTablePrint.h"

#include <QApplication>
#include <QDateTime>
#include <QPrinter>
#include <algorithm>
#include <memory>
#include <ostream>

namespace kestro::cli {
namespace {

// Builds a chart form for each of the three channels, including unselected ones. Each form is
// sized 640×480, given the default kind colours and refreshed before painting. `owned` keeps the
// forms alive until PrintCharts returns, and `forms` holds raw pointers to them.
void PrintChartsOf(Experiment& e, QPrinter& printer, PrintLayout layout, const ChannelChoice& channels) {
    std::array<std::unique_ptr<TChartForm>, 3> owned;
    ChartForms forms{};
    for (int c = 1; c <= 3; ++c) {
        owned[static_cast<std::size_t>(c - 1)] = std::make_unique<TChartForm>(e.channel(c));
        TChartForm& f = *owned[static_cast<std::size_t>(c - 1)];
        f.applyColours(KindColourSettings{});
        f.resize(640, 480);
        f.refresh();
        forms[static_cast<std::size_t>(c - 1)] = &f;
    }
    PrintCharts(printer, layout, channels, forms);
}

// Calculates as the results dialog does, using the repeatability table found from the archive path
// and the settings of the program folder. The header shows the method name, the chosen object or
// kNoObject, the archive name and the current time as dd.MM.yy, hh:mm:ss.
void PrintResultsOf(Experiment& e, const std::filesystem::path& archive, const ResultsCliOptions& calc,
                    QPrinter& printer) {
    try {
        const MethodState& ms = e.method();
        HeadlessResults r(ms.CurMethod, {&e.channel(1), &e.channel(2), &e.channel(3)},
                          LoadResultsTable(archive, calc), CalculationOf(calc, ProgramFolderOf(calc.progDir)));
        const CalcDlgModel& m = r.model();
        ResultPrintContext context{ms.CurMethod.MethodName.str(),
                                   m.objectChosen() ? m.objectText() : CalcDlgModel::kNoObject, e.ArchiveName(),
                                   QDateTime::currentDateTime().toString("dd.MM.yy, hh:mm:ss").toStdString()};
        PrintResultTable(printer, m, ResultGridShape{}, ResultPrintLinesOf(context), QApplication::palette(),
                         QApplication::font());
    } catch (const ResultsOptionError& err) {
        throw UsageError(err.what());
    }
}

} // namespace

int RunPrint(Args args, std::ostream& out) {
    const bool results = TakeFlag(args, "--results");
    ResultsCliOptions calc = TakeCalculationOptions(args);
    const std::string target = TakeOption(args, "-o");
    const std::string layoutText = TakeOption(args, "--layout");
    // Checks whether --channels appeared before TakeOption removes it. This way "--channels=" with
    // an empty value still goes to ParseChannelChoice and fails there instead of silently meaning
    // all channels.
    const bool channelsGiven = std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a == "--channels" || a.rfind("--channels=", 0) == 0;
    });
    const std::string channelsText = TakeOption(args, "--channels");
    RejectUnknownOptions(args);
    if (args.size() != 1) throw UsageError("print needs one archive file");
    if (target.empty()) throw UsageError("print needs -o FILE.pdf");
    PrintLayout layout = kDefaultPrintLayout;
    if (!layoutText.empty()) {
        auto l = ParsePrintLayout(layoutText);
        if (!l) throw UsageError("--layout takes 1/3, 1/4 or 1/9");
        layout = *l;
    }
    // Without --channels all three channels are printed.
    ChannelChoice channels{true, true, true};
    if (channelsGiven) {
        auto c = ParseChannelChoice(channelsText);
        if (!c) throw UsageError("--channels takes the letters A, B and C, each at most once");
        channels = *c;
    }

    MethodState ms;
    Experiment e(ms);
    LoadArchiveFile(e, args[0]);

    // Printed beside the target, checked and renamed into place: a failed or cut printout (a full
    // disk, which Qt's printer does not report) leaves the old file as it was and no partial one.
    const std::filesystem::path path = PathFromUtf8(target);
    const std::filesystem::path part = TemporaryBeside(path);
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(QString::fromStdString(PathToUtf8(part)));
    try {
        if (results)
            PrintResultsOf(e, PathFromUtf8(args[0]), calc, printer);
        else
            PrintChartsOf(e, printer, layout, channels);
    } catch (const UsageError&) {
        // Both handlers remove the temporary file using the error_code overload, so a failed
        // removal cannot replace the exception that is rethrown.
        std::error_code ec;
        std::filesystem::remove(part, ec);
        throw;
    } catch (const std::exception& err) {
        std::error_code ec;
        std::filesystem::remove(part, ec);
        throw FileError("Cannot write file \"" + target + "\": " + err.what() + ".");
    }
    CommitWrittenFile(part, path, WrittenFormat::Pdf);
    out << "written " << target << "\n";
    return 0;
}

} // namespace kestro::cli
