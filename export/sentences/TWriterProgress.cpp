/*
 * Passes a writer's progress calls on to the feedback object; m_busy is held across pump(), whose
 * events may lead back into onProgress.
 */
#include "export/sentences/TWriterProgress.h"

WriterProgress TWriterProgress::callback() {
  return [this](qint64, qint32 seconds) { onProgress(seconds); };
}

void TWriterProgress::onProgress(qint32 seconds) {
  if (m_busy) return;
  m_busy = true;
  ++m_calls;
  if (m_calls % 10 == 0 && m_lengthMs != 0 && seconds >= 0) {
    // With m_startMs 60000 and m_lengthMs 20000, 65 seconds give 5000 ms elapsed, shown as 2500 of
    // 10000.
    const qint64 elapsed = qint64(seconds) * 1000 - m_startMs;
    if (elapsed >= 0) m_feedback.fileProgress(int(10000 * elapsed / m_lengthMs), 10000);
  }
  if (m_calls % 250 == 0) {
    if (ShowPosition) {
      m_feedback.position(seconds * 1000);
    } else {
      m_feedback.elapsed();
    }
  }
  m_feedback.pump();
  m_busy = false;
}
