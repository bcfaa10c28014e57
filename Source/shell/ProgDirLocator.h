#pragma once
// Where the program folder is: "--prog-dir DIR" when given; else the folder of the running
// program when it is writable; else the per-user data folder "Kestro" (~/.local/share/Kestro),
// shared by all the programs. A chosen folder and the per-user
// one are set up alike from the installation data beside the program: whatever they lack is
// copied at every start, "First.dat" only when the folder was new or empty.
#include <QString>
#include <QStringList>

namespace kestro {

class ProgDirLocator {
public:
    // Takes "--prog-dir DIR" (or "--prog-dir=DIR") out of args when present.
    static QString takeOverride(QStringList& args);
    // Resolves and creates the folder; returns it with a trailing "/".
    static QString locate(const QString& overrideDir, const QString& programDir);
    // Copies installation files and folders that the target lacks (never overwrites); "First.dat"
    // only on a first start.
    static void seed(const QString& fromDir, const QString& toDir, bool firstStart = true);
};

} // namespace kestro
