#include "shell/main_window/TRecentFileStore.h"

#include "shell/main_window/TMainStateStore.h"

bool TRecentFileStore::SetRecentFiles(const QStringList &files) {
  m_files = files;
  return Save() && m_store.Flush();
}

void TRecentFileStore::Load() { m_files = m_store.LoadListBoxItems(kSection); }

bool TRecentFileStore::Save() { return m_store.SaveListBoxItems(kSection, m_files); }
