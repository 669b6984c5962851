#pragma once

#include <QtGlobal>

#include <initializer_list>

// The interface mode of the run, which every window reads to decide what it
// offers: 0 to 7 once chosen, 8 while never chosen. Main thread only.
extern quint8 CurrentProgType;

// A set of interface modes: bit n set for mode n.
constexpr quint16 ProgTypeMask(std::initializer_list<int> modes) {
  quint16 mask = 0;
  for (int mode : modes) mask |= quint16(1u << mode);
  return mask;
}
constexpr quint16 kAllProgTypes = 0xFF;
constexpr quint16 kAdvancedProgTypes = ProgTypeMask({2, 4, 6, 7});

// One-time defaults a window applies when it is created or next refreshed
// after the mode changed; each window clears its own flag.
struct TProgTypeDefaultsPending {
  bool SubtitleEditor = false;
  bool DocumentCompare = false;
  bool Dictionary = false;
};
extern TProgTypeDefaultsPending ProgTypeDefaultsPending;
