/*
 * Answers the whole DVD graph interface with fixed values, so callers can run their usual paths
 * without a special case. The active flag is the only state: it is stored and read back, but no
 * other answer depends on it. Run and Pause do nothing, and the state stays Stopped after them.
 */
#pragma once

#include "playback/engines/IDvdGraph.h"

// The DVD graph of this system: there is no DVD navigator, so rendering
// reports kDvdNotAvailable and every navigator call answers false. Main thread.
class TDvdGraphUnavailable : public IDvdGraph {
 public:
  bool Active() override { return m_active; }
  void SetActive(bool on) override { m_active = on; }
  bool DvdMode() override { return false; }
  State GraphState() override { return State::Stopped; }
  void Run() override {}
  void Pause() override {}
  void Stop() override {}
  void ClearGraph() override {}
  // The status argument is left unwritten, so a caller must go by the returned code.
  qint32 RenderDvd(const QString &, DvdRenderStatus *) override { return kDvdNotAvailable; }
  void ConfigureEvents() override {}
  // As in the other queries here, false means nothing was written through the pointer.
  bool CurrentDomain(qint32 *) override { return false; }
  bool PlayForwards(double) override { return false; }
  bool PlayAtTime(const DvdTimecode &, quint32) override { return false; }
  bool PlayNextChapter(quint32) override { return false; }
  bool PlayPrevChapter(quint32) override { return false; }
  bool ShowMenu(qint32) override { return false; }
  bool CurrentLocation(DvdLocation *) override { return false; }
  bool TotalTitleTime(DvdTimecode *, quint32 *) override { return false; }
  bool DiscId(quint64 *) override { return false; }
  bool SaveBookmark(const QString &) override { return false; }
  bool RestoreBookmark(const QString &) override { return false; }

 private:
  bool m_active = false;
};
