#pragma once
// The backup "Temp.dat" of a measurement, written beside it: the data stream is taken when a
// sweep ends and written (temporary file, fsync, rename) on a thread of its own, so that the next
// stage does not wait for the disk to confirm it. One write at a time, in order; each outcome is
// told on the owner's thread, at the latest when finish() waits for it.
#include <QObject>
#include <QString>

#include <filesystem>
#include <string>
#include <thread>

namespace kestro {

class BackupWriter : public QObject {
    Q_OBJECT
public:
    explicit BackupWriter(QObject* parent = nullptr);
    ~BackupWriter() override; // waits for a write in progress (and tells nothing more)

    // Starts writing `bytes` to `path`; a write still in progress is waited for (and told) first.
    void write(std::filesystem::path path, std::string bytes);
    // Waits for the write in progress, if any, and tells its outcome now.
    void finish();
    bool writing() const { return thread_.joinable(); }

signals:
    // The file was written (error empty) or not (the reason, naming the file).
    void done(const QString& path, const QString& error);

private:
    std::thread thread_;
    std::filesystem::path path_;
    std::string error_; // the thread's outcome, read once it is joined
};

} // namespace kestro
