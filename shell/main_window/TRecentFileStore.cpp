#include "shell/main_window/TRecentFileStore.h"

#include "foundation/FileUtils.h"
#include "shell/main_window/TMainStateStore.h"

#include <QDebug>

void TRecentFileStore::SaveRecentList(const QStringList &paths) {
  m_files = paths;
  // A list that can't be stored only costs the next run its menu.
  QString reason;
  if (!Save() || !m_store.Flush(&reason))
    qWarning().noquote() << SaveErrorText(m_store.IniFile(), reason);
}

void TRecentFileStore::Load() { m_files = m_store.LoadListBoxItems(kSection); }

bool TRecentFileStore::Save() { return m_store.SaveListBoxItems(kSection, m_files); }
