/*
 * Runs a real player against a fake engine, sentence bar and host on virtual time, so timing tests
 * are exact and need no waiting. The clock moves only through Sleep; pumping messages then runs
 * the due actions and the player's watchdog, and the engine works out its position from the same
 * clock. Engine and bar write what happens to one shared log, which tests read in order.
 */
#include "PlayerFakes.h"

#include "playback/player/TMpEndTCheck.h"

#include <algorithm>

void FakeClock::PumpMessages() {
  while (!actions.empty() && actions.begin()->first <= now) {
    auto fn = std::move(actions.begin()->second);
    // The action leaves the map before it runs, because it may pump messages itself and would
    // otherwise be started again.
    actions.erase(actions.begin());
    fn();
  }
  if (player && player->EndCheck().Enabled() && now - lastTick >= 10) {
    // Stored before the tick, so a pump nested inside OnTick at the same moment does not tick
    // twice.
    lastTick = now;
    player->EndCheck().OnTick();
  }
}

void FakeClock::RunUntil(qint64 untilMs) {
  while (now < untilMs) {
    Sleep(1);
    PumpMessages();
  }
}

qint64 FakeEngine::GetDurationMs() {
  ++calls;
  ++durationAsked;
  return durationMs;
}

qint32 FakeEngine::GetPositionMs() {
  ++calls;
  // The position is the base plus the time played since: base 1000, started at 200, now 700 gives
  // 1500. From the duration on it stays at the duration.
  const qint64 pos = m_base + (m_playing ? m_clock.NowMs() - m_since : 0);
  if (pos < durationMs) return static_cast<qint32>(pos);
  if (m_pausedAtEnd) {  // the stream stopped by itself
    m_playing = false;
    m_base = durationMs;
  }
  return static_cast<qint32>(durationMs);
}

void FakeEngine::SeekMs(qint64 ms) { LandAt(ms); }

qint32 FakeEngine::SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current,
                                qint64 stop) {
  ++calls;
  if (m_commonRule) return SetPositionsBySeek(currentFlags, stopFlags, current, stop);
  m_owner.RecordStop(stopFlags, stop);
  // Only flag 1 moves the position; with other flags just the stop time is recorded.
  if (currentFlags == 1) LandAt(current);
  return 0;
}

void FakeEngine::LandAt(qint64 target) {
  qint64 error = 0;
  // Errors are used up from the front: with {-40, 15} two seeks to 5000 land at 4960 and 5015, and
  // later ones at 5000. The log shows the target, not the landing point.
  if (!seekErrors.empty()) {
    error = seekErrors.front();
    seekErrors.erase(seekErrors.begin());
  }
  m_base = target + error;
  m_since = m_clock.NowMs();
  m_log << QStringLiteral("%1 seek %2").arg(Now()).arg(target);
}

void FakeEngine::Pause() {
  ++calls;
  // The position is read while the engine still counts as playing, otherwise the time since Play
  // would be lost. This read adds to calls as well, so one Pause counts as 2.
  m_base = GetPositionMs();
  m_since = m_clock.NowMs();
  if (m_playing) m_log << QStringLiteral("%1 pause at %2").arg(Now()).arg(m_base);
  m_playing = false;
}

void FakeEngine::Play() {
  ++calls;
  // Going on would reset m_since without moving m_base, and the position would jump back to where
  // play began.
  if (m_playing) return;
  m_log << QStringLiteral("%1 play from %2").arg(Now()).arg(m_base);
  m_since = m_clock.NowMs();
  m_playing = true;
}

void FakeEngine::ReleaseStopHold() {
  ++calls;
  m_log << QStringLiteral("%1 release hold at %2").arg(Now()).arg(GetPositionMs());
}

// Gives the last sentence that has started by t, or -1 before the first, so a gap belongs to the
// sentence before it. With rows 1000-2000 and 3000-4000, 2500 gives 0 and 500 gives -1. Rows must
// be sorted by start.
int FakeSentenceBar::IndexAtTime(qint32 t) const {
  int r = -1;
  for (size_t i = 0; i < rows.size() && rows[i].start <= t; ++i) r = static_cast<int>(i);
  return r;
}

void FakeSentenceBar::RepeatFromPosition(qint32 t) {
  Tmp_base &p = m_player;
  const int r = IndexAtTime(t);
  // In a gap or before the first sentence the next one becomes the range, but play starts at t, so
  // the rest of the gap is heard. After the last sentence a 1 ms range just before the end stands
  // in, played once.
  if (r == -1 || rows[r].end < t) {
    if (r + 1 < static_cast<int>(rows.size()))
      p.SetRepeatRange(rows[r + 1].start, rows[r + 1].end, p.Repeat().RepeatCount);
    else
      p.SetRepeatRange(static_cast<qint32>(p.Open().DurationMs - 3),
                       static_cast<qint32>(p.Open().DurationMs - 2), 1);
    p.SetStopTime(p.Repeat().SectionB);
    p.SeekTo(t);
    return;
  }
  p.SetRepeatSection(rows[r].start, rows[r].end, p.Repeat().RepeatCount, p.Repeat().PauseMs);
}

bool FakeSentenceBar::NextRangeIfNearEnd(qint32 t, qint32 &a, qint32 &b) {
  const int r = std::max(IndexAtTime(t), 0);
  // With RewindMs 300 the limit is 400 ms: in a sentence ending at 2000, 1600 is still too early
  // and 1601 counts as near the end. On false, a and b stay untouched. There must be at least one
  // row.
  if (rows[r].end - t >= m_player.Repeat().RewindMs + 100) return false;
  if (r + 1 < static_cast<int>(rows.size())) {
    a = rows[r + 1].start - 1;
    b = rows[r + 1].end - 1;
  } else {
    a = static_cast<qint32>(m_player.Open().DurationMs - 3);
    b = t + 1;
  }
  return true;
}

qint32 FakeSentenceBar::SentenceEndForSeek(qint32 t) {
  int r = std::max(IndexAtTime(t), 0);
  // Uses the same limit as NextRangeIfNearEnd: a seek too close to a sentence's end stops at the
  // end of the next one, or at the file's end after the last.
  if (rows[r].end - t < m_player.Repeat().RewindMs + 100) ++r;
  return r < static_cast<int>(rows.size()) ? rows[r].end - 1
                                           : static_cast<qint32>(m_player.Open().DurationMs);
}

void FakeSentenceBar::JumpSentence(qint32 t, qint32 n) {
  Tmp_base &p = m_player;
  const int r = IndexAtTime(t);
  // Before the first sentence r is -1, so a jump by 1 lands on sentence 0; jumps further back are
  // held at 0.
  const int h = std::max(r + n, 0);
  m_log << QStringLiteral("jump to sentence %1").arg(h);
  qint32 count = p.Repeat().RepeatCount;
  qint32 a = 0;
  qint32 b = 0;
  qint32 gapStart = 0;
  // Past the last sentence, the rest of the file is played once.
  if (h >= static_cast<int>(rows.size())) {
    count = 1;
    a = t + 1;
    b = static_cast<qint32>(p.Open().DurationMs);
    gapStart = t + 1;
  } else {
    a = rows[h].start;
    b = rows[h].end;
    gapStart = r >= 0 ? rows[r].end + 1 : a;
  }
  p.SetRepeatRange(a, b, count);
  // The repeat range above keeps the sentence itself; only the section played now starts earlier.
  // Jumping from 1000-2000 to 3000-4000 starts at 2001, so the gap is heard unless SkipNoDialog is
  // set.
  if (!p.Repeat().SkipNoDialog) a = gapStart;
  p.Pause();
  p.SetSection(a, b);
  p.PlayByUser(nullptr);
}

void FakeSentenceBar::StopAtSentenceEnd(bool play) {
  m_log << "stop at sentence end";
  m_player.SetStopTime(SentenceEndForSeek(m_player.GetPosition()));
  if (play) m_player.Play();
}

PlayerRig::PlayerRig(bool commonRule, std::vector<quint8> unavailable) {
  player = std::make_unique<Tmp_base>(
      [this, commonRule, unavailable](quint8 kind,
                                      Tmp_base &owner) -> std::unique_ptr<Tmp_base_fun> {
        if (std::find(unavailable.begin(), unavailable.end(), kind) != unavailable.end())
          return nullptr;
        auto made = std::make_unique<FakeEngine>(owner, clock, log, commonRule);
        // The player owns the engine; the rig keeps a plain pointer, valid only while the player
        // keeps that engine.
        engines[kind] = made.get();
        if (kind == kEngineDirectShow) engine = made.get();
        return made;
      });
  clock.player = player.get();
  player->SetClock(&clock);
  host = std::make_unique<FakeHost>(log);
  bar = std::make_unique<FakeSentenceBar>(*player, log);
  repeat = std::make_unique<FakeRepeatHandler>(log);
  host->Attach(*player);
  player->SetSentenceNav(bar.get());
  player->SetRepeatHandler(repeat.get());
}

void PlayerRig::OpenReady() {
  player->GetDuration();
  player->SetOpenPhase(TOpenPhase::Ready);
  // With the watchdog off, pumping messages does not tick it until it is enabled again.
  player->EndCheck().SetEnabled(false);
}

QStringList PlayerRig::Events(const QString &what) const {
  QStringList out;
  for (const QString &line : log)
    if (line.contains(what)) out << line;
  return out;
}
