#pragma once

#include <QString>

// The time estimate of a waveform generation. Decoders report their first
// percents slowly and unevenly, so early on the estimate works from a
// position that runs ahead of the processed time, and is kept from promising
// too little. Times in ms; the clock is passed in.
class TGenerationEstimate {
 public:
  void Start(qint64 totalMs, qint64 nowMs);
  // The processed media time; gives the position the estimate works from.
  qint64 SetProcessed(qint64 processedMs);
  qint64 Processed() const { return m_processed; }
  qint64 Shown() const { return m_shown; }
  qint64 TotalMs() const { return m_total; }

  // One tick of the 1 s estimate timer: the elapsed time, the remaining time
  // (-1 without an estimate yet) and the estimated total (-1 likewise).
  struct Tick {
    qint64 ElapsedMs = 0;
    qint64 RemainingMs = -1;
    qint64 TotalNeededMs = -1;
  };
  Tick OnTimer(qint64 nowMs);

 private:
  qint64 m_total = 0;
  qint64 m_p4 = 0;
  qint64 m_p30 = 0;
  qint64 m_startMs = 0;
  qint64 m_processed = 0;
  qint64 m_shown = 0;
  int m_ticks = 0;
  qint64 m_lastWork = 0;
  qint64 m_lastComputeMs = 0;
  qint64 m_estimate = -1;
};
