/*
 * Plays media through one of several engine adapters and adds what they share: stopping and
 * reopening, checked seeks, repeat sections and the input lock. A jump goes through GotoTime,
 * which lets the repeat mode choose the section and then starts play if asked. Seeks pump messages
 * while they wait, so other commands can arrive in the middle; that is why the lock is tested
 * again after waiting. A user's stop keeps its position in m_stoppedAtMs, and the next play or
 * seek first reopens the file there.
 */
#include "playback/player/Tmp_base.h"

#include "foundation/BusyGuard.h"
#include "foundation/QzMessageBox.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"
#include "playback/player/IMainTimer.h"
#include "playback/player/IPlayerHost.h"
#include "playback/player/ISentenceNav.h"
#include "playback/player/TMpEndTCheck.h"
#include "playback/player/TPlayerClock.h"
#include "playback/player/Tmp_base_fun.h"

#include <QString>

#include <cstdlib>

namespace {

constexpr qint32 kLandedMs = 50;      // a seek within this of its target has landed
constexpr qint32 kPollLimitMs = 100;  // longest poll for one seek attempt
constexpr qint32 kPollStepMs = 3;

}  // namespace

Tmp_base::Tmp_base(AdapterFactory factory, QObject *parent)
    : QObject(parent), m_factory(std::move(factory)) {
  m_ownClock = std::make_unique<TPlayerClock>();
  m_clock = m_ownClock.get();
  m_endCheck = new TMpEndTCheck(*this);
  m_endCheck->SetEnabled(true);
  // The engine comes last because the factory is handed this object, whose clock and end check
  // then exist.
  SetEngine(kEngineDirectShow);
}

Tmp_base::~Tmp_base() = default;

// Null brings back the player's own clock. A clock passed in is not owned and must outlive its use
// here.
void Tmp_base::SetClock(TPlayerClock *clock) { m_clock = clock ? clock : m_ownClock.get(); }

// Only the object's address matters: GotoByMode compares the sender with it and then leaves an A-B
// section as it is.
QObject *Tmp_base::WaveMarkerSender() {
  static QObject marker;
  return &marker;
}

// Engine choice and opening.

void Tmp_base::SelectEngine(bool useRealMedia) {
  quint8 kind = kEngineDirectShow;
  // The order decides when several flags are set. A Real file without the RealMedia wish, and with
  // no other flag set, stays with DirectShow.
  if (useRealMedia && m_kind.IsRealFamily)
    kind = kEngineRealMedia;
  else if (m_kind.IsSwf)
    kind = kEngineFlash;
  else if (m_kind.IsMp3)
    kind = kEngineBass;
  else if (m_kind.IsDvd)
    kind = kEngineDvd;
  SetEngine(kind);
  // SetEngine may have fallen back to DirectShow, so m_engine, not kind, tells which engine was
  // really chosen.
  if (m_engine != kind && kind == kEngineRealMedia && m_host) m_host->SetRmEngineEnabled(false);
  if (OnWindowStep) OnWindowStep(m_engine);
}

void Tmp_base::SetEngine(quint8 kind) {
  if (kind >= m_adapters.size()) kind = kEngineDirectShow;
  // An adapter is made when its engine is first chosen and stays in its slot, so switching back
  // reuses it.
  auto &slot = m_adapters[kind];
  if (!slot && m_factory) slot = m_factory(kind, *this);
  // This built-in adapter ends the fallback below: the DirectShow slot is filled after it, so the
  // recursive call goes one level deep.
  if (!slot && kind == kEngineDirectShow) slot = std::make_unique<Tmp_base_fun>(*this);
  if (!slot) {  // that engine cannot be created: play through DirectShow
    SetEngine(kEngineDirectShow);
    return;
  }
  m_engine = kind;
  m_current = slot.get();
}

qint32 Tmp_base::OpenFile(const QString &path) {
  m_stoppedAtMs = -1;
  return m_current->OpenFile(path);
}

void Tmp_base::OpenDvd(const QString &path) {
  if (m_locked) return;
  m_kind.IsDvd = true;
  m_kind.IsSwf = false;
  m_kind.IsRealFamily = false;
  SetEngine(kEngineDvd);
  if (OnWindowStep) OnWindowStep(m_engine);
  m_current->OpenFile(path);
}

void Tmp_base::Close() {
  m_stoppedAtMs = -1;
  m_current->Stop();
}

void Tmp_base::StopByUser(QObject *sender) {
  if (m_locked || Stopped()) return;
  // Media that is not ready has no position worth keeping, so it is closed and does not count as
  // stopped.
  if (!m_open.Ready()) {
    Close();
    return;
  }
  // Must be read before Stop, after which the engine no longer holds the file and ReopenStopped
  // has to open it again.
  const qint32 at = GetPosition();
  PauseByUser(sender);
  m_current->Stop();
  m_stoppedAtMs = at;
  m_marks.PlayFromMs = at;  // the Play button starts there
}

// The file may have gone since the stop: the learner is told, and the
// player stays stopped where it was.
bool Tmp_base::ReopenStopped() {
  if (!Stopped()) return true;
  const qint32 at = m_stoppedAtMs;
  // Cleared before the open so that position queries made meanwhile reach the engine; a failed
  // open puts it back.
  m_stoppedAtMs = -1;
  if (m_current->OpenFile(m_open.FileName) < 0) {
    m_stoppedAtMs = at;
    QzMessageBox(UiText("FmSvPlayer_Main", "Text_CantPlayAgain",
                        QStringLiteral("The lesson can't be played again:")) +
                 QStringLiteral("\r\n") + m_open.FileName);
    return false;
  }
  m_current->SetSpeed(m_speed);
  // Paused before the seek, with 1 for an absolute position and 0 to leave the stop alone.
  // Starting play is left to the caller.
  m_current->Pause();
  m_current->SetPositions(1, 0, at, 0);
  return true;
}

void Tmp_base::ResetMediaInfo() {
  m_open.ColorKeyCache = kNoColorKey;
  // -1 means unknown: GetDuration asks the engine again, and the end check sees no media end until
  // the length is known.
  m_open.DurationMs = -1;
  m_marks.ResumeMarkMs = 0;
  m_marks.PlayFromMs = 0;
}

void Tmp_base::ResetAll() {
  m_screen.FullScreen = false;
  m_screen.FullScreenBeforeOpen = false;
  m_kind.IsRmvb = false;
  m_kind.IsRealFamily = false;
  m_kind.IsRm = false;
  m_open.PendingStartMs = 0;
  ResetMediaInfo();
}

// Queries.

qint64 Tmp_base::GetDuration() {
  // A known length is cached, so the second below is taken off only once; a negative answer is
  // asked for again at the next call.
  if (m_open.DurationMs < 0) {
    m_open.DurationMs = m_current->GetDurationMs();
    // The RealMedia splitter reports about a second more than it plays.
    if (m_kind.IsRm && m_open.DurationMs >= 0) {
      m_open.DurationMs -= 1000;
      // 5000 ms becomes 4000, but 600 would become -400 and read as unknown, so it is set to 500.
      if (m_open.DurationMs < 0) m_open.DurationMs = 500;
    }
  }
  m_open.Duration100ns = m_open.DurationMs * 10000;
  return m_open.DurationMs;
}

qint32 Tmp_base::GetPosition() {
  // The engine is not asked while locked; this 0 does not mean the start of the media.
  if (m_locked) return 0;
  return Stopped() ? m_stoppedAtMs : m_current->GetPositionMs();
}

qint64 Tmp_base::GetPosition100ns() {
  if (m_locked) return 0;
  return Stopped() ? qint64(m_stoppedAtMs) * 10000 : m_current->GetPosition100ns();
}

bool Tmp_base::IsPlaying() { return !Stopped() && m_current->IsPlaying(); }

// Stopped counts as paused, so the pause key plays on from there.
bool Tmp_base::IsPaused() { return Stopped() || m_current->IsPaused(); }

bool Tmp_base::IsDirectShow() const { return m_engine == kEngineDirectShow; }

bool Tmp_base::IsRealMedia() const { return m_engine == kEngineRealMedia; }

bool Tmp_base::IsFlash() const { return m_engine == kEngineFlash; }

// Without an overlay on Linux no engine has a colour key, so the probe of the
// other engines' files is not needed: they keep "none" as well.
qint32 Tmp_base::GetColorKey() {
  if (m_locked) return m_open.ColorKeyCache;
  m_open.ColorKeyCache = IsDirectShow() ? m_current->GetColorKey() : kNoColorKey;
  return m_open.ColorKeyCache;
}

// Transport.

void Tmp_base::Pause() {
  if (m_locked) return;
  // The main timer and the end check go off before the engine pauses, and Play turns them on after
  // the engine has started. During a checked seek this also keeps a jump past the stop from
  // counting as a section end.
  if (m_mainTimer) m_mainTimer->SetTimerMainEnabled(false);
  m_endCheck->SetEnabled(false);
  m_current->Pause();
}

void Tmp_base::Play() {
  // If the file can't be reopened, the player stays stopped and the timers are left as they were.
  if (m_locked || !ReopenStopped()) return;
  m_current->Play();
  if (m_mainTimer) m_mainTimer->SetTimerMainEnabled(true);
  m_endCheck->SetEnabled(true);
}

void Tmp_base::PauseByUser(QObject *sender) {
  if (m_locked) return;
  Pause();
  if (m_host) m_host->SetPauseButton(sender, true);
}

void Tmp_base::PlayByUser(QObject *sender) {
  if (m_locked) return;
  Play();
  if (m_host) m_host->SetPauseButton(sender, false);
}

void Tmp_base::TogglePause(QObject *sender) {
  WriteDebugLine(QStringLiteral("eee"));
  // The message pump below can deliver the next key press, which would otherwise toggle again
  // inside this call.
  BusyGuard busy(m_togglePauseBusy);
  if (!busy) return;
  if (IsPaused()) {
    ResumeWithRewind(sender);
    m_clock->PumpMessages();
  } else {
    PauseByUser(sender);
  }
}

void Tmp_base::ResumeWithRewind(QObject *sender) {
  if (m_locked) return;
  // With a rewind of 300 ms, a pause at 1200 resumes at 900; one at 200 gives -100 and resumes at
  // 1.
  qint64 t = GetPosition() - m_repeatState.RewindMs;
  if (t < 0) t = 1;
  SetResumeMark(static_cast<qint32>(t));
  m_clock->PumpMessages();
  GotoTime(true, sender, t, true, true);
}

// Kind 0 is the next sentence, 1 the previous one and 2 the pause toggle. Without a subtitle bar,
// 0 and 1 do nothing.
void Tmp_base::JumpSentence(qint32 kind) {
  if (m_locked) return;
  BusyGuard busy(m_jumpSentenceBusy);
  if (!busy) return;
  if (kind == 2)
    TogglePause(nullptr);
  else if (m_nav && kind == 0)
    m_nav->btnDlgNextClick(nullptr);
  else if (m_nav && kind == 1)
    m_nav->btnDlgPreClick(nullptr);
}

void Tmp_base::SetSpeed(qint32 thousandths) {
  if (m_locked) return;
  // Kept because ReopenStopped has to give it to the reopened engine.
  m_speed = thousandths;
  m_current->SetSpeed(thousandths);
}

// The flag follows the full-screen switch even while locked.
void Tmp_base::SetFullScreen(bool on) {
  m_screen.FullScreen = on;
  if (m_locked) return;
  m_current->SetFullScreen(on);
}

void Tmp_base::SetAspectRatio(qint32 mode) {
  if (!m_locked) m_current->SetAspectMode(mode);
}

qint32 Tmp_base::FlashAddStartOffset(qint32 ms) { return m_current->AddStartOffset(ms); }

qint32 Tmp_base::FlashRemoveStartOffset(qint32 ms) { return m_current->RemoveStartOffset(ms); }

// Seeking.

// Engines seek to key frames and report the new position late, so every seek
// is checked: paused, set, polled until it stands near the target, retried.
void Tmp_base::SetPositionsChecked(bool setCurrent, bool setStop, qint64 current, qint64 stop) {
  if (m_locked || !ReopenStopped()) return;
  // Read before Pause, which would make it false; it decides whether play goes on after the seek.
  const bool wasPlaying = m_current->IsPlaying();
  if (!m_kind.IsDvd) Pause();
  WaitMs(50);
  // The wait pumps messages, so the lock may have been set since the first test.
  if (m_locked) return;
  if (current < 0) current = 3;
  const char *attempts[] = {"1_ ", "2_ ", "3_ "};
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) {
      // DVDs and calls that set only the stop get a single attempt. For a target of 10000, a last
      // reading of 9980 ends the loop, while 9900 sets the position again, up to three times in
      // all.
      if (m_kind.IsDvd || !setCurrent || std::llabs(m_lastPolledMs - current) < kLandedMs) break;
    }
    m_current->SetPositions(setCurrent ? 1 : 0, setStop ? 1 : 0, current, stop);
    if (m_kind.IsDvd)
      m_lastPolledMs = m_current->GetPositionMs();
    else
      PollUntilNear(current);
    LogSeek(attempts[attempt], current);
    if (m_locked) return;
  }
  m_clock->Sleep(m_settleMs);
  if (wasPlaying) Play();
}

// The last reading stays in m_lastPolledMs for the retry test and the log. Reaching the time limit
// is not reported; only that reading shows how far off the seek is.
void Tmp_base::PollUntilNear(qint64 target) {
  const qint64 start = m_clock->NowMs();
  for (;;) {
    m_lastPolledMs = m_current->GetPositionMs();
    if (std::llabs(m_lastPolledMs - target) <= kLandedMs || m_locked) return;
    if (m_clock->NowMs() - start >= kPollLimitMs) {
      m_clock->Sleep(1);
      return;
    }
    m_clock->Sleep(kPollStepMs);
    m_clock->PumpMessages();
  }
}

void Tmp_base::LogSeek(const char *attempt, qint64 target) {
  WriteDebugLine(QLatin1String(attempt) + QString::number(target) + QStringLiteral(" ; ") +
                 QString::number(m_lastPolledMs));
}

// Changes the repeat state without touching the play range, so GotoInSentenceRepeat can move to
// the next sentence and still pick its own start.
void Tmp_base::SetRepeatRange(qint32 a, qint32 b, qint32 repeats) {
  m_repeatState.SectionA = a;
  m_repeatState.SectionB = b;
  m_repeatState.RepeatsLeft = repeats;
}

void Tmp_base::SetRepeatSection(qint32 a, qint32 b, qint32 repeats, qint32 pauseMs) {
  SetRepeatRange(a, b, repeats);
  m_repeatState.PauseMs = pauseMs;
  SetSection(a, b);
}

void Tmp_base::SectionFromHereToEnd() {
  SetRepeatSection(GetPosition(), static_cast<qint32>(m_open.DurationMs), 1, 0);
}

void Tmp_base::GotoTime(bool play, QObject *sender, qint64 t, bool inSection, bool endWaveLoop) {
  if (m_locked) return;
  m_marks.SeekedMarker = true;
  // The wave loop has to end first, because the next line skips the seek while a loop is on. With
  // endWaveLoop false, a running loop keeps its section and only the views and the play state
  // follow.
  if (endWaveLoop) SetWaveSelLoop(this, false, 1);
  if (!m_repeatState.WaveLoop) GotoByMode(sender, t, inSection);
  if (m_host) m_host->iniAfterSlideUp();
  if (play) PlayByUser(sender);
  if (OnAfterGoto) OnAfterGoto(sender);
}

void Tmp_base::GotoByMode(QObject *sender, qint64 t, bool inSection) {
  switch (m_repeatState.RepeatMode) {
    case kRepeatNormal:
      SetSection(t, m_open.DurationMs);
      break;
    case kRepeatAbKey:
    case kRepeatAb3Key:
      if (sender == WaveMarkerSender()) break;
      SeekTo(t);
      if (m_host) m_host->enterRepMode(m_repeatState.RepeatMode, true);
      break;
    case kRepeatSentence:
      GotoInSentenceRepeat(t, inSection);
      break;
    case kRepeatPauseAtEnd:
      SetSection(t, m_nav ? m_nav->SentenceEndForSeek(static_cast<qint32>(t)) : m_open.DurationMs);
      break;
    default:
      if (m_host) m_host->enterRepMode(m_repeatState.RepeatMode, true);
      break;
  }
}

void Tmp_base::GotoInSentenceRepeat(qint64 t, bool inSection) {
  const qint32 t32 = static_cast<qint32>(t);
  if (!inSection) {
    if (m_nav)
      m_nav->RepeatFromPosition(t32);
    else
      SeekTo(t);
    return;
  }
  // A resume right at the end of a sentence whose plays are over goes on with
  // the next sentence instead of replaying the last bit of this one.
  qint32 a = 0;
  qint32 b = 0;
  // If one condition fails, this is a plain seek. The range call stands last because it fills a
  // and b, which are needed only when the sentence really changes.
  if (!m_repeatState.PauseAtLoopEnd || m_repeatState.RepeatsLeft != 0 || !m_nav ||
      !m_nav->NextRangeIfNearEnd(t32, a, b)) {
    SeekTo(t);
    return;
  }
  SetRepeatRange(a, b, m_repeatState.RepeatCount);
  qint64 start = t;
  if (m_repeatState.SkipNoDialog) {
    // SectionA is already the next sentence here, so the gap before it is skipped: a start of 5000
    // with a rewind of 300 plays from 4700. Without SkipNoDialog play starts at t and the gap is
    // heard.
    start = m_repeatState.SectionA - m_repeatState.RewindMs;
    if (start < 0) start = 1;
  }
  SetSection(start, m_repeatState.SectionB);
}

void Tmp_base::GotoOffset(bool play, qint64 delta) {
  if (m_locked) return;
  qint64 t = GetPosition() + delta;
  // Going back 5000 ms from position 2000 lands at 3 instead of -3000.
  if (t < 0) t = 3;
  m_marks.PlayFromMs = t;
  GotoTime(play, nullptr, t, false, true);
}

void Tmp_base::StepBy(bool forward, bool play) {
  if (m_locked || !m_host) return;
  const qint64 step = m_host->GetStepMs();
  GotoOffset(play, forward ? step : -step);
}

// Presses alternate: A at the position and play on; B at the position and loop
// A-B without end; the old B as the new A and play on; and so on.
void Tmp_base::ABKeyPress(bool restart) {
  if (restart) m_repeatState.AbKeyState = -1;
  if (m_repeatState.RepeatMode != kRepeatAbKey || m_repeatState.AbKeyState == -1) {
    m_repeatState.AbKeyState = 0;
    m_repeatState.RepeatMode = kRepeatAbKey;
    // Stored in B because the branch for state 0 takes its A from B, on this first press as on
    // later ones.
    m_repeatState.SectionB = GetPosition();
  } else {
    m_repeatState.AbKeyState = (m_repeatState.AbKeyState + 1) % 2;
  }
  // With presses at 1000, 4000 and 9000 in media of 60000 ms, the sections are 1000-60000 once,
  // 1000-4000 without end, and 4000-60000 once. The third press uses the old B, not its own
  // position.
  if (m_repeatState.AbKeyState == 0) {
    m_repeatState.SectionA = m_repeatState.SectionB;
    m_repeatState.SectionB = static_cast<qint32>(m_open.DurationMs);
    SetRepeatSection(m_repeatState.SectionA, m_repeatState.SectionB, 1, 0);
  } else {
    m_repeatState.SectionB = GetPosition();
    SetRepeatSection(m_repeatState.SectionA, m_repeatState.SectionB, kEndlessRepeats, 0);
  }
}

// Three presses in a cycle: A here and play on, B here and loop A-B, A here again.
void Tmp_base::AB3StepKeyPress(bool restart) {
  if (restart) m_repeatState.Ab3KeyState = -1;
  if (m_repeatState.RepeatMode != kRepeatAb3Key || m_repeatState.Ab3KeyState == -1) {
    // Coming from another mode starts at 0, so the next press sets B. A restart within this mode
    // starts at 2, so the next press sets A once more and the one after it sets B.
    m_repeatState.Ab3KeyState = m_repeatState.RepeatMode != kRepeatAb3Key ? 0 : 2;
    m_repeatState.RepeatMode = kRepeatAb3Key;
    m_repeatState.SectionB = GetPosition();
  } else {
    m_repeatState.Ab3KeyState = (m_repeatState.Ab3KeyState + 1) % 3;
  }
  // Only state 1 closes a loop; states 0 and 2 both play once from the position to the media end.
  if (m_repeatState.Ab3KeyState == 1) {
    m_repeatState.SectionB = GetPosition();
    SetRepeatSection(m_repeatState.SectionA, m_repeatState.SectionB, kEndlessRepeats, 0);
  } else {
    SectionFromHereToEnd();
  }
}

void Tmp_base::SetWaveLoopRange(qint32 startMs, qint32 endMs) {
  m_repeatState.WaveLoopStart = startMs;
  m_repeatState.WaveLoopEnd = endMs;
}

void Tmp_base::SetWaveSelLoop(QObject *sender, bool on, quint8 value) {
  if (m_locked) return;
  m_repeatState.WaveLoop = on;
  if (OnWaveLoopChanged) OnWaveLoopChanged(sender, value);
}

void Tmp_base::SetLocked(bool on) {
  m_locked = on;
  // The end check tests its own copy of the lock, so the two flags must change together.
  m_endCheck->SetLocked(on);
}

// Flag 1 takes stop as absolute, 2 as an offset from the position: at 8000 with a stop of 2500 the
// mark is 10500 ms. Flag 0 keeps the old marks.
void Tmp_base::RecordStop(qint32 stopFlags, qint64 stop) {
  if (stopFlags == 1) {
    m_marks.StopMs = static_cast<qint32>(stop);
  } else if (stopFlags == 2) {
    m_marks.StopMs = static_cast<qint32>(m_current->GetPositionMs() + stop);
  } else {
    return;
  }
  // Derived from the ms mark so that the end check finds the same stop in either unit.
  m_marks.Stop100ns = qint64(m_marks.StopMs) * 10000;
}

// Returns early once the player is locked, so a caller must test the lock before going on, as
// SetPositionsChecked does. Zero or less returns without pumping.
void Tmp_base::WaitMs(qint32 ms) {
  if (ms <= 0) return;
  const qint64 start = m_clock->NowMs();
  while (m_clock->NowMs() - start < ms) {
    m_clock->Sleep(1);
    if (m_locked) return;
    m_clock->PumpMessages();
  }
}
