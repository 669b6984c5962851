#pragma once

#include "playback/study_bar/TSentenceCursor.h"
#include "shell/study/IStudyWindow.h"

#include <QtGlobal>

class QObject;

// What the main window asks of the follow-read windows. TFollowReadLink
// implements it and registers it when the program makes its study windows;
// while nothing is registered (a main window made without them) the
// follow-read commands do nothing. Main thread only; times in ms.
class IFollowReadServices : public IStudyWindow {
 public:
  virtual ~IFollowReadServices() = default;

  // Opens the windows (created once) and starts on the current sentence.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void Free() = 0;
  virtual bool IsUIShowing() = 0;
  virtual void StopRecAndPlayback() = 0;
  virtual void StopPlayOriSnd() = 0;
  virtual void SetOriSndRange(qint32 startMs, qint32 endMs) = 0;
  virtual void SetPlayPos(qint32 t) = 0;
  virtual void SetPlayButton(QObject *sender, bool paused) = 0;
  // The window's switches, as its buttons run them.
  virtual void ClickAutoMode() = 0;
  virtual void ClickRecord() = 0;
  virtual void ClickPlayMyVoice() = 0;

  // As a study window: its plan drives the repeat while it shows.
  bool DrivesRepeat() override { return IsUIShowing(); }
  void MediaLeaving(bool) override { Close(); }
  void PositionChanged(qint32 t) override { SetPlayPos(t); }
  void SentenceStarted(qint32 t, const TSentenceCursor &sentence, bool) override {
    SetOriSndRange(t, sentence.EndMs());
  }
  void PauseChanged(QObject *sender, bool paused) override { SetPlayButton(sender, paused); }
  void Closing() override { Free(); }
};
