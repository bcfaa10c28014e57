// The run from the main window: the start actions with their questions, the progress panel and
// the running layout, Esc, and the time-out box, against the simulator over an in-process link.
#include "run/ui/RunController.h"
#include "common/FileIO.h"
#include "run/ui/ProgressPanel.h"
#include "support/MainWindowBench.h"
#include "support/TestMethods.h"

#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace kestro;

namespace {

// The short method is one Cd element, a single accumulation stage at -1.2 for 3, and a DPP sweep
// from -0.9 to -0.4, so runs finish quickly; its stage gives the step name the progress panel is
// expected to show.
TMethodRec ShortMethod() {
    TMethodRec m = test::BaseMethod();
    m.MethodName.set("Short");
    m.Elements[0].Name.set("Cd");
    m.Elements[0].E = -0.64f;
    test::SetStage(m, 0, "Накопление", -1.2f, 3);
    test::SetDppSweep(m, 0, -0.9f, -0.4f, 100);
    return m;
}

// Each test builds its own window, controller and simulator, so no state carries over between
// slots.
struct Fixture : test::MainWindowBench {
    std::unique_ptr<RunController> controller;

    explicit Fixture(int warnings = 0, bool linked = true) { init(warnings, linked); }
    void init(int warnings, bool linked) {
        start(ShortMethod(), warnings, 10);
        controller =
            std::make_unique<RunController>(form->host(), form->experiment(), session, prompts, &link);
        // Every kind the run starts is also applied to the simulator, so its answers fit the
        // measurement that was asked for.
        QObject::connect(&controller->run(), &MeasurementRun::kindStarted,
                         [this](Kind k) { host.control().applyKind(k); });
        // The link stays closed only for noLinkNoRun, which needs the not-connected question.
        if (linked) QVERIFY(openLink());
    }
    // Collects the titles of visible top-level menus, so a test can see the archive menu hide
    // during a run and come back afterwards.
    QStringList visibleMenus() const {
        QStringList t;
        for (QAction* a : form->menuBar()->actions())
            if (a->isVisible()) t << a->text();
        return t;
    }
};

} // namespace

class RunControllerTest : public QObject {
    Q_OBJECT
private slots:
    void startActionRunsAndShowsProgress() {
        Fixture f;
        QSignalSpy finished(&f.controller->run(), &MeasurementRun::runFinished);
        QStringList logEvents; // the communication log is emptied before the run's first line
        connect(f.controller.get(), &RunController::logCleared, this,
                [&logEvents] { logEvents << "cleared"; });
        connect(&f.controller->run(), &MeasurementRun::logLine, this,
                [&logEvents](const QString& line) { logEvents << line; });
        // The run is already busy when trigger returns, and by then the log has been cleared once,
        // before any of the run's own lines.
        f.form->actions()["a_MeasureStartBlank"]->trigger();
        QVERIFY(f.controller->run().busy());
        QVERIFY(logEvents.size() > 1);
        QCOMPARE(logEvents.first(), QString("cleared"));
        QCOMPARE(logEvents.count("cleared"), 1);
        QVERIFY(f.form->runningLayout());
        QVERIFY(!f.controller->panel()->isHidden());
        QVERIFY(!f.visibleMenus().contains("&Архив"));
        // The panel shows the step name built from the method's accumulation stage, in the "Name:
        // E В" form.
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panel()->stepName().startsWith("Накопление: -1.2 В"), 5000);
        QVERIFY(finished.wait(60000));
        QVERIFY(!f.form->runningLayout());
        QVERIFY(f.controller->panel()->isHidden());
        // Channel 2's blank curve must hold points, so the measured data reached the experiment.
        QVERIFY(f.form->experiment().channel(2).curve(kBlank, 1).Count() > 0);
        QVERIFY(f.visibleMenus().contains("&Архив"));
    }

    void overwriteQuestionWithWarnings() {
        // With warnings set to 1, starting a kind that already has curves asks before overwriting;
        // the existing sample point in channel 1 is what triggers the question.
        Fixture f(1);
        f.form->experiment().channel(1).curve(kSample, 1).AddPoint(false, "", -0.5, 0.1);
        // Answers are taken in order from this list, so each trigger here consumes exactly one.
        f.prompts.answers = {PromptAnswer::No};
        f.form->actions()["a_MeasureStartSample"]->trigger();
        QVERIFY(!f.controller->run().busy());
        QCOMPARE(f.prompts.asked.size(), std::size_t(1));
        QCOMPARE(
            QString::fromStdString(f.prompts.asked[0].text),
            QString("Все кривые, записанные ранее как \"ПРОБА\" будут переписаны заново.\n\rПродолжить ?"));
        QCOMPARE(f.form->experiment().channel(1).curve(kSample, 1).Count(), 1); // nothing changed
        f.prompts.answers = {PromptAnswer::Yes};
        f.form->actions()["a_MeasureStartSample"]->trigger();
        QVERIFY(f.controller->run().busy());
        QCOMPARE(f.form->experiment().channel(1).curve(kSample, 1).Count(), 0); // the kind was reset
        // Stops the started run so the fixture is torn down idle.
        f.controller->run().stopButton();
    }

    void escapeStopsTheRun() {
        Fixture f;
        // The window must be shown and exposed, or the Escape key event would not reach the form.
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        f.form->actions()["a_MeasureStartBlank"]->trigger();
        // Waiting for runActive, not just busy, makes Escape land while the device is actually
        // measuring; the stop then takes effect before keyClick returns.
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->run().runActive(), 5000);
        QTest::keyClick(f.form.get(), Qt::Key_Escape);
        QVERIFY(!f.controller->run().busy());
        QVERIFY(!f.form->runningLayout());
    }

    void noLinkNoRun() {
        Fixture f(0, false);
        f.form->actions()["a_MeasureStartBlank"]->trigger();
        QVERIFY(!f.controller->run().busy());
        QCOMPARE(f.prompts.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(f.prompts.asked[0].text), QString("Прибор не подключен."));
    }

    void silenceAsksRetryAndRetryRestarts() {
        Fixture f;
        // A 600 ms time-out makes the silence noticed within seconds, not at the receiver's
        // default.
        f.controller->receiver().setTimeoutInterval(600);
        f.prompts.answers = {PromptAnswer::Retry, PromptAnswer::Cancel};
        f.form->actions()["a_MeasureStartBlank"]->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->run().runActive(), 5000);
        // From here the simulator stops answering, so the receiver times out.
        f.host.control().execute("fault silent 0");
        QTRY_VERIFY_WITH_TIMEOUT(f.prompts.asked.size() >= 1, 10000);
        QCOMPARE(QString::fromStdString(f.prompts.asked[0].text), QString(" Нет ответа от прибора "));
        QCOMPARE(QString::fromStdString(f.prompts.asked[0].title), QString("Сообщение"));
        QVERIFY(f.controller->run().busy()); // Retry started the same kind again
        // The retried run has the same curType, 0, as the blank start.
        QCOMPARE(f.controller->run().curType(), 0);
        // The retried run meets the same silence, and the second answer, Cancel, ends it and hides
        // the panel.
        QTRY_VERIFY_WITH_TIMEOUT(f.prompts.asked.size() >= 2, 10000); // still silent: Cancel
        QTRY_VERIFY_WITH_TIMEOUT(!f.controller->run().busy(), 5000);
        QVERIFY(f.controller->panel()->isHidden());
    }
};

// QTEST_MAIN supplies main and runs the private slots in declaration order.
QTEST_MAIN(RunControllerTest)
#include "RunControllerTest.moc"
