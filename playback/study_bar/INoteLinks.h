#pragma once

#include <QtGlobal>

class QObject;

// The note window's note and dictation panes and their link engines, as the
// subtitle bar's tick and note command use them. The main window implements it
// over the note window when it exists and registers it with the bar; tests
// fake it. "Visible" as in ISentenceViews. Main thread only. Times in ms.
class INoteLinks {
 public:
  virtual ~INoteLinks() = default;

  virtual bool NotePanesVisible() = 0;
  // Both link engines of the note sync to t.
  virtual void SyncNotes(qint32 t) = 0;
  // Time tags at t in the note panes, where their link engine is not frozen.
  virtual void HighlightNoteTags(qint32 t) = 0;
  // The note's marked blocks and command marks (the note link engine).
  // BlockAtTime: index of the marked block at t (> 0) with its end, else <= 0.
  virtual int NoteBlockAtTime(qint32 t, qint32 &endMs) = 0;
  virtual void NoteOnLinkClicked(int index, qint32 endMs) = 0;
  virtual bool NoteHasCommandBetween(qint32 a, qint32 b) = 0;
  // Inserts a time-linked note at t; when `sender` is the main window's
  // btnNote, the docked note editor takes the focus.
  virtual void InsertNoteAtTime(qint32 t, QObject *sender) = 0;
};
