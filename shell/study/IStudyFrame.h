#pragma once

class QString;
class QWidget;

// The main window as a frame: the window the links' dialogs belong to, the
// language it puts on their forms, its start-up and opening state, and the
// few steps of its own the links run. The main window implements it. Main
// thread only.
class IStudyFrame {
 public:
  virtual ~IStudyFrame() = default;

  virtual QWidget *Window() = 0;
  virtual void ApplyLangToForm(QWidget *form) = 0;
  virtual void ShowStatusCaption(const QString &text) = 0;
  virtual bool StillStarting() const = 0;
  virtual bool SubtitleFilesOpening() const = 0;
  virtual bool TimerMainEnabled() const = 0;
  virtual void actOptions1Execute() = 0;  // the options window
  virtual void OpenFavouriteFile(const QString &path) = 0;
  virtual void StartReopenMedia() = 0;
};
