// A stage and a differential-pulse sweep driven through real transports: our link, transmit queue
// and receive handler on one end, the simulator in real time on the other.
#include "PlainPeer.h"
#include "Simulator/drivers/SimControlServer.h"
#include "Simulator/drivers/SimInProcess.h"
#include "Simulator/drivers/SimPty.h"
#include "Simulator/drivers/SimTcpServer.h"
#include "Simulator/drivers/SimulatorHost.h"
#include "instrument/Conversions.h"
#include "instrument/InProcessLink.h"
#include "instrument/PacketBuilders.h"
#include "instrument/Receiver.h"
#include "instrument/SerialLink.h"
#include "instrument/SimulatorClock.h"
#include "instrument/TcpLink.h"
#include "instrument/Transmitter.h"
#include "support/TestMethods.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <functional>
#include <memory>

using namespace kestro;

namespace {

// Cd by differential pulse over a short range, after 2 s at -1.2 V.
TMethodRec ShortMethod() {
    TMethodRec m = test::BaseMethod();
    test::SetStage(m, 0, "Накопление", -1.2f, 2, 3, true);
    test::SetDppSweep(m, 0, -0.8f, -0.5f, 100);
    return m;
}

// What the run sequencer does with the frames, reduced to what the test looks at.
struct MiniRun : FrameConsumer {
    TMethodRec m = ShortMethod();
    FrameParser* parser = nullptr;
    std::vector<StageRecord> stages;
    std::vector<std::pair<double, std::array<double, 3>>> points;
    std::vector<std::string> logs;
    bool sweepDone = false;

    void log(std::string_view l) override { logs.emplace_back(l); }
    std::function<void()> onStage; // told as each stage frame arrives
    void stageFrame(const StageRecord& r) override {
        stages.push_back(r);
        if (onStage) onStage();
    }
    bool sweepPoint(const ChannelValues& cur, const ChannelValues& base) override {
        const TSweepRec& s = m.Sweeps[0];
        const double c = parser->pointCount(), d = parser->pointsLeft() + c - 1;
        std::array<double, 3> i{};
        for (std::size_t n = 0; n < 3; ++n)
            i[n] =
                SweepCurrent(cur[n], base[n], static_cast<Technique>(s.Technique), false, m.MeasScale, m.Ti);
        points.push_back({s.Es + (c - 1) * (s.Ee - s.Es) / d, i});
        if (s.Technique == 0) parser->keepDcSweepOpen();
        if (parser->pointsLeft() > 0) return false;
        parser->endSweep();
        sweepDone = true;
        return true;
    }
};

} // namespace

class LinkEndToEndTest : public QObject {
    Q_OBJECT

    void stageAndSweep(Link& link, sim::SimulatorHost& host) {
        QVERIFY(host.control().execute("truth Cd=0.5").rfind("ok", 0) == 0);
        QCOMPARE(host.control().execute("noise 0"),
                 std::string("ok")); // exact peaks: the link is tested here
        MiniRun run;
        Receiver rx(&run);
        run.parser = &rx.parser();
        rx.setLink(&link);
        Transmitter tx(&link);
        QSignalSpy noAnswer(&rx, &Receiver::noAnswer);
        QByteArray greeting;
        auto g = connect(&link, &Link::received, [&](const QByteArray& b) { greeting += b; });
        QSignalSpy opened(&link, &Link::opened);
        link.open();
        QVERIFY(link.isOpen() || opened.wait(3000));
        QTRY_COMPARE_WITH_TIMEOUT(greeting, QByteArray("^"), 3000);
        disconnect(g);

        ExtraSettings extra;
        rx.parser().acceptInput();
        rx.parser().beginStage();
        QVERIFY(tx.play(StagePackets({run.m, extra, false}, 0), [&] { rx.armTimeout(); }));
        QTRY_VERIFY_WITH_TIMEOUT(!run.stages.empty() && run.stages.back().t == 0, 10000);
        QCOMPARE(run.stages.size(), std::size_t(2));
        QCOMPARE(run.stages.front().t, std::int16_t(1));
        rx.stopTimeout();
        QCOMPARE(host.instrument().shakerByte(), ShakerByte(3));

        SweepParams p;
        PacketScript sweep = SweepPackets({run.m, extra, false}, 0, false, &p);
        QVERIFY(tx.play(sweep, [&] {
            rx.parser().beginSweep(static_cast<std::int16_t>(p.NPoints), false);
            rx.armTimeout();
        }));
        QTRY_VERIFY_WITH_TIMEOUT(run.sweepDone, 20000);
        rx.stopTimeout();
        QCOMPARE(noAnswer.count(), 0);
        QCOMPARE(static_cast<int>(run.points.size()), p.NPoints);
        QVERIFY(std::abs(run.points.front().first + 0.8) < 1e-6);
        QVERIFY(std::abs(run.points.back().first + 0.5) < 1e-6);
        for (std::size_t n = 0; n < 3; ++n) {
            auto top =
                std::max_element(run.points.begin(), run.points.end(),
                                 [n](const auto& a, const auto& b) { return a.second[n] < b.second[n]; });
            QVERIFY2(std::abs(top->first + 0.64) < 0.006, qPrintable(QString::number(top->first)));
            QVERIFY(top->second[n] > 0.05);
        }
        link.close();
    }

private slots:
    void throughAPseudoTerminal() {
        sim::SimulatorHost host;
        sim::SimPty pty(&host);
        QVERIFY2(pty.open(), qPrintable(pty.errorString()));
        QVERIFY(pty.slavePath().startsWith("/dev/"));
        SerialLink link(pty.slavePath());
        stageAndSweep(link, host);
    }

    void overTcp() {
        sim::SimulatorHost host;
        sim::SimTcpServer server(&host);
        QVERIFY(server.listen(0));
        TcpLink link("127.0.0.1", server.port());
        // A packet of a few bytes must not wait for the acknowledgement of the one before.
        bool atOnce = false;
        connect(&link, &Link::opened, this, [&] { atOnce = link.sendsAtOnce(); });
        stageAndSweep(link, host);
        QVERIFY(atOnce);
    }

    void inProcess() {
        sim::SimulatorHost host;
        InProcessLink link;
        sim::SimInProcess bridge(&host, &link);
        stageAndSweep(link, host);
    }

    // The stage and the sweep at twenty times the instrument's speed: the dialogue follows the
    // simulator's clock and the shortened time-out never mistakes a slice of frames for silence.
    void inProcessOnAFastClock() {
        sim::SimulatorHost host;
        host.setSpeed(20);
        InProcessLink link;
        sim::SimInProcess bridge(&host, &link);
        QCOMPARE(link.clockRate(), 20.0);
        stageAndSweep(link, host);
    }

    // The simulator sends each frame when it falls due on its own clock, never before: at a
    // hundred times real time the frames of a 3 s stage come no sooner than 10, 20 and 30 ms
    // after the stage started, and the stage's last frame ends it.
    void framesLeaveWhenDueAndNeverBefore() {
        sim::SimulatorHost host;
        host.setSpeed(100);
        InProcessLink link;
        sim::SimInProcess bridge(&host, &link);
        MiniRun run;
        run.m.Etaps[0].T = 3;
        Receiver rx(&run);
        run.parser = &rx.parser();
        rx.setLink(&link);
        Transmitter tx(&link);
        QByteArray greeting;
        auto g = connect(&link, &Link::received, [&](const QByteArray& b) { greeting += b; });
        QSignalSpy opened(&link, &Link::opened);
        link.open();
        QVERIFY(link.isOpen() || opened.wait(3000));
        QTRY_COMPARE_WITH_TIMEOUT(greeting, QByteArray("^"), 3000);
        disconnect(g);
        rx.parser().acceptInput();
        rx.parser().beginStage();
        QElapsedTimer clock;
        std::vector<qint64> arrivals;
        run.onStage = [&] { arrivals.push_back(clock.nsecsElapsed()); };
        // The simulator starts the stage on the command's last byte, just before this runs.
        QVERIFY(tx.play(StagePackets({run.m, ExtraSettings{}, false}, 0), [&] { clock.start(); }));
        QTRY_VERIFY_WITH_TIMEOUT(!run.stages.empty() && run.stages.back().t == 0, 10000);
        QCOMPARE(run.stages.size(), std::size_t(3));
        QCOMPARE(arrivals.size(), std::size_t(3));
        for (std::size_t k = 0; k < arrivals.size(); ++k)
            QVERIFY2(arrivals[k] >= static_cast<qint64>(k + 1) * 10'000'000 - 200'000,
                     qPrintable(QString("frame %1 after %2 ms").arg(k + 1).arg(arrivals[k] / 1e6)));
    }

    // A simulator at twenty times real time behind TCP and a pseudo-terminal: its clock line
    // makes the dialogue follow it, and the shortened time-out never mistakes a slice of frames
    // for silence.
    void simulatorLinksOnAFastClock_data() {
        QTest::addColumn<QString>("transport");
        QTest::newRow("tcp") << "tcp";
        QTest::newRow("pty") << "pty";
    }
    void simulatorLinksOnAFastClock() {
        QFETCH(QString, transport);
        sim::SimulatorHost host;
        host.setSpeed(20);
        if (transport == "tcp") {
            sim::SimTcpServer server(&host);
            QVERIFY(server.listen(0));
            TcpLink link("127.0.0.1", server.port());
            stageAndSweep(link, host);
            QCOMPARE(link.clockRate(), 20.0);
        } else {
            sim::SimPty pty(&host);
            QVERIFY2(pty.open(), qPrintable(pty.errorString()));
            SerialLink link(pty.slavePath());
            stageAndSweep(link, host);
            QCOMPARE(link.clockRate(), 20.0);
        }
    }

    // The byte pacing and the no-answer time-out follow the instrument's clock only where the
    // link says it is the simulator's: the in-process link, and a simulator behind TCP or a
    // pseudo-terminal that announces its clock first. An instrument that does not announce one,
    // or whose first bytes only look like it, keeps the 50 ms and the 3 s, and every byte it sent
    // reaches the receiver.
    void pacingFollowsTheLinksClock_data() {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QByteArray>("peer"); // "simulator", else the first bytes of an instrument
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<int>("timeoutMs");
        const QByteArray sim("simulator");
        const QByteArray prefix(kSimulatorClockPrefix.data(),
                                static_cast<qsizetype>(kSimulatorClockPrefix.size()));
        QTest::newRow("tcp, simulator at 20x") << "tcp" << sim << 20.0 << 3 << 500;
        QTest::newRow("serial, simulator at 20x") << "pty" << sim << 20.0 << 3 << 500;
        QTest::newRow("tcp, simulator in real time") << "tcp" << sim << 1.0 << 50 << 3000;
        QTest::newRow("tcp, an instrument that greets") << "tcp" << QByteArray("^") << 1.0 << 50 << 3000;
        QTest::newRow("serial, an instrument that greets") << "pty" << QByteArray("^") << 1.0 << 50 << 3000;
        QTest::newRow("tcp, a line with a rate out of range")
            << "tcp" << prefix + "1000000\n^" << 1.0 << 50 << 3000;
        QTest::newRow("serial, a malformed line") << "pty" << prefix + "fast\n^" << 1.0 << 50 << 3000;
        QTest::newRow("tcp, the line after the greeting") << "tcp"
                                                          << "^" + prefix + "20\n"
                                                          << 1.0 << 50 << 3000;
        QTest::newRow("serial, the line cut short") << "pty" << prefix + "2" << 1.0 << 50 << 3000;
        QTest::newRow("in-process, real time") << "in-process" << sim << 1.0 << 50 << 3000;
        QTest::newRow("in-process, slower than real time") << "in-process" << sim << 0.5 << 50 << 3000;
        QTest::newRow("in-process at 4x") << "in-process" << sim << 4.0 << 13 << 750;
        QTest::newRow("in-process at 20x") << "in-process" << sim << 20.0 << 3 << 500;
        QTest::newRow("in-process at 1000x") << "in-process" << sim << 1000.0 << 0 << 500;
    }
    void pacingFollowsTheLinksClock() {
        QFETCH(QString, transport);
        QFETCH(QByteArray, peer);
        QFETCH(double, speed);
        QFETCH(int, pauseMs);
        QFETCH(int, timeoutMs);
        const bool simulator = peer == "simulator";
        sim::SimulatorHost host;
        host.setSpeed(speed);
        std::unique_ptr<Link> link;
        std::unique_ptr<QObject> end;
        std::unique_ptr<test::PlainPeer> instrument;
        if (!simulator) {
            instrument = std::make_unique<test::PlainPeer>(transport);
            QVERIFY2(instrument->ready(), qPrintable(instrument->error()));
            link = instrument->makeLink();
        } else if (transport == "tcp") {
            auto server = std::make_unique<sim::SimTcpServer>(&host);
            QVERIFY(server->listen(0));
            link = std::make_unique<TcpLink>("127.0.0.1", server->port());
            end = std::move(server);
        } else if (transport == "pty") {
            auto pty = std::make_unique<sim::SimPty>(&host);
            QVERIFY2(pty->open(), qPrintable(pty->errorString()));
            link = std::make_unique<SerialLink>(pty->slavePath());
            end = std::move(pty);
        } else {
            auto inproc = std::make_unique<InProcessLink>();
            end = std::make_unique<sim::SimInProcess>(&host, inproc.get());
            link = std::move(inproc);
        }
        Transmitter tx(link.get());
        Receiver rx(nullptr);
        rx.setLink(link.get());
        QByteArray received;
        connect(link.get(), &Link::received, [&](const QByteArray& b) { received += b; });

        QSignalSpy opened(link.get(), &Link::opened);
        link->open();
        QVERIFY(link->isOpen() || opened.wait(3000));
        if (instrument) instrument->send(peer);
        // The simulator's line is taken, its greeting passed on; an instrument's bytes all arrive.
        const QByteArray expected = simulator ? QByteArray("^") : peer;
        QTRY_COMPARE_WITH_TIMEOUT(received, expected, 3000);
        QCOMPARE(tx.onInstrumentClock(PacketScript::kBytePauseMs), pauseMs);
        QCOMPARE(rx.timeoutMs(), timeoutMs);

        std::vector<qint64> times;
        QByteArray sent;
        connect(&tx, &Transmitter::byteWritten, [&](quint8 b, qint64 ms) {
            times.push_back(ms);
            sent += static_cast<char>(b);
        });
        QSignalSpy idle(&tx, &Transmitter::idle);
        const PacketScript s = PreparePackets({1, 5.0, 120, 2, true, true}, kGasNone, false);
        QVERIFY(tx.play(s));
        QVERIFY(idle.wait(5000));
        QCOMPARE(times.size(), std::size_t(9));
        // A timer never fires early, so every gap is at least the pause (less a millisecond of
        // rounding in the clock's readings).
        for (std::size_t i = 1; i < times.size(); ++i)
            QVERIFY2(times[i] - times[i - 1] >= pauseMs - 1,
                     qPrintable(QString::number(times[i] - times[i - 1])));
        if (instrument) {
            QTRY_COMPARE_WITH_TIMEOUT(instrument->received(), sent, 3000);
        } else {
            // The instrument took every command whole: the shaker level and the preparation.
            QTRY_COMPARE_WITH_TIMEOUT(host.instrument().activity(), sim::SimInstrument::Activity::Prepare,
                                      3000);
            QCOMPARE(host.instrument().shakerByte(), ShakerByte(2));
        }
        link->close();
    }

    // A DC sweep whose $BB the instrument never sends ends through the silence after its last
    // point; an instrument that falls silent early brings the no-answer path.
    void lostEndFrameAndSilence_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("ends");
        QTest::newRow("lost $BB") << "fault dropbb on" << true;
        QTest::newRow("silent after 10 frames") << "fault silent 10" << false;
    }
    void lostEndFrameAndSilence() {
        QFETCH(QString, fault);
        QFETCH(bool, ends);
        sim::SimulatorHost host;
        InProcessLink link;
        sim::SimInProcess bridge(&host, &link);
        QCOMPARE(host.control().execute(fault.toStdString()), std::string("ok"));
        MiniRun run;
        run.m.Sweeps[0].Technique = static_cast<std::uint8_t>(Technique::DCT);
        run.m.Sweeps[0].W = 200;
        Receiver rx(&run);
        run.parser = &rx.parser();
        rx.setLink(&link);
        rx.setTimeoutInterval(600);
        Transmitter tx(&link);
        QSignalSpy opened(&link, &Link::opened);
        link.open();
        QVERIFY(opened.wait(3000));
        QSignalSpy ended(&rx, &Receiver::sweepSilenceEnded);
        QSignalSpy noAnswer(&rx, &Receiver::noAnswer);
        ExtraSettings extra;
        SweepParams p;
        rx.parser().acceptInput();
        QVERIFY(tx.play(SweepPackets({run.m, extra, false}, 0, false, &p), [&] {
            rx.parser().beginSweep(static_cast<std::int16_t>(p.NPoints), true);
            rx.armTimeout();
        }));
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() + noAnswer.count() > 0, 15000);
        if (ends) {
            QCOMPARE(ended.count(), 1);
            QCOMPARE(static_cast<int>(rx.parser().pointCount()), p.NPoints);
            QVERIFY(rx.parser().sweepBegun());
        } else {
            QCOMPARE(noAnswer.count(), 1);
            QCOMPARE(static_cast<int>(rx.parser().pointCount()), 9); // $BE, then nine points
            QCOMPARE(run.logs.back(), std::string("!!! ОШИБКА !!!"));
        }
    }

    void closeFaultEndsTheLink() {
        sim::SimulatorHost host;
        sim::SimTcpServer server(&host);
        QVERIFY(server.listen(0));
        TcpLink link("127.0.0.1", server.port());
        QSignalSpy opened(&link, &Link::opened);
        QSignalSpy closed(&link, &Link::closed);
        link.open();
        QVERIFY(opened.wait(3000));
        QCOMPARE(host.control().execute("fault close 1"), std::string("ok"));
        QVERIFY(link.write(QByteArray("\x85\x00\x00\x05\x00", 5)));
        QVERIFY(closed.wait(5000));
        QVERIFY(!link.isOpen());
    }

    void controlSocketAnswersEachLine() {
        sim::SimulatorHost host;
        sim::SimControlServer control(&host);
        QVERIFY(control.listen(0));
        QTcpSocket s;
        s.connectToHost("127.0.0.1", control.port());
        QVERIFY(s.waitForConnected(3000));
        s.write("kind 0\nnoise x\nstatus\n");
        QByteArray answer;
        QTRY_VERIFY_WITH_TIMEOUT((answer += s.readAll()).count('\n') == 3, 3000);
        const auto lines = answer.split('\n');
        QCOMPARE(lines[0], QByteArray("ok"));
        QVERIFY(lines[1].startsWith("error: "));
        QVERIFY(lines[2].startsWith("ok kind 0"));
        QCOMPARE(host.control().kind(), 0);
    }

    void serialLinkReportsAMissingDevice() {
        SerialLink link("/dev/kestro-no-such-port");
        QSignalSpy error(&link, &Link::errorOccurred);
        link.open();
        QCOMPARE(error.count(), 1);
        QVERIFY(!link.isOpen());
        QVERIFY(!link.write("x"));
    }
};

QTEST_GUILESS_MAIN(LinkEndToEndTest)
#include "LinkEndToEndTest.moc"
