#include "playback/player/Tmp_base_fun.h"

#include "playback/player/IDxPlayerWindow.h"
#include "playback/player/Tmp_base.h"

namespace {

constexpr qint32 kOpenFailed = -1;

}  // namespace

Tmp_base_fun::Tmp_base_fun(Tmp_base &owner) : AdapterOwner(owner) {}

qint64 Tmp_base_fun::GetDurationMs() {
  return AdapterOwner.DxWindow ? AdapterOwner.DxWindow->GetDurationMs() : 0;
}

qint32 Tmp_base_fun::GetPositionMs() {
  return AdapterOwner.DxWindow ? AdapterOwner.DxWindow->GetPositionMs() : 0;
}

void Tmp_base_fun::SeekMs(qint64 ms) { AdapterOwner.SetSection(ms, AdapterOwner.DurationMs); }

qint64 Tmp_base_fun::GetPosition100ns() {
  return AdapterOwner.DxWindow ? AdapterOwner.DxWindow->GetPosition100ns() : 0;
}

qint32 Tmp_base_fun::SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current,
                                  qint64 stop) {
  if (!AdapterOwner.DxWindow) {
    AdapterOwner.RecordStop(stopFlags, stop);
    return 0;
  }
  return AdapterOwner.DxWindow->SetPositions(currentFlags, stopFlags, current, stop);
}

void Tmp_base_fun::Pause() {
  if (AdapterOwner.DxWindow) AdapterOwner.DxWindow->GraphPause();
}

void Tmp_base_fun::Play() {
  if (AdapterOwner.DxWindow) AdapterOwner.DxWindow->Play();
}

void Tmp_base_fun::Stop() {
  if (AdapterOwner.DxWindow) AdapterOwner.DxWindow->Stop();
}

qint32 Tmp_base_fun::OpenFile(const QString &path) {
  return AdapterOwner.DxWindow ? AdapterOwner.DxWindow->OpenFile(path) : kOpenFailed;
}

bool Tmp_base_fun::IsPlaying() {
  return AdapterOwner.DxWindow && AdapterOwner.DxWindow->GraphRunning();
}

bool Tmp_base_fun::IsPaused() {
  return AdapterOwner.DxWindow && AdapterOwner.DxWindow->GraphPaused();
}

// Linux video output has no overlay, hence no colour key.
qint32 Tmp_base_fun::GetColorKey() { return kNoColorKey; }

qint32 Tmp_base_fun::GetAspectMode() {
  return AdapterOwner.DxWindow ? AdapterOwner.DxWindow->GetAspectMode() : 0;
}

void Tmp_base_fun::SetAspectMode(qint32 mode) {
  if (AdapterOwner.DxWindow) AdapterOwner.DxWindow->SetAspectMode(mode);
}

void Tmp_base_fun::SetFullScreen(bool on) {
  if (AdapterOwner.DxWindow) AdapterOwner.DxWindow->SetFullScreen(on);
}

void Tmp_base_fun::SetSpeed(qint32 thousandths) {
  if (AdapterOwner.DxWindow) AdapterOwner.DxWindow->SetSpeed(thousandths);
}

qint32 Tmp_base_fun::AddStartOffset(qint32 ms) { return ms; }

qint32 Tmp_base_fun::RemoveStartOffset(qint32 ms) { return ms; }

qint32 Tmp_base_fun::SetTimeFormat(bool frames) {
  return AdapterOwner.DxWindow ? AdapterOwner.DxWindow->SetTimeFormat(frames) : 0;
}

void Tmp_base_fun::ReleaseStopHold() {
  if (AdapterOwner.DxWindow) AdapterOwner.DxWindow->ReleaseStopHold();
}

qint32 Tmp_base_fun::SetPositionsBySeek(qint32 currentFlags, qint32 stopFlags, qint64 current,
                                        qint64 stop) {
  AdapterOwner.RecordStop(stopFlags, stop);
  switch (currentFlags) {
    case 1:
    case 3:
      SeekMs(current);
      break;
    case 2:
      SeekMs(current + GetPositionMs());
      break;
    default:
      break;
  }
  return 0;
}
