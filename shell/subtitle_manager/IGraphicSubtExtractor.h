#pragma once

#include <QString>

// The VobSub time-code extraction (TFmSubR_Main), as the subtitle manager uses
// it. Registered by the main window once the subtitle tools exist.
class IGraphicSubtExtractor {
 public:
  virtual ~IGraphicSubtExtractor() = default;
  // Writes the time codes of the ".idx"/".sub" pair into `srtFile`, then frees
  // the extraction's work forms.
  virtual void ExtractTimeCodes(const QString &idxFile, const QString &srtFile) = 0;
};
