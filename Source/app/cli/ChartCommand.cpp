// kestro chart ELEMENT --object NAME -o FILE.png|pdf: the control chart of the results journal.
#include "CliCommand.h"
#include "ResultsReport.h"
#include "common/FileIO.h"
#include "common/GeneralFormat.h"
#include "quality/ControlChartData.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <ostream>

namespace kestro::cli {
namespace {

// A size in pixels; absent: the default.
int Size(const std::string& text, const char* option, int fallback) {
    // An absent option gives the fallback; any given text must be a whole number from 200 to
    // 10000, so "--width 150" or "--width 1e3" is a UsageError.
    return text.empty() ? fallback : static_cast<int>(ParseWholeOption(text, option, 200, 10000));
}

// All options are taken before RejectUnknownOptions, so only the element should remain in args and
// a leftover "--x" fails there first. The journal is the --file given, else the journal file of
// the program folder from --prog-dir. This process only reads the journal to check it and to print
// the summary. The separate kestro-chart program beside it draws the chart and receives the
// journal path itself.
int Chart(Args args, std::ostream& out) {
    const std::string object = TakeOption(args, "--object");
    const std::string output = TakeOption(args, "-o");
    const std::string file = TakeOption(args, "--file");
    const std::string progDir = TakeOption(args, "--prog-dir");
    const int width = Size(TakeOption(args, "--width"), "--width", 1000);
    const int height = Size(TakeOption(args, "--height"), "--height", 600);
    RejectUnknownOptions(args);
    if (args.size() != 1) throw UsageError("chart needs one ELEMENT");
    if (object.empty() || output.empty()) throw UsageError("chart needs --object NAME and -o FILE.png|pdf");
    const QString out_ = QString::fromStdString(output);
    // The check ignores case, so "Chart.PDF" is accepted.
    if (!out_.endsWith(".png", Qt::CaseInsensitive) && !out_.endsWith(".pdf", Qt::CaseInsensitive))
        throw UsageError("-o takes a .png or .pdf file");
    if (!file.empty() && !progDir.empty()) throw UsageError("--file and --prog-dir exclude each other");
    const std::filesystem::path journal =
        file.empty() ? ProgramFolderOf(progDir) / kJournalFileName : PathFromUtf8(file);

    // Read here first: a journal that cannot be used is reported before anything is drawn.
    const ControlChart chart = BuildControlChart(ReadJournal(journal), args[0], object);
    // No point for this element and object is an error, and nothing is drawn.
    if (chart.points.empty())
        throw std::runtime_error("the journal has no result of " + args[0] + " for \"" + object + "\"");

    const QString helper = QCoreApplication::applicationDirPath() + "/kestro-chart";
    if (!QFileInfo(helper).isExecutable())
        throw std::runtime_error("this installation cannot draw charts (kestro-chart is missing)");
    // The journal goes to the helper as an absolute path. QProcess::execute waits for the helper
    // to finish and returns its exit code, or a negative code when it could not start or crashed.
    const int rc = QProcess::execute(
        helper, {QString::fromStdString(PathToUtf8(std::filesystem::absolute(journal))), QString::fromStdString(args[0]),
                 QString::fromStdString(object), out_, QString::number(width), QString::number(height)});
    if (rc != 0) return 1; // the helper said why
    // Counts the points whose marks are nonzero, that is, those that broke at least one rule; the
    // count is printed only when control limits exist.
    int marked = 0;
    for (const auto& p : chart.points)
        marked += p.marks != 0;
    out << "written " << output << ": " << chart.points.size() << " results";
    // Without limits the summary says so instead of giving the centre (4 digits), s (3 digits) and
    // the marked count.
    if (chart.hasLimits())
        out << ", centre " << FormatGeneral(*chart.centre, 4) << ", s " << FormatGeneral(*chart.s, 3) << ", " << marked << " breaking a Westgard rule";
    else
        out << ", too few for control limits";
    out << "\n";
    return 0;
}

// Registers "chart" during static initialisation; the lambda passes a copy of the arguments
// because Chart takes them by value and removes the options it reads.
CliRegistrar reg{
    {"chart",
     "  chart ELEMENT --object NAME -o FILE.png|pdf [--width PX] [--height PX] [--prog-dir DIR | --file FILE]\n"
     "                                  the control chart of the results journal: the element's results\n"
     "                                  for the object, centre line, ±2 s and ±3 s, Westgard rules marked",
     [](const Args& a, std::ostream& out) { return Chart(a, out); }}};

} // namespace
} // namespace kestro::cli
