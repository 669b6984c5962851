#pragma once

class QComboBox;
class QToolButton;

// The control panel's buttons the links follow or press. The main window
// implements it. Main thread only.
class IStudyControls {
 public:
  virtual ~IStudyControls() = default;

  // A button of the control panel by its object name (a study window's own
  // button: "btnOpenFoloRd", "btnNote2", ...); null: none of that name.
  virtual QToolButton *StudyButton(const char *name) const = 0;
  virtual QToolButton *ScreenButton() const = 0;
  virtual QToolButton *PreviousSentenceButton() const = 0;
  virtual QToolButton *SentenceHeadButton() const = 0;
  virtual QToolButton *NextSentenceButton() const = 0;
  virtual QToolButton *RepeatModeButton() const = 0;
  virtual QComboBox *RepeatPauseBox() const = 0;
};
