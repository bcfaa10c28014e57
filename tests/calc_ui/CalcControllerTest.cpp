// The calculation windows wired to the main window: F9 with and without data, the parameter
// dialog before a registration.
#include "calc/ui/CalcController.h"
#include "CalcFixture.h"
#include "calc/ui/PSampleDlg.h"
#include "method/MethodFile.h"
#include "shell/ui/ChannelWindows.h"
#include "shell/ui/MainForm.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kestro;
using namespace kestro::test;

namespace {

struct Fixture {
    TempDir dir;
    WorkstationSession session{ProgramFolder(dir.path())};
    ScriptedPrompts prompts;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<CalcController> calc;
    std::vector<QString> alerts;
    Fixture() {
        TMethodRec m = TMethodRec::zeroed();
        m.MethodName.set("Test");
        std::filesystem::create_directories(session.folder().defaultMethodPath().parent_path());
        WriteMethodFile(session.folder().defaultMethodPath(), m);
        dir.write("version.dat", "3.1\r\n");
        session.create();
        form = std::make_unique<MainForm>(session, prompts, MainFormOptions{});
        form->show();
        form->firstShow();
        calc = std::make_unique<CalcController>(form->host(), form->experiment(), session, prompts,
                                                CalcDlgOptions{});
        form->alertSink = [this](const QString& title, const QString& text, QWidget* anchor) {
            alerts.push_back(title + "|" + text + "|" + (anchor ? anchor->objectName() : QString()));
        };
    }
    // A prepared experiment taken over as an opened archive is.
    void takeOver() {
        MethodState ms;
        Experiment prepared(ms);
        FillCalcKinds(prepared);
        form->experiment().assignFrom(prepared);
        form->channels().refreshAll();
    }
    ~Fixture() {
        calc.reset();
        form->hide(); // the channel windows go without activation changes
    }
    // Presses a button of the modal dialog once it is shown.
    void pressWhenShown(QDialog* d, const char* button) {
        QTimer::singleShot(0, d, [d, button] {
            if (auto* b = d->findChild<QPushButton*>(button)) b->click();
        });
    }
};

} // namespace

class CalcControllerTest : public QObject {
    Q_OBJECT
private slots:
    void reportMathWithoutDataOnlyAlerts() {
        Fixture f;
        f.form->actions()["a_ReportMath"]->trigger();
        QCOMPARE(f.alerts.size(), std::size_t(1));
        QCOMPARE(f.alerts[0], QString("Сообщение|") + CalcController::kNoDataText + "|Tool_a_ReportMath");
        QVERIFY(!f.calc->calcDlg()->isVisible());
    }

    void reportMathShowsTheResults() {
        Fixture f;
        f.takeOver();
        QCOMPARE(f.form->actions()["a_ReportMath"]->shortcut(), QKeySequence(Qt::Key_F9));
        f.form->actions()["a_ReportMath"]->trigger();
        QVERIFY(f.alerts.empty());
        TCalcDlg* d = f.calc->calcDlg();
        QVERIFY(d->isVisible());
        QVERIFY(!d->isModal());
        for (int c = 1; c <= 3; ++c)
            QVERIFY2(std::fabs(std::stod(d->model().cell(c, 1)) / ExpectedCx(0, c) - 1) < 0.01,
                     qPrintable(QString::fromStdString(d->model().cell(c, 1)) + " " +
                                QString::number(ExpectedCx(0, c))));
        // Shown again after a change of the data: filled again.
        f.form->experiment().channel(1).data.Cadd[0] = 2.0;
        f.form->actions()["a_ReportMath"]->trigger();
        QVERIFY(std::fabs(std::stod(d->model().cell(1, 1)) / (2 * ExpectedCx(0, 1)) - 1) < 0.01);
    }

    void parametersBeforeARegistration() {
        Fixture f;
        TPSampleDlg* s = f.calc->sampleDlg();
        f.pressWhenShown(s, "sButton1");
        QVERIFY(f.calc->askParameters(2));
        f.pressWhenShown(s, "ButtonCancel");
        QVERIFY(!f.calc->askParameters(2));
        QVERIFY(f.calc->askParameters(0)); // the blank asks nothing
        // Placed under "Проба".
        QPoint shownAt;
        QTimer::singleShot(0, s, [s, &shownAt] {
            shownAt = s->pos();
            s->reject();
        });
        f.form->actions()["a_MeasureOptionsSample"]->trigger();
        auto* tool = f.form->findChild<QToolButton*>("Tool_a_MeasureStartSample");
        QVERIFY(tool);
        QCOMPARE(shownAt, tool->mapToGlobal(QPoint(0, tool->height())));
    }

    void aRegistrationRecalculatesTheShownResults() {
        Fixture f;
        f.takeOver();
        f.form->actions()["a_ReportMath"]->trigger();
        TCalcDlg* d = f.calc->calcDlg();
        const std::string before = d->model().cell(1, 1);
        TPSampleDlg* s = f.calc->sampleDlg();
        QTimer::singleShot(0, s, [s] {
            s->table()->item(1, 1)->setText("5"); // channel A aliquot halved: result doubles
            s->findChild<QPushButton*>("sButton1")->click();
        });
        QVERIFY(f.calc->askParameters(2));
        QVERIFY(std::fabs(std::stod(d->model().cell(1, 1)) / std::stod(before) - 2) < 0.02);
    }

    void sampleButtonOfTheResultsChangesTheUnits() {
        Fixture f;
        f.takeOver();
        f.form->actions()["a_ReportMath"]->trigger();
        TCalcDlg* d = f.calc->calcDlg();
        auto* units = d->findChild<QLabel*>("LabelUnits");
        QVERIFY(units->text().endsWith("мг/дм<sup>3</sup>"));
        TPSampleDlg* s = f.calc->sampleDlg();
        auto* button = d->findChild<QPushButton*>("ButtonPr2");
        QRect shownAt, resultsAt;
        int buttonBottom = 0, shownTop = 0;
        QTimer::singleShot(0, s, [s, d, button, &shownAt, &resultsAt, &buttonBottom, &shownTop] {
            shownAt = s->geometry();
            shownTop = s->pos().y();
            resultsAt = d->geometry();
            buttonBottom = button->mapToGlobal(QPoint(0, button->height())).y();
            s->dimBox()->setCurrentIndex(1);
            s->findChild<QPushButton*>("Button_Ok")->click();
        });
        button->click();
        // Right-aligned with the results dialog, just below the button.
        QCOMPARE(shownAt.right(), resultsAt.right());
        QCOMPARE(shownTop, buttonBottom); // the window's outer top
        QVERIFY(units->text().endsWith("мг/кг"));
        QCOMPARE(QString::fromStdString(f.form->experiment().channel(3).data.Dim.str()), QString("мг/кг"));
    }
};

QTEST_MAIN(CalcControllerTest)
#include "CalcControllerTest.moc"
