// Whole measurement runs against the simulator over an in-process link: blank, sample and
// addition on three channels, curves and peaks, the backup after every sweep, the concentrations.
#include "run/MeasurementRun.h"
#include "Simulator/drivers/SimInProcess.h"
#include "Simulator/drivers/SimulatorHost.h"
#include "archive/ArchiveStore.h"
#include "calc/HeadlessResults.h"
#include "instrument/InProcessLink.h"
#include "instrument/RunWalk.h"
#include "instrument/SweepParams.h"
#include "support/TempDir.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <filesystem>

using namespace kestro;

namespace {

// Zn, Cd, Pb, Cu: a short accumulation and a differential-pulse sweep over all four peaks.
TMethodRec ShortMethod(int rep) {
    TMethodRec m = TMethodRec::zeroed();
    m.Rep = rep;
    m.Ti = 20;
    m.Aux = 1;
    const char* names[] = {"Zn", "Cd", "Pb", "Cu"};
    const float potentials[] = {-0.98f, -0.64f, -0.45f, -0.08f};
    for (int i = 0; i < 4; ++i) {
        m.Elements[i].Name.set(names[i]);
        m.Elements[i].E = potentials[i];
    }
    TEtapRec& clean = m.Etaps[0];
    clean.Mode = 1;
    clean.Name.set("Очистка");
    clean.E1 = 0.15f;
    clean.E2 = kNoPotential;
    clean.T = 1;
    TEtapRec& acc = m.Etaps[1];
    acc.Mode = 1;
    acc.Name.set("Накопление");
    acc.E1 = -1.4f;
    acc.E2 = kNoPotential;
    acc.T = 30; // long enough for peaks well above the converter's resolution
    acc.Vibr = 1;
    acc.VibrLevel = 5;
    TSweepRec& s = m.Sweeps[0];
    s.Active = 1;
    s.Technique = static_cast<std::uint8_t>(Technique::DPP);
    s.Es = -1.3f;
    s.Ee = 0.15f;
    s.W = 200;
    s.TimeFreq = 20;
    s.StepAmp = 6;
    s.PulseAmp = 25;
    return m;
}

struct Bench {
    test::TempDir dir;
    ProgramFolder folder{dir.path()};
    sim::SimulatorHost host{7};
    InProcessLink link;
    sim::SimInProcess sim{&host, &link};
    MethodState method;
    Experiment experiment{method};
    Transmitter tx{&link};
    Receiver rx{nullptr};
    MeasurementRun run{experiment, tx, rx, folder};

    explicit Bench(int rep) {
        folder.createWorkingFolders();
        method.takeLoaded(ShortMethod(rep));
        host.setSpeed(15);
        host.control().execute("noise 0");
        rx.setLink(&link);
        link.open();
        QTest::qWait(50); // the greeting
        for (int n = 1; n <= 3; ++n) {
            ChannelSet& ch = experiment.channel(n);
            ch.filter.SetFilterSize(0);
            ch.UpdateScale(); // as after loading a method: scales, then the markers from the method
            ch.ResetMarkers();
            ch.UpdateMarkers();
        }
    }
    bool measure(int kind) {
        host.control().applyKind(kind);
        QSignalSpy finished(&run, &MeasurementRun::runFinished);
        if (!run.start(kind)) return false;
        return finished.wait(120000);
    }
};

} // namespace

class MeasurementRunTest : public QObject {
    Q_OBJECT
private slots:
    void blankSampleAdditionRecoverTheTruth() {
        Bench b(2);
        QSignalSpy noAnswer(&b.run, &MeasurementRun::noAnswer);
        QSignalSpy backups(&b.run, &MeasurementRun::backupWritten);
        for (int kind : {0, 2, 3})
            QVERIFY2(b.measure(kind), qPrintable(QString("kind %1").arg(kind)));
        QCOMPARE(noAnswer.count(), 0);
        QCOMPARE(backups.count(), 6); // one per sweep
        QVERIFY(std::filesystem::exists(b.dir / "Archive/Temp.dat"));
        QVERIFY(!b.run.busy());

        SweepParams p = ComputeSweepParams(b.method.CurMethod, 0, false);
        for (int n = 1; n <= 3; ++n)
            for (int kind : {0, 2, 3})
                for (int slot = 1; slot <= 2; ++slot) {
                    const TCurve& c = b.experiment.channel(n).curve(kind, slot);
                    QCOMPARE(c.Count(), p.NPoints);
                    QVERIFY(std::abs(c.GetXValue(0) + 1.3) < 1e-6);
                    QVERIFY(std::abs(c.GetXValue(c.Count() - 1) - 0.15) < 1e-6);
                }
        // The sample's Cd peak stands above the blank's, the addition's above the sample's.
        const ChannelSet& a = b.experiment.channel(1);
        QVERIFY(a.curve(2, 0).Peaks[1].I > a.curve(0, 0).Peaks[1].I);
        QVERIFY(a.curve(3, 0).Peaks[1].I > a.curve(2, 0).Peaks[1].I);

        // Concentrations by addition, heights, blank subtracted, from the scenario's preparation.
        const auto& sc = b.host.control().scenario();
        for (int n = 1; n <= 3; ++n) {
            ChannelCalcData& d = b.experiment.channel(n).data;
            d.Valc = sc.Valc;
            d.Vmnt = sc.Vmnt;
            d.Mas = sc.Mas;
            d.Dim.set("мг/л");
            const char* names[] = {"Zn", "Cd", "Pb", "Cu"};
            for (int j = 0; j < 4; ++j) {
                d.Vadd[static_cast<std::size_t>(j)] = sc.vadd(names[j]);
                d.Cadd[static_cast<std::size_t>(j)] = sc.cadd(names[j]);
            }
        }
        ResultsOptions opt;
        opt.by = 1;
        std::array<ChannelSet*, 3> sets{&b.experiment.channel(1), &b.experiment.channel(2),
                                        &b.experiment.channel(3)};
        HeadlessResults results(b.method.CurMethod, sets, MethodsDbLoad{}, opt);
        const char* names[] = {"Zn", "Cd", "Pb", "Cu"};
        for (int j = 0; j < 4; ++j) {
            double truth = sc.truth.at(names[j]);
            for (int c = 1; c <= 3; ++c) {
                double got = results.model().ResC[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)];
                QVERIFY2(
                    std::abs(got - truth) <= 0.02 * truth,
                    qPrintable(QString("%1 channel %2: %3 vs %4").arg(names[j]).arg(c).arg(got).arg(truth)));
            }
        }
    }

    void bytesOnTheLinkEqualTheDryRun() {
        Bench b(2);
        b.method.CurMethod.Etaps[1].T = 2;
        b.method.CurMethod.Etaps[0].Mode = 2;   // cleaning only before the series
        b.method.CurMethod.Sweeps[0].Pause = 1; // with a hold after the sweep
        QByteArray written;
        connect(&b.link, &InProcessLink::written, [&written](const QByteArray& bytes) { written += bytes; });
        QVERIFY(b.measure(0));
        QTRY_VERIFY_WITH_TIMEOUT(!b.tx.busy(), 5000); // the final Stop has gone out
        std::vector<std::uint8_t> expected = RunPackets({b.method.CurMethod, b.method.Extra, false}).bytes();
        QCOMPARE(written, QByteArray(reinterpret_cast<const char*>(expected.data()),
                                     static_cast<int>(expected.size())));
        // The hold added its points to the curve after the sweep's.
        SweepParams p = ComputeSweepParams(b.method.CurMethod, 0, false);
        QVERIFY(b.experiment.channel(1).curve(0, 1).Count() > p.NPoints);
    }

    void silenceMidSweepAsksAndCancelStops() {
        Bench b(1);
        b.rx.setTimeoutInterval(800);
        b.host.control().applyKind(2);
        QSignalSpy noAnswer(&b.run, &MeasurementRun::noAnswer);
        QVERIFY(b.run.start(2));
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
        b.host.control().applyKind(0);
        QVERIFY(b.run.start(0));
        QTRY_VERIFY_WITH_TIMEOUT(b.run.curEtap() == 1 && b.run.skipEnabled(), 20000);
        b.run.skip();
        QTRY_VERIFY_WITH_TIMEOUT(b.run.sweepActive(), 5000);
        b.run.stopButton();
        QVERIFY(!b.run.busy());
    }

    void aMethodWithoutStepsEndsAtOnce() {
        Bench b(0);
        QSignalSpy finished(&b.run, &MeasurementRun::runFinished);
        QVERIFY(b.run.start(0));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!b.run.busy());
    }

    void aStartWhileBusyIsIgnored() {
        Bench b(1);
        b.method.CurMethod.Etaps[1].T = 300;
        QVERIFY(b.run.start(0));
        QVERIFY(!b.run.start(2));
        QCOMPARE(b.run.curType(), 0);
        b.run.stopButton();
    }
};

QTEST_GUILESS_MAIN(MeasurementRunTest)
#include "MeasurementRunTest.moc"
