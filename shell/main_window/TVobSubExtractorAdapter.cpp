#include "shell/main_window/TVobSubExtractorAdapter.h"

#include "tools/vobsub/TFmSubR_Main.h"

TVobSubExtractorAdapter &TVobSubExtractorAdapter::Shared() {
  static TVobSubExtractorAdapter adapter;
  return adapter;
}

bool TVobSubExtractorAdapter::ExtractTimeCodes(const QString &idxFile, QString *srtFile) {
  // Freed on every way out, also when the extraction raises.
  TFmSubR_Main host;
  const bool written = host.ExtractTimeCodes(idxFile, srtFile);
  host.FreeWorkForms();
  return written;
}
