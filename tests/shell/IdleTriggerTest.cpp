// The updater's check waits for an idle workstation: a quiet spell without keyboard or mouse
// input, with nothing being measured. Input restarts the quiet; a busy instrument postpones the
// action to the next quiet; it runs once; nothing runs before arm().
#include "shell/IdleTrigger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>

using namespace kestro;
using namespace std::chrono_literals;

class IdleTriggerTest : public QObject {
    Q_OBJECT
private slots:
    void runsOnceAfterAQuietSpell() {
        int runs = 0;
        IdleTrigger t(
            50ms, [] { return false; }, [&] { ++runs; });
        QTest::qWait(120);
        QCOMPARE(runs, 0); // not armed
        t.arm();
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 5000);
        QVERIFY(t.done());
        QVERIFY(!t.armed());
        t.arm(); // once run, it stays done
        QTest::qWait(150);
        QCOMPARE(runs, 1);
    }

    // Input anywhere in the program, of every kind the user makes, starts the quiet again.
    void userInputPostponesIt_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("key press") << int(QEvent::KeyPress);
        QTest::newRow("mouse press") << int(QEvent::MouseButtonPress);
        QTest::newRow("mouse move") << int(QEvent::MouseMove);
        QTest::newRow("wheel") << int(QEvent::Wheel);
    }
    void userInputPostponesIt() {
        QFETCH(int, type);
        int runs = 0;
        IdleTrigger t(
            150ms, [] { return false; }, [&] { ++runs; });
        QObject receiver;
        t.arm();
        QElapsedTimer clock;
        clock.start();
        // Input every 30 ms for 450 ms: three quiet spells' worth, none of them whole, unless
        // the machine stalls this test for a whole spell.
        qint64 last = 0;
        bool stalled = false;
        while (clock.elapsed() < 450) {
            QEvent e(static_cast<QEvent::Type>(type));
            QCoreApplication::sendEvent(&receiver, &e);
            QTest::qWait(30);
            stalled = stalled || clock.elapsed() - last >= 140;
            last = clock.elapsed();
        }
        if (stalled) QSKIP("the machine held this test up for a whole quiet spell");
        QCOMPARE(runs, 0);
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 5000);
    }

    // Events that are not the user's (timers, paints of a running analysis) do not postpone it.
    void otherEventsDoNotPostponeIt() {
        int runs = 0;
        IdleTrigger t(
            100ms, [] { return false; }, [&] { ++runs; });
        QObject receiver;
        t.arm();
        QElapsedTimer clock;
        clock.start();
        while (runs == 0 && clock.elapsed() < 5000) {
            QEvent e(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(&receiver, &e);
            QTest::qWait(10);
        }
        QCOMPARE(runs, 1);
    }

    void aBusyInstrumentPostponesItUntilItIsFree() {
        int runs = 0;
        bool busy = true;
        int asked = 0;
        IdleTrigger t(
            30ms,
            [&] {
                ++asked;
                return busy;
            },
            [&] { ++runs; });
        t.arm();
        QTRY_VERIFY_WITH_TIMEOUT(asked >= 3, 5000); // quiet spells ended while busy
        QCOMPARE(runs, 0);
        QVERIFY(t.armed());
        busy = false;
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 5000);
    }

    void destroyedBeforeTheQuietEndsRunsNothing() {
        int runs = 0;
        {
            IdleTrigger t(
                30ms, [] { return false; }, [&] { ++runs; });
            t.arm();
        }
        QTest::qWait(100);
        QCOMPARE(runs, 0);
    }
};

QTEST_GUILESS_MAIN(IdleTriggerTest)
#include "IdleTriggerTest.moc"
