#pragma once

#include <QtGlobal>

// The interface mode of the run, which every window reads to decide what it
// offers: 0 to 7 once chosen, 8 while never chosen. Main thread only.
extern quint8 CurrentProgType;

// One-time defaults a window applies when it is created or next refreshed
// after the mode changed; each window clears its own flag.
struct TProgTypeDefaultsPending {
  bool SubtitleEditor = false;
  bool DocumentCompare = false;
  bool Dictionary = false;
};
extern TProgTypeDefaultsPending ProgTypeDefaultsPending;
