#pragma once
// One updater at a time per program folder. A lock file whose owner has died (a crashed run) is
// taken over, so it never stays stuck.
#include <QLockFile>
#include <QString>

#include <memory>

namespace kestro::update {

class InstanceLock {
public:
    // The lock file lives in the system's temporary folder, named after the program folder.
    explicit InstanceLock(const QString& appDir);
    bool tryAcquire();
    QString fileName() const { return fileName_; }

private:
    QString fileName_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace kestro::update
