#pragma once

#include <QtGlobal>

class QAction;
class QMenu;
class TMFOptsHandle_base;

// What the note window asks of the main window above it. The main window's
// link to the note window implements it. Main thread only.
class INoteMainWindow {
 public:
  virtual ~INoteMainWindow() = default;
  // The subtitle manager opens or switches subtitle files.
  virtual bool SubtitleLoading() = 0;
  // The waveform view drags a sentence mark.
  virtual bool WaveDragging() = 0;
  // The study project of the open media.
  virtual TMFOptsHandle_base *Project() = 0;
  // The subtitle code page of the options; 0 for the system's.
  virtual quint16 CodePageOption() = 0;
  // The dictation pane changed the main subtitle: a change notice for all rows.
  virtual void DictationChanged() = 0;
  virtual void SetDictationSaveEnabled(bool on) = 0;
  // The main window shows the pane's window captions (ActLoutO_opt_showFmCaption).
  virtual bool PaneCaptionsShown() = 0;
  // A main-window command the note window's tool bars carry; null when absent.
  virtual QAction *MainAction(const char *) { return nullptr; }
  // The note pane's context menu opens: the main window puts its note switch submenu in it.
  virtual void NotePopupShowing(QMenu *) {}
  // The options window on its note-font page.
  virtual void ShowNoteFontOptions() {}
  // The dictation pane takes the options' samples of its layout style (line or paragraph).
  virtual void ApplyDictationStyleFonts() {}
};
