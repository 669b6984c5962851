#pragma once

#include "subtitle_views/editor/ISrtEditorHost.h"

class QAction;
class QWidget;

// What the editor window asks of the program beyond its session's needs: the
// main window's actions it shows in its menus, the player's pause, saving,
// captions, language and docking. The shell's link implements it. Main thread
// only.
class ISrtEditorWindowHost : public ISrtEditorHost {
 public:
  // The main window's or the subtitle bar's action of that name; null when
  // there is none.
  virtual QAction *MainAction(const char *name) = 0;
  virtual bool PlayerPaused() = 0;
  virtual void TogglePause() = 0;
  virtual void PlayByUser() = 0;
  virtual bool PlayerReady() = 0;
  // Pause at sentence end (on) or the normal repeat mode (off), as the main
  // window's repeat-mode actions set it.
  virtual void SetAutoPauseMode(bool on) = 0;
  // The main subtitle through the program's subtitle saving; `askName` asks
  // for a new name first.
  virtual void SaveSubtitle(bool askName) = 0;
  virtual void ApplyLanguage(QWidget *form) = 0;
  virtual int ProgramType() = 0;
  // The main window is rebuilding its language file: no tips window then.
  virtual bool RebuildingLanguage() = 0;
  virtual bool PaneCaptionsShown() = 0;
  virtual bool MainMaximisedOrFullScreen() = 0;
  virtual void SetMainCaption(const QString &text) = 0;
  // Window updates of the main window held while the content moves.
  virtual void LockMainUpdates(bool locked) = 0;
  virtual void ReapplySpellLive() = 0;
  // The subtitle-switch menus rebuilt (after the switch item moved).
  virtual void RebuildSubtitleMenus() = 0;
  // The main window's show/hide command of the editor.
  virtual void ToggleEditor() = 0;
  // Closing the window (not at program end): the show command unchecked.
  virtual void EditorClosed() = 0;
};
