#include "playback/study_bar/TSentenceCursor.h"

#include <algorithm>

int TSentenceCursor::AddListener(Listener listener) {
  m_listeners.emplace_back(m_nextListenerId, std::move(listener));
  return m_nextListenerId++;
}

void TSentenceCursor::RemoveListener(int id) {
  std::erase_if(m_listeners, [id](const auto &entry) { return entry.first == id; });
}

void TSentenceCursor::MoveTo(int index, const QString &text, qint32 startMs, qint32 endMs) {
  if (index == m_index && text == m_text && startMs == m_startMs && endMs == m_endMs) return;
  m_index = index;
  m_text = text;
  m_startMs = startMs;
  m_endMs = endMs;
  // A copy: a listener may add or remove listeners while it is called.
  const auto listeners = m_listeners;
  for (const auto &entry : listeners) {
    const auto id = entry.first;
    const bool stillThere = std::any_of(m_listeners.begin(), m_listeners.end(),
                                        [id](const auto &other) { return other.first == id; });
    if (stillThere) entry.second(*this);
  }
}
