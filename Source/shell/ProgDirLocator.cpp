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

// A folder that does not exist yet, or holds nothing: it is set up as on a first start.
bool IsNewOrEmpty(const QString& dir) {
    QDir d(dir);
    return !d.exists() || d.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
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
    if (overrideDir.isEmpty() && IsWritableDir(programDir)) {
        dir = QDir(programDir).absolutePath();
    } else {
        // A chosen folder is set up as the per-user one is: from the installation data beside
        // the program, whatever it lacks.
        if (!overrideDir.isEmpty()) {
            dir = QDir(overrideDir).absolutePath();
        } else {
            // One folder for every program of the installation (KestroPro, kestro and its
            // helpers), whatever each program's own name.
            QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
            if (base.isEmpty()) base = QDir::homePath() + "/.local/share";
            dir = base + "/Kestro";
        }
        const bool firstStart = IsNewOrEmpty(dir);
        QDir().mkpath(dir);
        seed(programDir, dir, firstStart);
    }
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}

void ProgDirLocator::seed(const QString& fromDir, const QString& toDir, bool firstStart) {
    // Installation data only: the programs and libraries stay where they are installed.
    static const QStringList kData = {"Methods",       "Archive",
                                      "version.dat",   "First.dat",
                                      "Update.config", "Manual Kestro Professional.pdf",
                                      "Manual Kestro Professional (English).pdf",
                                      "ControlSamples.ini"};
    QDir from(fromDir);
    QStringList entries = kData;
    for (const QString& rtf : from.entryList({"*.rtf"}, QDir::Files))
        entries << rtf;
    for (const QString& name : entries) {
        // "First.dat" makes one start use the default method and is deleted at exit: it belongs
        // to the first start only, or every later start would load the default method again.
        if (name == "First.dat" && !firstStart) continue;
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
