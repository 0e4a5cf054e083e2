#pragma once
// Makes sure only one copy of the player runs per user: the first copy holds a lock file in the
// runtime directory for as long as it lives; a second copy fails to take it.
#include <QLockFile>
#include <QString>

class SingleInstance {
  public:
    // `folder` empty: the user's runtime directory.
    explicit SingleInstance(const QString& folder = {});
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the first instance; the lock is held until destruction. A lock left by a
    // copy that died is taken over.
    bool TryAcquire();
    bool held() const { return lock_.isLocked(); }
    QString path() const { return path_; }

  private:
    QString path_;
    QLockFile lock_;
};
