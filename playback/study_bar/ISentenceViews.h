#pragma once

#include <QtGlobal>

#include <optional>

class TSentenceCursor;

// The play position and the current sentence as the subtitle bar tells them
// to whatever windows follow playback. The main window implements it by
// passing each one on to its study windows, which decide for themselves
// whether they show and what they do; tests fake it. Main thread only. Times
// in ms.
class ISentenceViews {
 public:
  virtual ~ISentenceViews() = default;
  // The time-tag rhythm of the bar's tick reached t: time tags at t light up.
  virtual void TimeTagsAt(qint32 t) = 0;
  // The views follow position t; `row` is the main subtitle's row to select
  // there (none while no main subtitle is loaded).
  virtual void PositionFollowed(qint32 t, std::optional<int> row) = 0;
  // At position t the bar's current sentence began (`subtitleLoaded`: a main
  // subtitle holds it); the cursor holds its row, text and section.
  virtual void SentenceStarted(qint32 t, const TSentenceCursor &sentence, bool subtitleLoaded) = 0;
};
