#pragma once

#include "playback/engines/DvdTimecode.h"
#include "playback/engines/IDvdGraph.h"

#include <QString>

// The DVD navigator as the controller uses it: its graph, the title's frame
// rate and time-code arithmetic, chapters, menus, the disc identifier and
// bookmarks. Every operation needs an active graph, the information queries
// also its DVD mode; without them they do nothing and answer the defaults:
// domain 1, location 0, total time -1, disc "999999999", positions 0.
// Times are ms except where the name says 100 ns. Main thread.
class DvdNavigator {
 public:
  explicit DvdNavigator(IDvdGraph &graph) : DvdGraph(graph) {}

  bool DvdNavIsPaused();
  bool DvdNavIsPlaying();
  qint32 DvdNavDomain();
  bool DvdNavInTitle() { return DvdNavDomain() == kDvdDomainTitle; }
  void DvdNavPlay();
  void DvdNavPause();
  void DvdNavStop();
  void DvdNavPlayAtTimecode(const DvdTimecode &time, quint32 flags);
  void DvdNavPlayAtMs(qint64 ms, quint32 flags);
  void DvdNavSeekMs(qint64 ms);
  void DvdNavNextChapter(quint32 flags);
  void DvdNavPrevChapter(quint32 flags);
  void DvdNavShowMenu(qint32 menu);
  void DvdNavShowTitleMenu() { DvdNavShowMenu(kDvdMenuTitle); }
  void DvdNavShowRootMenu() { DvdNavShowMenu(kDvdMenuRoot); }
  DvdLocation DvdNavLocation();
  // Also takes the title's frame rate from the time code's flags.
  DvdTimecode DvdNavTotalTimecode();
  qint64 DvdNavTotalTimeMs();  // -1 when unknown
  qint64 DvdNavCurrentTimeMs();
  qint64 DvdNavCurrentTime100ns() { return DvdNavCurrentTimeMs() * 10000; }
  QString DvdNavDiscId();
  void DvdNavSaveBookmark(const QString &file);
  void DvdNavRestoreBookmark(const QString &file);

  DvdFrameRate Rate() const { return {DvdFps, DvdFpsFraction}; }

  IDvdGraph &DvdGraph;
  qint32 DvdFps = 25;
  qint32 DvdFpsFraction = 0;

 private:
  bool Informed() { return DvdGraph.Active() && DvdGraph.DvdMode(); }
};
