// The chart printout (print dialog and `kestro print`) and the result-table printout, printed to
// PDF files and read back with pdfinfo and pdftotext. The charts are those of a real analysis (an
// archive recorded by "kestro analyse" on the simulator).
#include "archive/ArchiveStore.h"
#include "calc/HeadlessResults.h"
#include "common/FileIO.h"
#include "common/Prompts.h"
#include "curves/ui/ChartForm.h"
#include "reports/ui/PrintDlg.h"
#include "reports/ui/ResultTablePrint.h"
#include "support/DocumentTools.h"
#include "support/KestroCli.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDate>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <memory>
#include <qcustomplot.h>

using namespace kestro;
using namespace kestro::test;
namespace fs = std::filesystem;

namespace {

// The fixtures folder comes from the build; the same archive feeds the charts, the table and the
// command-line runs.
const fs::path kFixtures(KESTRO_TEST_FIXTURES);
const fs::path kArchive = kFixtures / "calc_ui" / "water-three-channels.dat";

// Wraps a path in single quotes, so a path with blanks stays one word of the command text given to
// Kestro.
std::string Q(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Runs of blanks as one (pdftotext keeps only one of two blanks between words).
std::string Squeezed(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

// Where "Канал X" stands on the first page; nothing when it is not there.
std::optional<PdfWord> ChannelTitle(const std::vector<PdfWord>& words, char letter) {
    // i + 1 < size keeps words[i + 1] in range. The first "Канал" directly followed by the letter
    // wins, and that word gives the title's place.
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].text == "Канал" && words[i + 1].text == std::string(1, letter)) return words[i];
    return std::nullopt;
}

// Dark pixels of a widget: the charts' lines and text on the preview's white sheet.
int InkOf(QWidget* w) {
    // Pending events are processed first, so a change made just before, such as a new channel
    // choice, is painted before the grab.
    QCoreApplication::processEvents();
    const QImage img = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 90 ? 1 : 0;
    return n;
}

struct Charts {
    MethodState ms;
    Experiment e{ms};
    // owned keeps the forms alive while forms holds plain pointers to them for the dialogs, so a
    // Charts must outlive every dialog built from it.
    std::array<std::unique_ptr<TChartForm>, 3> owned;
    ChartForms forms{};
    Charts() {
        LoadExperiment(e, ReadArchiveBytes(ReadFileBytes(kArchive)), kArchive.string());
        for (int c = 0; c < 3; ++c) {
            owned[c] = std::make_unique<TChartForm>(e.channel(c + 1));
            // A fixed size gives each test the same drawn charts.
            owned[c]->resize(520, 380);
            owned[c]->refresh();
            forms[c] = owned[c].get();
        }
    }
};

// A snapshot of what printing may change on a plot: the label and tick fonts of both axes, the
// layout's element count and the item count. Two snapshots are equal only if all six values agree.
struct PlotState {
    QFont fonts[4];
    int elements, items;
    explicit PlotState(QCustomPlot* p)
        : fonts{p->xAxis->labelFont(), p->xAxis->tickLabelFont(), p->yAxis->labelFont(), p->yAxis->tickLabelFont()},
          elements(p->plotLayout()->elementCount()), items(p->itemCount()) {}
    bool operator==(const PlotState& o) const {
        for (int i = 0; i < 4; ++i)
            if (fonts[i] != o.fonts[i]) return false;
        return elements == o.elements && items == o.items;
    }
};

} // namespace

class PrintTest : public QObject {
    Q_OBJECT
private slots:
    void dialogPrintsEveryLayoutToPdf() {
        Charts charts;
        // Taken before any printing, to be compared with the plot after all five printouts.
        const PlotState before(charts.forms[0]->plot());
        TempDir dir;
        struct Case {
            PrintLayout layout;
            ChannelChoice channels;
            bool landscape;
        } cases[] = {
            {PrintLayout::Third, {true, true, true}, true},
            {PrintLayout::Quarter, {true, true, true}, false},
            {PrintLayout::Ninth, {true, true, true}, false},
            {PrintLayout::Quarter, {false, true, false}, false},
            {PrintLayout::Ninth, {true, false, true}, false},
        };
        int n = 0;
        for (const auto& c : cases) {
            const fs::path pdf = dir / ("charts" + std::to_string(n++) + ".pdf");
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setOutputFileName(QString::fromStdString(pdf.string()));
            ScriptedPrompts prompts;
            TPrintDlg dlg(charts.forms, printer, prompts);
            dlg.setLayout(c.layout);
            dlg.setChannels(c.channels);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            // The preview must show one page in the layout's orientation, landscape only for 1/3.
            QCOMPARE(dlg.previewPages(), 1);
            QCOMPARE(dlg.preview()->orientation(), c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            // OK prints to the PDF file set on the printer and accepts the dialog.
            dlg.btnOKClick();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));

            const PdfInfo info = ReadPdfInfo(pdf);
            QCOMPARE(info.pages, 1);
            QCOMPARE(info.landscape(), c.landscape);
            const auto words = PdfWords(pdf);
            const std::string text = PdfText(pdf);
            for (int ch = 0; ch < 3; ++ch) {
                // A title must appear exactly for the chosen channels.
                const auto title = ChannelTitle(words, "ABC"[ch]);
                QVERIFY2(title.has_value() == c.channels[ch], text.c_str());
                if (!title) continue;
                // The title stands at the top of the chart's place on the sheet.
                const PaperRect r = LayoutRect(c.layout, ch + 1);
                // Each title must lie horizontally inside its chart's place and start in the top
                // tenth of the sheet below that place's top. For Quarter's channel B, that is x
                // between 0.50 and 0.95 of the width and y between 0.05 and 0.15 of the height.
                QVERIFY(title->xMin > r.x * info.width && title->xMax < (r.x + r.width) * info.width);
                QVERIFY(title->yMin > r.y * info.height && title->yMin < (r.y + 0.1) * info.height);
            }
            // The print annotations: the element names above their peaks.
            for (const char* el : {"Zn", "Cd", "Pb", "Cu"})
                QVERIFY2(text.find(el) != std::string::npos, el);
            QVERIFY(text.find("Потенциал") != std::string::npos);
        }
        // The charts look as before: fonts, no title, no labels.
        QVERIFY(PlotState(charts.forms[0]->plot()) == before);
    }

    void noChannelPrintsNothing() {
        Charts charts;
        TempDir dir;
        const fs::path pdf = dir / "none.pdf";
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        ScriptedPrompts prompts;
        // A file name is ready in case the PDF button asks for one; the empty asked list later
        // shows it did not.
        prompts.files = {(dir / "direct").string()};
        TPrintDlg dlg(charts.forms, printer, prompts);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Ink with three, one and no channels must fall by more than 300 pixels at each step, so
        // the preview follows each choice.
        const int all = InkOf(dlg.preview());
        dlg.setChannels({false, false, true});
        const int one = InkOf(dlg.preview());
        dlg.setChannels({false, false, false});
        const int none = InkOf(dlg.preview()); // the sheet's shadow only
        QVERIFY2(none + 300 < one && one + 300 < all, qPrintable(QString("%1 %2 %3").arg(none).arg(one).arg(all)));
        // With no channel chosen, neither OK nor PDF writes a file, asks anything or closes the
        // dialog.
        dlg.btnOKClick();
        dlg.btnPdfClick();
        QVERIFY(!fs::exists(pdf));
        QVERIFY(!fs::exists(dir / "direct.pdf"));
        QVERIFY(prompts.asked.empty()); // no file asked for when nothing would be printed
        QVERIFY(dlg.isVisible());
    }

    // The dialog as a user sees it; the picture lands in the build folder's bin (the manual's
    // picture is cut from the one taken on a real X server).
    void screenshotOfThePrintDialog() {
        Charts charts;
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        ScriptedPrompts prompts;
        TPrintDlg dlg(charts.forms, printer, prompts);
        dlg.resize(760, 620);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));

        // Only "B" on quarters: one chart, in the sheet's top-right quarter (the sheet stands in
        // the middle of the preview).
        dlg.setChannels({false, true, false});
        // The wait lets the preview repaint before it is grabbed.
        QTest::qWait(100);
        const QImage b = dlg.preview()->grab().toImage();
        QRect sheet, ink;
        // The sheet is the box around near-white pixels, those with gray above 250.
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (qGray(b.pixel(x, y)) > 250) sheet |= QRect(x, y, 1, 1);
        // Ink is looked for 3 pixels inside the sheet's box, so its edge pixels are not counted.
        const QRect inside = sheet.adjusted(3, 3, -3, -3);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (qGray(b.pixel(x, y)) < 90) ink |= QRect(x, y, 1, 1);
        const auto where = [](const QRect& r) {
            return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        // Ink right of and above the sheet's centre puts the single chart in the top-right
        // quarter.
        QVERIFY2(!ink.isEmpty() && ink.left() > sheet.center().x() && ink.bottom() < sheet.center().y(),
                 qPrintable("ink " + where(ink) + " on the sheet " + where(sheet)));

        dlg.setChannels({true, true, true});
        QTest::qWait(200);
        // The name carries the Qt platform, so pictures taken on different platforms do not
        // overwrite each other.
        const QString file =
            QString(KESTRO_BIN_DIR) + "/print-dialog-" + QGuiApplication::platformName() + ".png";
        QVERIFY(dlg.grab().save(file));
    }

    void pdfButtonAsksForAFileAndAddsTheSuffix() {
        Charts charts;
        TempDir dir;
        QPrinter printer(QPrinter::ScreenResolution);
        ScriptedPrompts prompts;
        // The answer given has no suffix; the dialog must add ".pdf" to it.
        prompts.files = {(dir / "графики").string()};
        TPrintDlg dlg(charts.forms, printer, prompts);
        dlg.setLayout(PrintLayout::Third);
        dlg.setChannels({false, false, true});
        dlg.btnPdfClick();
        const fs::path pdf = dir / "графики.pdf";
        QVERIFY(fs::exists(pdf));
        QCOMPARE(ReadPdfInfo(pdf).pages, 1);
        // 1/3 prints landscape, and with only C chosen, its title is the only one.
        QVERIFY(ReadPdfInfo(pdf).landscape());
        const auto words = PdfWords(pdf);
        QVERIFY(ChannelTitle(words, 'C') && !ChannelTitle(words, 'A') && !ChannelTitle(words, 'B'));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // A full disk: Qt's PDF printer says nothing, so what it wrote is checked before it replaces
    // the file. The old report stays whole and nothing else is left, from the command line (exit
    // code 1 and one line) and from the dialog (a message, the dialog stays open).
    void fullDiskKeepsTheOldPrintout() {
        // A 512 KiB tmpfs; where it cannot be mounted, the test is skipped rather than failed.
        SmallDisk disk(512 * 1024);
        if (!disk.mounted()) QSKIP(("a small tmpfs cannot be mounted here: " + disk.why()).c_str());
        const fs::path pdf = disk / "report.pdf";
        CliRun first = Kestro("print " + Q(kArchive) + " -o " + Q(pdf));
        QVERIFY2(first.code == 0, first.out.c_str());
        const std::string good = ReadFileBytes(pdf);
        // The first print, with room on the disk, succeeds and gives the reference bytes that the
        // failed prints must leave untouched.
        QVERIFY(good.size() > 1000);
        auto onlyTheReport = [&] {
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(disk.path()))
                if (e.path().filename() != ".filler") names.push_back(e.path().filename().string());
            return names == std::vector<std::string>{"report.pdf"};
        };
        disk.fill();
        // Both the chart printout and, with --results, the table printout are tried on the full
        // disk.
        for (const char* more : {"", " --results --object 'Питьевая вода'"}) {
            CliRun r = Kestro("print " + Q(kArchive) + " -o " + Q(pdf) + more);
            QVERIFY2(r.code == 1, r.out.c_str());
            QVERIFY2(r.out.find("written") == std::string::npos, r.out.c_str());
            QVERIFY2(r.out.find("report.pdf") != std::string::npos, r.out.c_str());
            // One line of ours (Qt may add its own note about the test's environment).
            QVERIFY2(r.out.find("kestro print: ") == r.out.rfind("kestro print: "), r.out.c_str());
            QVERIFY2(r.out.find("kestro print: Cannot write file \"" + pdf.string() + "\"") != std::string::npos,
                     r.out.c_str());
            QVERIFY(ReadFileBytes(pdf) == good);
            QVERIFY(onlyTheReport());
        }

        Charts charts;
        QPrinter printer(QPrinter::ScreenResolution);
        ScriptedPrompts prompts;
        prompts.files = {pdf.string()};
        TPrintDlg dlg(charts.forms, printer, prompts);
        // The dialog's PDF path on the full disk: the file is asked for, the failure is told with
        // the file's name, and the dialog is not accepted.
        dlg.btnPdfClick();
        QVERIFY(ReadFileBytes(pdf) == good);
        QVERIFY(onlyTheReport());
        QVERIFY(!prompts.asked.empty());
        QCOMPARE(prompts.asked.back().kind, std::string("tell"));
        QVERIFY2(prompts.asked.back().text.find("report.pdf") != std::string::npos, prompts.asked.back().text.c_str());
        QVERIFY(dlg.result() != int(QDialog::Accepted));
    }

    void resultTablePrintout() {
        MethodState ms;
        Experiment e(ms);
        LoadExperiment(e, ReadArchiveBytes(ReadFileBytes(kArchive)), kArchive.string());
        ResultsOptions o;
        o.object = "Питьевая вода";
        HeadlessResults r(ms.CurMethod, {&e.channel(1), &e.channel(2), &e.channel(3)},
                          {RepeatabilityTable(ParseMethodsCsv(ReadFileBytes(kFixtures / "../../data/methods.csv"))), {}},
                          o);
        TempDir dir;
        const fs::path pdf = dir / "table.pdf";
        QPrinter printer(QPrinter::HighResolution); // a printer of its own resolution: the picture is scaled
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        // The lines are built with a fixed print time, so they can be searched for in the PDF.
        const auto lines = ResultPrintLinesOf({ms.CurMethod.MethodName.str(), "Питьевая вода", e.ArchiveName(),
                                               "13.12.26, 09:05:01"});
        PrintResultTable(printer, r.model(), ResultGridShape{}, lines, QApplication::palette(), QApplication::font());
        QCOMPARE(ReadPdfInfo(pdf).pages, 1);
        const std::string text = PdfText(pdf);
        for (const auto& line : lines)
            QVERIFY2(Squeezed(text).find(Squeezed(line)) != std::string::npos, (line + "\n" + text).c_str());
        // The archive name is printed without its .dat suffix.
        QVERIFY(text.find("Файл архива: water-three-channels\n") != std::string::npos);
        for (int j = 1; j <= 4; ++j) {
            // Row 0 and row 5 of each of the four element columns must be printed.
            QVERIFY(text.find(r.model().cell(0, j)) != std::string::npos);
            QVERIFY(text.find(r.model().cell(5, j)) != std::string::npos);
        }
        QVERIFY(text.find("Предел") != std::string::npos);
        // The table fills the page's width as it would on a 1200 dpi printer's 12.5-fold enlargement,
        // made smaller to fit: the words stay on the page.
        for (const auto& w : PdfWords(pdf))
            QVERIFY(w.xMax <= ReadPdfInfo(pdf).width);
    }

    void commandLine() {
        TempDir dir;
        // Each case lists the channels whose titles must appear; with no options, the print uses
        // portrait quarters with all three channels.
        struct Case {
            std::string options;
            bool landscape;
            std::string channels;
        } cases[] = {
            {"", false, "ABC"},
            {"--layout 1/3", true, "ABC"},
            {"--layout 1/9 --channels CA", false, "AC"},
            {"--channels=b", false, "B"},
        };
        int n = 0;
        for (const auto& c : cases) {
            const fs::path pdf = dir / ("cli" + std::to_string(n++) + ".pdf");
            CliRun r = Kestro("print " + Q(kArchive) + " -o " + Q(pdf) + " " + c.options);
            QVERIFY2(r.code == 0, r.out.c_str());
            QVERIFY(r.out.find("written") != std::string::npos);
            const PdfInfo info = ReadPdfInfo(pdf);
            QCOMPARE(info.pages, 1);
            QCOMPARE(info.landscape(), c.landscape);
            const auto words = PdfWords(pdf);
            for (char ch : std::string("ABC"))
                QCOMPARE(ChannelTitle(words, ch).has_value(), c.channels.find(ch) != std::string::npos);
        }
        const fs::path results = dir / "results.pdf";
        CliRun r = Kestro("print " + Q(kArchive) + " -o " + Q(results) + " --results --object 'Питьевая вода'");
        QVERIFY2(r.code == 0, r.out.c_str());
        const std::string text = PdfText(results);
        // The results printout stamps today's date as dd.MM.yy, so the expected line is built from
        // the current date.
        const std::string today = QDate::currentDate().toString("dd.MM.yy").toStdString();
        for (const std::string& line : {std::string("Методика анализа: "), std::string("Объект анализа: Питьевая вода"),
                                       std::string("Файл архива: water-three-channels"), "Дата печати: " + today})
            QVERIFY2(text.find(line) != std::string::npos, (line + "\n" + text).c_str());

        // Usage errors exit with 2 and name the option or value at fault. A missing archive or a
        // missing output folder exit with 1 and name the file.
        struct Bad {
            std::string args;
            int code;
            const char* says;
        } bad[] = {
            {"print " + Q(kArchive), 2, "-o"},
            {"print " + Q(kArchive) + " -o " + Q(dir / "x.pdf") + " --layout 1/2", 2, "--layout"},
            {"print " + Q(kArchive) + " -o " + Q(dir / "x.pdf") + " --channels ABD", 2, "--channels"},
            {"print " + Q(kArchive) + " -o " + Q(dir / "x.pdf") + " --channels=", 2, "--channels"},
            {"print " + Q(kArchive) + " -o " + Q(dir / "x.pdf") + " --results --object 'Нет такого'", 2, "Нет такого"},
            {"print " + Q(dir / "none.dat") + " -o " + Q(dir / "x.pdf"), 1, "none.dat"},
            {"print " + Q(kArchive) + " -o " + Q(dir / "no" / "x.pdf"), 1, "x.pdf"},
        };
        for (const auto& b : bad) {
            CliRun br = Kestro(b.args);
            QVERIFY2(br.code == b.code, (b.args + "\n" + br.out).c_str());
            QVERIFY2(br.out.find(b.says) != std::string::npos, br.out.c_str());
        }
        // No file whose name starts with "x.pdf" may remain, so failed runs leave neither the
        // output nor a file named after it.
        for (const auto& e : fs::directory_iterator(dir.path()))
            QVERIFY2(e.path().filename().string().rfind("x.pdf", 0) != 0, e.path().c_str());
    }
};

// QTEST_MAIN makes main run the test object's slots; the moc include compiles the Q_OBJECT meta
// code in this file.
QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
