#pragma once

#include "playback/engines/DvdTimecode.h"

#include <QString>

// What a DVD render left undone (render result kDvdPartial).
struct DvdRenderStatus {
  QString videoPortError;  // text of the video port's failure; empty when none
  bool volumeInvalid = false;
  bool volumeUnknown = false;
  bool noLine21In = false;
  bool noLine21Out = false;
  qint32 streamsFailed = 0;
};

// The current place on the disc; all 0 when unknown.
struct DvdLocation {
  quint32 title = 0;
  quint32 chapter = 0;
  DvdTimecode time;
  quint32 timecodeFlags = 0;
};

// Render results.
constexpr qint32 kDvdRenderOk = 0;
constexpr qint32 kDvdPartial = 1;
constexpr qint32 kDvdRenderFail = qint32(0x8004027A);
constexpr qint32 kDvdDecodersShort = qint32(0x8004027B);
constexpr qint32 kDvdInvalidArg = qint32(0x80070057);
// This system has no DVD navigator.
constexpr qint32 kDvdNotAvailable = qint32(0x80040284);

// Navigator domains.
constexpr qint32 kDvdDomainFirstPlay = 1;
constexpr qint32 kDvdDomainTitle = 4;

// Navigator command flags.
constexpr quint32 kDvdCmdFlush = 1;
constexpr quint32 kDvdCmdBlock = 4;

// Menus.
constexpr qint32 kDvdMenuTitle = 2;
constexpr qint32 kDvdMenuRoot = 3;

// The DVD filter graph with its navigator. Every navigator call answers false
// when the navigator cannot do it. Main thread.
class IDvdGraph {
 public:
  enum class State { Stopped, Paused, Running };

  virtual ~IDvdGraph() = default;

  virtual bool Active() = 0;
  virtual void SetActive(bool on) = 0;
  virtual bool DvdMode() = 0;
  virtual State GraphState() = 0;
  virtual void Run() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual void ClearGraph() = 0;
  // Builds the DVD graph for the volume at path (empty: the default drive);
  // one of the render results above.
  virtual qint32 RenderDvd(const QString &path, DvdRenderStatus *status) = 0;
  // Parental-level change notices off, time-code events in hours, minutes,
  // seconds and frames on.
  virtual void ConfigureEvents() = 0;

  virtual bool CurrentDomain(qint32 *domain) = 0;
  virtual bool PlayForwards(double speed) = 0;
  virtual bool PlayAtTime(const DvdTimecode &time, quint32 flags) = 0;
  virtual bool PlayNextChapter(quint32 flags) = 0;
  virtual bool PlayPrevChapter(quint32 flags) = 0;
  virtual bool ShowMenu(qint32 menu) = 0;
  virtual bool CurrentLocation(DvdLocation *location) = 0;
  virtual bool TotalTitleTime(DvdTimecode *time, quint32 *timecodeFlags) = 0;
  virtual bool DiscId(quint64 *id) = 0;
  // The navigator's own state, written to and read from the file.
  virtual bool SaveBookmark(const QString &file) = 0;
  virtual bool RestoreBookmark(const QString &file) = 0;
};
