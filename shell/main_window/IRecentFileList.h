#pragma once

#include <QStringList>

// The recent-file list of the main window, newest first as the open flow
// orders it. The open flow reads it to build its menu and hands the new list
// back after each open; the list is stored at once. Main thread only.
class IRecentFileList {
 public:
  virtual ~IRecentFileList() = default;
  virtual QStringList RecentFiles() = 0;
  // Keeps the list and stores it; false when the settings file can't be written.
  virtual bool SetRecentFiles(const QStringList &files) = 0;
};
