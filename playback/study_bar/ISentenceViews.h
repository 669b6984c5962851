#pragma once

#include <QtGlobal>

class QObject;

// The windows that follow the current sentence: the note window (its note and
// dictation panes and their link engines), the subtitle viewer, the subtitle
// editor, the document compare window and the follow-read window. The main
// window implements it over whichever of them exist and registers it with the
// subtitle bar; tests fake it. "Visible" means, in full screen, the window
// shows; windowed, its content panel is visible. Main thread only. Times in ms.
class ISentenceViews {
 public:
  virtual ~ISentenceViews() = default;

  virtual bool NotePanesVisible() = 0;
  // Both link engines of the note sync to t.
  virtual void SyncNotes(qint32 t) = 0;
  virtual bool ViewerVisible() = 0;
  virtual void SyncViewer(qint32 t) = 0;
  virtual void ViewerScrollToCurrentNote() = 0;
  // The subtitle editor exists and is visible; it selects a row.
  virtual bool EditorVisible() = 0;
  virtual void EditorSelectRow(int row) = 0;
  // The follow-read window, when it exists, learns the position and the end of
  // its sentence.
  virtual void FollowReadSentence(qint32 t, qint32 endMs) = 0;
  // Time tags at t, each where its link engine is not frozen: the note panes,
  // the document compare pane (when that window shows) and the viewer.
  virtual void HighlightNoteTags(qint32 t) = 0;
  virtual void HighlightCompareTag(qint32 t) = 0;
  virtual void HighlightViewerTag(qint32 t) = 0;

  // The note's marked blocks and command marks (the note link engine).
  // BlockAtTime: index of the marked block at t (> 0) with its end, else <= 0.
  virtual int NoteBlockAtTime(qint32 t, qint32 &endMs) = 0;
  virtual void NoteOnLinkClicked(int index, qint32 endMs) = 0;
  virtual bool NoteHasCommandBetween(qint32 a, qint32 b) = 0;
  // Inserts a time-linked note at t; when `sender` is the main window's
  // btnNote, the docked note editor takes the focus.
  virtual void InsertNoteAtTime(qint32 t, QObject *sender) = 0;
};
