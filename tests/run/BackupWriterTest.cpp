// The backup after a sweep is written on a thread of its own while the run goes on: every write
// lands whole and in order, each outcome is told once on the owner's thread (at the latest when
// finish() waits for it), a file that cannot be written is told with its name, and nothing is
// left half-done when the writer goes away mid-write.
#include "run/BackupWriter.h"
#include "common/FileIO.h"
#include "support/TempDir.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestro;

class BackupWriterTest : public QObject {
    Q_OBJECT
private slots:
    void writesInOrderAndTellsEachOnce() {
        test::TempDir dir;
        const auto file = dir / "Temp.dat";
        BackupWriter w;
        QSignalSpy done(&w, &BackupWriter::done);
        for (int i = 0; i < 5; ++i)
            w.write(file, std::string(200000 + i, static_cast<char>('a' + i))); // waits for the one before
        w.finish();
        QCOMPARE(done.count(), 5);
        for (const auto& call : done) {
            QCOMPARE(call.at(0).toString(), QString::fromStdString(file.string()));
            QCOMPARE(call.at(1).toString(), QString());
        }
        QCOMPARE(ReadFileBytes(file), std::string(200004, 'e')); // the last one
        QVERIFY(!w.writing());
        // Nothing written since: no outcome to tell, now or later from the event loop.
        w.finish();
        QTest::qWait(50);
        QCOMPARE(done.count(), 5);
    }

    void theOutcomeArrivesWithoutBeingAskedFor() {
        test::TempDir dir;
        BackupWriter w;
        QSignalSpy done(&w, &BackupWriter::done);
        w.write(dir / "Temp.dat", "stream");
        QVERIFY(done.wait(10000));
        QCOMPARE(done.count(), 1);
        QVERIFY(!w.writing());
        QCOMPARE(ReadFileBytes(dir / "Temp.dat"), std::string("stream"));
    }

    // A folder that is a file, a folder that is missing: the reason names the file, nothing is
    // left behind, and the writer goes on with the next write.
    void aFileThatCannotBeWrittenIsToldWithItsName_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("folder is a file") << "blocked/Temp.dat";
        QTest::newRow("folder missing") << "missing/Temp.dat";
    }
    void aFileThatCannotBeWrittenIsToldWithItsName() {
        QFETCH(QString, where);
        test::TempDir dir;
        dir.write("blocked", "a file, not a folder");
        BackupWriter w;
        QSignalSpy done(&w, &BackupWriter::done);
        w.write(dir / where.toStdString(), "stream");
        w.finish();
        QCOMPARE(done.count(), 1);
        QVERIFY2(done.first().at(1).toString().contains("Temp.dat"),
                 qPrintable(done.first().at(1).toString()));
        w.write(dir / "Temp.dat", "next");
        w.finish();
        QCOMPARE(done.count(), 2);
        QCOMPARE(done.last().at(1).toString(), QString());
    }

    void goingAwayMidWriteLeavesAWholeFile() {
        test::TempDir dir;
        const std::string big(8 << 20, 'x');
        {
            BackupWriter w;
            w.write(dir / "Temp.dat", big);
        }
        QCOMPARE(ReadFileBytes(dir / "Temp.dat").size(), big.size());
    }
};

QTEST_GUILESS_MAIN(BackupWriterTest)
#include "BackupWriterTest.moc"
