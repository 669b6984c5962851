#pragma once

#include <QtGlobal>

class QObject;

// The note window's link engines as the subtitle bar's repeat and note
// command ask them (the panes follow playback through ISentenceViews). The
// main window implements it over the note window when it exists and registers
// it with the bar; tests fake it. Main thread only. Times in ms.
class INoteLinks {
 public:
  virtual ~INoteLinks() = default;

  // The note's marked blocks and command marks (the note link engine).
  // BlockAtTime: index of the marked block at t (> 0) with its end, else <= 0.
  virtual int NoteBlockAtTime(qint32 t, qint32 &endMs) = 0;
  virtual void NoteOnLinkClicked(int index, qint32 endMs) = 0;
  virtual bool NoteHasCommandBetween(qint32 a, qint32 b) = 0;
  // Inserts a time-linked note at t; when `sender` is the main window's
  // btnNote, the docked note editor takes the focus.
  virtual void InsertNoteAtTime(qint32 t, QObject *sender) = 0;
};
