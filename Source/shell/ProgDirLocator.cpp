#include "ProgDirLocator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kestro {

namespace {
bool IsWritableDir(const QString& dir) {
    QTemporaryFile probe(dir + "/.kestro-write-probe-XXXXXX");
    return probe.open();
}
} // namespace

QString ProgDirLocator::takeOverride(QStringList& args) {
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--prog-dir" && i + 1 < args.size()) {
            QString dir = args[i + 1];
            args.remove(i, 2);
            return dir;
        }
        if (args[i].startsWith("--prog-dir=")) {
            QString dir = args[i].mid(11);
            args.removeAt(i);
            return dir;
        }
    }
    return {};
}

QString ProgDirLocator::locate(const QString& overrideDir, const QString& programDir) {
    QString dir;
    if (!overrideDir.isEmpty()) {
        dir = QDir(overrideDir).absolutePath();
        QDir().mkpath(dir);
    } else if (IsWritableDir(programDir)) {
        dir = QDir(programDir).absolutePath();
    } else {
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (dir.isEmpty()) dir = QDir::homePath() + "/.local/share/Kestro";
        QDir().mkpath(dir);
        seed(programDir, dir);
    }
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}

void ProgDirLocator::seed(const QString& fromDir, const QString& toDir) {
    // Installation data only: the programs and libraries stay where they are installed.
    static const QStringList kData = {"Methods",       "Archive",
                                      "version.dat",   "First.dat",
                                      "Update.config", "Manual Kestro Professional.pdf",
                                      "ControlSamples.ini"};
    QDir from(fromDir);
    QStringList entries = kData;
    for (const QString& rtf : from.entryList({"*.rtf"}, QDir::Files))
        entries << rtf;
    for (const QString& name : entries) {
        QFileInfo src(from.filePath(name));
        if (!src.exists()) continue;
        if (src.isDir()) {
            QDirIterator it(src.filePath(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QString file = it.next();
                QString rel = from.relativeFilePath(file);
                QString dst = toDir + "/" + rel;
                if (QFileInfo::exists(dst)) continue;
                QDir().mkpath(QFileInfo(dst).path());
                QFile::copy(file, dst);
            }
        } else if (!QFileInfo::exists(toDir + "/" + name)) {
            QFile::copy(src.filePath(), toDir + "/" + name);
        }
    }
}

} // namespace kestro
