/*
 * Fills the base manager's source and transform tables in its constructor, then settles the file
 * paths and drops the rows whose file is missing.
 */
#include "playback/graph/CFGManagerCustom.h"

#include "playback/graph/CFGFilterFile.h"
#include "playback/graph/FilterFolders.h"

#include <QFileInfo>

namespace {
void resolveInBuiltInFolder(TLt_FGFtr &table) {
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    auto *file = dynamic_cast<CFGFilterFile *>(it->get());
    if (!file) continue;
    const QString bi = MpcBiFolder() + file->Path();
    file->SetPath(QFileInfo(bi).isFile() ? bi : FilterProgramFolder() + file->Path());
  }
}

void dropMissingFiles(TLt_FGFtr &table) {
  std::erase_if(table, [](const std::unique_ptr<CFGFilter> &f) {
    auto *file = dynamic_cast<CFGFilterFile *>(f.get());
    // Rows that are not file filters have no path to check and are kept.
    return file && !QFileInfo(file->Path()).isFile();
  });
}
}  // namespace

CFGManagerCustom::CFGManagerCustom(const QString &programFolder, const TGnF_appsettings &settings)
    : CFGManager(settings) {
  SetFilterProgramFolder(programFolder);
  AddBuiltInSources(m_source, m_settings.SourceMask);
  AddBuiltInTransforms(m_transform, m_settings.SourceMask, m_settings.TransformMask);
  // Paths are prefixed here, before the next two calls append their rows, so those rows keep the
  // paths they come with. The missing-file check runs last and covers them too.
  resolveInBuiltInFolder(m_source);
  resolveInBuiltInFolder(m_transform);
  AddBiFilters(m_source, m_transform);
  AddMegaFilters(m_source, m_transform);
  dropMissingFiles(m_source);
  dropMissingFiles(m_transform);
}
