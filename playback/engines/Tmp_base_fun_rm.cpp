/*
 * Maps the player's engine interface onto the RealMedia control that the host form holds. Each
 * call fetches the control through Control(), which may yield null, so the methods fall back to 0,
 * false or doing nothing. Only OpenFile reports a missing control as an error.
 */
#include "playback/engines/Tmp_base_fun_rm.h"

#include "playback/engines/TFmRealMediaObj.h"
#include "playback/engines/TRealPlayerCtl.h"

namespace {

constexpr qint32 kRmOpenFailed = -1;

}  // namespace

Tmp_base_fun_rm::Tmp_base_fun_rm(Tmp_base &owner, TFmRealMediaObj &host)
    : Tmp_base_fun(owner), m_host(host) {}

// Asks the host for the control on every use, often twice in one expression, so
// CreatePlayerControl must tolerate repeated calls. Even a plain query can be the call that
// triggers creation.
TRealPlayerCtl *Tmp_base_fun_rm::Control() {
  m_host.CreatePlayerControl();
  return m_host.RealControl;
}

qint64 Tmp_base_fun_rm::GetDurationMs() { return Control() ? Control()->GetLength() : 0; }

qint32 Tmp_base_fun_rm::GetPositionMs() { return Control() ? Control()->GetPosition() : 0; }

void Tmp_base_fun_rm::SeekMs(qint64 ms) {
  if (Control()) Control()->SetPosition(qint32(ms));
}

// Widened before the product, since a 32-bit result would overflow from 214,749 ms on.
qint64 Tmp_base_fun_rm::GetPosition100ns() { return qint64(GetPositionMs()) * 10000; }

qint32 Tmp_base_fun_rm::SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current,
                                     qint64 stop) {
  return SetPositionsBySeek(currentFlags, stopFlags, current, stop);
}

void Tmp_base_fun_rm::Pause() {
  if (Control()) Control()->DoPause();
}

void Tmp_base_fun_rm::Play() {
  if (Control()) Control()->DoPlay();
}

void Tmp_base_fun_rm::Stop() {
  if (Control()) Control()->DoStop();
}

// A source the control cannot play fails the open here, instead of leaving the
// open flow waiting for a playing state that never comes.
qint32 Tmp_base_fun_rm::OpenFile(const QString &path) {
  if (!Control() || !Control()->SetSource(path)) return kRmOpenFailed;
  return 0;
}

bool Tmp_base_fun_rm::IsPlaying() {
  return Control() && Control()->GetPlayState() == TRealPlayerCtl::kStatePlaying;
}

// Tested against its own state, not as the opposite of IsPlaying: in any third state, or without a
// control, both are false.
bool Tmp_base_fun_rm::IsPaused() {
  return Control() && Control()->GetPlayState() == TRealPlayerCtl::kStatePaused;
}

qint32 Tmp_base_fun_rm::GetAspectMode() {
  return Control() && !Control()->GetMaintainAspect() ? 1 : 0;
}

void Tmp_base_fun_rm::SetAspectMode(qint32 mode) {
  // Only mode 0 keeps the aspect. Any other value, such as 3, stretches the picture and is then
  // read back as 1.
  if (Control()) Control()->SetMaintainAspect(mode == 0);
}

void Tmp_base_fun_rm::SetFullScreen(bool on) { m_host.SetFullScreen(on); }
