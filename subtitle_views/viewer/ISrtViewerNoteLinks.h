#pragma once

#include <QtGlobal>

// The note window's time links as the viewer's note filter reads them. The
// note window implements it and registers it through its link in the shell;
// while none is registered the note filter keeps no sentence. Main thread only.
class ISrtViewerNoteLinks {
 public:
  virtual ~ISrtViewerNoteLinks() = default;
  // The time of the note's last link at or before `ms`, -1 without one.
  virtual qint32 NoteLinkAtOrBefore(qint32 ms) = 0;
};
