// The calculation windows wired to the main window: F9 with and without data, the parameter
// dialog before a registration.
#include "calc/ui/CalcController.h"
#include "CalcFixture.h"
#include "calc/ui/PSampleDlg.h"
#include "curves/ui/ChartForm.h"
#include "curves/ui/MarkerWidget.h"
#include "curves/ui/PeakTablePanel.h"
#include "host/ui/ChannelView.h"
#include "method/MethodFile.h"
#include "shell/ui/ChannelWindows.h"
#include "shell/ui/MainForm.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kestro;
using namespace kestro::test;

namespace {

// A main window over a fresh working folder, with a calculation controller wired to its host and
// experiment. The method file and the version file must exist before session.create. The
// controller is built only after the form has been shown and firstShow has run. Alerts are
// recorded rather than shown.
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
        // WriteMethodFile writes into this folder, so the folder is created first.
        std::filesystem::create_directories(session.folder().defaultMethodPath().parent_path());
        WriteMethodFile(session.folder().defaultMethodPath(), m);
        dir.write("version.dat", "3.1\r\n");
        session.create();
        form = std::make_unique<MainForm>(session, prompts, MainFormOptions{});
        form->show();
        form->firstShow();
        calc = std::make_unique<CalcController>(form->host(), form->experiment(), session, prompts,
                                                CalcDlgOptions{});
        // Each alert is stored as "title|text|anchor object name". The tests can then check both
        // the message and the tool it points at, such as Tool_a_ReportMath.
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
        // The controller goes first, while the form it was built over still exists. The remaining
        // members are then destroyed in reverse order: form, prompts, session, folder.
        calc.reset();
        form->hide(); // the channel windows go without activation changes
    }
    // Presses a button of the modal dialog once it is shown.
    void pressWhenShown(QDialog* d, const char* button) {
        // A zero-delay timer fires only once the event loop runs, which is inside the dialog's
        // modal loop. The press must therefore be scheduled before the call that opens the dialog.
        // A missing button is simply not clicked.
        QTimer::singleShot(0, d, [d, button] {
            if (auto* b = d->findChild<QPushButton*>(button)) b->click();
        });
    }
};

} // namespace

class CalcControllerTest : public QObject {
    Q_OBJECT
private slots:
    // F9 with an empty experiment gives exactly one alert carrying kNoDataText, anchored to the
    // toolbar button, and the results dialog stays hidden.
    void reportMathWithoutDataOnlyAlerts() {
        Fixture f;
        f.form->actions()["a_ReportMath"]->trigger();
        QCOMPARE(f.alerts.size(), std::size_t(1));
        QCOMPARE(f.alerts[0], QString("Сообщение|") + CalcController::kNoDataText + "|Tool_a_ReportMath");
        QVERIFY(!f.calc->calcDlg()->isVisible());
    }

    // F9 opens the results as a non-modal dialog, and channel results lie within 1 % of
    // ExpectedCx.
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
        // The check expects twice the earlier channel A result. This shows that a second F9
        // recalculates from the changed addition rather than keeping the shown table.
        f.form->actions()["a_ReportMath"]->trigger();
        QVERIFY(std::fabs(std::stod(d->model().cell(1, 1)) / (2 * ExpectedCx(0, 1)) - 1) < 0.01);
    }

    // askParameters returns true when sButton1 closes the sample dialog and false on cancel. For
    // the blank it returns true with no dialog, since no press is scheduled for it.
    void parametersBeforeARegistration() {
        Fixture f;
        TPSampleDlg* s = f.calc->sampleDlg();
        f.pressWhenShown(s, "sButton1");
        QVERIFY(f.calc->askParameters(kSample));
        f.pressWhenShown(s, "ButtonCancel");
        QVERIFY(!f.calc->askParameters(kSample));
        QVERIFY(f.calc->askParameters(kBlank)); // the blank asks nothing
        // Placed under "Проба".
        QPoint shownAt;
        // The position is read while the dialog is shown, then the dialog is rejected. It must
        // equal the bottom-left corner of the start-sample tool button in global coordinates.
        QTimer::singleShot(0, s, [s, &shownAt] {
            shownAt = s->pos();
            s->reject();
        });
        f.form->actions()["a_MeasureOptionsSample"]->trigger();
        auto* tool = f.form->findChild<QToolButton*>("Tool_a_MeasureStartSample");
        QVERIFY(tool);
        QCOMPARE(shownAt, tool->mapToGlobal(QPoint(0, tool->height())));
    }

    // Registering new sample parameters recalculates the open results. Halving channel A's aliquot
    // from the table should double its result, within 2 %.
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
        QVERIFY(f.calc->askParameters(kSample));
        QVERIFY(std::fabs(std::stod(d->model().cell(1, 1)) / std::stod(before) - 2) < 0.02);
    }

    // The open dialog follows what the analyst does to the curves, and shows what F9 would show.
    void theOpenResultsFollowTheCurves_data() {
        // The change column selects one of three ways to exclude or move data in the switch below.
        QTest::addColumn<int>("change");
        QTest::newRow("a repetition excluded in the peak table") << 0;
        QTest::newRow("automatic exclusion") << 1;
        QTest::newRow("a window dragged") << 2;
    }
    void theOpenResultsFollowTheCurves() {
        QFETCH(int, change);
        Fixture f;
        f.takeOver();
        // Repetition 3 of the sample lies apart in channel A, so leaving it out shows.
        ChannelSet& a = f.form->experiment().channel(1);
        // Raising repetition 3 by 30 % and averaging again makes channel A's result depend visibly
        // on whether that repetition is counted.
        for (double& y : a.curve(kSample, 3).Plot.y)
            y *= 1.3;
        a.Average(kSample, true);
        f.form->actions()["a_ReportMath"]->trigger();
        TCalcDlg* d = f.calc->calcDlg();
        QVERIFY(d->isVisible());
        const double before = d->model().ResC[1][0];
        TChartForm* chart = f.form->host().channels().chart(1);
        switch (change) {
        // A right press on row 3, column 1 of the peak grid toggles that repetition's exclusion.
        // The press is sent to the viewport with both local and global positions.
        case 0: { // the right button on repetition 3 of the sample's table
            chart->setTableShown(true);
            a.shownKind = kSample;
            chart->refresh();
            QTableWidget* grid = chart->table()->grid();
            const QRect r = grid->visualItemRect(grid->item(3, 1));
            QMouseEvent e(QEvent::MouseButtonPress, r.center(), grid->viewport()->mapToGlobal(r.center()),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
            QCoreApplication::sendEvent(grid->viewport(), &e);
            QVERIFY(a.curve(kSample, 3).Grayed());
            break;
        }
        case 1:
            f.form->actions()["a_AnalysAutoExclude"]->trigger();
            // One repetition of the sample's three is left out (which one is the selection's rule).
            QCOMPARE(int(a.curve(kSample, 1).Grayed()) + int(a.curve(kSample, 2).Grayed()) +
                         int(a.curve(kSample, 3).Grayed()),
                     1);
            break;
        case 2: { // Zn's window dragged by its caption 150 pixels to the right, off the peak
            MarkerWidget* zn = chart->markerWidget(0);
            auto send = [zn](QEvent::Type type, int at, Qt::MouseButton b, Qt::MouseButtons held) {
                QPointF local(at, 5);
                QMouseEvent e(type, local, zn->mapToGlobal(local), b, held, Qt::NoModifier);
                QCoreApplication::sendEvent(zn, &e);
            };
            // The drag starts at the caption's centre, 5 pixels down. A move before the press lets
            // the widget see the pointer over it first.
            int x = zn->width() / 2;
            send(QEvent::MouseMove, x, Qt::NoButton, Qt::NoButton);
            send(QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
            for (int n = 0; n < 30; ++n) {
                const int leftBefore = zn->x(); // each move is seen from where the marker is now
                x += 5;
                send(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
                // x is local to the marker, so after the marker follows the pointer, its own shift
                // is taken back out of x. For example, if it moved 5 pixels, x returns to its
                // previous local value while the global pointer has advanced 5. Thirty steps give
                // 150 pixels.
                x -= zn->x() - leftBefore;
            }
            send(QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton);
            break;
        }
        }
        // The dialog may update through the event loop rather than at once, so the check retries
        // until channel A's result changes or 2 seconds pass.
        QTRY_VERIFY_WITH_TIMEOUT(d->model().ResC[1][0] != before, 2000);
        const double live = d->model().ResC[1][0];
        const std::string shown = d->model().cell(1, 1);
        // F9 again: the same numbers.
        f.form->actions()["a_ReportMath"]->trigger();
        // The live update and a fresh F9 must agree both in the stored result and in the shown
        // text.
        QCOMPARE(d->model().ResC[1][0], live);
        QCOMPARE(d->model().cell(1, 1), shown);
    }

    // ButtonPr2 of the results opens the sample dialog below the button, right-aligned with the
    // results. Choosing index 1 of its unit box and pressing OK switches the units label and
    // channel 3's Dim to мг/кг.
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
        // The geometry is captured while the modal dialog is open. Both dialogs and the button are
        // then in their final places.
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
