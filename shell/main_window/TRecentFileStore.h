#pragma once

#include "shell/main_window/IRecentFileList.h"

class TMainStateStore;

// The main window's recent-file list (the list box "lbReopen" of
// "FmSvPlayer_Main"), kept in memory and in the state store.
class TRecentFileStore : public IRecentFileList {
 public:
  static inline const QString kSection = QStringLiteral("FmSvPlayer_Main_lbReopen");

  explicit TRecentFileStore(TMainStateStore &store) : m_store(store) {}

  QStringList RecentFiles() override { return m_files; }
  bool SetRecentFiles(const QStringList &files) override;
  // Replaces the list by the stored one.
  void Load();
  // Writes the list into the store (without writing the file out).
  bool Save();

 private:
  TMainStateStore &m_store;
  QStringList m_files;
};
