// The reporting commands of the main window on a real analysis (an archive recorded by "kestro
// analyse" on the simulator, opened as the program opens it): F10 writes the protocol and opens
// it, Ctrl+P prints the charts, the results dialog prints its table, "Сформировать файл данных"
// writes the export files beside the archive.
#include "archive/ui/ArchiveCommands.h"
#include "archive/ui/ConditionsPanel.h"
#include "calc/MethodsDatabase.h"
#include "calc/ui/CalcController.h"
#include "common/FileIO.h"
#include "curves/ui/ChartForm.h"
#include "method/MethodFile.h"
#include "reports/AnalysisProtocol.h"
#include "reports/ui/PrintDlg.h"
#include "reports/ui/ReportsController.h"
#include "shell/ui/MainForm.h"
#include "support/DocumentTools.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QDate>
#include <QPrinter>
#include <QTest>
#include <qcustomplot.h>

using namespace kestro;
using namespace kestro::test;
namespace fs = std::filesystem;

namespace {

// Drives the main window's reporting actions on a real recorded analysis and checks the files,
// prompts and printouts they produce. Fixture builds a program folder inside a TempDir: a default
// method file, a SQLite methods database parsed from the CSV, the shipped protocol templates and a
// copy of the archive. It then creates MainForm, CalcController and ReportsController, joined
// through ReportSources. Prompts are scripted and document opening is replaced by a recorder, so
// tests read back what was asked and what was opened. Each test calls analysis() first, which
// opens the archive, types the conditions and shows the results dialog, and then triggers an
// action.
const fs::path kFixtures(KESTRO_TEST_FIXTURES);
// Build output folder holding the shipped templates Protocol0.rtf to Protocol6.rtf, copied into
// the program folder below.
const fs::path kShipped(KESTRO_BIN_DIR);

struct Fixture {
    TempDir dir;
    WorkstationSession session{ProgramFolder(dir.path())};
    ScriptedPrompts prompts;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<CalcController> calc;
    std::unique_ptr<ReportsController> reports;
    // Paths passed to openDocument, in call order.
    std::vector<QString> opened;
    // Returned by the replacement opener; setting it to false acts as if no program were
    // registered for RTF files.
    bool openWorks = true;
    fs::path archive;

    // withTemplates false leaves the protocol templates out, so the missing-template error can be
    // tested.
    explicit Fixture(bool withTemplates = true) {
        std::filesystem::create_directories(session.folder().defaultMethodPath().parent_path());
        // A zeroed method record gives the session a default method file to find.
        WriteMethodFile(session.folder().defaultMethodPath(), TMethodRec::zeroed());
        session.folder().createWorkingFolders();
        WriteSqliteMethods(dir / "Archive" / kMethodsDbName,
                           ParseMethodsCsv(ReadFileBytes(kFixtures / "../../data/methods.csv")));
        if (withTemplates)
            for (int n = 0; n <= 6; ++n)
                fs::copy_file(kShipped / ProtocolTemplateName(n), dir / ProtocolTemplateName(n));
        fs::create_directories(dir / "Документы");
        fs::create_directories(dir / "Анализы");
        // The name contains a space and Cyrillic letters; its stem "вода 12" later appears on the
        // table printout.
        archive = dir / "Анализы" / "вода 12.dat";
        fs::copy_file(kFixtures / "calc_ui" / "water-three-channels.dat", archive);
        session.create();
        form = std::make_unique<MainForm>(session, prompts, MainFormOptions{true});
        form->show();
        form->firstShow();
        calc = std::make_unique<CalcController>(form->host(), form->experiment(), session, prompts,
                                                CalcDlgOptions{});
        MainForm* m = form.get();
        // The three sources read the conditions panel, its comment and the last opened archive at
        // the moment a report is made, so values typed after construction still reach the
        // protocol.
        ReportSources sources{[m] {
                                  const ConditionsPanel* p = m->conditions();
                                  return Conditions{p->temperature(), p->pressure(), p->humidity()};
                              },
                              [m] { return m->conditions()->comment().toStdString(); },
                              [m] { return m->archive().lastArchive(); }};
        reports = std::make_unique<ReportsController>(form->host(), form->experiment(), session.folder(), prompts,
                                                      sources);
        // Links the results dialog, whose object choice, model and print action the tests use.
        reports->setResultsDialog(calc->calcDlg());
        // Documents are written inside the temporary folder, so nothing lands outside it.
        reports->documentsFolder = QString::fromStdString((dir / "Документы").string());
        // Replaces the system opener: records each path and reports success or failure according
        // to openWorks.
        reports->openDocument = [this](const QString& f) {
            opened.push_back(f);
            return openWorks;
        };
    }
    ~Fixture() {
        // The controllers were built from the form's host and experiment, so they are released
        // before the form, in reverse order of creation.
        reports.reset();
        calc.reset();
        form->hide();
    }
    // The analysis opened, the conditions typed, the results shown with an object chosen.
    void analysis(const QString& object) {
        // On failure QVERIFY returns only from this helper, not from the calling test, which then
        // goes on.
        QVERIFY(form->archive().openFile(archive.string()));
        form->conditions()->setConditions(23, 745, 55);
        form->conditions()->setComment("Проба 12\nрека Исеть");
        // ReportMath makes CalcController show its results dialog.
        form->actions()[ActionId::ReportMath]->trigger();
        QVERIFY(calc->calcDlg()->isVisible());
        auto* objects = calc->calcDlg()->findChild<QComboBox*>("cbObjects");
        // findText returns -1 for an unknown or empty name, and max turns that into 0, so
        // analysis("") selects the first object.
        objects->setCurrentIndex(std::max(0, objects->findText(object)));
    }
    QAction* action(ActionId id) { return form->actions()[id]; }
    // Keeps only "tell" prompts, as "title|text", which is the form the tests match against.
    std::vector<std::string> told() const {
        std::vector<std::string> t;
        for (const auto& a : prompts.asked)
            if (a.kind == "tell") t.push_back(a.title + "|" + a.text);
        return t;
    }
};

} // namespace

class ReportsControllerTest : public QObject {
    Q_OBJECT
private slots:
    void protocolOfTheAnalysis() {
        Fixture f;
        f.analysis("Питьевая вода");
        QVERIFY(f.action(ActionId::ReportList)->isEnabled());
        // A name typed without ".rtf".
        f.prompts.files = {(f.dir / "Документы" / "Протокол 12").string()};
        f.action(ActionId::ReportList)->trigger();
        const fs::path written = f.dir / "Документы" / "Протокол 12.rtf";
        QVERIFY(fs::exists(written));
        // The written protocol is opened exactly once, by its full path.
        QCOMPARE(f.opened, std::vector<QString>{QString::fromStdString(written.string())});
        // A successful protocol tells the user nothing.
        QVERIFY(f.told().empty());

        // RtfToText turns the RTF into plain text, so Cyrillic pieces can be searched directly.
        const std::string text = RtfToText({written})[0];
        const TCalcDlg* d = f.calc->calcDlg();
        for (const std::string& piece :
             {"Дата проведения анализа: " + QDate::currentDate().toString("dd.MM.yyyy").toStdString(),
              std::string("температура 23 °C"), std::string("давление 745 мм рт. ст."),
              std::string("влажность 55 %"), std::string("Объект анализа: Питьевая вода")})
            QVERIFY2(text.find(piece) != std::string::npos, (piece + "\n" + text).c_str());
        // Columns 1 to 4 hold the four elements; row 0, row 5 and each element's final uncertainty
        // must appear in the protocol.
        for (int j = 1; j <= 4; ++j) {
            QVERIFY(text.find(d->model().cell(0, j)) != std::string::npos);
            QVERIFY2(text.find(d->model().cell(5, j)) != std::string::npos, d->model().cell(5, j).c_str());
            QVERIFY(text.find(d->model().finalUncertaintyText(j - 1)) != std::string::npos);
        }
        QVERIFY(text.find("#") == std::string::npos);

        // The same name again: the save dialog completes the name and asks before replacing
        // (its own question, tested with the dialog); once confirmed the protocol is written anew.
        fs::resize_file(written, 10);
        f.prompts.files = {(f.dir / "Документы" / "Протокол 12").string()};
        f.action(ActionId::ReportList)->trigger();
        QVERIFY(fs::file_size(written) > 10);
        QCOMPARE(f.opened.size(), std::size_t(2));
        // Cancelling the save dialog does nothing.
        const auto asked = f.prompts.asked.size();
        // With no path scripted this time, the save dialog is cancelled: one more prompt is
        // recorded and nothing is opened.
        f.action(ActionId::ReportList)->trigger();
        QCOMPARE(f.prompts.asked.size(), asked + 1);
        QCOMPARE(f.opened.size(), std::size_t(2));
    }

    void protocolWithoutTemplateOrProgram() {
        Fixture f(false);
        // An empty name selects the first object.
        f.analysis("");
        f.prompts.files = {(f.dir / "Документы" / "п.rtf").string()};
        f.action(ActionId::ReportList)->trigger();
        QVERIFY(!fs::exists(f.dir / "Документы" / "п.rtf"));
        QVERIFY(f.opened.empty());
        QCOMPARE(f.told().size(), std::size_t(1));
        // The error is titled "Ошибка", names the missing template and says the protocol was not
        // written.
        QVERIFY2(f.told()[0].find("Ошибка|Шаблон протокола") == 0, f.told()[0].c_str());
        QVERIFY(f.told()[0].find("Protocol4.rtf\" не найден.\nПротокол не записан.") != std::string::npos);

        // With the template but no program for RTF files: the protocol stays, the user is told.
        fs::copy_file(kShipped / "Protocol4.rtf", f.dir / "Protocol4.rtf");
        f.openWorks = false;
        f.prompts.files = {(f.dir / "Документы" / "п.rtf").string()};
        f.action(ActionId::ReportList)->trigger();
        // The protocol remains on disk even though opening it failed, and a second message reports
        // the failure.
        QVERIFY(fs::exists(f.dir / "Документы" / "п.rtf"));
        QCOMPARE(f.told().size(), std::size_t(2));
        QVERIFY2(f.told()[1].find("открыть его не удалось") != std::string::npos, f.told()[1].c_str());
    }

    void printDialogUnderItsButton() {
        Fixture f;
        f.analysis("");
        // Channel 2's tick font and layout element count are captured before printing, so the
        // checks afterwards can show the chart was restored.
        QCustomPlot* plot = f.form->host().channels().chart(2)->plot();
        const QFont font = plot->xAxis->tickLabelFont();
        const int elements = plot->plotLayout()->elementCount();
        const fs::path pdf = f.dir / "charts.pdf";
        QPoint placed, expected;
        // Replaces the modal run of the print dialog: records where it was placed, checks its
        // defaults, points the printer at a PDF and presses OK.
        f.reports->runPrintDialog = [&](TPrintDlg& dlg) {
            placed = dlg.pos();
            // The expected place is the point below the ReportPrint button; if there is none, (-1,
            // -1) is used.
            expected = f.form->host().pointBelow(ActionId::ReportPrint).value_or(QPoint(-1, -1));
            QCOMPARE(dlg.layout(), PrintLayout::Quarter);
            QCOMPARE(dlg.channels(), (ChannelChoice{true, true, true}));
            f.reports->printer().setOutputFormat(QPrinter::PdfFormat);
            f.reports->printer().setOutputFileName(QString::fromStdString(pdf.string()));
            dlg.btnOKClick();
        };
        f.action(ActionId::ReportPrint)->trigger();
        QCOMPARE(placed, expected);
        // The quarter layout with all three channels fits on one page, and each channel's title
        // appears on it.
        QCOMPARE(ReadPdfInfo(pdf).pages, 1);
        const std::string text = PdfText(pdf);
        for (const char* title : {"Канал A", "Канал B", "Канал C"})
            QVERIFY2(text.find(title) != std::string::npos, text.c_str());
        // Printing leaves the on-screen chart as it was: the same tick font and the same number of
        // layout elements.
        QCOMPARE(plot->xAxis->tickLabelFont(), font);
        QCOMPARE(plot->plotLayout()->elementCount(), elements);
    }

    void resultTablePrintout() {
        Fixture f;
        f.analysis("Питьевая вода");
        const fs::path pdf = f.dir / "table.pdf";
        int chosen = 0;
        // Replaces the printer choice: counts the calls and sends the output to a PDF instead of a
        // printer.
        f.reports->choosePrinter = [&](QPrinter& p) {
            ++chosen;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf.string()));
            return true;
        };
        QAction* print = f.calc->calcDlg()->printAction();
        QVERIFY(print->isEnabled());
        // Answering No to the confirmation stops before any printer is chosen.
        f.prompts.answers = {PromptAnswer::No};
        print->trigger();
        QCOMPARE(chosen, 0);
        QVERIFY(!fs::exists(pdf));
        QCOMPARE(QString::fromStdString(f.prompts.asked.back().text),
                 QString("Печать таблицы результатов. Подтверждаем?"));

        // Answering Yes leads to exactly one printer choice and a one-page table.
        f.prompts.answers = {PromptAnswer::Yes};
        print->trigger();
        QCOMPARE(chosen, 1);
        QCOMPARE(ReadPdfInfo(pdf).pages, 1);
        const std::string text = PdfText(pdf);
        // The print date uses a two-digit year, unlike the protocol's four-digit date.
        const std::string today = QDate::currentDate().toString("dd.MM.yy").toStdString();
        for (const std::string& line : {std::string("Методика анализа: "), std::string("Объект анализа: Питьевая вода"),
                                       std::string("Файл архива: вода 12\n"), "Дата печати: " + today + ", "})
            QVERIFY2(text.find(line) != std::string::npos, (line + "\n" + text).c_str());
        QVERIFY(text.find(f.calc->calcDlg()->model().cell(5, 1)) != std::string::npos);
    }

    void dataFilesBesideTheArchive() {
        Fixture f;
        f.analysis("");
        // AnalysDataFile writes the export files into the folder of the opened archive.
        f.action(ActionId::AnalysDataFile)->trigger();
        const fs::path folder = f.archive.parent_path();
        for (const char* name : {"1_1.txt", "1_2.txt", "1_3.txt", "1_4.txt", "2_1.txt", "3_4.txt", "R.txt"})
            QVERIFY2(fs::exists(folder / name), name);
        // The comment's line break is written as CRLF in Info.txt.
        QCOMPARE(ReadFileBytes(folder / "Info.txt"), std::string("Проба 12\r\nрека Исеть\r\n"));
        QVERIFY(fs::file_size(folder / "1_3.txt") > 100); // the addition's mean curve
        QCOMPARE(fs::file_size(folder / "1_4.txt"), std::uintmax_t(0)); // no standard
        // The status bar names the folder that was written to.
        QVERIFY(f.form->host().statusText().contains("Анализы"));

        // Without an archive opened: the program's "Archive" folder.
        Fixture fresh;
        fresh.action(ActionId::AnalysDataFile)->trigger();
        QVERIFY(fs::exists(fresh.dir / "Archive" / "R.txt"));
        QVERIFY(fs::exists(fresh.dir / "Archive" / "3_4.txt"));
    }
};

QTEST_MAIN(ReportsControllerTest)
#include "ReportsControllerTest.moc"
