// Measurement runs beyond the plain series: the simulator's reading noise, a link that drops in
// the middle of a run, cyclic methods (two sweep slots; results as the reopened archive gives them)
// and a chronoamperometric record.
#include "SimRunBench.h"
#include "archive/ArchiveStore.h"
#include "instrument/RunWalk.h"
#include "instrument/SweepParams.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <cmath>
#include <filesystem>

using namespace kestro;
using namespace kestro::test;

namespace {

// A sample run whose link the instrument drops once the first repetition's sweep is in.
bool DropLinkAfterFirstSweep(Bench& b) {
    b.method.CurMethod.Etaps[1].T = 3;
    b.host.control().applyKind(kSample);
    QSignalSpy backups(&b.run, &MeasurementRun::backupWritten);
    if (!b.run.start(kSample) || !backups.wait(60000)) return false;
    b.link.dropFromPeer();
    return QTest::qWaitFor([&b] { return !b.link.isOpen(); }, 5000);
}

} // namespace

class RunVariantsTest : public QObject {
    Q_OBJECT
private slots:
    void readingNoiseStillRecoversTheTruth() {
        // As the installed method measures: a minute's accumulation, three repetitions, smoothing.
        Bench b(3, false);
        QVERIFY(b.host.instrument().noise() > 0);
        b.method.CurMethod.Etaps[1].T = 60;
        for (int n = 1; n <= 3; ++n)
            b.experiment.channel(n).filter.SetFilterSize(2);
        for (Kind kind : {kBlank, kSample, kAddition})
            QVERIFY2(b.measure(kind), qPrintable(QString("kind %1").arg(int(kind))));
        ExpectTruth(b, 0.10);
    }

    void aDroppedLinkKeepsTheFinishedSweeps() {
        Bench b(2);
        QSignalSpy noAnswer(&b.run, &MeasurementRun::noAnswer);
        QVERIFY(DropLinkAfterFirstSweep(b));
        // The run notices through the silence; Retry on a dead link asks again instead of hanging.
        QVERIFY(noAnswer.wait(10000));
        b.run.retryAfterNoAnswer();
        QVERIFY(noAnswer.wait(10000));
        QSignalSpy finished(&b.run, &MeasurementRun::runFinished);
        b.run.cancelAfterNoAnswer();
        QCOMPARE(finished.count(), 1);
        QVERIFY(!b.run.busy());

        // Retry reset the kind, so the first sweep survives in the backup written when it ended.
        const int points = ComputeSweepParams(b.method.CurMethod, 0, false).NPoints;
        MethodState method;
        method.takeLoaded(b.method.CurMethod);
        Experiment restored(method);
        LoadFromArchive(restored, b.folder, b.dir / "Archive/Temp.dat");
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(restored.channel(n).curve(kSample, 1).Count(), points);
    }

    void aDroppedLinkCancelledKeepsTheSweepInTheWindows() {
        Bench b(2);
        QSignalSpy noAnswer(&b.run, &MeasurementRun::noAnswer);
        QVERIFY(DropLinkAfterFirstSweep(b));
        QVERIFY(noAnswer.wait(10000));
        b.run.cancelAfterNoAnswer();
        QVERIFY(!b.run.busy());
        const int points = ComputeSweepParams(b.method.CurMethod, 0, false).NPoints;
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(b.experiment.channel(n).curve(kSample, 1).Count(), points);
            QVERIFY(b.experiment.channel(n).curve(kSample, 2).Count() < points);
        }
    }

    // A DC sweep ends with the instrument's $BB; when that frame is lost the silence after the
    // last point ends the sweep, without the no-answer box.
    void aLostEndFrameEndsTheDcSweepQuietly_data() {
        QTest::addColumn<bool>("lost");
        QTest::newRow("end frame") << false;
        QTest::newRow("end frame lost") << true;
    }
    void aLostEndFrameEndsTheDcSweepQuietly() {
        QFETCH(bool, lost);
        Bench b(1);
        b.method.CurMethod.Etaps[1].T = 2;
        TSweepRec& s = b.method.CurMethod.Sweeps[0];
        s.Technique = static_cast<std::uint8_t>(Technique::DCT);
        s.W = 400;
        if (lost) QCOMPARE(b.host.control().execute("fault dropbb on"), std::string("ok"));
        QSignalSpy noAnswer(&b.run, &MeasurementRun::noAnswer);
        QVERIFY(b.measure(kBlank));
        QCOMPARE(noAnswer.count(), 0);
        const int points = ComputeSweepParams(b.method.CurMethod, 0, false).NPoints;
        for (int n = 1; n <= 3; ++n) {
            const TCurve& c = b.experiment.channel(n).curve(kBlank, 1);
            QCOMPARE(c.Count(), points);
            QVERIFY(std::abs(c.GetXValue(0) + 1.3) < 1e-6);
        }
    }

    void aCyclicMethodSweepsBackInReverseSlotOrder() {
        Bench b(1);
        TMethodRec& m = b.method.CurMethod;
        m.Etaps[1].T = 2;
        m.Cyclic = 1;
        TSweepRec& second = m.Sweeps[1];
        second = m.Sweeps[0];
        second.Es = -0.7f;
        second.Ee = -0.3f;
        QStringList steps; // the sweeps as the progress panel names them
        connect(&b.run, &MeasurementRun::stepInfo, this, [&steps](const QString& name, const QString&, int) {
            if (name.endsWith(" ход]")) steps << name;
        });
        QByteArray written;
        connect(&b.link, &InProcessLink::written, this,
                [&written](const QByteArray& bytes) { written += bytes; });
        QVERIFY(b.measure(kBlank));
        QTRY_VERIFY_WITH_TIMEOUT(!b.tx.busy(), 5000);

        // Stages, slot 0, slot 1, then slots 1 and 0 backwards: the bytes of the dry run.
        std::vector<std::uint8_t> expected = RunPackets({m, b.method.Extra, false}).bytes();
        QCOMPARE(written, QByteArray(reinterpret_cast<const char*>(expected.data()),
                                     static_cast<int>(expected.size())));
        QCOMPARE(steps, (QStringList{"Развертка [прямой  ход]", "Развертка [прямой  ход]",
                                     "Развертка [обратный ход]", "Развертка [обратный ход]"}));

        // The forward points make the curve, the reverse ones its back branch, from each slot's end.
        const int n0 = ComputeSweepParams(m, 0, false).NPoints;
        const int n1 = ComputeSweepParams(m, 1, false).NPoints;
        for (int n = 1; n <= 3; ++n) {
            const TCurve& c = b.experiment.channel(n).curve(kBlank, 1);
            QVERIFY(c.BackSweep());
            QCOMPARE(static_cast<int>(c.Plot.count()), n0 + n1);
            QCOMPARE(static_cast<int>(c.Diff.count()), n1 + n0);
            QVERIFY(std::abs(c.Diff.x.front() - -0.3) < 1e-6);
            QVERIFY(std::abs(c.Diff.x[static_cast<std::size_t>(n1 - 1)] - -0.7) < 1e-6);
            QVERIFY(std::abs(c.Diff.x.back() - -1.3) < 1e-6);
        }
    }

    void aCyclicSeriesGivesTheResultsOfItsReopenedArchive() {
        Bench b(2);
        b.method.CurMethod.Cyclic = 1;
        for (Kind kind : {kBlank, kSample, kAddition})
            QVERIFY2(b.measure(kind), qPrintable(QString("kind %1").arg(int(kind))));
        // Right after the runs: every repetition and the mean curves evaluated.
        const auto afterRun = ResultsByAddition(b);
        ExpectTruth(b, 0.02);

        const auto archive = b.dir / "Archive/cyclic.dat";
        SaveToArchive(b.experiment, b.folder, archive, false);
        LoadFromArchive(b.experiment, b.folder, archive);
        const auto reopened = ResultsByAddition(b);
        for (std::size_t c = 1; c <= 3; ++c)
            for (std::size_t j = 0; j < 4; ++j) {
                // The archive keeps the points as 32-bit numbers, and a concentration from peak
                // differences magnifies their rounding: equal to 0.1 %.
                QVERIFY2(afterRun[c][j] > 0 && std::abs(afterRun[c][j] - reopened[c][j]) <= 1e-3 * reopened[c][j],
                         qPrintable(QString("%1 channel %2: %3 after the run, %4 reopened")
                                        .arg(kElements[j])
                                        .arg(c)
                                        .arg(afterRun[c][j])
                                        .arg(reopened[c][j])));
            }
    }

    void chronoamperometryEndsAtItsDurationOnTheInstrumentsClock_data() {
        QTest::addColumn<int>("busyMs");
        QTest::newRow("a workstation keeping up") << 0;
        // Meanwhile the simulator measures on: its frames arrive all at once afterwards.
        QTest::newRow("a workstation busy for 0.4 s during the record") << 400;
    }
    void chronoamperometryEndsAtItsDurationOnTheInstrumentsClock() {
        // The simulator runs 15 times faster than real time: the record still spans the two
        // seconds of the instrument's clock, not two seconds of the workstation's, also when the
        // workstation falls behind and the frames queue up.
        QFETCH(int, busyMs);
        Bench b(1);
        TMethodRec& m = b.method.CurMethod;
        m.Etaps[1].T = 1;
        TSweepRec& s = m.Sweeps[0];
        s.Technique = static_cast<std::uint8_t>(Technique::LV);
        s.Es = -0.5f;
        s.W = 2; // seconds
        for (int n = 1; n <= 3; ++n)
            b.experiment.channel(n).UpdateScale();

        int ends = 0, frames = 0;
        connect(&b.run, &MeasurementRun::logLine, this, [&](const QString& line) {
            if (line == "Завершение развёртки") ++ends;
            if (line.endsWith("Получили $55 (6 байт)") && ++frames == 10 && busyMs > 0)
                QThread::msleep(busyMs);
        });
        QVERIFY(b.measure(kBlank));
        QCOMPARE(ends, 1);

        // Time, not potential: each channel's points 3 × 0.0106383 s apart, channels offset by one;
        // the record ends with the first frame after its two seconds.
        const double frame = 3 * 0.0106383;
        for (int n = 1; n <= 3; ++n) {
            const TCurve& c = b.experiment.channel(n).curve(kBlank, 1);
            QVERIFY(c.Count() > 10);
            QVERIFY(std::abs(c.GetXValue(0) - (n - 1) * 0.0106383) < 1e-9);
            for (int i = 1; i < c.Count(); ++i)
                QVERIFY(std::abs(c.GetXValue(i) - c.GetXValue(i - 1) - 3 * 0.0106383) < 1e-9);
            const double span = c.GetXValue(c.Count() - 1) - c.GetXValue(0);
            QVERIFY2(span > 2.0 - 3 * frame && span < 2.0 + 3 * frame, qPrintable(QString::number(span)));
        }
        QVERIFY(!b.run.busy());
    }

    // Corrupted bytes on the link arrive as frames the instrument cannot have sent (the link has
    // no checksums). Their points are dropped and counted, never stored; a sweep with many of them
    // is excluded and the analyst told.
    void damagedFramesAreDroppedCountedAndTold_data() {
        QTest::addColumn<double>("corrupt");
        QTest::addColumn<bool>("excluded");
        QTest::newRow("clean link") << 0.0 << false;
        QTest::newRow("a few damaged bytes") << 0.005 << false;
        QTest::newRow("a bad link") << 0.03 << true;
    }
    void damagedFramesAreDroppedCountedAndTold() {
        QFETCH(double, corrupt);
        QFETCH(bool, excluded);
        Bench b(1);
        b.method.CurMethod.Etaps[1].T = 2;
        QCOMPARE(b.host.control().execute("fault corrupt " + std::to_string(corrupt)), std::string("ok"));
        QSignalSpy dropped(&b.run, &MeasurementRun::pointsDropped);
        QStringList log;
        connect(&b.run, &MeasurementRun::logLine, this, [&log](const QString& l) { log << l; });
        // A bad link may also end in silence: what was received is what counts.
        connect(&b.run, &MeasurementRun::noAnswer, &b.run, &MeasurementRun::cancelAfterNoAnswer);
        QVERIFY(b.measure(kBlank));
        if (corrupt == 0) {
            QCOMPARE(dropped.count(), 0);
        } else {
            QVERIFY(dropped.count() >= 1);
            const QList<QVariant> first = dropped.first();
            QCOMPARE(first.at(0).toInt(), 0); // blank
            QCOMPARE(first.at(1).toInt(), 1); // repetition 1
            QVERIFY(first.at(2).toInt() > 0);
            QVERIFY(first.at(2).toInt() < first.at(3).toInt());
            QCOMPARE(first.at(4).toBool(), excluded);
            QVERIFY(log.filter("Отброшено точек").size() >= 1);
        }
        // Whatever was kept lies within the converter's full scale (1.5 µA at 20 ms) and the sweep.
        const TSweepRec& s = b.method.CurMethod.Sweeps[0];
        for (int n = 1; n <= 3; ++n) {
            const TCurve& c = b.experiment.channel(n).curve(kBlank, 1);
            QVERIFY(c.Count() > 0);
            QCOMPARE(c.Grayed(), excluded);
            for (int i = 0; i < c.Count(); ++i) {
                QVERIFY2(std::abs(c.GetYValue(i)) <= 1.5, qPrintable(QString::number(c.GetYValue(i))));
                QVERIFY(c.GetXValue(i) >= s.Es - 1e-3 && c.GetXValue(i) <= s.Ee + 1e-3);
            }
        }
    }

    // A program folder that cannot take the backup (a full disk, here "Archive" made a file):
    // the first failure is told, the later ones of the same run are not told again.
    void aBackupThatCannotBeWrittenIsToldOnce() {
        Bench b(2);
        b.method.CurMethod.Etaps[1].T = 2;
        std::filesystem::remove_all(b.dir / "Archive");
        b.dir.write("Archive", "not a folder");
        QSignalSpy failed(&b.run, &MeasurementRun::backupFailed);
        QSignalSpy written(&b.run, &MeasurementRun::backupWritten);
        QVERIFY(b.measure(kBlank));
        QCOMPARE(written.count(), 0);
        QCOMPARE(failed.count(), 1);
        QVERIFY2(failed.first().at(0).toString().contains("Temp.dat"),
                 qPrintable(failed.first().at(0).toString()));
        // Both repetitions were measured all the same.
        for (int n = 1; n <= 3; ++n)
            QVERIFY(b.experiment.channel(n).curve(kBlank, 2).Count() > 0);
    }
};

QTEST_GUILESS_MAIN(RunVariantsTest)
#include "RunVariantsTest.moc"
