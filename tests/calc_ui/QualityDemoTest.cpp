// From an analysis on the simulated analyser to the control chart, as an analyst does it in the
// workstation: blank, sample and addition recorded from the main window, "Расчёт концентрации"
// (F9) with the uncertainty panel, the results accepted into the journal twice, and the control
// chart of the control object from the main window's menu.
#include "Simulator/model/ScenarioData.h"
#include "calc/MethodsDatabase.h"
#include "calc/ui/CalcController.h"
#include "calc/ui/QualityPanel.h"
#include "quality/ResultsJournal.h"
#include "quality/ui/ControlChartPlot.h"
#include "quality/ui/ControlChartWindow.h"
#include "run/ui/RunController.h"
#include "support/MainWindowBench.h"
#include "support/TestMethods.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace kestro;

class QualityDemoTest : public QObject {
    Q_OBJECT
private slots:
    void analysisResultsJournalAndChart() {
        test::MainWindowBench b;
        b.start(test::ShortMethod(1), 0, 20);
        // The installation's example: the control object of the repeatability table and its
        // assigned values, which are the simulator's truth.
        const std::string control = "Контрольный образец (вода)";
        std::vector<RepeatabilityRow> rows;
        for (const char* el : {"Zn", "Cd", "Pb", "Cu"})
            rows.push_back({el, control, {0.0001, 0.001, 0.01, 0.1, 1}, {36, 28, 22, 17}, {40, 32, 25, 20}});
        WriteSqliteMethods(b.dir / "Archive" / kMethodsDbName, rows);
        b.dir.write("ControlSamples.ini", "[" + control + "]\nRange=80..120\nZn=0.05\nCd=0.005\nPb=0.01\nCu=0.02\n");
        RunController run(b.form->host(), b.form->experiment(), b.session, b.prompts, &b.link);
        CalcController calc(b.form->host(), b.form->experiment(), b.session, b.prompts, {});
        QObject::connect(&run.run(), &MeasurementRun::kindStarted, [&b](Kind k) { b.host.control().applyKind(k); });
        sim::ApplyScenarioData(b.host.control().scenario(), b.form->experiment());
        QVERIFY(b.openLink());

        for (Kind k : {kBlank, kSample, kAddition}) {
            QSignalSpy finished(&run.run(), &MeasurementRun::runFinished);
            b.form->host().action(StartAction(k))->trigger();
            QVERIFY2(finished.wait(60000), KindNames[k].data());
        }

        b.form->host().action(ActionId::ReportMath)->trigger();
        TCalcDlg* dlg = calc.calcDlg();
        QVERIFY(dlg->isVisible());
        dlg->findChild<QAction*>("QualityAction")->trigger();
        const auto& q = dlg->model().quality;
        for (int j = 0; j < 4; ++j) {
            const ElementQuality& e = q.elements[static_cast<std::size_t>(j)];
            QVERIFY2(e.result && e.loq, dlg->model().elementName(j).c_str());
            QVERIFY(e.result->U > 0);
            QVERIFY(e.loq < e.result->value); // the simulator's noise-free sample is well above it
        }
        QTableWidget* grid = dlg->qualityPanel()->grid();
        QVERIFY(grid->item(0, 1)->text().contains(" ± "));
        QVERIFY(!grid->item(0, 3)->text().isEmpty());

        // The control object: recoveries near 100 %; accepted, then accepted once more by areas.
        dlg->findChild<QComboBox*>("cbObjects")->setCurrentIndex(1);
        QCOMPARE(dlg->findChild<QComboBox*>("cbObjects")->currentText(), QString::fromStdString(control));
        QVERIFY(grid->item(0, 4)->toolTip().startsWith("В пределах"));
        dlg->qualityPanel()->findChild<QLineEdit*>("JournalComment")->setText("демонстрация");
        QTest::mouseClick(dlg->qualityPanel()->findChild<QPushButton*>("AcceptButton"), Qt::LeftButton);
        dlg->findChild<QAbstractButton*>("rgArea1")->click();
        QTest::mouseClick(dlg->qualityPanel()->findChild<QPushButton*>("AcceptButton"), Qt::LeftButton);
        QCOMPARE(dlg->qualityPanel()->statusText(), QString("Принято в журнал: строки 5–8"));
        const auto journal = ReadJournal(b.dir / kJournalFileName);
        QCOMPARE(journal.size(), std::size_t(8));
        QCOMPARE(journal[0].comment, std::string("демонстрация"));
        QCOMPARE(journal[0].object, control);

        // The chart from the main window's menu "Результаты".
        b.form->host().action(ActionId::ReportControlChart)->trigger();
        ControlChartWindow* w = dlg->chartWindow();
        QVERIFY(w && w->isVisible());
        const ControlChart& chart = w->plot()->chart();
        QCOMPARE(chart.object, control);
        QCOMPARE(chart.points.size(), std::size_t(2));
        QVERIFY(chart.hasLimits()); // the mean and the ±2 s, ±3 s lines are drawn
        QVERIFY(std::abs(*chart.centre - 0.05) < 0.005);
    }
};

QTEST_MAIN(QualityDemoTest)
#include "QualityDemoTest.moc"
