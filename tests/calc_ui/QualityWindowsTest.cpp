// The uncertainty panel of the results dialog and the control chart window, offscreen and (for
// the pictures of the manual) on a real X server: the panel follows the table, shows the budget on
// request, accepts the results into a real journal file and opens the chart of the control object.
#include "CalcFixture.h"
#include "calc/MethodsDatabase.h"
#include "calc/QualityTable.h"
#include "calc/ui/CalcDlg.h"
#include "calc/ui/QualityPanel.h"
#include "common/FileIO.h"
#include "common/GeneralFormat.h"
#include "common/Prompts.h"
#include "quality/ResultsJournal.h"
#include "quality/ui/ControlChartPlot.h"
#include "quality/ui/ControlChartWindow.h"
#include "support/TempDir.h"

#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

using namespace kestro;
using namespace kestro::test;

namespace {

constexpr const char* kControl = "Контрольный образец";

struct Fixture {
    TempDir dir;
    MethodState ms;
    Experiment e{ms};
    ScriptedPrompts prompts;
    std::unique_ptr<TCalcDlg> dlg;

    Fixture() {
        FillCalcKinds(e);
        std::filesystem::create_directories(dir / "Archive");
        std::vector<RepeatabilityRow> rows;
        for (const char* el : {"Zn", "Cd", "Pb", "Cu"})
            rows.push_back({el, kControl, {0, 0.001, 0.01, 0.1, 10}, {20, 20, 20, 20}, {25, 25, 25, 25}});
        WriteSqliteMethods(dir / "Archive" / kMethodsDbName, rows);
        // Zn assigned at its true value, Cd 30 % above it.
        dir.write("ControlSamples.ini", "[" + std::string(kControl) + "]\nRange=90..110\nZn=" +
                                            std::to_string(ExpectedCx(0, 2)) +
                                            "\nCd=" + std::to_string(ExpectedCx(1, 2) * 1.3) + "\n");
        dlg = std::make_unique<TCalcDlg>(e, prompts, CalcDlgOptions{});
        dlg->openTable(dir / "Archive");
        dlg->openQuality(dir.path());
        dlg->show();
    }
    QualityPanel* panel() const { return dlg->qualityPanel(); }
    QString cell(int row, int col) const { return panel()->grid()->item(row, col)->text(); }
    void chooseControl() { dlg->findChild<QComboBox*>("cbObjects")->setCurrentIndex(1); }
    void accept(const QString& comment) {
        panel()->findChild<QLineEdit*>("JournalComment")->setText(comment);
        QTest::mouseClick(panel()->findChild<QPushButton*>("AcceptButton"), Qt::LeftButton);
    }
    std::filesystem::path journal() const { return dir / kJournalFileName; }
};

// A journal of one control object: twenty results around 0.05 and then a run that breaks rules.
void FillChartJournal(const std::filesystem::path& file) {
    const double values[] = {0.0502, 0.0489, 0.0511, 0.0497, 0.0505, 0.0493, 0.0516, 0.0501, 0.0486, 0.0508,
                             0.0495, 0.0503, 0.0512, 0.0490, 0.0499, 0.0507, 0.0494, 0.0501, 0.0510, 0.0498,
                             0.0518, 0.0519, 0.0502, 0.0527, 0.0472, 0.0504};
    int day = 1;
    for (double v : values) {
        JournalEntry e;
        e.object = kControl;
        e.method = "Zn, Cd, Pb, Cu  в воде";
        e.element = "Zn";
        e.unit = "мг/л";
        e.result = v;
        e.U = 0.003;
        e.repeatability = "within";
        AppendToJournal(file, {e}, "2026-11-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T09:00:00Z");
        ++day;
    }
}

} // namespace

class QualityWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void panelFollowsTheTable() {
        Fixture f;
        QVERIFY(f.panel()->isHidden()); // the dialog looks as it always did until asked
        const int plainHeight = f.dlg->height();
        f.dlg->findChild<QAction*>("QualityAction")->trigger();
        QVERIFY(f.dlg->qualityPanelShown());
        QVERIFY(f.dlg->height() > plainHeight);
        QTableWidget* g = f.panel()->grid();
        QCOMPARE(g->rowCount(), 4);
        for (int r = 0; r < 4; ++r) {
            const auto& q = f.dlg->model().quality.elements[static_cast<std::size_t>(r)];
            QVERIFY(q.result);
            QCOMPARE(f.cell(r, 1), QString::fromStdString(ValueWithUncertainty(q.result->value, q.result->U)));
            QVERIFY(!f.cell(r, 2).isEmpty());
            QVERIFY(!f.cell(r, 3).isEmpty()); // the blank's spread gives the limits
            QVERIFY(f.cell(r, 4).isEmpty());  // no control sample chosen
        }
        // A change of the calculation reaches the panel with the table.
        const QString withBlank = f.cell(0, 1);
        f.dlg->findChild<QCheckBox*>("cbFone")->setChecked(false);
        QVERIFY(f.cell(0, 1) != withBlank);
        QCOMPARE(f.cell(0, 1).left(5), QString::fromStdString(f.dlg->model().cell(5, 1)).left(5));
        // Hidden again: the dialog returns to its own height.
        f.dlg->findChild<QAction*>("QualityAction")->trigger();
        QVERIFY(!f.dlg->qualityPanelShown());
        QCOMPARE(f.dlg->height(), plainHeight);
    }

    void budgetOnRequest() {
        Fixture f;
        f.dlg->showQualityPanel(true);
        QTableWidget* b = f.panel()->budgetGrid();
        QVERIFY(b->isHidden());
        QTest::mouseClick(f.panel()->findChild<QPushButton*>("BudgetButton"), Qt::LeftButton);
        QVERIFY(!b->isHidden());
        QCOMPARE(b->rowCount(), 8); // Sx, S0, Sadd, Cadd, Vadd, Vmnt, Valc, Mas
        QCOMPARE(b->item(0, 0)->text(), QString("Sx"));
        f.panel()->grid()->selectRow(1);
        QCOMPARE(f.panel()->currentElement(), 1);
        const auto budget = BudgetRows(f.dlg->model(), 1);
        QCOMPARE(b->item(3, 1)->text().left(4), QString::fromStdString(FormatGeneral(*budget[3].share[0], 3)).left(4));
    }

    void acceptIntoTheJournalAndOpenTheChart() {
        Fixture f;
        f.dlg->showQualityPanel(true);
        f.chooseControl();
        QCOMPARE(f.cell(0, 4), QString("100 (90..110)"));
        QVERIFY(f.panel()->grid()->item(0, 4)->toolTip().startsWith("В пределах"));
        QVERIFY(f.panel()->grid()->item(1, 4)->toolTip().startsWith("Вне"));
        QVERIFY(f.cell(2, 4).isEmpty()); // Pb is not a control element

        f.accept("первое определение");
        QCOMPARE(f.panel()->statusText(), QString("Принято в журнал: строки 1–4"));
        QVERIFY(!f.panel()->findChild<QPushButton*>("AcceptButton")->isEnabled()); // once per calculation
        auto rows = ReadJournal(f.journal());
        QCOMPARE(rows.size(), std::size_t(4));
        QCOMPARE(rows[0].comment, std::string("первое определение"));
        QCOMPARE(rows[0].object, std::string(kControl));
        QCOMPARE(rows[1].recoveryWithin, std::optional<bool>(false));
        QVERIFY(rows[0].U && rows[0].LOQ);

        // Another calculation of the same curves, by areas: accepted again.
        f.dlg->findChild<QAbstractButton*>("rgArea1")->click();
        QVERIFY(f.panel()->findChild<QPushButton*>("AcceptButton")->isEnabled());
        f.accept("по площадям");
        QCOMPARE(f.panel()->statusText(), QString("Принято в журнал: строки 5–8"));
        QVERIFY(VerifyJournal(f.journal()).ok());

        // The chart of the control object's Zn: both results, judged against each other.
        f.panel()->grid()->selectRow(0);
        QTest::mouseClick(f.panel()->findChild<QPushButton*>("ChartButton"), Qt::LeftButton);
        ControlChartWindow* w = f.dlg->chartWindow();
        QVERIFY(w && w->isVisible());
        const ControlChart& c = w->plot()->chart();
        QCOMPARE(c.element, std::string("Zn"));
        QCOMPARE(c.object, std::string(kControl));
        QCOMPARE(c.points.size(), std::size_t(2));
        QVERIFY(c.hasLimits());
        QVERIFY(w->statusText().startsWith("Результатов: 2"));

        f.prompts.files = {PathToUtf8(f.dir / "карта")};
        QVERIFY(w->saveAs());
        QVERIFY(std::filesystem::file_size(f.dir / "карта.png") > 1000);
        f.prompts.files = {PathToUtf8(f.dir / "карта.pdf")};
        QVERIFY(w->saveAs());
        QCOMPARE(ReadFileBytes(f.dir / "карта.pdf", 4), std::string("%PDF"));
    }

    void aJournalThatCannotBeUsedIsTold() {
        Fixture f;
        const std::string foreign = "not a journal at all";
        f.dir.write(kJournalFileName, foreign);
        f.dlg->showQualityPanel(true);
        f.accept("x");
        QVERIFY(f.panel()->statusText().startsWith("Не принято в журнал: "));
        QCOMPARE(f.prompts.asked.size(), std::size_t(1));
        QCOMPARE(f.prompts.asked[0].title, std::string("Журнал результатов"));
        QVERIFY(f.prompts.asked[0].text.find("not a results journal") != std::string::npos);
        QCOMPARE(ReadFileBytes(f.journal()), foreign);
        // The chart window says the same instead of drawing.
        f.dlg->showControlChart(0);
        QVERIFY(f.dlg->chartWindow()->statusText().contains("not a results journal"));
    }

    void settingsThatCannotBeUsedAreToldOnce() {
        Fixture f;
        f.dir.write("SETTINGS.INI", "[Uncertainty]\nAliquot=abc\nMass=0.2\n");
        f.dlg->openQuality(f.dir.path());
        f.dlg->hide();
        f.dlg->show();
        QCOMPARE(f.prompts.asked.size(), std::size_t(1));
        QVERIFY(f.prompts.asked[0].text.find("[Uncertainty] Aliquot=abc") != std::string::npos);
        QCOMPARE(f.dlg->model().uncertaintySettings().massPercent, 0.2);
        QCOMPARE(f.dlg->model().uncertaintySettings().aliquotPercent, 1.0);
        f.dlg->hide();
        f.dlg->show();
        QCOMPARE(f.prompts.asked.size(), std::size_t(1));
    }

    // A settings file or control samples file that cannot be read at all: the window says so once,
    // naming the file, and the results go on with the defaults.
    void unreadableSettingsFilesAreToldOnce() {
        struct Case {
            const char* what;
            std::function<void(const TempDir&)> make;
            const char* file;
            const char* says;
        } cases[] = {
            {"SETTINGS.INI in UTF-16",
             [](const TempDir& d) { d.write("SETTINGS.INI", std::string("\xFF\xFE[\0U\0]\0\n\0", 10)); },
             "SETTINGS.INI", "UTF-16"},
            {"SETTINGS.INI a folder",
             [](const TempDir& d) { std::filesystem::create_directories(d / "SETTINGS.INI"); }, "SETTINGS.INI",
             "folder"},
            {"ControlSamples.ini in UTF-16",
             [](const TempDir& d) {
                 d.write("ControlSamples.ini", std::string("\xFF\xFE[\0K\0]\0\n\0", 10));
             },
             "ControlSamples.ini", "UTF-16"},
        };
        for (const auto& c : cases) {
            Fixture f;
            std::filesystem::remove(f.dir / c.file);
            c.make(f.dir);
            f.dlg->openQuality(f.dir.path());
            f.dlg->hide();
            f.dlg->show();
            QVERIFY2(f.prompts.asked.size() == 1, c.what);
            const std::string& text = f.prompts.asked[0].text;
            QVERIFY2(text.find((f.dir / c.file).string()) != std::string::npos, text.c_str());
            QVERIFY2(text.find(c.says) != std::string::npos, text.c_str());
            QCOMPARE(f.dlg->model().uncertaintySettings().aliquotPercent, 1.0);
            f.dlg->hide();
            f.dlg->show();
            QVERIFY2(f.prompts.asked.size() == 1, c.what);
        }
    }

    // The pictures of the manual (run on a real X server by CTest; offscreen they are made too).
    void screenshots() {
        Fixture f;
        f.dlg->showQualityPanel(true);
        f.chooseControl();
        QTest::mouseClick(f.panel()->findChild<QPushButton*>("BudgetButton"), Qt::LeftButton);
        f.panel()->findChild<QLineEdit*>("JournalComment")->setText("контроль стабильности, партия 12");
        QTest::qWait(100);
        const QString platform = QGuiApplication::platformName();
        QVERIFY(f.dlg->grab().save(QString(KESTRO_BIN_DIR) + "/results-quality-" + platform + ".png"));

        FillChartJournal(f.journal());
        f.dlg->showControlChart(0);
        ControlChartWindow* w = f.dlg->chartWindow();
        QCOMPARE(w->plot()->chart().points.size(), std::size_t(26));
        QCOMPARE(w->plot()->markedCount(), 3); // 2-2s, 1-3s, 1-3s with R-4s
        QTest::qWait(100);
        QVERIFY(w->grab().save(QString(KESTRO_BIN_DIR) + "/control-chart-" + platform + ".png"));
    }
};

QTEST_MAIN(QualityWindowsTest)
#include "QualityWindowsTest.moc"
