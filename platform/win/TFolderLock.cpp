/*
 * Locks the folder itself with a blocking flock, retried when a signal interrupts it; m_fd is set
 * only once locked, so a failure leaves IsHeld() false.
 */
#include "platform/win/TFolderLock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TFolderLock::TFolderLock(const QString &folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int locked = -1;
  do locked = ::flock(fd, LOCK_EX);
  while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    ::close(fd);
    return;
  }
  m_fd = fd;
}

TFolderLock::~TFolderLock() {
  if (IsHeld()) ::close(m_fd);  // drops the lock
}
