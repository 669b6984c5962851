#pragma once

#include <QtGlobal>

class QObject;

// Sentence geometry and navigation of the subtitle bar, as the player uses them.
// The subtitle bar implements it and registers it with the player; tests fake it.
// Times are ms. Main thread only.
class ISentenceNav {
 public:
  virtual ~ISentenceNav() = default;

  // Makes the sentence at t (in a gap: the next one) the repeat section and seeks.
  virtual void RepeatFromPosition(qint32 t) = 0;
  // Whether t lies within RewindMs + 100 of its sentence's end; then a and b are
  // the next sentence's start - 1 and end - 1 (last sentence: media end - 3, t + 1).
  virtual bool NextRangeIfNearEnd(qint32 t, qint32 &a, qint32 &b) = 0;
  // End of the sentence at t (or of the next one when t is near that end) minus 1.
  virtual qint32 SentenceEndForSeek(qint32 t) = 0;
  // Makes the sentence n after the one at t the section with its plays, and plays.
  virtual void JumpSentence(qint32 t, qint32 n) = 0;
  virtual void StopAtSentenceEnd(bool play) = 0;
  virtual void btnDlgNextClick(QObject *sender) = 0;
  virtual void btnDlgPreClick(QObject *sender) = 0;
};
