#include "playback/player/TMpEndTCheck.h"

#include "foundation/BusyGuard.h"
#include "playback/player/Tmp_base.h"

#include <QTimer>

namespace {

constexpr int kTickMs = 10;

}  // namespace

TMpEndTCheck::TMpEndTCheck(Tmp_base &owner)
    : QObject(&owner), m_timer(new QTimer(this)), m_owner(owner) {
  // A coarse timer may fire up to 5 % late; a sentence end must not.
  m_timer->setTimerType(Qt::PreciseTimer);
  m_timer->setInterval(kTickMs);
  connect(m_timer, &QTimer::timeout, this, &TMpEndTCheck::OnTick);
}

void TMpEndTCheck::SetEnabled(bool on) {
  if (on)
    m_timer->start();
  else
    m_timer->stop();
}

bool TMpEndTCheck::Enabled() const { return m_timer->isActive(); }

void TMpEndTCheck::OnTick() {
  Tmp_base &p = m_owner;
  if (m_locked) return;
  // A BASS stream that reached its end reports paused; its end must still be seen.
  if (p.Open().Opening() || !p.Open().Ready() || (p.Engine() != kEngineBass && p.IsPaused()))
    return;
  BusyGuard busy(m_tickBusy);
  if (!busy) return;
  if (p.Engine() == kEngineDirectShow)
    CheckDirectShow();
  else
    CheckOtherEngine();
}

// A media end is only seen once the length is known: an unknown length (-1)
// would otherwise count as an end on every tick and restart the media.
void TMpEndTCheck::CheckDirectShow() {
  Tmp_base &p = m_owner;
  const qint64 pos = p.GetPosition100ns();
  const bool atMediaEnd = p.Open().DurationMs > 0 && pos >= p.Open().Duration100ns;
  const bool crossed = LastPos100ns < p.Marks().Stop100ns && p.Marks().Stop100ns <= pos;
  LastPos100ns = pos;
  if (atMediaEnd)
    p.OnSectionEnd(static_cast<qint32>(p.Open().DurationMs));
  else if (crossed)
    p.OnSectionEnd(p.Marks().StopMs);
}

void TMpEndTCheck::CheckOtherEngine() {
  Tmp_base &p = m_owner;
  const qint32 pos = p.GetPosition();
  const bool atMediaEnd = p.Open().DurationMs > 0 && pos >= p.Open().DurationMs;
  const bool crossed = LastPosMs < p.Marks().StopMs && p.Marks().StopMs <= pos;
  LastPosMs = pos;
  if (atMediaEnd)
    p.OnSectionEnd(static_cast<qint32>(p.Open().DurationMs));
  else if (crossed)
    p.OnSectionEnd(p.Marks().StopMs);
}
