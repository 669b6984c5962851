#include "playback/player/TMpEndTCheck.h"

#include "foundation/BusyGuard.h"
#include "playback/player/Tmp_base.h"

#include <QTimer>

namespace {

constexpr int kTickMs = 10;

}  // namespace

TMpEndTCheck::TMpEndTCheck(Tmp_base &owner)
    : QObject(&owner), EndCheckTimer(new QTimer(this)), EndCheckOwner(owner) {
  // A coarse timer may fire up to 5 % late; a sentence end must not.
  EndCheckTimer->setTimerType(Qt::PreciseTimer);
  EndCheckTimer->setInterval(kTickMs);
  connect(EndCheckTimer, &QTimer::timeout, this, &TMpEndTCheck::OnTick);
}

void TMpEndTCheck::SetEnabled(bool on) {
  if (on)
    EndCheckTimer->start();
  else
    EndCheckTimer->stop();
}

bool TMpEndTCheck::Enabled() const { return EndCheckTimer->isActive(); }

void TMpEndTCheck::OnTick() {
  Tmp_base &p = EndCheckOwner;
  if (EndCheckLocked) return;
  // A BASS stream that reached its end reports paused; its end must still be seen.
  if (p.Opening || !p.Ready || (p.Engine != kEngineBass && p.IsPaused())) return;
  BusyGuard busy(m_tickBusy);
  if (!busy) return;
  if (p.Engine == kEngineDirectShow)
    CheckDirectShow();
  else
    CheckOtherEngine();
}

// A media end is only seen once the length is known: an unknown length (-1)
// would otherwise count as an end on every tick and restart the media.
void TMpEndTCheck::CheckDirectShow() {
  Tmp_base &p = EndCheckOwner;
  const qint64 pos = p.GetPosition100ns();
  const bool atMediaEnd = p.DurationMs > 0 && pos >= p.Duration100ns;
  const bool crossed = LastPos100ns < p.Stop100ns && p.Stop100ns <= pos;
  LastPos100ns = pos;
  if (atMediaEnd)
    p.OnSectionEnd(static_cast<qint32>(p.DurationMs));
  else if (crossed)
    p.OnSectionEnd(p.StopMs);
}

void TMpEndTCheck::CheckOtherEngine() {
  Tmp_base &p = EndCheckOwner;
  const qint32 pos = p.GetPosition();
  const bool atMediaEnd = p.DurationMs > 0 && pos >= p.DurationMs;
  const bool crossed = LastPosMs < p.StopMs && p.StopMs <= pos;
  LastPosMs = pos;
  if (atMediaEnd)
    p.OnSectionEnd(static_cast<qint32>(p.DurationMs));
  else if (crossed)
    p.OnSectionEnd(p.StopMs);
}
