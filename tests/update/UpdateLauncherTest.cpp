// The workstation's launcher of the updater, with a stand-in "Update" that records how it was
// started and ends only when told to.
#include "shell/UpdateLauncher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Records its arguments and working folder, then waits for "go" (at most about 20 s).
const char* kStandIn =
    "#!/bin/sh\n"
    "here=$(dirname \"$0\")\n"
    "echo \"$@\" > \"$here/args.txt\"\n"
    "pwd > \"$here/cwd.txt\"\n"
    "i=0\n"
    "while [ ! -f \"$here/go\" ] && [ $i -lt 1000 ]; do sleep 0.02; i=$((i+1)); done\n"
    "if [ -f \"$here/go\" ]; then echo ended > \"$here/done\"; else echo timeout > \"$here/done\"; fi\n";

QString Read(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

void Touch(const QString& file) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

std::filesystem::path Path(const QTemporaryDir& d) {
    return std::filesystem::path(d.path().toStdString());
}

} // namespace

class UpdateLauncherTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(dir_.isValid());
        QFile script(dir_.filePath("Update"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(kStandIn);
        script.close();
        QVERIFY(
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        for (const char* f : {"args.txt", "cwd.txt", "go", "done"})
            QFile::remove(dir_.filePath(f));
    }

    void checkAndUpdateAreNotWaitedFor_data() {
        QTest::addColumn<QString>("word");
        QTest::newRow("check") << "check";
        QTest::newRow("update") << "update";
    }
    void checkAndUpdateAreNotWaitedFor() {
        QFETCH(QString, word);
        QVERIFY(kestro::StartUpdater(Path(dir_), word.toStdString()));
        QTRY_COMPARE_WITH_TIMEOUT(Read(dir_.filePath("args.txt")), word, 20000);
        QVERIFY2(!QFile::exists(dir_.filePath("done")), "the workstation goes on while the updater runs");
        QCOMPARE(Read(dir_.filePath("cwd.txt")), QDir::currentPath());
        Touch(dir_.filePath("go"));
        QTRY_COMPARE_WITH_TIMEOUT(Read(dir_.filePath("done")), QString("ended"), 20000);
    }

    void forceIsWaitedForWhileTimersRun() {
        bool timerRan = false;
        // Only a caller that keeps handling events lets the updater end early.
        QTimer::singleShot(0, this, [&] {
            timerRan = true;
            Touch(dir_.filePath("go"));
        });
        QVERIFY(kestro::RunUpdaterAndWait(Path(dir_), "force"));
        QVERIFY(timerRan);
        QCOMPARE(Read(dir_.filePath("done")), QString("ended"));
        QCOMPARE(Read(dir_.filePath("args.txt")), QString("force"));
        QCOMPARE(Read(dir_.filePath("cwd.txt")), QDir(dir_.path()).canonicalPath());
    }

    void missingUpdaterIsSilent() {
        QTemporaryDir empty;
        QVERIFY(!kestro::StartUpdater(Path(empty), "check"));
        QVERIFY(!kestro::RunUpdaterAndWait(Path(empty), "force"));
        QFile notProgram(empty.filePath("Update"));
        QVERIFY(notProgram.open(QIODevice::WriteOnly));
        notProgram.close();
        QVERIFY(!kestro::RunUpdaterAndWait(Path(empty), "force"));
    }

private:
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(UpdateLauncherTest)
#include "UpdateLauncherTest.moc"
