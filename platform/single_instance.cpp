#include "platform/single_instance.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString LockPath(const QString& folder) {
    QString dir = folder;
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    return QDir(dir).filePath(QStringLiteral("plavona.lock"));
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder) : path_(LockPath(folder)), lock_(path_) {
    // Where the system's file locks do not reach (a runtime folder on a network file system),
    // QLockFile would call a lock older than 30 seconds stale and let a second copy take it from
    // a first one that is still running. Only a dead owner makes a lock stale here.
    lock_.setStaleLockTime(0);
}

bool SingleInstance::TryAcquire() {
    return lock_.isLocked() || lock_.tryLock(0);
}
