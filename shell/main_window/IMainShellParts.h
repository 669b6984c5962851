#pragma once

class QString;
class QToolButton;
class TFmDebug;
class TMainFrame;
class TMainTick;
class TProgTypeSwitch;
class TUiLanguage;

// The main window's own parts the shell's hosts answer from, besides those
// the study windows' links see: its language, frame, tick, interface modes,
// debug log, status line and the subtitle hide buttons. Main thread only.
class IMainShellParts {
 public:
  virtual ~IMainShellParts() = default;

  virtual TUiLanguage &UiLanguage() = 0;
  virtual TMainTick &MainTick() = 0;
  virtual TProgTypeSwitch &ProgTypes() = 0;
  virtual TFmDebug *DebugLog() const = 0;
  virtual bool IsFirstRun() const = 0;
  // A step in the status line; `pump` paints it at once.
  virtual void ShowStatusStep(const QString &text, bool pump) = 0;
  virtual TMainFrame &Frame() const = 0;
  virtual QToolButton *HideMainSubtitleButton() const = 0;
  virtual QToolButton *HideAux1SubtitleButton() const = 0;
  virtual QToolButton *HideAux2SubtitleButton() const = 0;
};
