#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <utility>

class TSrtBarSentence;

// The sentence the subtitle bar regards as current: its row in the main
// subtitle (kNone: none), its plain text and its section (start and end, ms;
// -1 without a row). The three change together, so whoever reads it (the
// bar, the main tick, the study windows) never finds one row's index with
// another row's text. Only the bar moves it; its observer hears every move
// that changes something, after the move. Main thread only.
class TSentenceCursor {
 public:
  static constexpr int kNone = -1;
  using Observer = std::function<void(const TSentenceCursor &)>;

  int Index() const { return m_index; }
  const QString &Text() const { return m_text; }
  qint32 StartMs() const { return m_startMs; }
  qint32 EndMs() const { return m_endMs; }

  // One observer at a time; an empty one ends the observing.
  void SetObserver(Observer observer) { m_observer = std::move(observer); }

 private:
  friend class TSrtBarSentence;
  void MoveTo(int index, const QString &text, qint32 startMs, qint32 endMs);
  void Clear() { MoveTo(kNone, QString(), -1, -1); }

  int m_index = kNone;
  QString m_text;
  qint32 m_startMs = -1;
  qint32 m_endMs = -1;
  Observer m_observer;
};
