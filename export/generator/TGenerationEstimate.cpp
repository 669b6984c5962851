/*
 * Turns processed media time into a remaining-time estimate. SetProcessed maps progress to a
 * position running ahead early on, and every third OnTimer call extrapolates from the work gained
 * since the last computation. Start must come first, as it resets all state.
 */
#include "export/generator/TGenerationEstimate.h"

#include <algorithm>

void TGenerationEstimate::Start(qint64 totalMs, qint64 nowMs) {
  *this = TGenerationEstimate();
  m_total = std::max<qint64>(totalMs, 0);
  m_p4 = m_total * 4 / 100;
  m_p30 = m_total * 30 / 100;
  m_startMs = nowMs;
  m_lastComputeMs = nowMs;
}

qint64 TGenerationEstimate::SetProcessed(qint64 processedMs) {
  m_processed = processedMs;
  // The pieces join up: with a total of 100000, 4000 processed shows 20000, and the middle slope
  // reaches 30000 at 30000.
  if (processedMs < m_p4)
    m_shown = 5 * processedMs;
  else if (processedMs < m_p30)
    m_shown = m_p4 * 5 + (processedMs - m_p4) * 10 / 26;
  else
    m_shown = processedMs;
  return m_shown;
}

TGenerationEstimate::Tick TGenerationEstimate::OnTimer(qint64 nowMs) {
  Tick tick;
  tick.ElapsedMs = nowMs - m_startMs;
  if (++m_ticks % 3 == 0) {
    const qint64 work = m_processed <= m_total * 12 / 100 ? 4 * m_shown : m_processed;
    // Unchanged work would divide by zero, so the old estimate stays and the next rate spans the
    // whole stall.
    if (work != m_lastWork) {
      const qint64 remaining = (nowMs - m_lastComputeMs) * (m_total - work) / (work - m_lastWork);
      m_estimate = tick.ElapsedMs + remaining;
      m_lastWork = work;
      m_lastComputeMs = nowMs;
    }
  }
  // Below 24% processed, the remaining time is thus never less than the elapsed time.
  if (m_estimate >= 0 && m_processed < m_total * 24 / 100)
    m_estimate = std::max(m_estimate, 2 * tick.ElapsedMs);
  if (m_estimate >= 0) {
    tick.RemainingMs = std::max<qint64>(m_estimate - tick.ElapsedMs, 0);
    tick.TotalNeededMs = m_estimate;
  }
  return tick;
}
