/*
 * Claims a lock file with a non-blocking flock that lasts as long as fd_ stays open; path_
 * remembers which file it covers, so a repeated claim succeeds without reopening.
 */
#include "platform/win/TInstanceLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TInstanceLock::~TInstanceLock() { Release(); }

bool TInstanceLock::TryClaim(const QString &path) {
  if (IsHeld() && path == path_) return true;
  Release();
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  // The id only helps waiting starts judge the owner; the lock stands without it.
  const QByteArray pid = QByteArray::number(qint64(::getpid()));
  // Emptied first, so a shorter id leaves no old digits behind: 99 written over 12345 would read
  // as 99345.
  const bool written =
      ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) == pid.size();
  Q_UNUSED(written)
  return true;
}

qint64 TInstanceLock::HolderPid(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  bool ok = false;
  // An empty or non-numeric file fails the conversion and gives 0.
  const qint64 pid = file.read(32).trimmed().toLongLong(&ok);
  return ok && pid > 0 ? pid : 0;
}

void TInstanceLock::Release() {
  if (!IsHeld()) return;
  ::close(fd_);  // drops the lock
  fd_ = -1;
  path_.clear();
}
