#pragma once

#include <QStringList>

// Where the recent-file list lives between runs (the window-state storage
// implements it). Without one the list lasts for the run only. Main thread.
class IRecentListStore {
 public:
  virtual ~IRecentListStore() = default;

  // Newest first.
  virtual QStringList LoadRecentList() = 0;
  virtual void SaveRecentList(const QStringList &paths) = 0;
};
