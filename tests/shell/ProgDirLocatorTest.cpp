/*
 * Checks how the program folder is chosen and filled: takeOverride pulls a "--prog-dir" option out
 * of the arguments, locate returns the folder with a trailing "/", creating it when needed, and
 * seed copies installation data into it. Every case works in temporary folders, so nothing outside
 * them is touched.
 */
#include "shell/ProgDirLocator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kestro::ProgDirLocator;

class ProgDirLocatorTest : public QObject {
    Q_OBJECT
private slots:
    // Both the spaced form and the "=" form are accepted; the option and its value leave the list
    // and the other arguments keep their order, while no option gives an empty string.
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
    // With no override, the writable program folder itself is returned.
    void writableProgramFolderIsUsed() {
        QTemporaryDir prog;
        QCOMPARE(ProgDirLocator::locate({}, prog.path()), prog.path() + "/");
    }
    // A missing override folder is made with its parents, even when the installation path does not
    // exist.
    void overrideFolderIsCreated() {
        QTemporaryDir base;
        QString dir = base.path() + "/new/prog";
        QCOMPARE(ProgDirLocator::locate(dir, "/nonexistent"), dir + "/");
        QVERIFY(QFile::exists(dir));
    }
    // Data files and subfolders are copied, the program file "KestroPro" is not, and a file
    // already in the target, here version.dat with "1.0", is not overwritten by the newer "2.0".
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

    // A chosen folder that is new, or exists but is empty, gets every data file from the
    // installation but never the program itself.
    void aChosenNewOrEmptyFolderIsSetUpFromTheInstallation() {
        // The installation beside the program: methods, the repeatability table, version and the
        // first-start marker, and the program itself.
        QTemporaryDir install, base;
        for (const char* d : {"/Methods", "/Archive"})
            QDir().mkpath(install.path() + d);
        const QStringList data = {"Methods/Zn, Cd, Pb, Cu  в воде.mtd", "Archive/methods.mdb", "version.dat",
                                  "First.dat"};
        for (const QString& f : data + QStringList{"KestroPro"}) {
            QFile file(install.path() + "/" + f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        const QString empty = base.path() + "/empty";
        QDir().mkpath(empty);
        for (const QString& chosen : {base.path() + "/new/folder", empty}) {
            const QString dir = ProgDirLocator::locate(chosen, install.path());
            QCOMPARE(dir, chosen + "/");
            for (const QString& f : data)
                QVERIFY2(QFile::exists(dir + f), qPrintable(chosen + ": " + f));
            QVERIFY(!QFile::exists(dir + "KestroPro"));
        }
        // A later start of that folder: the exit deleted "First.dat", the analyst deleted the table.
        const QString dir = empty + "/";
        // By the next checks a later locate restores the deleted table but does not bring
        // "First.dat" back.
        QVERIFY(QFile::remove(dir + "First.dat"));
        QVERIFY(QFile::remove(dir + "Archive/methods.mdb"));
        ProgDirLocator::locate(empty, install.path());
        QVERIFY(!QFile::exists(dir + "First.dat")); // the default method is forced on the first start only
        QVERIFY(QFile::exists(dir + "Archive/methods.mdb"));
    }
};

QTEST_GUILESS_MAIN(ProgDirLocatorTest)
#include "ProgDirLocatorTest.moc"
