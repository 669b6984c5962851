#pragma once

#include "export/convert/TQzDxWriter_Base.h"
#include "export/sentences/TExportFeedback.h"

// The writers' progress calls of a sentence export turned into the progress
// inside the current piece: thinned to every 10th call, the elapsed time
// every 250th, events let run on each; a call that comes while one runs is
// dropped. The start and length are the caller's, read at each call.
class TWriterProgress {
 public:
  TWriterProgress(const TExportFeedback &feedback, const qint32 &startMs, const qint32 &lengthMs)
      : m_feedback(feedback), m_startMs(startMs), m_lengthMs(lengthMs) {}

  WriterProgress callback();
  // The one-file export shows the source position instead of the elapsed time.
  bool ShowPosition = false;

 private:
  void onProgress(qint32 seconds);

  const TExportFeedback &m_feedback;
  const qint32 &m_startMs;
  const qint32 &m_lengthMs;
  qint64 m_calls = 0;
  bool m_busy = false;
};
