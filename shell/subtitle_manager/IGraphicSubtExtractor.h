#pragma once

#include <QString>

// The VobSub time-code extraction (TFmSubR_Main), as the subtitle manager uses
// it. Registered by the main window at start-up.
class IGraphicSubtExtractor {
 public:
  virtual ~IGraphicSubtExtractor() = default;
  // Writes the time codes of the ".idx"/".sub" pair as an SRT file, then frees
  // the extraction's work forms. `srtFile` in: the proposed name; out: the file
  // written (the stream dialog may choose another). False when nothing was
  // written (cancelled, files missing, a read or write error), the name unchanged.
  virtual bool ExtractTimeCodes(const QString &idxFile, QString *srtFile) = 0;
};
