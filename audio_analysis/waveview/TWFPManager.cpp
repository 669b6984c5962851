/*
 * Loads the waveform picture of a media file, fits it to the view, and keeps the wave, mark and
 * line layers in step with a media time. Load reads, resamples and scales the picture, then clears
 * the layers; Draw lets the wave layer choose the page and rebuilds the sentence points and marks
 * only if that page was repainted, but moves the play line either way. The column and time
 * conversions all measure from the wave layer's PageStart, so their results hold only for the page
 * showing.
 */
#include "audio_analysis/waveview/TWFPManager.h"

#include "audio_analysis/waveview/IWaveViewHost.h"
#include "audio_analysis/waveview/TLayerSrt.h"
#include "audio_analysis/waveview/TLayerWave.h"
#include "audio_analysis/waveview/WavePaging.h"
#include "foundation/UpwardServices.h"
#include "playback/player/Tmp_base.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

TWFPManager::TWFPManager(Tmp_base &player, IWaveViewHost &host, QWidget *panel)
    : m_player(player),
      m_host(host),
      m_wave(new TLayerWave(*this, panel)),
      m_marks(std::make_unique<TLayerSrt>(*this)) {}

// Defined here, where TLayerSrt is a complete type, as the unique_ptr needs to delete it.
TWFPManager::~TWFPManager() = default;

void TWFPManager::BindSubtitleHandle() { BindHandle(SubtitlePool ? SubtitlePool->Main : nullptr); }

void TWFPManager::BindHandle(TSrtHandle_base *handle) {
  m_handle = handle;
  m_marks->Bind(handle);
}

bool TWFPManager::Load(const QString &fileName) {
  BindSubtitleHandle();
  // Stays false while LoadPicture pumps events, so a Draw or OnResize arriving meanwhile returns
  // without touching the half-prepared picture.
  m_loaded = false;
  m_gain = kDefaultGain;
  m_fileName = fileName;
  m_loaded = LoadPicture(fileName);
  m_wave->Enabled = m_loaded;
  ResetLayers();
  return m_loaded;
}

bool TWFPManager::LoadPicture(const QString &fileName) {
  if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return false;
  // Strict while the media is still opening: the learner hears why it failed.
  if (!m_picture.LoadWaveformPicture(fileName, !m_player.Open().Ready())) return false;
  // Gives about one pair per column: a 1044 px view with a 20480 ms span asks for 1024 * 1000 /
  // 20480 = 50 points per second.
  if (!m_picture.Resample(PointsPerSecondFor(m_wave->width(), m_wave->SpanMs))) {
    m_picture.Loaded = false;
    return false;
  }
  m_picture.ScaleToHeight(TLayerWave::kPictureHeight, m_gain);
  m_wave->PageStart = m_wave->LastDrawnStart = -1;
  QCoreApplication::processEvents();
  m_wave->update();
  return true;
}

void TWFPManager::OnResize() {
  m_marks->Resize(m_wave->size());
  if (!m_loaded) return;
  // The picture is read again: resampling works on the pairs as loaded, which
  // the scaling for the last size has replaced.
  LoadPicture(m_fileName);
  DrawAtMediaPos();
}

void TWFPManager::SetGain(qint32 gain) {
  // Kept even without a picture, since LoadPicture scales with it on a resize; Load sets it back
  // to the default.
  m_gain = gain;
  if (!m_picture.Loaded) return;
  m_picture.Rescale(gain);
  m_wave->Repaint();
}

void TWFPManager::ResetLayers() {
  m_wave->Clear();
  m_marks->Clear();
  m_line.Clear();
}

void TWFPManager::DrawAtMediaPos() { Draw(m_player.GetPosition(), true); }

void TWFPManager::Draw(qint64 t, bool force) {
  if (m_player.IsLocked() || !m_loaded) return;
  // Waiting for the marks below can pump events and bring another Draw in; the guard turns that
  // nested call away.
  BusyGuard busy(m_drawing);
  if (!busy) return;
  WriteDebugLine("TWFPMgr_draw1");
  if (force) m_wave->InvalidatePage();
  WriteDebugLine("TWFPMgr_draw2");
  const bool pageChanged = m_wave->DrawAt(t);
  WriteDebugLine("TWFPMgr_draw3");
  if (pageChanged) {
    // The points are replaced only once a running mark redraw has ended; a time-out leaves both
    // the points and the play line as they were.
    if (!WaitUntilIdle(m_marks->RedrawBusy(), kWaitMs)) return;
    WriteDebugLine("TWFPMgr_draw4");
    CalcSentencePoints();
    WriteDebugLine("TWFPMgr_draw5");
    redrawMarks();
    WriteDebugLine("TWFPMgr_draw6");
  }
  m_line.MoveTo(m_wave->PlayX);
  m_wave->update();
  WriteDebugLine("TWFPMgr_draw7");
}

void TWFPManager::redrawMarks() {
  // The hit table stores indices into Points, so it is rebuilt after each CalcSentencePoints. LRC
  // subtitles, or no handle, leave the end marks out.
  m_points.BuildHitTable(m_wave->width(), m_handle && !m_handle->IsLrc);
  m_marks->Redraw();
}

void TWFPManager::CalcSentencePoints() {
  m_points.Points.clear();
  if (!m_handle || m_handle->GetCount() == 0) return;
  const qint64 start = std::max<qint64>(m_wave->PageStart, 0);
  // A negative index at the page start falls back to the first row, and one at the page end below
  // to the last row.
  const int first = std::max(m_handle->IndexOfTime(qint32(start)), 0);
  int last = m_handle->IndexOfTime(qint32(PageEndTime()));
  if (last < 0) last = m_handle->GetCount() - 1;
  const int left = m_wave->LeftBound();
  const int right = m_wave->RightBound();
  for (int row = first; row <= last && row < m_handle->GetCount(); ++row) {
    TWavSrtPoint p;
    p.Row = row;
    p.BeginMs = m_handle->GetStart(row);
    p.EndMs = m_handle->GetEnd(row);
    // A sentence begun on an earlier page gets column 0, left of the drawable bound 10, so
    // BeginInside is false and its begin claims no columns.
    p.BeginX = std::max(TimeToX(p.BeginMs), 0);
    p.EndX = TimeToX(p.EndMs);
    p.BeginInside = p.BeginX >= left && p.BeginX <= right;
    p.EndInside = p.EndX >= left && p.EndX <= right;
    m_points.Points.push_back(p);
  }
}

qint64 TWFPManager::ToWaveTime(qint64 t) const {
  return m_player.IsFlash() ? m_player.FlashRemoveStartOffset(qint32(t)) : t;
}

qint64 TWFPManager::FromWaveTime(qint64 t) const {
  return m_player.IsFlash() ? m_player.FlashAddStartOffset(qint32(t)) : t;
}

// Inverse of TimeToX: column 10 is the page start, and the Flash offset is taken off before adding
// picture times and put back at the end.
qint64 TWFPManager::XToTime(int x) const {
  const qint64 start = std::max<qint64>(m_wave->PageStart, 0);
  return FromWaveTime(m_picture.IndexToMs(x - TLayerWave::kSideMargin) + ToWaveTime(start));
}

// Subtracts the same index that paintPage starts from, so a time falls on the column where its
// pair is drawn: index 550 on a page starting at 500 gives 550 + 10 - 500 = 60. The result is not
// limited to the page; earlier times fall below 10.
int TWFPManager::TimeToX(qint64 t) const {
  const qint64 start = std::max<qint64>(m_wave->PageStart, 0);
  return int(m_picture.MsToIndex(ToWaveTime(t)) + TLayerWave::kSideMargin -
             m_picture.MsToIndex(ToWaveTime(start)));
}

qint64 TWFPManager::PageEndTime() const {
  const qint64 end = XToTime(m_wave->RightBound());
  const qint64 media = m_player.Open().DurationMs;
  // A duration of 0 or less sets no limit.
  return media > 0 ? std::min(end, media) : end;
}

bool TWFPManager::HighlightRange(qint64 &xA, qint64 &xB) const {
  qint64 a = 0, b = 0;
  const TRepeatState &repeat = m_player.Repeat();
  // The mark layer's selection comes first and is already in columns; the wave loop and then the
  // A-B section are times, converted below. The columns may lie off the page, where paintPage
  // simply never reaches them.
  if (m_marks->SelectionRange(xA, xB)) return true;
  if (repeat.WaveLoop) {
    a = repeat.WaveLoopStart;
    b = repeat.WaveLoopEnd;
  } else if ((repeat.RepeatMode == kRepeatAbKey || repeat.RepeatMode == kRepeatAb3Key) &&
             repeat.SectionA >= 0 && repeat.SectionB > repeat.SectionA) {
    a = repeat.SectionA;
    b = repeat.SectionB;
  } else {
    return false;
  }
  xA = TimeToX(a);
  xB = TimeToX(b);
  return true;
}

void TWFPManager::PageMove(bool forward) {
  const qint64 target = PageMoveTarget(forward, m_wave->PageStart, m_wave->SpanMs,
                                       m_wave->OverlapMs, m_player.Open().DurationMs);
  m_player.GotoTime(true, this, target);
  Draw(target, false);
}

void TWFPManager::HandleCommand(int kind, qint64 t, int flag) {
  switch (kind) {
    case 5:
      PageMove(true);
      break;
    case 6:
      PageMove(false);
      break;
    case 7: {
      // Read before the seek, so the pause below depends on the state the command found.
      const bool paused = m_player.IsPaused();
      m_player.GotoTime(true, this, t);
      if (paused && flag == 0) m_player.PauseByUser(this);
      break;
    }
    case 8:
      m_player.PauseByUser(this);
      break;
    default:
      break;
  }
}

bool TWFPManager::MediaOpen() const { return m_player.Open().FileOpen(); }

bool TWFPManager::SubtitlesOpening() const { return m_host.SubtitlesOpening(); }
