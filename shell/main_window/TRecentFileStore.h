#pragma once

#include "shell/main_window/IRecentListStore.h"

class TMainStateStore;

// The main window's recent-file list (the list box "lbReopen" of
// "FmSvPlayer_Main"), kept in memory and in the state store; the open flow
// hands it the new list after each open, which is stored at once.
class TRecentFileStore : public IRecentListStore {
 public:
  static inline const QString kSection = QStringLiteral("FmSvPlayer_Main_lbReopen");

  explicit TRecentFileStore(TMainStateStore &store) : m_store(store) {}

  QStringList LoadRecentList() override { return m_files; }
  void SaveRecentList(const QStringList &paths) override;
  // Replaces the list by the stored one.
  void Load();
  // Writes the list into the store (without writing the file out).
  bool Save();

 private:
  TMainStateStore &m_store;
  QStringList m_files;
};
