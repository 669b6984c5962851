#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class IRxScrollView;
class TMFOptsHandle_base;
class TRhNoteMgr;
class TSrtHandle_base;

// The subtitles a tag insertion reads: a subtitle counts as present when its
// file name is not empty.
struct TNoteSubtSnapshot {
  QString MainFile;
  QString Aux1File;
  TSrtHandle_base *Main = nullptr;
  TSrtHandle_base *Aux1 = nullptr;
};

// The selection's font as the font tools show it (style bits: bold 1,
// italic 2, underline 4, strike-out 8).
struct TNoteFontState {
  QString Face;
  int Size = 0;
  int Style = 0;
};

// What the edit actions show of the selection (alignment: left 0, right 1,
// centre 2).
struct TNoteEditState {
  bool HasSelection = false;
  int Alignment = 0;
  bool Bullets = false;
  int Style = 0;
};

// The context menus of the panes.
enum class TNotePopup { Note, Dictation, DictationAddSubtitle };

// What the note-pane managers read and ask of the note window that holds
// them (and, through it, of the main window). The note window implements it;
// tests fake it. Main thread only.
class INoteWindowHost {
 public:
  virtual ~INoteWindowHost() = default;

  // Creates and places the pane's widget for the manager's editor and wires
  // its events to the manager; null when the pane has no widget.
  virtual IRxScrollView *SetupEditor(TRhNoteMgr &manager) = 0;

  // Busy markers: a tag insertion runs; the window's layout changes.
  virtual bool InsertBusy() = 0;
  virtual void SetInsertBusy(bool on) = 0;
  virtual bool LayoutBusy() = 0;
  // The main window opens subtitle files; the waveform view drags a mark.
  virtual bool SubtitleLoading() = 0;
  virtual bool WaveDragging() = 0;

  // The subtitle snapshot and the auxiliary texts aligned to the main rows
  // (one line per main row), which the window keeps per subtitle set.
  virtual TNoteSubtSnapshot SubtSnapshot() = 0;
  virtual QStringList &AuxTextCache() = 0;
  virtual void RefreshSubtSnapshot() = 0;
  // The gap between a tag and its text; the indent of a second-language line.
  virtual QString TagIndent() = 0;
  virtual QString SecondLineIndent() = 0;

  // The window's check actions by name (ActIncludeEng, ActIncludeChi,
  // ActEditSynchronize, ActEditHideTimeMark, ActEditWordWrap).
  virtual bool ActionChecked(const char *name) = 0;
  virtual void SetActionChecked(const char *name, bool checked) = 0;
  // Re-applies the synchronize action and the open-control mode to a reset engine.
  virtual void ApplySynchronize() = 0;
  virtual void ApplyOpenControlMode() = 0;

  // Shows the menu at a screen point; returns when it has closed.
  virtual void PopupMenu(TNotePopup menu, const QPoint &globalPoint) = 0;
  // The pane got the focus: it becomes the active one.
  virtual void ActivatePane(TRhNoteMgr &manager) = 0;
  // Ctrl+F in the pane: the window's find dialog on it.
  virtual void ShowFind(TRhNoteMgr &) {}
  virtual void ShowFontState(const TNoteFontState &state) = 0;
  virtual void ShowEditState(TRhNoteMgr &manager, const TNoteEditState &state) = 0;

  // The dictation pane changed the main subtitle (a change notice for all rows).
  virtual void DictationChanged(TRhNoteMgr &manager) = 0;
  virtual void SetDictationSaveEnabled(bool on) = 0;
  // The study project of the open media (note file, pane layout mode).
  virtual TMFOptsHandle_base *Project() = 0;
  // The subtitle code page of the options; 0 for the system's.
  virtual quint16 CodePageOption() = 0;
};
