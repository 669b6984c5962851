/*
 * Registers itself with the subtitle manager on construction, runs each extraction on a local
 * TFmSubR_Main, and clears the registration on destruction.
 */
#include "shell/study/TVobSubExtractorAdapter.h"

#include "shell/subtitle_manager/TSubManager.h"
#include "tools/vobsub/TFmSubR_Main.h"

TVobSubExtractorAdapter::TVobSubExtractorAdapter(TSubManager *manager) : m_manager(manager) {
  if (m_manager) m_manager->SetGraphicSubtExtractor(this);
}

TVobSubExtractorAdapter::~TVobSubExtractorAdapter() {
  // The manager is called here, so it must outlive this object.
  if (m_manager) m_manager->SetGraphicSubtExtractor(nullptr);
}

bool TVobSubExtractorAdapter::ExtractTimeCodes(const QString &idxFile, QString *srtFile) {
  // Freed on every way out, also when the extraction raises.
  TFmSubR_Main host;
  const bool written = host.ExtractTimeCodes(idxFile, srtFile);
  host.FreeWorkForms();
  return written;
}
