// Whole measurement runs against the simulator over an in-process link: blank, sample and
// addition on three channels, curves and peaks, the backup after every sweep, the concentrations.
#include "SimRunBench.h"
#include "archive/ArchiveStore.h"
#include "instrument/RunWalk.h"
#include "instrument/SweepParams.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <filesystem>

using namespace kestro;
using namespace kestro::test;

class MeasurementRunTest : public QObject {
    Q_OBJECT
private slots:
    void blankSampleAdditionRecoverTheTruth() {
        Bench b(2);
        QSignalSpy noAnswer(&b.run, &MeasurementRun::noAnswer);
        QSignalSpy backups(&b.run, &MeasurementRun::backupWritten);
        for (Kind kind : {kBlank, kSample, kAddition})
            QVERIFY2(b.measure(kind), qPrintable(QString("kind %1").arg(int(kind))));
        QCOMPARE(noAnswer.count(), 0);
        QCOMPARE(backups.count(), 6); // one per sweep
        QVERIFY(std::filesystem::exists(b.dir / "Archive/Temp.dat"));
        QVERIFY(!b.run.busy());

        SweepParams p = ComputeSweepParams(b.method.CurMethod, 0, false);
        for (int n = 1; n <= 3; ++n)
            for (Kind kind : {kBlank, kSample, kAddition})
                for (int slot = 1; slot <= 2; ++slot) {
                    const TCurve& c = b.experiment.channel(n).curve(kind, slot);
                    QCOMPARE(c.Count(), p.NPoints);
                    QVERIFY(std::abs(c.GetXValue(0) + 1.3) < 1e-6);
                    QVERIFY(std::abs(c.GetXValue(c.Count() - 1) - 0.15) < 1e-6);
                }
        // The sample's Cd peak stands above the blank's, the addition's above the sample's.
        const ChannelSet& a = b.experiment.channel(1);
        QVERIFY(a.curve(kSample, 0).Peaks[1].I > a.curve(kBlank, 0).Peaks[1].I);
        QVERIFY(a.curve(kAddition, 0).Peaks[1].I > a.curve(kSample, 0).Peaks[1].I);

        // Concentrations by addition, heights, blank subtracted, from the scenario's preparation.
        ExpectTruth(b, 0.02);
    }

    void aKindWhoseRepetitionsAreAllExcludedGivesTheChannelNoResult() {
        Bench b(2);
        for (Kind kind : {kBlank, kSample, kAddition})
            QVERIFY2(b.measure(kind), qPrintable(QString("kind %1").arg(int(kind))));
        // The analyst excludes both sample repetitions of channel A with the right button.
        ChannelSet& a = b.experiment.channel(1);
        a.rightClickCurve(a.curve(kSample, 1).Tag);
        a.rightClickCurve(a.curve(kSample, 2).Tag);
        const auto table = ResultTable(b);
        const CalcDlgModel& m = table->model();
        QVERIFY(m.cbAverage.checked);
        for (int j = 0; j < 4; ++j) {
            QCOMPARE(QString::fromStdString(m.cell(1, j + 1)), QString("—"));
            QCOMPARE(m.ResC[1][static_cast<std::size_t>(j)], 0.0);
            QVERIFY(m.ResC[2][static_cast<std::size_t>(j)] > 0); // B and C still give theirs
        }
    }

    void bytesOnTheLinkEqualTheDryRun() {
        Bench b(2);
        b.method.CurMethod.Etaps[1].T = 2;
        b.method.CurMethod.Etaps[0].Mode = 2;   // cleaning only before the series
        b.method.CurMethod.Sweeps[0].Pause = 1; // with a hold after the sweep
        QByteArray written;
        connect(&b.link, &InProcessLink::written, [&written](const QByteArray& bytes) { written += bytes; });
        QVERIFY(b.measure(kBlank));
        QTRY_VERIFY_WITH_TIMEOUT(!b.tx.busy(), 5000); // the final Stop has gone out
        std::vector<std::uint8_t> expected = RunPackets({b.method.CurMethod, b.method.Extra, false}).bytes();
        QCOMPARE(written, QByteArray(reinterpret_cast<const char*>(expected.data()),
                                     static_cast<int>(expected.size())));
        // The hold added its points to the curve after the sweep's.
        SweepParams p = ComputeSweepParams(b.method.CurMethod, 0, false);
        QVERIFY(b.experiment.channel(1).curve(kBlank, 1).Count() > p.NPoints);
    }

    void silenceMidSweepAsksAndCancelStops() {
        Bench b(1);
        b.rx.setTimeoutInterval(800);
        b.host.control().applyKind(kSample);
        QSignalSpy noAnswer(&b.run, &MeasurementRun::noAnswer);
        QVERIFY(b.run.start(kSample));
        QTRY_VERIFY_WITH_TIMEOUT(b.run.sweepActive(), 30000);
        QTest::qWait(300);
        b.host.control().execute("fault silent 0");
        QVERIFY(noAnswer.wait(10000));
        QSignalSpy finished(&b.run, &MeasurementRun::runFinished);
        b.run.cancelAfterNoAnswer();
        QCOMPARE(finished.count(), 1);
        QVERIFY(!b.run.busy());
        QVERIFY(!b.run.runActive());
        QVERIFY(!b.run.sweepActive());
    }

    void skipDuringAStageMovesOnAtOnce() {
        Bench b(1);
        b.method.CurMethod.Etaps[1].T = 300; // a long accumulation
        b.host.control().applyKind(kBlank);
        QVERIFY(b.run.start(kBlank));
        QTRY_VERIFY_WITH_TIMEOUT(b.run.curEtap() == 1 && b.run.skipEnabled(), 20000);
        b.run.skip();
        QTRY_VERIFY_WITH_TIMEOUT(b.run.sweepActive(), 5000);
        b.run.stopButton();
        QVERIFY(!b.run.busy());
    }

    void skipIsOffWhileASweepIsBeingStarted() {
        // "Пропустить" pressed at the moment each sweep's packets start to go out: nothing is
        // skipped, every repetition gets its curve.
        Bench b(2);
        b.method.CurMethod.Etaps[1].T = 2;
        int sweepsStarted = 0, skipOnInStage = 0;
        QList<bool> skipAtSweepStart;
        connect(&b.run, &MeasurementRun::logLine, this, [&](const QString& line) {
            if (line != "-->Пакеты развёртки") return;
            ++sweepsStarted;
            skipAtSweepStart << b.run.skipEnabled();
            b.run.skip();
        });
        connect(&b.run, &MeasurementRun::skipEnabledChanged, this, [&](bool on) {
            if (on && b.run.curEtap() < kFirstSweepStep) ++skipOnInStage;
        });
        QVERIFY(b.measure(kBlank));
        QCOMPARE(sweepsStarted, 2);
        QCOMPARE(skipAtSweepStart, (QList<bool>{false, false}));
        QVERIFY(skipOnInStage >= 2); // it was there for the stages
        const int points = ComputeSweepParams(b.method.CurMethod, 0, false).NPoints;
        for (int n = 1; n <= 3; ++n)
            for (int slot = 1; slot <= 2; ++slot)
                QCOMPARE(b.experiment.channel(n).curve(kBlank, slot).Count(), points);
    }

    void aMethodWithoutStepsEndsAtOnce() {
        Bench b(0);
        QSignalSpy finished(&b.run, &MeasurementRun::runFinished);
        QVERIFY(b.run.start(kBlank));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!b.run.busy());
    }

    void aStartWhileBusyIsIgnored() {
        Bench b(1);
        b.method.CurMethod.Etaps[1].T = 300;
        QVERIFY(b.run.start(kBlank));
        QVERIFY(!b.run.start(kSample));
        QCOMPARE(b.run.curType(), 0);
        b.run.stopButton();
    }
};

QTEST_GUILESS_MAIN(MeasurementRunTest)
#include "MeasurementRunTest.moc"
