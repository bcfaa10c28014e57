#include "InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace kestro::update {

InstanceLock::InstanceLock(const QString& appDir) {
    QString canonical = QFileInfo(appDir).canonicalFilePath();
    if (canonical.isEmpty()) canonical = QFileInfo(appDir).absoluteFilePath();
    QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    fileName_ =
        QDir::temp().filePath(QStringLiteral("Update_programm_check-%1.lock").arg(QString::fromLatin1(hash)));
    lock_ = std::make_unique<QLockFile>(fileName_);
    // Stale only when the owning process is gone, however long a run takes.
    lock_->setStaleLockTime(0);
}

bool InstanceLock::tryAcquire() {
    return lock_->isLocked() || lock_->tryLock(0);
}

} // namespace kestro::update
