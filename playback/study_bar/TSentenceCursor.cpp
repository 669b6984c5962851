/*
 * Moves the current sentence, comparing all four values first so that an edit at an unchanged row
 * notifies too.
 */
#include "playback/study_bar/TSentenceCursor.h"

void TSentenceCursor::MoveTo(int index, const QString &text, qint32 startMs, qint32 endMs) {
  if (index == m_index && text == m_text && startMs == m_startMs && endMs == m_endMs) return;
  m_index = index;
  m_text = text;
  m_startMs = startMs;
  m_endMs = endMs;
  if (m_observer) m_observer(*this);
}
