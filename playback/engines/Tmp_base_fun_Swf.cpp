#include "playback/engines/Tmp_base_fun_Swf.h"

#include "playback/engines/TFmFlash_Obj.h"
#include "playback/engines/TQzShockwaveFlashEx.h"
#include "playback/player/Tmp_base.h"

#include <array>

namespace {

constexpr qint32 kSwfOpenFailed = -1;
// Picture-size mode to the movie's scale mode, and back.
constexpr std::array<qint32, 4> kScaleOfMode = {0, 3, 1, 2};
constexpr std::array<qint32, 4> kModeOfScale = {0, 2, 3, 1};

}  // namespace

Tmp_base_fun_Swf::Tmp_base_fun_Swf(Tmp_base &owner, TFmFlash_Obj &host)
    : Tmp_base_fun(owner), m_host(host) {}

TQzShockwaveFlashEx &Tmp_base_fun_Swf::Control() {
  m_host.EnsureFlashControl();
  return *m_host.FlashControl;
}

qint64 Tmp_base_fun_Swf::GetDurationMs() { return Control().GetDurationMs(); }

qint32 Tmp_base_fun_Swf::GetPositionMs() { return qint32(Control().GetPositionMs()); }

void Tmp_base_fun_Swf::SeekMs(qint64 ms) { Control().SeekMs(ms); }

qint64 Tmp_base_fun_Swf::GetPosition100ns() { return qint64(GetPositionMs()) * 10000; }

qint32 Tmp_base_fun_Swf::SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current,
                                      qint64 stop) {
  return SetPositionsBySeek(currentFlags, stopFlags, current, stop);
}

void Tmp_base_fun_Swf::Pause() { Control().Stop(); }

void Tmp_base_fun_Swf::Play() {
  if (!Control().IsPlaying()) Control().Play();
}

// As the other engines' stop, it lets the movie go: its sound stream would keep
// the sound device from the next lesson's engine. A play after it opens the
// movie again.
void Tmp_base_fun_Swf::Stop() {
  Control().Stop();
  Control().Unload();
}

// A file that is no Flash movie fails the open here, instead of leaving the
// open flow waiting for a ready state that never comes.
qint32 Tmp_base_fun_Swf::OpenFile(const QString &path) {
  return Control().LoadMovie(path) ? 0 : kSwfOpenFailed;
}

bool Tmp_base_fun_Swf::IsPlaying() { return Control().IsPlaying(); }

bool Tmp_base_fun_Swf::IsPaused() { return !Control().IsPlaying(); }

qint32 Tmp_base_fun_Swf::GetColorKey() { return kNoColorKey; }

qint32 Tmp_base_fun_Swf::GetAspectMode() {
  const qint32 scale = Control().ScaleMode;
  return scale >= 0 && scale < qint32(kModeOfScale.size()) ? kModeOfScale[scale] : 0;
}

void Tmp_base_fun_Swf::SetAspectMode(qint32 mode) {
  if (mode >= 0 && mode < qint32(kScaleOfMode.size())) Control().ScaleMode = kScaleOfMode[mode];
}

void Tmp_base_fun_Swf::SetFullScreen(bool on) { m_host.SetFullScreen(on); }

qint32 Tmp_base_fun_Swf::AddStartOffset(qint32 ms) { return Control().AddStartOffset(ms); }

qint32 Tmp_base_fun_Swf::RemoveStartOffset(qint32 ms) { return Control().RemoveStartOffset(ms); }
