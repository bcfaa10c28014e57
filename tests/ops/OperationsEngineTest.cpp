// Washing, electrode preparation, the shaker level and the service run on the engine level: the
// bytes that reach the instrument (the simulator or a bare link), the texts shown, and the one
// busy flag shared with the measurement run.
#include "Simulator/drivers/SimInProcess.h"
#include "Simulator/drivers/SimulatorHost.h"
#include "archive/Experiment.h"
#include "instrument/InProcessLink.h"
#include "run/MeasurementRun.h"
#include "run/OperationRules.h"
#include "run/Preparation.h"
#include "run/ServiceRun.h"
#include "run/ShakerControl.h"
#include "run/Washing.h"
#include "support/HexText.h"
#include "support/TempDir.h"
#include "support/TestMethods.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace kestro;

namespace {

// The method the bench loads. Its stage 0 and stage 1 are given vibration levels 3 and 4 (the last
// SetStage argument), which the shaker tests below expect to find.
TMethodRec ShortMethod() {
    TMethodRec m = test::BaseMethod();
    m.MethodName.set("Short");
    m.WashE = 0.3f; // code -819: $CD, $FC
    test::SetStage(m, 0, "Накопление", -1.2f, 2, 3);
    test::SetStage(m, 1, "Успокоение", -1.2f, 2, 4);
    test::SetDppSweep(m, 0, -0.9f, -0.4f, 100);
    return m;
}

// The instrument side: the simulator, or nothing (frames are then delivered by the test).
struct Bench {
    test::TempDir dir;
    sim::SimulatorHost host{5};
    InProcessLink link;
    // Created only when the bench runs with the simulator.
    std::unique_ptr<sim::SimInProcess> simEnd;
    MethodState method;
    Transmitter tx{&link};
    Receiver rx{nullptr};
    InstrumentBusy busy;
    // Every byte the transmitter writes, in order, so the tests can compare exact packets with
    // HexText.
    std::vector<std::uint8_t> sent;
    // The transmitter's log lines, which the tests search for the texts of the commands.
    QStringList logs;

    // The simulator end is attached before the link opens, and the method is loaded before any
    // operation can read it. The receiver is linked and set to accept input before the first byte
    // arrives.
    explicit Bench(bool simulator) {
        if (simulator) simEnd = std::make_unique<sim::SimInProcess>(&host, &link);
        method.takeLoaded(ShortMethod());
        host.setSpeed(20);
        host.control().execute("noise 0");
        rx.setLink(&link);
        rx.parser().acceptInput();
        QObject::connect(&tx, &Transmitter::byteWritten, [this](quint8 b, qint64) { sent.push_back(b); });
        tx.setLogSink(
            [this](std::string_view l) { logs << QString::fromUtf8(l.data(), qsizetype(l.size())); });
        link.open();
        QTRY_VERIFY_WITH_TIMEOUT(link.isOpen(), 2000);
        // Leaves time for the greeting before a test begins.
        QTest::qWait(30); // the greeting
    }
    // Waits up to 5 s for the transmitter to finish its queue. It returns false on timeout, so
    // QVERIFY(settled()) fails instead of comparing a half-sent packet.
    bool settled() {
        return QTest::qWaitFor([this] { return !tx.busy(); }, 5000);
    }
    // A preparation frame as the instrument sends it.
    void frame(std::int16_t t, std::int16_t i) {
        QByteArray f(1, char(0xD2));
        for (int v : {int(t), int(i)}) {
            f += char(v & 0xFF);
            f += char((v >> 8) & 0xFF);
        }
        link.deliver(f);
    }
};

// The preparation settings shared by the preparation tests. Its 120 s are the total from which the
// interrupted time is worked out.
PrepareSettings BChannel() {
    PrepareSettings s;
    s.channel = 1;
    s.currentMa = 5.0;
    s.seconds = 120;
    s.level = 2;
    s.stir = true;
    s.threeElectrodes = true;
    return s;
}

} // namespace

class OperationsEngineTest : public QObject {
    Q_OBJECT
private slots:
    void washingPacketsFollowShakerAndGas_data() {
        QTest::addColumn<int>("washVibr");
        QTest::addColumn<int>("gasMode");
        QTest::addColumn<QString>("bytes");
        // No vibration: no $97 pair and no vibration bit; no gas request without gas.
        QTest::newRow("still, no gas") << 0 << int(kGasNone) << "81 05 94 CD FC 1E 00";
        // Level 3 drives with 65 - 16 = $31; ozone asks for the second gas output.
        QTest::newRow("level 3, ozone") << 3 << int(kGasOzone) << "97 31 81 27 94 CD FC 1E 00";
        // Level 9 drives with $01. Nitrogen leaves the control byte at $25, which is the no-gas
        // $05 plus the vibration bit; ozone's $27 sets one more bit.
        QTest::newRow("level 9, nitrogen") << 9 << int(kGasNitrogen) << "97 01 81 25 94 CD FC 1E 00";
    }
    // Uses the simulator, so the packets must also put the simulated instrument into its Wash
    // activity. end() frees the busy flag for the next row.
    void washingPacketsFollowShakerAndGas() {
        QFETCH(int, washVibr);
        QFETCH(int, gasMode);
        QFETCH(QString, bytes);
        Bench b(true);
        // 30 s of washing appears as 1E 00 at the end of every expected packet.
        b.method.Extra.WashTime = 30;
        b.method.Extra.WashVibr = washVibr;
        b.method.Extra.GasMode = gasMode;
        Washing w(b.busy, b.tx, b.method);
        QVERIFY(w.start());
        QVERIFY(b.settled());
        QCOMPARE(test::HexText(b.sent), bytes);
        QCOMPARE(b.logs.contains("-- ВКЛЮЧЕНИЕ ВИБРАЦИИ --"), washVibr > 0);
        QVERIFY(b.logs.contains("Пакет отмывки (4 байта): cmCleaner[94]"));
        QTRY_COMPARE_WITH_TIMEOUT(b.host.instrument().activity(), sim::SimInstrument::Activity::Wash, 2000);
        w.end();
    }

    void washingClosesAtItsTimeAndResets() {
        Bench b(true);
        b.method.Extra.WashTime = 30;
        qint64 now = 1000;
        Washing w(b.busy, b.tx, b.method);
        // A fake clock in milliseconds lets the test move time exactly instead of waiting.
        w.setClock([&now] { return now; });
        QSignalSpy texts(&w, &Washing::elapsedText);
        QSignalSpy timeUp(&w, &Washing::timeUp);
        QSignalSpy heads(&w, &Washing::headButtonsEnabled);
        QVERIFY(w.start());
        QCOMPARE(b.busy.owner(), InstrumentBusy::Owner::Washing);
        QVERIFY(b.settled()); // the start time is taken once the washing command is out
        // Remembers where the start packets end so that only the closing bytes are compared later.
        const std::size_t washBytes = b.sent.size();
        // 29 999 ms in, the washing is still active and its text shows only whole seconds, 29.
        now += 29999;
        w.tick();
        QCOMPARE(texts.last().at(0).toString(), QString("0 : 0 : 29"));
        QVERIFY(w.active());
        QCOMPARE(timeUp.count(), 0);
        // The last millisecond reaches the 30 s wash time. The washing then stops itself: it
        // signals timeUp, frees the busy flag, enables the head buttons and sends the control byte
        // without vibration followed by the reset.
        now += 1;
        w.tick();
        QCOMPARE(texts.last().at(0).toString(), QString("0 : 0 : 30"));
        QCOMPARE(timeUp.count(), 1);
        QVERIFY(!w.active());
        QVERIFY(!b.busy.busy());
        QCOMPARE(heads.last().at(0).toBool(), true);
        QVERIFY(b.settled());
        QCOMPARE(test::HexText(b.sent, washBytes), QString("81 05 80"));
        QVERIFY(b.logs.contains("-- ВЫКЛЮЧЕНИЕ ВИБРАЦИИ --"));
        QVERIFY(b.logs.contains("Сброс прибора: cmReset[80]"));
        QTRY_COMPARE_WITH_TIMEOUT(b.host.instrument().activity(), sim::SimInstrument::Activity::Idle, 2000);
        // end() after the washing is already over must add no bytes.
        w.end(); // a second end sends nothing
        QVERIFY(b.settled());
        QCOMPARE(test::HexText(b.sent, washBytes), QString("81 05 80"));
    }

    void washingEndedWhileStillSendingLeavesTheInstrumentIdle() {
        Bench b(true);
        b.method.Extra.WashVibr = 4;
        Washing w(b.busy, b.tx, b.method);
        // "Прекратить" right after the control command byte went out.
        connect(&b.tx, &Transmitter::byteWritten, &w, [&] {
            // After "97 2D 81" the third byte written is the control command byte, so end()
            // arrives in the middle of that command.
            if (b.sent.size() == 3) w.end();
        });
        QVERIFY(w.start());
        QVERIFY(b.settled());
        // No half command and no washing command: the control command ends, then the reset.
        QCOMPARE(test::HexText(b.sent), QString("97 2D 81 25 81 05 80"));
        // The washing command never went out, so no start time was taken and zero seconds are
        // reported.
        QCOMPARE(w.elapsedSeconds(), 0LL);
        QTest::qWait(100);
        QCOMPARE(b.host.instrument().activity(), sim::SimInstrument::Activity::Idle);
        QCOMPARE(b.host.instrument().controlByte(), std::uint8_t(0x05));
    }

    // Uses a bare link, so only the transmitter's bytes are checked.
    void washingShakerSendsOnlyLevelsAboveZero() {
        Bench b(false);
        Washing w(b.busy, b.tx, b.method);
        QVERIFY(w.start());
        QVERIFY(b.settled());
        const std::size_t n = b.sent.size();
        // Level 0 sends nothing at all.
        w.setShaker(0);
        QVERIFY(b.settled());
        QCOMPARE(b.sent.size(), n);
        w.setShaker(5);
        QVERIFY(b.settled());
        // Level 5 sends only the $97 pair.
        QCOMPARE(test::HexText(b.sent, n), QString("97 28"));
        w.end();
    }

    void washingNeedsAConnectedInstrument() {
        Bench b(false);
        b.link.close();
        Washing w(b.busy, b.tx, b.method);
        // With the link closed, start() refuses and leaves the busy flag unclaimed, so the other
        // operations are not blocked.
        QVERIFY(!w.start());
        QVERIFY(!w.active());
        QVERIFY(!b.busy.busy());
    }

    void preparationPacketsDisplayAndInterruption() {
        Bench b(false);
        Preparation p(b.busy, b.tx, b.rx);
        QSignalSpy heads(&p, &Preparation::headButtonsEnabled);
        QVERIFY(p.start(BChannel(), kGasNone));
        QVERIFY(p.running());
        QCOMPARE(b.busy.owner(), InstrumentBusy::Owner::Preparation);
        // The head buttons are disabled while the preparation owns the instrument.
        QCOMPARE(heads.last().at(0).toBool(), false);
        QVERIFY(b.settled());
        // In the packet after 8E, ED FB is -1043 (the code the rules test shows as 5.00 mA) and 78
        // 00 is the 120 s, each low byte first.
        QCOMPARE(test::HexText(b.sent), QString("81 35 97 34 8E ED FB 78 00"));
        // The receiver's answer timeout is armed while frames are expected.
        QVERIFY(b.rx.timeoutActive());
        // A frame split over two chunks, then one whole.
        b.link.deliver(QByteArray("\xD2\x76\x00", 3));
        b.link.deliver(QByteArray("\xED\xFB", 2));
        QTRY_COMPARE_WITH_TIMEOUT(p.tcur(), 118, 2000);
        b.frame(70, -1043);
        QTRY_COMPARE_WITH_TIMEOUT(p.tcur(), 70, 2000);
        QCOMPARE(p.output(), QString("\n\rТок =5.00[мА]\n\rОсталось =\n\r70[c]"));
        QCOMPARE(QString::number(p.icur(), 'f', 2), QString("5.00"));
        const std::size_t n = b.sent.size();
        // Worked: 120 s set minus the 70 s left in the last frame gives 50 s. Only the reset byte
        // follows.
        p.interrupt(); // 50 s into the 120 s
        QCOMPARE(p.output(), QString("\n\rПодготовка прервана\n\rчерез 50 с"));
        QVERIFY(!p.running());
        QVERIFY(!b.busy.busy());
        QVERIFY(!b.rx.timeoutActive());
        QCOMPARE(heads.last().at(0).toBool(), true);
        QVERIFY(b.settled());
        QCOMPARE(test::HexText(b.sent, n), QString("80"));
    }

    // A 200 ms answer timeout keeps the silence short.
    void linkLostWhileStartingEndsInTheNoAnswerBoxOrEndsTheWashing() {
        Bench b(false);
        b.rx.setTimeoutInterval(200);
        QSignalSpy silent(&b.rx, &Receiver::noAnswer);
        // The link drops once two bytes of a start (its control command) are out.
        connect(&b.tx, &Transmitter::byteWritten, &b.link, [&] {
            if (b.sent.size() == 2) b.link.close();
        });
        Preparation p(b.busy, b.tx, b.rx);
        QVERIFY(p.start(BChannel(), kGasNone));
        QVERIFY(silent.wait(3000));
        // Losing the link does not end the preparation on its own; it keeps running until
        // interrupt().
        QVERIFY(p.running()); // the box decides: Cancel interrupts it
        p.interrupt();
        QVERIFY(!b.busy.busy());

        b.sent.clear();
        b.link.open();
        QTRY_VERIFY_WITH_TIMEOUT(b.link.isOpen(), 2000);
        Washing w(b.busy, b.tx, b.method);
        QSignalSpy finished(&w, &Washing::finished);
        QVERIFY(w.start());
        // When its link drops, the washing ends itself. It emits finished once, frees the flag and
        // leaves exactly the two bytes that were written before the drop.
        QTRY_VERIFY_WITH_TIMEOUT(!w.active(), 3000);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!b.busy.busy());
        QCOMPARE(b.sent.size(), std::size_t(2));
    }

    void preparationInterruptedBeforeAnyFrameReportsNoTime() {
        Bench b(false);
        Preparation p(b.busy, b.tx, b.rx);
        QVERIFY(p.start(BChannel(), kGasNone));
        p.interrupt();
        // No frame has arrived yet, so the elapsed time shown is 0 s.
        QCOMPARE(p.output(), QString("\n\rПодготовка прервана\n\rчерез 0 с"));
        QVERIFY(b.settled());
        // right(2) takes the last hex byte of the text, which must be the reset.
        QCOMPARE(test::HexText(b.sent).right(2), QString("80"));
    }

    // Runs a 6 s preparation against the simulator until its completed signal, which fires without
    // any interrupt().
    void preparationRunsToTheEndOnTheSimulator() {
        Bench b(true);
        Preparation p(b.busy, b.tx, b.rx);
        QStringList shown;
        connect(&p, &Preparation::outputChanged, [&shown](const QString& t) { shown << t; });
        QSignalSpy completed(&p, &Preparation::completed);
        PrepareSettings s = BChannel();
        s.seconds = 6;
        QVERIFY(p.start(s, kGasNone));
        QVERIFY(completed.wait(10000));
        QCOMPARE(p.output(), QString("\n\rПодготовка закончена"));
        // The simulator's frames must pass through the display at least at 3 s left.
        QVERIFY(shown.contains("\n\rТок =5.00[мА]\n\rОсталось =\n\r3[c]"));
        QVERIFY(!p.running());
        QVERIFY(!b.busy.busy());
        QVERIFY(!b.rx.timeoutActive());
        QVERIFY(b.settled());
        // The run ends with a reset, leaving the simulated instrument idle.
        QCOMPARE(b.sent.back(), std::uint8_t(0x80));
        QCOMPARE(b.host.instrument().activity(), sim::SimInstrument::Activity::Idle);
    }

    void preparationCloseLeavesAnotherOperationAlone() {
        Bench b(false);
        Preparation p(b.busy, b.tx, b.rx);
        QVERIFY(b.busy.claim(InstrumentBusy::Owner::Run));
        QSignalSpy heads(&p, &Preparation::headButtonsEnabled);
        // While the run holds the flag, close() must send nothing, emit nothing and leave the
        // owner unchanged.
        p.close();
        QVERIFY(b.settled());
        QVERIFY(b.sent.empty());
        QCOMPARE(heads.count(), 0);
        QCOMPARE(b.busy.owner(), InstrumentBusy::Owner::Run);
        b.busy.release(InstrumentBusy::Owner::Run);
        // Idle and free: closing resets the instrument once; running: twice.
        p.close();
        QVERIFY(b.settled());
        QCOMPARE(test::HexText(b.sent), QString("80"));
        b.sent.clear();
        QVERIFY(p.start(BChannel(), kGasNone));
        QVERIFY(b.settled());
        b.sent.clear();
        // A running preparation sends two resets on close, against one when it is idle.
        p.close();
        QVERIFY(b.settled());
        QCOMPARE(test::HexText(b.sent), QString("80 80"));
        QVERIFY(!p.running());
        QVERIFY(!b.busy.busy());
    }

    // The washing, the measurement run and the preparation share one InstrumentBusy. Each start is
    // refused while another owner holds it, and succeeds once that owner has released it.
    void oneOperationAtATime() {
        Bench b(true);
        ProgramFolder folder(b.dir.path());
        folder.createWorkingFolders();
        Experiment experiment(b.method);
        MeasurementRun run(experiment, b.tx, b.rx, folder);
        run.setBusyFlag(&b.busy);
        Washing w(b.busy, b.tx, b.method);
        Preparation p(b.busy, b.tx, b.rx);

        QVERIFY(w.start());
        QVERIFY(!run.start(kBlank));
        QVERIFY(!p.start(BChannel(), kGasNone));
        QVERIFY(!p.running());
        w.end();

        QVERIFY(run.start(kBlank));
        QCOMPARE(b.busy.owner(), InstrumentBusy::Owner::Run);
        QVERIFY(!w.start());
        QVERIFY(!p.start(BChannel(), kGasNone));
        QVERIFY(!w.active());
        run.stopButton();
        QVERIFY(!b.busy.busy());

        QVERIFY(p.start(BChannel(), kGasNone));
        QVERIFY(!run.start(kBlank));
        // A refused start must leave the run not busy.
        QVERIFY(!run.busy());
        QVERIFY(!w.start());
        p.interrupt();
        QVERIFY(!b.busy.busy());
        QVERIFY(run.start(kBlank)); // free again
        run.stopButton();
    }

    void shakerLevelIsSentAndRememberedDuringARunOrPreparation_data() {
        QTest::addColumn<int>("owner");
        QTest::addColumn<bool>("remembered");
        QTest::newRow("run") << int(InstrumentBusy::Owner::Run) << true;
        QTest::newRow("preparation") << int(InstrumentBusy::Owner::Preparation) << true;
        QTest::newRow("washing") << int(InstrumentBusy::Owner::Washing) << false;
        QTest::newRow("idle") << int(InstrumentBusy::Owner::None) << false;
    }
    // For the idle row, claim(None) fails, so the flag stays free.
    void shakerLevelIsSentAndRememberedDuringARunOrPreparation() {
        QFETCH(int, owner);
        QFETCH(bool, remembered);
        Bench b(false);
        b.busy.claim(static_cast<InstrumentBusy::Owner>(owner));
        ShakerControl shaker(b.busy, b.tx, b.method);
        // Stage index 1 at level 7. The $97 pair is sent whoever holds the flag, but the level is
        // stored in the method only during a run or a preparation.
        shaker.apply(7, 1);
        QVERIFY(b.settled());
        QCOMPARE(test::HexText(b.sent), QString("97 19"));
        QCOMPARE(b.method.CurMethod.Etaps[1].VibrLevel, std::int16_t(remembered ? 7 : 4));
        QCOMPARE(b.method.MethodChanged, remembered);
        // The stage that was not addressed keeps the level 3 from ShortMethod.
        QCOMPARE(b.method.CurMethod.Etaps[0].VibrLevel, std::int16_t(3));
    }

    // With the method editor open the level goes to the editor's copy, not the current method.
    void shakerLevelGoesToAnOpenEditor() {
        Bench b(false);
        b.busy.claim(InstrumentBusy::Owner::Run);
        ShakerControl shaker(b.busy, b.tx, b.method);
        QList<QPair<int, int>> taken;
        bool editorOpen = true;
        // The callback returns true when the editor took the level. The current method then stays
        // untouched and methodChanged is not emitted. On false, the level falls back to the
        // current method as before.
        shaker.editorTakesLevel = [&](int stage, int level) {
            if (editorOpen) taken << qMakePair(stage, level);
            return editorOpen;
        };
        QSignalSpy changed(&shaker, &ShakerControl::methodChanged);
        shaker.apply(7, 1);
        QVERIFY(b.settled());
        QCOMPARE(test::HexText(b.sent), QString("97 19")); // sent all the same
        QCOMPARE(taken, (QList<QPair<int, int>>{{1, 7}}));
        QCOMPARE(b.method.CurMethod.Etaps[1].VibrLevel, std::int16_t(4));
        QVERIFY(!b.method.MethodChanged);
        QCOMPARE(changed.count(), 0);
        editorOpen = false;
        // This call is not followed by settled(), because the check is only about where the level
        // is stored.
        shaker.apply(8, 1);
        QCOMPARE(b.method.CurMethod.Etaps[1].VibrLevel, std::int16_t(8));
        QVERIFY(b.method.MethodChanged);
        QCOMPARE(changed.count(), 1);
    }

    void serviceRunCyclesItsStagesUntilTheTimeIsOver() {
        Bench b(true);
        qint64 now = 1'700'000'000'000;
        // A ServiceRun needs only the transmitter; it does not use the busy flag.
        ServiceRun run(b.tx);
        run.setClock([&now] { return now; });
        run.setTimeScale(0.04); // 5 s stages take 200 ms, the 3 s waits 120 ms
        QStringList lines;
        connect(&run, &ServiceRun::logLine, [&lines](const QString& l) { lines << l; });
        QSignalSpy elapsed(&run, &ServiceRun::elapsedText);
        ServiceRunSettings s;
        // A one-hour run, with one flag in each of the first three stages and nothing in stage 4.
        s.hours = 1;
        s.stages[0].uv = true;
        s.stages[1].lid = true;
        s.stages[2].valve = true;
        run.start(s);
        QVERIFY(run.running());
        QCOMPARE(elapsed.last().at(0).toString(), QString("00:00:00"));
        // Stage 2 logged twice proves that the run has begun its second cycle of the four stages.
        QTRY_VERIFY_WITH_TIMEOUT(lines.count("Этап: 2") >= 2, 10000);
        QCOMPARE(lines.mid(0, 6),
                 QStringList({"Этап: 1", "Этап: 2", "Этап: 3", "Этап: 4", "Этап: 1", "Этап: 2"}));
        QVERIFY(run.running());
        // UV on; lid up; lid down and the valve; all off; again from stage 1.
        QVERIFY(test::HexText(b.sent).startsWith("81 85 A0 A2 81 45 81 05 81 85"));
        // 3599 s after the start, the clock shows 00:59:59 and the run goes on.
        now += 3599 * 1000;
        QTRY_COMPARE_WITH_TIMEOUT(elapsed.last().at(0).toString(), QString("00:59:59"), 2000);
        QVERIFY(run.running());
        // One more second reaches the hour. The run stops, logs its three closing lines and sends
        // the control byte with everything off, then the reset.
        now += 1000;
        QTRY_VERIFY_WITH_TIMEOUT(!run.running(), 2000);
        QCOMPARE(lines.mid(lines.size() - 3),
                 QStringList({"Стоп", "Возврат в исходное состояние", "Сброс прибора: cmReset[80]"}));
        QVERIFY(b.settled());
        QVERIFY(test::HexText(b.sent).endsWith("81 05 80"));
        const std::size_t n = b.sent.size();
        // After the stop no timer may send anything more, and the simulator must keep the control
        // byte $05.
        QTest::qWait(300); // nothing goes on after the stop
        QCOMPARE(b.sent.size(), n);
        QCOMPARE(b.host.instrument().controlByte(), std::uint8_t(0x05));
    }

    void serviceRunStopCutsTheLidWaitShort() {
        Bench b(false);
        ServiceRun run(b.tx);
        QStringList lines;
        connect(&run, &ServiceRun::logLine, [&lines](const QString& l) { lines << l; });
        ServiceRunSettings s;
        s.stages[0].lid = true;
        run.start(s);
        QTRY_VERIFY_WITH_TIMEOUT(!b.sent.empty(), 2000); // $A0 out; the 3 s wait begins
        // prevUp is true because the lid was raised when A0 went out.
        QVERIFY(run.prevUp());
        run.stop();
        QVERIFY(run.cancelled());
        QVERIFY(b.settled());
        QTest::qWait(200);
        // The stop cuts the 3 s wait short: A0 is followed directly by the closing bytes, and the
        // stage counter stays at 1.
        QCOMPARE(test::HexText(b.sent), QString("A0 81 05 80"));
        QCOMPARE(run.etap(), 1); // the step ended inside its wait
        QVERIFY(!lines.contains("Этап: 2"));
    }

    void serviceRunWithoutALinkRecordsEachStageAndGoesOn() {
        Bench b(false);
        b.link.close();
        // The fake clock fixes the time of day that appears in each hang record.
        qint64 now = QDateTime(QDate(2026, 1, 5), QTime(10, 20, 30)).toMSecsSinceEpoch();
        ServiceRun run(b.tx);
        run.setClock([&now] { return now; });
        run.setTimeScale(0.02);
        QStringList lines;
        connect(&run, &ServiceRun::logLine, [&lines](const QString& l) { lines << l; });
        QSignalSpy hangs(&run, &ServiceRun::hangRecorded);
        ServiceRunSettings s;
        s.stages[1].lid = true; // the lid waits go on without the link too
        run.start(s);
        QTRY_VERIFY_WITH_TIMEOUT(lines.contains("Этап: 4"), 5000);
        // With no link, each stage records a hang with the clock time and the stage number, and
        // the run still moves on to the next stage.
        QVERIFY(hangs.size() >= 3);
        QCOMPARE(hangs.at(0).at(0).toString(), QString("10:20:30  Этап 1: нет связи с прибором"));
        QCOMPARE(hangs.at(1).at(0).toString(), QString("10:20:30  Этап 2: нет связи с прибором"));
        run.stop();
        // Nothing is written while the link is closed.
        QVERIFY(b.sent.empty());
    }
};

// Runs the tests with an event loop but no GUI. The .moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(OperationsEngineTest)
#include "OperationsEngineTest.moc"
