#include "BackupWriter.h"

#include "common/FileIO.h"

namespace kestro {

BackupWriter::BackupWriter(QObject* parent) : QObject(parent) {}

BackupWriter::~BackupWriter() {
    if (thread_.joinable()) thread_.join();
}

void BackupWriter::write(std::filesystem::path path, std::string bytes) {
    finish();
    path_ = std::move(path);
    error_.clear();
    thread_ = std::thread([this, bytes = std::move(bytes)] {
        try {
            WriteFileAtomically(path_, bytes);
        } catch (const std::exception& e) {
            error_ = e.what();
        }
        // Told on the owner's thread as soon as it gets there (unless finish() came first).
        QMetaObject::invokeMethod(this, &BackupWriter::finish, Qt::QueuedConnection);
    });
}

void BackupWriter::finish() {
    if (!thread_.joinable()) return;
    thread_.join();
    emit done(QString::fromStdString(PathToUtf8(path_)), QString::fromStdString(error_));
}

} // namespace kestro
