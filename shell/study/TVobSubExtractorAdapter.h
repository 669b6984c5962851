#pragma once

#include "shell/study/IStudyWindow.h"
#include "shell/subtitle_manager/IGraphicSubtExtractor.h"

class TSubManager;

// The VobSub window TFmSubR_Main as the subtitle manager's time-code
// extraction: a fresh window for each run, its work forms freed afterwards.
// Made at start-up with the study windows; registers with the subtitle
// manager while it lives. Main thread only.
class TVobSubExtractorAdapter : public IStudyWindow, public IGraphicSubtExtractor {
 public:
  explicit TVobSubExtractorAdapter(TSubManager *manager = nullptr);
  ~TVobSubExtractorAdapter() override;

  bool ExtractTimeCodes(const QString &idxFile, QString *srtFile) override;

 private:
  TSubManager *m_manager;
};
