#pragma once

#include <QString>

class QWidget;

// What the dictionary's windows ask of the main window: its options, the
// open media and subtitle, the player, its caption and screen mode, the
// note pane's font. The main window implements it and hands it to the
// dictionary centre when it creates it; tests fake it. Main thread only.
class IDictionaryHost {
 public:
  virtual ~IDictionaryHost() = default;

  // The options' dictionary folder (ending with '/'); empty for the default.
  virtual QString UserDictPath() = 0;
  // The note pane's font size in points.
  virtual int NoteFontSize() = 0;

  virtual bool SubtitleLoaded() = 0;
  virtual QString MainSubtitleFile() = 0;
  // The text of the sentence at the play position.
  virtual QString SentenceTextAt() = 0;
  virtual bool MediaOpen() = 0;
  virtual bool MainTimerRunning() = 0;
  // Pauses as the pause button does.
  virtual void PauseByUser() = 0;

  // Shows a status text in the main window's caption.
  virtual void ShowStatusCaption(const QString &text) = 0;
  // The main window's caption as it shows now.
  virtual QString StatusCaption() = 0;
  // Neither maximised nor full screen.
  virtual bool NormalScreenMode() = 0;
  // The option of showing the docked panes' caption strips.
  virtual bool ShowPaneCaptions() = 0;
  // Makes a control of a docked pane the main window's active control.
  virtual void SetActiveControl(QWidget *control) = 0;
  // The main window's show-dictionary command.
  virtual void ShowDictionary() = 0;
};
