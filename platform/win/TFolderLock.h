#pragma once

#include <QString>

// Held while a start picks or makes its settings folder inside a base folder,
// so that starts at the same moment never see a folder another one is still
// making (and make a second one beside it). Waits while another holds it; the
// system drops the lock when its holder's process ends.
class TFolderLock {
 public:
  // Not held when the folder can't be opened: the caller goes on unguarded.
  explicit TFolderLock(const QString &folder);
  TFolderLock(const TFolderLock &) = delete;
  TFolderLock &operator=(const TFolderLock &) = delete;
  ~TFolderLock();

  bool IsHeld() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};
