#pragma once

#include "shell/layout/LayoutRules.h"

// What the docked layout asks of the main window. The main window implements
// it and hands it over with TpnlLayOut_H::SetMainForm; tests use fakes. Whether
// the media shows video comes from the registered ICurrentMedia. Main thread
// only.
class ILayoutMainWindow {
 public:
  virtual ~ILayoutMainWindow() = default;
  // True while the window is being set up, switches between normal and
  // maximised size, or closing began: the layout's window handlers then do
  // nothing.
  virtual bool HandlersOnHold() = 0;
  // True once start-up finished (the window was shown the second time).
  virtual bool StartupDone() = 0;
  // Runs the show command of the subtitle editor, dictionary pane or subtitle
  // viewer with LayoutMarker. A command that creates its window hands it to
  // the layout (SetSubtitleEditor, SetDictWindow, SetSubtitleViewer).
  virtual void RunShowCommand(LayoutMember member) = 0;
  // Releases and registers again every hot key.
  virtual void ReRegisterHotkeys() = 0;
  // Fits the docked subtitle bar to its parent's width.
  virtual void FitSubtitleBarWidth() = 0;
  // Lets the note window apply the note-pane choice (0 notes, 1 dictation,
  // 2 both).
  virtual void ApplyNotePaneChoice(int choice) = 0;
};
