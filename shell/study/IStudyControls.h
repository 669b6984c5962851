#pragma once

class QComboBox;
class QToolButton;

// The control panel's buttons the links follow or press. The main window
// implements it. Main thread only.
class IStudyControls {
 public:
  virtual ~IStudyControls() = default;

  virtual QToolButton *ScreenButton() const = 0;
  virtual QToolButton *FollowReadButton() const = 0;
  virtual QToolButton *NoteHereButton() const = 0;
  virtual QToolButton *DictationEditorButton() const = 0;
  virtual QToolButton *PreviousSentenceButton() const = 0;
  virtual QToolButton *SentenceHeadButton() const = 0;
  virtual QToolButton *NextSentenceButton() const = 0;
  virtual QToolButton *RepeatModeButton() const = 0;
  virtual QComboBox *RepeatPauseBox() const = 0;
};
