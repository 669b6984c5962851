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

// The same rule in either engine's unit. A media end is only seen once the length is known: an
// unknown length (-1) would otherwise count as an end on every tick and restart the media.
template <class Pos>
void TMpEndTCheck::checkEnd(Pos pos, qint64 mediaEnd, Pos stop, Pos &last) {
  Tmp_base &p = m_owner;
  const bool atMediaEnd = p.Open().DurationMs > 0 && pos >= mediaEnd;
  const bool crossed = last < stop && stop <= pos;
  last = pos;
  if (atMediaEnd)
    p.OnSectionEnd(static_cast<qint32>(p.Open().DurationMs));
  else if (crossed)
    p.OnSectionEnd(p.Marks().StopMs);
}

void TMpEndTCheck::CheckDirectShow() {
  checkEnd(m_owner.GetPosition100ns(), m_owner.Open().Duration100ns, m_owner.Marks().Stop100ns,
           LastPos100ns);
}

void TMpEndTCheck::CheckOtherEngine() {
  checkEnd(m_owner.GetPosition(), m_owner.Open().DurationMs, m_owner.Marks().StopMs, LastPosMs);
}
