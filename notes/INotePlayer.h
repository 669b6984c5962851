#pragma once

#include <QtGlobal>

// The player facade as the note panes use it. The program registers it at
// start-up; tests register fakes. Without one the panes play nothing and
// read position 0. Main thread only; times in ms.
class INotePlayer {
 public:
  virtual ~INotePlayer() = default;
  virtual qint32 GetPosition() = 0;
  virtual qint64 GetDuration() = 0;  // below 1 when unknown
  // An ordinary jump that plays on from the time.
  virtual void GotoTime(qint32 ms) = 0;
  virtual void PauseByUser() = 0;
  virtual void ResumeWithRewind() = 0;
  virtual bool IsPlaying() = 0;
};

// Registers the player (not owned); returns the one it replaces.
INotePlayer *SetNotePlayer(INotePlayer *player);
INotePlayer *NotePlayer();  // may be null
