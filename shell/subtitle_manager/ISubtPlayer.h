#pragma once

#include <QtGlobal>

// What the subtitle manager needs of the player facade (Tmp_base). The main
// window implements it over its player; tests use fakes. Main thread only.
class ISubtPlayer {
 public:
  virtual ~ISubtPlayer() = default;
  virtual bool IsPlaying() = 0;
  virtual void PauseByUser() = 0;
  virtual void ResumeWithRewind() = 0;
  virtual qint64 GetDuration() = 0;  // ms
  virtual quint8 RepeatMode() = 0;
};
