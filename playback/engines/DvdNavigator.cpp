/*
 * Guards the DVD graph's calls with checks of its state and turns its time codes into ms and back.
 * The conversions share the frame rate kept in DvdFps and DvdFpsFraction, which stays at 25 until
 * DvdNavTotalTimecode has read the title's flags, so that query belongs before exact seeks and
 * position reads.
 */
#include "playback/engines/DvdNavigator.h"

namespace {

const QString kUnknownDisc = QStringLiteral("999999999");

}  // namespace

bool DvdNavigator::DvdNavIsPaused() {
  return DvdGraph.Active() && DvdGraph.GraphState() == IDvdGraph::State::Paused;
}

bool DvdNavigator::DvdNavIsPlaying() {
  return DvdGraph.Active() && DvdGraph.GraphState() == IDvdGraph::State::Running;
}

qint32 DvdNavigator::DvdNavDomain() {
  qint32 domain = kDvdDomainFirstPlay;
  if (!Informed() || !DvdGraph.CurrentDomain(&domain)) return kDvdDomainFirstPlay;
  return domain;
}

// Outside the title domain, in a menu for example, this does nothing.
void DvdNavigator::DvdNavPlay() {
  if (DvdGraph.Active() && DvdNavInTitle()) DvdGraph.Run();
}

void DvdNavigator::DvdNavPause() {
  if (DvdGraph.Active() && DvdNavInTitle()) DvdGraph.Pause();
}

void DvdNavigator::DvdNavStop() {
  if (DvdGraph.Active()) DvdGraph.Stop();
}

void DvdNavigator::DvdNavPlayAtTimecode(const DvdTimecode &time, quint32 flags) {
  if (!DvdGraph.Active()) return;
  // The graph is set running first, but only within a title; the jump itself is sent in any
  // domain.
  DvdNavPlay();
  DvdGraph.PlayAtTime(time, flags);
}

void DvdNavigator::DvdNavPlayAtMs(qint64 ms, quint32 flags) {
  DvdNavPlayAtTimecode(DvdMsToTimecode(ms, Rate()), flags);
}

void DvdNavigator::DvdNavSeekMs(qint64 ms) { DvdNavPlayAtMs(ms, kDvdCmdBlock); }

void DvdNavigator::DvdNavNextChapter(quint32 flags) {
  if (DvdGraph.Active()) DvdGraph.PlayNextChapter(flags);
}

void DvdNavigator::DvdNavPrevChapter(quint32 flags) {
  if (DvdGraph.Active()) DvdGraph.PlayPrevChapter(flags);
}

void DvdNavigator::DvdNavShowMenu(qint32 menu) {
  if (DvdGraph.Active()) DvdGraph.ShowMenu(menu);
}

DvdLocation DvdNavigator::DvdNavLocation() {
  DvdLocation location;
  if (!Informed() || !DvdGraph.CurrentLocation(&location)) return {};
  return location;
}

DvdTimecode DvdNavigator::DvdNavTotalTimecode() {
  // Reset before the query, so a failed one leaves 25 fps and not the rate of an earlier title.
  DvdFps = 25;
  DvdFpsFraction = 0;
  DvdTimecode total;
  quint32 flags = 0;
  if (!Informed() || !DvdGraph.TotalTitleTime(&total, &flags)) return {};
  const DvdFrameRate rate = DvdRateOfFlags(flags);
  DvdFps = rate.fps;
  DvdFpsFraction = rate.fraction;
  return total;
}

qint64 DvdNavigator::DvdNavTotalTimeMs() {
  // Must come before Rate(), as it sets the rate used below. An all-zero total, which is also the
  // answer of a failed query, counts as unknown.
  const DvdTimecode total = DvdNavTotalTimecode();
  if (total.hours == 0 && total.minutes == 0 && total.seconds == 0 && total.frames == 0) return -1;
  return DvdTimecodeToMs(total, Rate());
}

qint64 DvdNavigator::DvdNavCurrentTimeMs() {
  return DvdTimecodeToMs(DvdNavLocation().time, Rate());
}

QString DvdNavigator::DvdNavDiscId() {
  quint64 id = 0;
  if (!Informed() || !DvdGraph.DiscId(&id)) return kUnknownDisc;
  return QString::number(id);
}

void DvdNavigator::DvdNavSaveBookmark(const QString &file) {
  if (DvdGraph.Active()) DvdGraph.SaveBookmark(file);
}

void DvdNavigator::DvdNavRestoreBookmark(const QString &file) {
  if (DvdGraph.Active()) DvdGraph.RestoreBookmark(file);
}
