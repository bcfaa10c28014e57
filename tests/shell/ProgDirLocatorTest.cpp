#include "shell/ProgDirLocator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kestro::ProgDirLocator;

class ProgDirLocatorTest : public QObject {
    Q_OBJECT
private slots:
    void overrideIsTakenFromTheArguments() {
        QStringList args{"a", "--prog-dir", "/x/y", "b"};
        QCOMPARE(ProgDirLocator::takeOverride(args), QString("/x/y"));
        QCOMPARE(args, (QStringList{"a", "b"}));
        QStringList args2{"--prog-dir=/z"};
        QCOMPARE(ProgDirLocator::takeOverride(args2), QString("/z"));
        QVERIFY(args2.isEmpty());
        QStringList none{"a"};
        QVERIFY(ProgDirLocator::takeOverride(none).isEmpty());
    }
    void writableProgramFolderIsUsed() {
        QTemporaryDir prog;
        QCOMPARE(ProgDirLocator::locate({}, prog.path()), prog.path() + "/");
    }
    void overrideFolderIsCreated() {
        QTemporaryDir base;
        QString dir = base.path() + "/new/prog";
        QCOMPARE(ProgDirLocator::locate(dir, "/nonexistent"), dir + "/");
        QVERIFY(QFile::exists(dir));
    }
    void seedingCopiesInstallationDataWithoutOverwriting() {
        QTemporaryDir from, to;
        QDir().mkpath(from.path() + "/Methods");
        auto write = [](const QString& p, const QByteArray& b) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(b);
        };
        write(from.path() + "/Methods/a.mtd", "new");
        write(from.path() + "/version.dat", "2.0");
        write(from.path() + "/Protocol1.rtf", "{\\rtf1}");
        write(from.path() + "/KestroPro", "binary");
        write(to.path() + "/version.dat", "1.0");
        ProgDirLocator::seed(from.path(), to.path());
        QVERIFY(QFile::exists(to.path() + "/Methods/a.mtd"));
        QVERIFY(QFile::exists(to.path() + "/Protocol1.rtf"));
        QVERIFY(!QFile::exists(to.path() + "/KestroPro"));
        QFile v(to.path() + "/version.dat");
        QVERIFY(v.open(QIODevice::ReadOnly));
        QCOMPARE(v.readAll(), QByteArray("1.0"));
    }
};

QTEST_GUILESS_MAIN(ProgDirLocatorTest)
#include "ProgDirLocatorTest.moc"
