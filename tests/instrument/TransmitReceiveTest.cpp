// Transmit queue and receive handler over an in-process link.
#include "instrument/InProcessLink.h"
#include "instrument/LinkFactory.h"
#include "instrument/PacketBuilders.h"
#include "instrument/Receiver.h"
#include "instrument/Transmitter.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestro;

namespace {

// Stands in for the receiver's consumer. It keeps every log line and counts stage frames and sweep
// points, so a test can check what reached it.
struct Events : FrameConsumer {
    std::vector<std::string> logs;
    int stages = 0, points = 0;
    void log(std::string_view l) override { logs.emplace_back(l); }
    void stageFrame(const StageRecord&) override { ++stages; }
    // Returns false for each point, and only the count is kept.
    bool sweepPoint(const ChannelValues&, const ChannelValues&) override {
        ++points;
        return false;
    }
};

// Each int is cut to a char, so bytes such as 0xD2 or 0x81 can be written as plain numbers.
QByteArray Bytes(std::initializer_list<int> v) {
    QByteArray b;
    for (int x : v)
        b.append(static_cast<char>(x));
    return b;
}

} // namespace

class TransmitReceiveTest : public QObject {
    Q_OBJECT

    void openLink(InProcessLink& link) {
        // The spy exists before open(), so an opened signal emitted at once is still caught.
        // wait() runs the event loop for up to 1 s.
        QSignalSpy opened(&link, &Link::opened);
        link.open();
        QVERIFY(opened.wait(1000));
    }

private slots:
    void pacedBytesInOrderWithTheLogBetween() {
        InProcessLink link;
        openLink(link);
        Transmitter tx(&link);
        // One list for both kinds, so the test can check how log lines and bytes interleave, not
        // just each sequence alone.
        std::vector<std::string> order; // "L:text" or "B:xx", as they happen
        tx.setLogSink([&](std::string_view l) { order.push_back("L:" + std::string(l)); });
        QByteArray wire;
        // Only b[0] goes into order, so each write is taken to carry one byte. wire keeps the
        // whole chunk.
        connect(&link, &InProcessLink::written, [&](const QByteArray& b) {
            wire += b;
            order.push_back("B:" + Hex2(static_cast<std::uint8_t>(b[0])));
        });
        std::vector<qint64> times;
        connect(&tx, &Transmitter::byteWritten, [&](quint8, qint64 ms) { times.push_back(ms); });

        const PacketScript s = PreparePackets({1, 5.0, 120, 2, true, true}, kGasNone, false);
        bool done = false;
        QSignalSpy idle(&tx, &Transmitter::idle);
        QElapsedTimer t;
        t.start();
        // play() returns true once the script is queued. The callback runs at the end of the
        // script, so done is checked only after idle.
        QVERIFY(tx.play(s, [&] { done = true; }));
        QVERIFY(tx.busy());
        QVERIFY(idle.wait(5000));
        QVERIFY(done);
        QCOMPARE(wire, Bytes({0x81, 0x35, 0x97, 0x34, 0x8E, 0xED, 0xFB, 0x78, 0x00}));
        // Every byte waits its 50 ms: the 9 bytes take at least 450 ms.
        QVERIFY(t.elapsed() >= 9 * 50);
        // Each gap is checked against 49 ms, not 50, leaving 1 ms for rounding of the millisecond
        // stamps.
        for (std::size_t i = 1; i < times.size(); ++i)
            QVERIFY(times[i] - times[i - 1] >= 49);
        // The log lines come out where the script has them.
        std::vector<std::string> expected;
        // Log items give "L:" entries and Command and Data items give "B:" entries. Any other
        // kind, such as a wait, adds nothing to the expected order.
        for (const auto& it : s.items()) {
            if (it.kind == TxItem::Kind::Log) expected.push_back("L:" + it.text);
            if (it.kind == TxItem::Kind::Command || it.kind == TxItem::Kind::Data)
                expected.push_back("B:" + Hex2(it.byte));
        }
        QCOMPARE(order, expected);
    }

    void pausesOfTheDialogueAreKept() {
        InProcessLink link;
        openLink(link);
        Transmitter tx(&link);
        PacketScript s;
        // This gives four bytes: 0x84, 20, 0x81 and 0x05. The 300 ms wait sits between the second
        // and third.
        s.command(0x84).data(20).wait(300).command(0x81).data(0x05);
        std::vector<qint64> times;
        connect(&tx, &Transmitter::byteWritten, [&](quint8, qint64 ms) { times.push_back(ms); });
        QSignalSpy idle(&tx, &Transmitter::idle);
        tx.play(s);
        QVERIFY(idle.wait(3000));
        QCOMPARE(times.size(), std::size_t(4));
        // The gap from the data byte 20 to 0x81 holds the wait plus a byte pause, so it is at
        // least 300 + 49 = 349 ms.
        QVERIFY(times[2] - times[1] >= 300 + 49);
    }

    void nothingIsQueuedWithoutAnOpenLink() {
        InProcessLink link;
        Transmitter tx(&link);
        int logged = 0;
        tx.setLogSink([&](std::string_view) { ++logged; });
        // Without an open link, play, send and writeNow all return false and log nothing. A
        // transmitter with a null link refuses in the same way.
        QVERIFY(!tx.play(StopPackets()));
        QVERIFY(!tx.send(0x80));
        QVERIFY(!tx.writeNow(0xA0));
        QVERIFY(!tx.busy());
        QCOMPARE(logged, 0);
        Transmitter none(nullptr);
        QVERIFY(!none.play(StopPackets()));
    }

    void directBytesGoAheadOfTheQueue() {
        InProcessLink link;
        openLink(link);
        Transmitter tx(&link);
        QByteArray wire;
        connect(&link, &InProcessLink::written, [&](const QByteArray& b) { wire += b; });
        // The queued StopPackets bytes go out paced, but writeNow puts 0xA0 on the wire at once.
        // It therefore comes first, and the queue follows with 0x81 0x05 0x80.
        tx.play(StopPackets());
        QVERIFY(tx.writeNow(0xA0));
        QCOMPARE(wire, Bytes({0xA0}));
        QSignalSpy idle(&tx, &Transmitter::idle);
        QVERIFY(idle.wait(2000));
        QCOMPARE(wire, Bytes({0xA0, 0x81, 0x05, 0x80}));
    }

    void cancelFinishesTheCommandInProgress() {
        InProcessLink link;
        openLink(link);
        Transmitter tx(&link);
        QByteArray wire;
        connect(&link, &InProcessLink::written, [&](const QByteArray& b) { wire += b; });
        bool done = false;
        PacketScript s;
        // data16 writes the low byte first: 100 becomes 100,0 and 60 becomes 60,0. The 0x85
        // command thus takes five bytes.
        s.command(0x85).data16(100).data16(60).command(0x81).data(0x05);
        tx.play(s, [&] { done = true; });
        // The cancel comes after two bytes are out. The remaining data of 0x85 is still sent, the
        // 0x81 command is dropped, and the done callback is not run.
        QTRY_COMPARE_WITH_TIMEOUT(wire.size(), 2, 2000);
        tx.cancel();
        QSignalSpy idle(&tx, &Transmitter::idle);
        QVERIFY(idle.wait(2000));
        QCOMPARE(wire, Bytes({0x85, 100, 0, 60, 0}));
        QVERIFY(!done);
    }

    void closingTheLinkDropsTheQueue() {
        InProcessLink link;
        openLink(link);
        Transmitter tx(&link);
        QSignalSpy aborted(&tx, &Transmitter::aborted);
        tx.play(StopPackets());
        // The abort is synchronous: aborted is counted right after close(), with no event loop in
        // between.
        link.close();
        QCOMPARE(aborted.count(), 1);
        QVERIFY(!tx.busy());
    }

    void ignoredChunksDoNotRestartTheTimeOut() {
        Events ev;
        Receiver rx(&ev);
        rx.setTimeoutInterval(1000);
        rx.parser().beginStage();
        rx.armTimeout();
        rx.parser().ignoreInput();
        QTest::qWait(300);
        // The parser ignores input here, so this stage frame is not passed on and the timer is not
        // re-armed.
        rx.handleReceived(Bytes({0xD2, 1, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(ev.stages, 0);
        // 300 ms after arming a 1000 ms timer, about 700 ms remain. A re-arm would have put it
        // near 1000, and the 750 ms bound tells the two apart.
        QVERIFY(rx.timeoutRemainingMs() <= 750); // still counting from the arming
        rx.parser().acceptInput();
        rx.handleReceived(Bytes({0xD2, 1, 0, 0, 0, 0, 0, 0, 0}));
        QVERIFY(rx.timeoutRemainingMs() > 750); // a used chunk re-arms it
        QCOMPARE(ev.stages, 1);
    }

    void chunksReArmTheTimeOut() {
        Events ev;
        Receiver rx(&ev);
        rx.setTimeoutInterval(800);
        rx.parser().acceptInput();
        rx.parser().beginStage();
        QSignalSpy noAnswer(&rx, &Receiver::noAnswer);
        rx.armTimeout();
        // Six chunks 100 ms apart each re-arm the 800 ms timer. Only the silence after the last
        // one lets noAnswer fire.
        for (int i = 0; i < 6; ++i) {
            QTest::qWait(100);
            rx.handleReceived(Bytes({0xD2, 1, 0, 0, 0, 0, 0, 0, 0}));
        }
        QCOMPARE(noAnswer.count(), 0);
        QCOMPARE(ev.stages, 6);
        QVERIFY(noAnswer.wait(2000));
        // On no answer the receiver also writes this error line to the consumer's log.
        QCOMPARE(ev.logs.back(), std::string("!!! ОШИБКА !!!"));
    }

    void silenceNearTheEndOfASweepEndsIt() {
        Events ev;
        Receiver rx(&ev);
        rx.setTimeoutInterval(100);
        rx.parser().acceptInput();
        rx.parser().beginSweep(6, true);
        QSignalSpy ended(&rx, &Receiver::sweepSilenceEnded);
        QSignalSpy noAnswer(&rx, &Receiver::noAnswer);
        // A DC sweep whose $BB is lost: 2 of 6 points left.
        rx.armTimeout();
        rx.handleReceived(Bytes({0xBE}));
        // Four 7-byte points of the six announced leave two outstanding. The silence then ends the
        // sweep through sweepSilenceEnded, not noAnswer, and the timeout is disarmed.
        for (int i = 0; i < 4; ++i)
            rx.handleReceived(Bytes({0x55, 1, 0, 1, 0, 1, 0}));
        QVERIFY(ended.wait(1000));
        QCOMPARE(noAnswer.count(), 0);
        QVERIFY(!rx.timeoutActive());
        // Five or more outstanding: the no-answer path.
        rx.parser().beginHold(9);
        rx.armTimeout();
        // One point of nine leaves eight outstanding, so this silence goes to noAnswer and ended
        // stays at one.
        rx.handleReceived(Bytes({0x55, 1, 0, 1, 0, 1, 0}));
        QVERIFY(noAnswer.wait(1000));
        QCOMPARE(ended.count(), 1);
    }

    void linksFromTheirAddresses() {
        struct Case {
            const char* address;
            const char* description; // empty: refused
        } cases[] = {{"/dev/rfcomm0", "serial /dev/rfcomm0"},
                     {"serial:/dev/pts/4", "serial /dev/pts/4"},
                     {"127.0.0.1:5200", "tcp 127.0.0.1:5200"},
                     {"tcp:analyser.lab:5200", "tcp analyser.lab:5200"},
                     {"tcp:[::1]:7", "tcp ::1:7"},
                     {"rfcomm0", ""},
                     {"host:0", ""},
                     {"host:70000", ""},
                     {":5200", ""}};
        // An empty description marks a refused address, and *c.description tests its first char. A
        // refusal must return no link and fill error.
        for (const auto& c : cases) {
            QString error;
            auto link = CreateLink(c.address, &error);
            if (*c.description) {
                QVERIFY2(link, c.address);
                QCOMPARE(link->description(), QString(c.description));
                // CreateLink only builds the link; opening is left to the caller.
                QVERIFY(!link->isOpen());
            } else {
                QVERIFY2(!link, c.address);
                QVERIFY(!error.isEmpty());
            }
        }
    }

    void linkChunksReachTheParser() {
        InProcessLink link;
        openLink(link);
        Events ev;
        Receiver rx(&ev);
        rx.setLink(&link);
        rx.parser().acceptInput();
        rx.parser().beginStage();
        // The frame is split across two chunks, so the parser must join them into one stage frame.
        link.deliver(Bytes({0xD2, 5, 0}));
        link.deliver(Bytes({1, 0, 2, 0, 3, 0}));
        // QTRY polls, since the delivered chunks may reach the receiver only through the event
        // loop.
        QTRY_COMPARE_WITH_TIMEOUT(ev.stages, 1, 1000);
        QCOMPARE(rx.parser().lastStage().raw[2], std::int16_t(3));
    }
};

// Runs the tests with a QCoreApplication, because no widgets are needed here.
QTEST_GUILESS_MAIN(TransmitReceiveTest)
#include "TransmitReceiveTest.moc"
