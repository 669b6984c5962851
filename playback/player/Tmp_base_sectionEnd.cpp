// The end-of-section step of Tmp_base: what happens at the end of a section or
// of the media, by repeat mode.
#include "playback/player/Tmp_base.h"

#include "foundation/BusyGuard.h"
#include "playback/player/IMainTimer.h"
#include "playback/player/IPlayerHost.h"
#include "playback/player/IRepeatHandler.h"
#include "playback/player/ISentenceNav.h"
#include "playback/player/TPlayerClock.h"
#include "playback/player/Tmp_base_fun.h"
#include "playback/player/TwaitCheck_repSent.h"

#include <algorithm>

namespace {

constexpr qint32 kRewindWaitMs = 1500;
constexpr qint32 kRewindWaitFollowReadMs = 3000;
constexpr qint32 kMainTimerIdleMs = 3000;
constexpr qint32 kFollowReadPlaysStop = 100;  // a counter this high ends the replays

}  // namespace

void Tmp_base::OnSectionEnd(qint32 endValue) {
  if (m_locked) return;
  if (m_repeatState.FollowReadActive) {
    OnSectionEndFollowRead(endValue);
    return;
  }
  BusyGuard busy(SectionEndBusy);
  if (!busy) return;
  if (m_repeatState.WaveLoop) {
    LoopWaveSelection();
    return;
  }
  switch (m_repeatState.RepeatMode) {
    case kRepeatPauseAtEnd:
      SyncWithMainTimer();
      if (AtMediaEndAutoRewind(endValue, kRewindWaitMs)) {
        if (m_nav) m_nav->StopAtSentenceEnd(true);
        WaitThenPlay();
      } else {
        PauseByUser(nullptr);
      }
      break;
    case kRepeatAbKey:
      EndInAbMode(endValue, m_repeatState.AbKeyState, false);
      break;
    case kRepeatAb3Key:
      EndInAbMode(endValue, m_repeatState.Ab3KeyState, true);
      break;
    case kRepeatSentence:
      EndInSentenceRepeat(endValue);
      break;
    default:
      AtMediaEndAutoRewind(endValue, kRewindWaitMs);
      break;
  }
  PlayOnPastStop();
}

void Tmp_base::LoopWaveSelection() {
  m_clock->Sleep(2);
  Pause();
  SyncWithMainTimer();
  Pause();
  if (!m_repeatState.WaveLoop) return;
  // The lead-in lets the ear catch the start of the selection.
  SeekTo(m_repeatState.WaveLoopStart - 100);
  WaitMs(std::max(m_repeatState.PauseMs, 500));
  Play();
}

void Tmp_base::EndInAbMode(qint32 endValue, qint32 &keyState, bool resetKeyAtEnd) {
  SyncWithMainTimer();
  if (keyState == 1) {
    SeekTo(m_repeatState.SectionA);
  } else if (m_repeatState.AutoRewind && PositionNearEnd()) {
    m_repeatState.SectionA = 0;
    if (resetKeyAtEnd) keyState = 0;
    AtMediaEndAutoRewind(endValue, kRewindWaitMs);
  } else {
    PlayOnPastStop();  // no loop: the held sound goes on now, not after the wait
  }
  WaitThenPlay();
}

void Tmp_base::EndInSentenceRepeat(qint32 endValue) {
  SyncWithMainTimer();
  --m_repeatState.RepeatsLeft;
  if (!m_repeatState.PauseAtLoopEnd &&
      (m_repeatState.RepeatsLeft > 0 || m_repeatState.SkipNoDialog || m_repeatState.PauseMs != 0)) {
    Pause();
    if (!WaitRepeatPause(m_repeatState.PauseMs > 0 ? m_repeatState.PauseMs : 100))
      return;  // the learner took over
  }
  if (m_repeatState.RepeatsLeft >= 1) {
    SetSection(m_repeatState.SectionA, m_repeatState.SectionB);
    if (!m_locked) WaitThenPlay();
    return;
  }
  if (m_locked || AtMediaEndAutoRewind(endValue, kRewindWaitMs)) return;
  if (m_repeatState.PauseAtLoopEnd) {
    PauseByUser(nullptr);
  } else if (m_nav) {
    m_nav->JumpSentence(endValue, 1);
    if (!m_locked) WaitThenPlay();
  }
}

void Tmp_base::OnSectionEndFollowRead(qint32 endValue) {
  if (m_locked) return;
  BusyGuard busy(SectionEndBusy);
  if (!busy) return;
  if (m_repeatState.WaveLoop) {
    LoopWaveSelectionFollowRead();
    return;
  }
  SyncWithMainTimer();
  if (m_repeat && m_repeat->PlanCycleRunning()) {
    EndInFollowReadPlan(endValue);
    return;
  }
  if (AtMediaEndAutoRewind(endValue, kRewindWaitFollowReadMs)) {
    if (m_nav) m_nav->StopAtSentenceEnd(true);
    WaitMs(100);
    PlayByUser(nullptr);
  } else if (m_repeat) {
    m_repeat->OnSegmentPlayed();
  }
  PlayOnPastStop();
}

void Tmp_base::LoopWaveSelectionFollowRead() {
  Pause();
  SyncWithMainTimer();
  if (m_repeatState.PauseMs > 0) {
    Pause();
    WaitMs(m_repeatState.PauseMs);
  }
  if (!m_repeatState.WaveLoop) return;
  SeekTo(m_repeatState.WaveLoopStart);
  Play();
}

void Tmp_base::EndInFollowReadPlan(qint32 endValue) {
  PauseByUser(nullptr);
  WaitMs(100);
  if (!m_repeat->HasCurrentAct()) return;
  const qint32 playsLeft = m_repeat->DecreaseCurrentActPlays();
  if (playsLeft >= kFollowReadPlaysStop) return;
  if (playsLeft >= 1) {
    // Each replay starts a little later, so the learner hears it afresh.
    SetSection(qint64(m_repeatState.SectionA) + playsLeft, m_repeatState.SectionB);
    WaitMs(100);
    PlayByUser(nullptr);
    return;
  }
  AtMediaEndAutoRewind(endValue, kRewindWaitFollowReadMs);
  PauseByUser(nullptr);
  m_repeat->OnSegmentPlayed();
}

// The engine holds back the sound past the stop until the step has decided; a
// step that lets playback run on lets that sound follow.
void Tmp_base::PlayOnPastStop() {
  if (m_current->IsPlaying()) m_current->ReleaseStopHold();
}

// The time label, subtitle bar and views show the end position before anything moves.
void Tmp_base::SyncWithMainTimer() {
  if (!m_mainTimer) return;
  m_mainTimer->WaitMainTimerIdle(kMainTimerIdleMs);
  m_mainTimer->TimerMainTimer();
  m_clock->PumpMessages();
  m_mainTimer->WaitMainTimerIdle(kMainTimerIdleMs);
}

void Tmp_base::WaitThenPlay() {
  WaitMs(100);
  Play();
}

bool Tmp_base::WaitRepeatPause(qint32 ms) {
  TwaitCheck_repSent check(*this);
  return check.Wait(ms);
}

bool Tmp_base::AtMediaEndAutoRewind(qint32 endValue, qint32 waitMs) {
  const bool atEnd = endValue > m_open.DurationMs - 2;
  if (atEnd && m_host && m_host->FreqFoldersBusy()) return true;
  const bool rewind = atEnd && m_repeatState.AutoRewind;
  // The main timer restarts ".rm" files itself.
  if (rewind && !m_kind.IsRm) {
    m_marks.SeekedMarker = false;
    WaitMsRaw(waitMs);
    if (!m_marks.SeekedMarker) {  // nobody moved the position meanwhile
      // Sentence repeat starts again on the first sentence, with its plays;
      // the whole media as the section would play every sentence once.
      if (m_repeatState.RepeatMode == kRepeatSentence && !m_repeatState.FollowReadActive && m_nav)
        m_nav->RepeatFromPosition(0);
      else
        ResetSectionToWhole();
      if (m_engine == kEngineBass) Play();
    }
  }
  return rewind;
}
