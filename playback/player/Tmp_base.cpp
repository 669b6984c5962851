#include "playback/player/Tmp_base.h"

#include "foundation/BusyGuard.h"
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
  EndCheck = new TMpEndTCheck(*this);
  EndCheck->SetEnabled(true);
  SetEngine(kEngineDirectShow);
}

Tmp_base::~Tmp_base() = default;

void Tmp_base::SetClock(TPlayerClock *clock) { m_clock = clock ? clock : m_ownClock.get(); }

QObject *Tmp_base::WaveMarkerSender() {
  static QObject marker;
  return &marker;
}

// Engine choice and opening.

void Tmp_base::SelectEngine(bool useRealMedia) {
  quint8 kind = kEngineDirectShow;
  if (useRealMedia && IsRealFamily)
    kind = kEngineRealMedia;
  else if (IsSwf)
    kind = kEngineFlash;
  else if (IsMp3)
    kind = kEngineBass;
  else if (IsDvd)
    kind = kEngineDvd;
  SetEngine(kind);
  if (Engine != kind && kind == kEngineRealMedia && m_host) m_host->SetRmEngineEnabled(false);
  if (OnWindowStep) OnWindowStep(Engine);
}

void Tmp_base::SetEngine(quint8 kind) {
  if (kind >= m_adapters.size()) kind = kEngineDirectShow;
  auto &slot = m_adapters[kind];
  if (!slot && m_factory) slot = m_factory(kind, *this);
  if (!slot && kind == kEngineDirectShow) slot = std::make_unique<Tmp_base_fun>(*this);
  if (!slot) {  // that engine cannot be created: play through DirectShow
    SetEngine(kEngineDirectShow);
    return;
  }
  Engine = kind;
  Current = slot.get();
}

qint32 Tmp_base::OpenFile(const QString &path) { return Current->OpenFile(path); }

void Tmp_base::OpenDvd(const QString &path) {
  if (Locked) return;
  IsDvd = true;
  IsSwf = false;
  IsRealFamily = false;
  SetEngine(kEngineDvd);
  if (OnWindowStep) OnWindowStep(Engine);
  Current->OpenFile(path);
}

void Tmp_base::Close() { Current->Stop(); }

void Tmp_base::ResetMediaInfo() {
  ColorKeyCache = kNoColorKey;
  DurationMs = -1;
  ResumeMarkMs = 0;
  Ready = false;
  ShowMarkMs = -1000;
  PlayFromMs = 0;
}

void Tmp_base::ResetAll() {
  FullScreen = false;
  FullScreenBeforeOpen = false;
  IsRmvb = false;
  IsRealFamily = false;
  IsRm = false;
  PendingStartMs = 0;
  ResetMediaInfo();
}

// Queries.

qint64 Tmp_base::GetDuration() {
  if (DurationMs < 0) {
    DurationMs = Current->GetDurationMs();
    // The RealMedia splitter reports about a second more than it plays.
    if (IsRm && DurationMs >= 0) {
      DurationMs -= 1000;
      if (DurationMs < 0) DurationMs = 500;
    }
  }
  Duration100ns = DurationMs * 10000;
  return DurationMs;
}

qint32 Tmp_base::GetPosition() { return Locked ? 0 : Current->GetPositionMs(); }

qint64 Tmp_base::GetPosition100ns() { return Locked ? 0 : Current->GetPosition100ns(); }

bool Tmp_base::IsPlaying() { return Current->IsPlaying(); }

bool Tmp_base::IsPaused() { return Current->IsPaused(); }

bool Tmp_base::IsDirectShow() const { return Engine == kEngineDirectShow; }

bool Tmp_base::IsRealMedia() const { return Engine == kEngineRealMedia; }

bool Tmp_base::IsFlash() const { return Engine == kEngineFlash; }

// Without an overlay on Linux no engine has a colour key, so the probe of the
// other engines' files is not needed: they keep "none" as well.
qint32 Tmp_base::GetColorKey() {
  if (Locked) return ColorKeyCache;
  ColorKeyCache = IsDirectShow() ? Current->GetColorKey() : kNoColorKey;
  return ColorKeyCache;
}

// Transport.

void Tmp_base::Pause() {
  if (Locked) return;
  if (m_host) m_host->SetTimerMainEnabled(false);
  EndCheck->SetEnabled(false);
  Current->Pause();
}

void Tmp_base::Play() {
  if (Locked) return;
  Current->Play();
  if (m_host) m_host->SetTimerMainEnabled(true);
  EndCheck->SetEnabled(true);
}

void Tmp_base::PauseByUser(QObject *sender) {
  if (Locked) return;
  Pause();
  if (m_host) m_host->SetPauseButton(sender, true);
}

void Tmp_base::PlayByUser(QObject *sender) {
  if (Locked) return;
  Play();
  if (m_host) m_host->SetPauseButton(sender, false);
}

void Tmp_base::TogglePause(QObject *sender) {
  if (m_host) m_host->WriteDebugLine(QStringLiteral("eee"));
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
  if (Locked) return;
  qint64 t = GetPosition() - RewindMs;
  if (t < 0) t = 1;
  SetResumeMark(static_cast<qint32>(t));
  m_clock->PumpMessages();
  GotoTime(true, sender, t, true, true);
}

void Tmp_base::JumpSentence(qint32 kind) {
  if (Locked) return;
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
  if (!Locked) Current->SetSpeed(thousandths);
}

void Tmp_base::SetFullScreen(bool on) {
  if (Locked) return;
  FullScreen = on;
  Current->SetFullScreen(on);
}

void Tmp_base::SetAspectRatio(qint32 mode) {
  if (!Locked) Current->SetAspectMode(mode);
}

qint32 Tmp_base::FlashAddStartOffset(qint32 ms) { return Current->AddStartOffset(ms); }

qint32 Tmp_base::FlashRemoveStartOffset(qint32 ms) { return Current->RemoveStartOffset(ms); }

// Seeking.

// Engines seek to key frames and report the new position late, so every seek
// is checked: paused, set, polled until it stands near the target, retried.
void Tmp_base::SetPositionsChecked(bool setCurrent, bool setStop, qint64 current, qint64 stop) {
  if (Locked) return;
  const bool wasPlaying = Current->IsPlaying();
  if (!IsDvd) Pause();
  WaitMs(50);
  if (Locked) return;
  if (current < 0) current = 3;
  const char *attempts[] = {"1_ ", "2_ ", "3_ "};
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) {
      if (IsDvd || !setCurrent || std::llabs(m_lastPolledMs - current) < kLandedMs) break;
    }
    Current->SetPositions(setCurrent ? 1 : 0, setStop ? 1 : 0, current, stop);
    if (IsDvd)
      m_lastPolledMs = Current->GetPositionMs();
    else
      PollUntilNear(current);
    LogSeek(attempts[attempt], current);
    if (Locked) return;
  }
  m_clock->Sleep(SettleMs);
  if (wasPlaying) Play();
}

void Tmp_base::PollUntilNear(qint64 target) {
  const qint64 start = m_clock->NowMs();
  for (;;) {
    m_lastPolledMs = Current->GetPositionMs();
    if (std::llabs(m_lastPolledMs - target) <= kLandedMs || Locked) return;
    if (m_clock->NowMs() - start >= kPollLimitMs) {
      m_clock->Sleep(1);
      return;
    }
    m_clock->Sleep(kPollStepMs);
    m_clock->PumpMessages();
  }
}

void Tmp_base::LogSeek(const char *attempt, qint64 target) {
  if (m_host)
    m_host->WriteDebugLine(QLatin1String(attempt) + QString::number(target) +
                           QStringLiteral(" ; ") + QString::number(m_lastPolledMs));
}

void Tmp_base::SetRepeatSection(qint32 a, qint32 b, qint32 repeats, qint32 pauseMs) {
  SectionA = a;
  SectionB = b;
  RepeatsLeft = repeats;
  PauseMs = pauseMs;
  SetSection(a, b);
}

void Tmp_base::SectionFromHereToEnd() {
  SetRepeatSection(GetPosition(), static_cast<qint32>(DurationMs), 1, 0);
}

void Tmp_base::GotoTime(bool play, QObject *sender, qint64 t, bool inSection, bool endWaveLoop) {
  if (Locked) return;
  SeekedMarker = true;
  if (endWaveLoop) SetWaveSelLoop(this, false, 1);
  if (!WaveLoop) GotoByMode(sender, t, inSection);
  if (m_host) m_host->iniAfterSlideUp();
  if (play) PlayByUser(sender);
  if (OnAfterGoto) OnAfterGoto(sender);
}

void Tmp_base::GotoByMode(QObject *sender, qint64 t, bool inSection) {
  switch (RepeatMode) {
    case kRepeatNormal:
      SetSection(t, DurationMs);
      break;
    case kRepeatAbKey:
    case kRepeatAb3Key:
      if (sender == WaveMarkerSender()) break;
      SeekTo(t);
      if (m_host) m_host->enterRepMode(RepeatMode, true);
      break;
    case kRepeatSentence:
      GotoInSentenceRepeat(t, inSection);
      break;
    case kRepeatPauseAtEnd:
      SetSection(t, m_nav ? m_nav->SentenceEndForSeek(static_cast<qint32>(t)) : DurationMs);
      break;
    default:
      if (m_host) m_host->enterRepMode(RepeatMode, true);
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
  if (!PauseAtLoopEnd || RepeatsLeft != 0 || !m_nav || !m_nav->NextRangeIfNearEnd(t32, a, b)) {
    SeekTo(t);
    return;
  }
  SectionA = a;
  SectionB = b;
  RepeatsLeft = RepeatCount;
  qint64 start = t;
  if (SkipNoDialog) {
    start = SectionA - RewindMs;
    if (start < 0) start = 1;
  }
  SetSection(start, SectionB);
}

void Tmp_base::GotoOffset(bool play, qint64 delta) {
  if (Locked) return;
  qint64 t = GetPosition() + delta;
  if (t < 0) t = 3;
  PlayFromMs = t;
  GotoTime(play, nullptr, t, false, true);
}

void Tmp_base::StepBy(bool forward, bool play) {
  if (Locked || !m_host) return;
  const qint64 step = m_host->GetStepMs();
  GotoOffset(play, forward ? step : -step);
}

// Presses alternate: A at the position and play on; B at the position and loop
// A-B without end; the old B as the new A and play on; and so on.
void Tmp_base::ABKeyPress() {
  if (RepeatMode != kRepeatAbKey || AbKeyState == -1) {
    AbKeyState = 0;
    RepeatMode = kRepeatAbKey;
    SectionB = GetPosition();
  } else {
    AbKeyState = (AbKeyState + 1) % 2;
  }
  if (AbKeyState == 0) {
    SectionA = SectionB;
    SectionB = static_cast<qint32>(DurationMs);
    SetRepeatSection(SectionA, SectionB, 1, 0);
  } else {
    SectionB = GetPosition();
    SetRepeatSection(SectionA, SectionB, kEndlessRepeats, 0);
  }
}

// Three presses in a cycle: A here and play on, B here and loop A-B, A here again.
void Tmp_base::AB3StepKeyPress() {
  if (RepeatMode != kRepeatAb3Key || Ab3KeyState == -1) {
    Ab3KeyState = RepeatMode != kRepeatAb3Key ? 0 : 2;
    RepeatMode = kRepeatAb3Key;
    SectionB = GetPosition();
  } else {
    Ab3KeyState = (Ab3KeyState + 1) % 3;
  }
  if (Ab3KeyState == 1) {
    SectionB = GetPosition();
    SetRepeatSection(SectionA, SectionB, kEndlessRepeats, 0);
  } else {
    SectionFromHereToEnd();
  }
}

void Tmp_base::SetWaveSelLoop(QObject *sender, bool on, quint8 value) {
  if (Locked) return;
  WaveLoop = on;
  if (OnWaveLoopChanged) OnWaveLoopChanged(sender, value);
}

void Tmp_base::SetLocked(bool on) {
  Locked = on;
  EndCheck->EndCheckLocked = on;
}

void Tmp_base::RecordStop(qint32 stopFlags, qint64 stop) {
  if (stopFlags == 1) {
    StopMs = static_cast<qint32>(stop);
  } else if (stopFlags == 2) {
    StopMs = static_cast<qint32>(Current->GetPositionMs() + stop);
  } else {
    return;
  }
  Stop100ns = qint64(StopMs) * 10000;
}

void Tmp_base::WaitMs(qint32 ms) {
  if (ms <= 0) return;
  const qint64 start = m_clock->NowMs();
  while (m_clock->NowMs() - start < ms) {
    m_clock->Sleep(1);
    if (Locked) return;
    m_clock->PumpMessages();
  }
}
