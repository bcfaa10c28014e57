/*
 * Finds the updater in the program folder and runs it with one word, either detached or waited on
 * in a local event loop. Both refuse when the path is not an executable file.
 */
#include "UpdateLauncher.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kestro {

namespace {

QString Native(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

bool Runnable(const std::filesystem::path& program) {
    QFileInfo info(Native(program));
    return info.isFile() && info.isExecutable();
}

} // namespace

std::filesystem::path UpdaterPath(const std::filesystem::path& progDir) {
    return progDir / kUpdaterProgram;
}

bool StartUpdater(const std::filesystem::path& progDir, std::string_view word) {
    auto program = UpdaterPath(progDir);
    if (!Runnable(program)) return false;
    // Detached: this process does not wait for the child or see it finish.
    return QProcess::startDetached(Native(program),
                                   {QString::fromUtf8(word.data(), static_cast<int>(word.size()))});
}

bool RunUpdaterAndWait(const std::filesystem::path& progDir, std::string_view word) {
    auto program = UpdaterPath(progDir);
    if (!Runnable(program)) return false;
    QProcess process;
    process.setProgram(Native(program));
    process.setArguments({QString::fromUtf8(word.data(), static_cast<int>(word.size()))});
    process.setWorkingDirectory(Native(program.parent_path()));
    // The updater's own output goes where ours goes; no pipe can fill up and stall it.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    QEventLoop loop;
    // The signal is connected before start, so the loop quits on the finish signal.
    // ExcludeUserInputEvents below keeps keyboard and mouse out while timers and painting run.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start();
    // -1 waits with no time limit; a failed start returns false before any loop is entered.
    if (!process.waitForStarted(-1)) return false;
    // The loop is entered only when the process has not already ended.
    if (process.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}

} // namespace kestro
