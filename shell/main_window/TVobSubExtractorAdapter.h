#pragma once

#include "shell/subtitle_manager/IGraphicSubtExtractor.h"

// The VobSub window TFmSubR_Main as the subtitle manager's time-code
// extraction: a fresh window for each run, its work forms freed afterwards.
// Holds no state, so one instance serves the whole run. Main thread only.
class TVobSubExtractorAdapter : public IGraphicSubtExtractor {
 public:
  static TVobSubExtractorAdapter &Shared();

  bool ExtractTimeCodes(const QString &idxFile, QString *srtFile) override;
};
