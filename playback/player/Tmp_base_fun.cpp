/*
 * Passes each engine call to the hidden player window that the player holds, looking the window up
 * anew every time. With no window, queries answer 0 or false, commands do nothing and an open
 * fails. Seeks take a longer way: they go back through the player's checked section call, which
 * sets position and stop together. Engines without seeking of their own can build SetPositions on
 * SetPositionsBySeek, which ends in their SeekMs.
 */
#include "playback/player/Tmp_base_fun.h"

#include "playback/player/IDxPlayerWindow.h"
#include "playback/player/Tmp_base.h"

namespace {

constexpr qint32 kOpenFailed = -1;

}  // namespace

Tmp_base_fun::Tmp_base_fun(Tmp_base &owner) : m_owner(owner) {}

qint64 Tmp_base_fun::GetDurationMs() {
  return m_owner.DxWindow() ? m_owner.DxWindow()->GetDurationMs() : 0;
}

qint32 Tmp_base_fun::GetPositionMs() {
  return m_owner.DxWindow() ? m_owner.DxWindow()->GetPositionMs() : 0;
}

// Also moves the stop to the media's end, so a narrower section does not survive this seek.
void Tmp_base_fun::SeekMs(qint64 ms) { m_owner.SetSection(ms, m_owner.Open().DurationMs); }

qint64 Tmp_base_fun::GetPosition100ns() {
  return m_owner.DxWindow() ? m_owner.DxWindow()->GetPosition100ns() : 0;
}

qint32 Tmp_base_fun::SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current,
                                  qint64 stop) {
  // The stop is recorded even with no window, so the player's marks still follow the request.
  if (!m_owner.DxWindow()) {
    m_owner.RecordStop(stopFlags, stop);
    return 0;
  }
  return m_owner.DxWindow()->SetPositions(currentFlags, stopFlags, current, stop);
}

void Tmp_base_fun::Pause() {
  if (m_owner.DxWindow()) m_owner.DxWindow()->GraphPause();
}

void Tmp_base_fun::Play() {
  if (m_owner.DxWindow()) m_owner.DxWindow()->Play();
}

void Tmp_base_fun::Stop() {
  if (m_owner.DxWindow()) m_owner.DxWindow()->Stop();
}

qint32 Tmp_base_fun::OpenFile(const QString &path) {
  return m_owner.DxWindow() ? m_owner.DxWindow()->OpenFile(path) : kOpenFailed;
}

bool Tmp_base_fun::IsPlaying() { return m_owner.DxWindow() && m_owner.DxWindow()->GraphRunning(); }

bool Tmp_base_fun::IsPaused() { return m_owner.DxWindow() && m_owner.DxWindow()->GraphPaused(); }

// Linux video output has no overlay, hence no colour key.
qint32 Tmp_base_fun::GetColorKey() { return kNoColorKey; }

qint32 Tmp_base_fun::GetAspectMode() {
  return m_owner.DxWindow() ? m_owner.DxWindow()->GetAspectMode() : 0;
}

void Tmp_base_fun::SetAspectMode(qint32 mode) {
  if (m_owner.DxWindow()) m_owner.DxWindow()->SetAspectMode(mode);
}

void Tmp_base_fun::SetFullScreen(bool on) {
  if (m_owner.DxWindow()) m_owner.DxWindow()->SetFullScreen(on);
}

void Tmp_base_fun::SetSpeed(qint32 thousandths) {
  if (m_owner.DxWindow()) m_owner.DxWindow()->SetSpeed(thousandths);
}

// Both offset calls hand the time back unchanged; an engine whose times are shifted overrides
// them.
qint32 Tmp_base_fun::AddStartOffset(qint32 ms) { return ms; }

qint32 Tmp_base_fun::RemoveStartOffset(qint32 ms) { return ms; }

qint32 Tmp_base_fun::SetTimeFormat(bool frames) {
  return m_owner.DxWindow() ? m_owner.DxWindow()->SetTimeFormat(frames) : 0;
}

void Tmp_base_fun::ReleaseStopHold() {
  if (m_owner.DxWindow()) m_owner.DxWindow()->ReleaseStopHold();
}

qint32 Tmp_base_fun::SetPositionsBySeek(qint32 currentFlags, qint32 stopFlags, qint64 current,
                                        qint64 stop) {
  // Recorded before the seek, so a relative stop is measured from the old position.
  m_owner.RecordStop(stopFlags, stop);
  switch (currentFlags) {
    case 1:
    case 3:
      SeekMs(current);
      break;
    case 2:
      // At position 5000, a current of -2000 seeks to 3000.
      SeekMs(current + GetPositionMs());
      break;
    default:
      break;
  }
  return 0;
}
