#pragma once

#include <QString>

// Held by the one instance that owns a settings folder's hand-off channel, for
// as long as it lives. The system drops the lock when its process ends, so a
// crashed owner leaves nothing held. Two objects on one file exclude each other
// also within one process.
class TInstanceLock {
 public:
  TInstanceLock() = default;
  TInstanceLock(const TInstanceLock &) = delete;
  TInstanceLock &operator=(const TInstanceLock &) = delete;
  ~TInstanceLock();

  // Takes the lock on `path` (created when missing) without waiting, and
  // writes this process's id into the file; false when another holder has it.
  // True at once when this object already holds it; a lock on another file
  // held by this object is given up first.
  bool TryClaim(const QString &path);
  // The process id written by the last holder of the lock file; 0 when none.
  static qint64 HolderPid(const QString &path);
  bool IsHeld() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
  QString path_;
};
