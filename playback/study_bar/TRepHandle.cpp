/*
 * Turns a chosen repeat mode, count or pause into the player's repeat state and keeps the host's
 * menu and button in step. SelectMode updates what the user sees and then calls ApplyRepeatMode,
 * which sets the player up and, for the sentence modes, lets the bar pick the section. Pause
 * lengths are worked out from that section or from the wave loop, so CalcPauseMs has to run again
 * when either changes. While a plan runs, the player asks the IRepeatHandler methods at the end of
 * a section, and they pass the work on to m_control.
 */
#include "playback/study_bar/TRepHandle.h"

#include "foundation/BusyGuard.h"
#include "playback/player/IMainTimer.h"
#include "playback/player/TPlayerClock.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/IFollowReadWindow.h"
#include "playback/study_bar/IMainSubtitle.h"
#include "playback/study_bar/IRepeatHost.h"
#include "playback/study_bar/IWaveView.h"
#include "playback/study_bar/TRepControl.h"
#include "playback/study_bar/TSrtBarSentence.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pause-box items 0 to 6 hold seconds, item 7 stands for the whole section, and items from 8 on
// hold a factor of the section.
constexpr int kFirstFactorItem = 8;
constexpr int kWholeSentenceItem = 7;
// In percent, used when a factor item's text is not a number: a section of 2000 ms then gives a
// pause of 2200 ms.
constexpr qint32 kDefaultFactor = 110;
constexpr qint32 kModeChangeWaitMs = 3000;

}  // namespace

TRepHandle::TRepHandle(Tmp_base &player, QObject *owner)
    : QObject(owner), m_player(player), m_control(new TRepControl(player, this)) {}

TRepHandle::~TRepHandle() = default;

void TRepHandle::SetMainSubtitle(IMainSubtitle *subtitle) {
  m_mainSubtitle = subtitle;
  m_control->SetMainSubtitle(subtitle);
}

void TRepHandle::SetBar(TSrtBarSentence *bar) {
  m_bar = bar;
  m_control->SetBar(bar);
}

void TRepHandle::SetFollowReadWindow(IFollowReadWindow *window) {
  m_window = window;
  m_control->SetFollowReadWindow(window);
}

// Modes.

// The action is checked too, so a mode chosen here (leaving follow-read) shows
// in the menu as the one in force.
void TRepHandle::SelectMode(quint8 mode) {
  if (!m_host) return;
  // The tag is stored even for a value above kRepeatPauseAtEnd, which then changes no mode.
  m_host->SetModeButtonTag(mode);
  if (mode > kRepeatPauseAtEnd) return;
  {
    BusyGuard changing(m_player.ModeChanging);
    if (m_mainTimer) m_mainTimer->WaitMainTimerIdle(kModeChangeWaitMs);
    m_host->CheckModeAction(mode);
    ShowModeCaption(mode);
    m_player.SetSkipNoDialog(m_host->IgnoreNoDialogChecked());
    // ApplyRepeatMode has no case for the normal mode, so it is set here. Moving the stop time to
    // the end of the media keeps a sentence end left by an earlier mode from stopping playback.
    if (mode == kRepeatNormal) {
      m_player.SetRepeatMode(kRepeatNormal);
      if (m_player.Open().Ready()) m_player.SetStopTime(m_player.GetDuration());
    }
    m_host->SetEditorAutoPauseDown(mode == kRepeatPauseAtEnd);
    ApplyRepeatMode(mode, true);
  }
  if (m_wave) m_wave->ResetWaveView();
}

void TRepHandle::ApplyRepeatMode(quint8 mode, bool reset) {
  if (!m_player.Open().Ready() || !m_host) return;
  m_player.SetWaveSelLoop(this, false, 0);
  m_host->SetSentenceButtonsEnabled(
      (mode == kRepeatNormal || mode == kRepeatSentence || mode == kRepeatPauseAtEnd) &&
      m_mainSubtitle && m_mainSubtitle->MainSubtLoaded());
  switch (mode) {
    case kRepeatAbKey:
      m_player.ABKeyPress(reset);
      break;
    case kRepeatAb3Key:
      m_player.AB3StepKeyPress(reset);
      break;
    case kRepeatSentence:
      if (reset) CalcPauseMs();
      m_player.SetRepeatMode(kRepeatSentence);
      // kNoSeek takes the section from the current position without moving the player.
      if (m_bar) m_bar->RepeatFromPosition(TSrtBarSentence::kNoSeek);
      break;
    case kRepeatPauseAtEnd:
      m_player.Clock().PumpMessages();
      m_player.SetRepeatMode(kRepeatPauseAtEnd);
      if (m_bar) m_bar->StopAtSentenceEnd(true);
      break;
    default:
      break;
  }
  if (m_wave) m_wave->RepaintWaveLayer();
  m_host->SetPauseBoxVisible(mode == kRepeatSentence);
}

// Shows the player's mode in the menu and on the button without applying it again.
void TRepHandle::CheckCurrentModeAction() {
  if (!m_host || m_player.Repeat().RepeatMode > kRepeatPauseAtEnd) return;
  m_host->CheckModeAction(m_player.Repeat().RepeatMode);
  ShowModeCaption(m_player.Repeat().RepeatMode);
}

quint8 TRepHandle::GetCheckedModeAction() {
  return m_host ? m_host->CheckedModeAction() : IRepeatHost::kNoModeChecked;
}

void TRepHandle::ShowModeCaption(quint8 mode) {
  if (m_host)
    m_host->SetModeButtonCaption(ModeButtonText(m_host->ModeActionCaption(mode)),
                                 mode == kRepeatNormal);
}

QString TRepHandle::ModeButtonText(const QString &caption) {
  const QString lower = caption.toLower();
  // "pause" is tested first, so a caption with both words gives "Pause". Any caption with neither
  // word is cut at its first dot.
  if (lower.contains("pause")) return "Pause";
  if (lower.contains("sentence")) return "Sentence";
  return caption.section('.', 0, 0);
}

void TRepHandle::SetRepeatCount(bool endless, const QString &caption) {
  qint32 count = std::numeric_limits<qint32>::max();
  if (!endless) {
    bool ok = false;
    // The menu's mnemonic sign is dropped before parsing, so "&5" gives 5. A caption that is not a
    // number gives 2.
    count = QString(caption).remove('&').trimmed().toInt(&ok);
    if (!ok) count = 2;
  }
  m_player.SetRepeatCount(count);
  if (m_host) m_host->SetRepeatCountTag(count);
}

void TRepHandle::CalcPauseMs() {
  if (!m_host) return;
  const qint64 sectionMs =
      m_player.Repeat().WaveLoop
          ? qint64(m_player.Repeat().WaveLoopEnd) - m_player.Repeat().WaveLoopStart
          : qint64(m_player.Repeat().SectionB) - m_player.Repeat().SectionA;
  m_player.SetPauseMs(PauseMsForItem(m_host->PauseItemIndex(), m_host->PauseItemText(), sectionMs));
}

// A section that is not set (or reversed) gives no pause rather than a
// negative one, which would stall the wait between plays.
qint32 TRepHandle::PauseMsForItem(int index, const QString &text, qint64 sectionMs) {
  qint64 pause = 0;
  if (index >= 0 && index < kWholeSentenceItem) {
    // "1.5" gives 1500 ms; text that is not a number gives 0.
    pause = static_cast<qint64>(std::nearbyint(text.trimmed().toDouble() * 1000));
  } else if (index == kWholeSentenceItem) {
    pause = sectionMs;
  } else if (index >= kFirstFactorItem) {
    bool ok = false;
    // Only the first three characters count: "1.4" makes 2000 ms into 2800 ms, and "1.25" is read
    // as 1.2.
    const double factor = text.left(3).trimmed().toDouble(&ok);
    // The small bias keeps "1.4" from truncating to 139 through binary rounding.
    const qint32 percent = ok ? static_cast<qint32>(factor * 100 + 1e-6) : kDefaultFactor;
    pause = sectionMs * percent / 100;
  }
  return static_cast<qint32>(std::clamp<qint64>(pause, 0, std::numeric_limits<qint32>::max()));
}

void TRepHandle::SetSkipNoDialog(bool checked) { m_player.SetSkipNoDialog(checked); }

void TRepHandle::SetPauseAtLoopEnd() {
  if (m_host) m_player.SetPauseAtLoopEnd(m_host->SentAutoPauseChecked());
}

void TRepHandle::WaveLoopChanged(QObject *, bool repaint) {
  if (!m_host) return;
  m_host->SetPauseBoxVisible(m_player.Repeat().WaveLoop ||
                             m_player.Repeat().RepeatMode == kRepeatSentence);
  if (m_player.Repeat().WaveLoop) CalcPauseMs();
  if (repaint && m_wave) m_wave->RepaintWaveLayer();
}

// Follow-read hand-over.

void TRepHandle::SetFollowReadMode(bool on) {
  if (on) {
    // Read before SetPlanRepeat, because its SelectMode call checks another mode's action.
    RememberedModeAction = GetCheckedModeAction();
    SetPlanRepeat(m_window && m_window->PlanSwitchOn());
    return;
  }
  m_control->Stop();
  // Only the two sentence modes are restored after follow-read; an A-B mode or no checked mode
  // becomes the normal one.
  if (RememberedModeAction != kRepeatSentence && RememberedModeAction != kRepeatPauseAtEnd)
    RememberedModeAction = kRepeatNormal;
  SelectMode(RememberedModeAction);
}

void TRepHandle::SetPlanRepeat(bool on) {
  m_control->Stop();
  // Set after Stop(), so the requested value holds whatever Stop() does to the flag.
  m_control->PlanRunning = on;
  if (m_window) m_window->StopRecordingAndVoice();
  if (on) {
    SelectMode(kRepeatSentence);
    StartPlan();
  } else {
    SelectMode(kRepeatPauseAtEnd);
    // Selecting this mode ends in StopAtSentenceEnd(true), which starts playback, so the pause has
    // to come after it.
    m_player.PauseByUser(nullptr);
  }
}

void TRepHandle::StartPlan() { m_control->StartAtCurrentSentence(); }

void TRepHandle::StopFollowRead() {
  if (!m_window || !m_window->Showing()) return;
  m_window->StopRecordingAndVoice();
  m_control->Stop();
}

void TRepHandle::RestartPlanAfterGoto(QObject *) {
  if (!m_window || !m_window->Showing()) return;
  // Read before Stop(), which may change it, to know whether the plan must start again. A wave
  // loop keeps the plan from restarting.
  const bool ran = m_control->PlanRunning;
  m_control->Stop();
  m_window->StopRecordingAndVoice();
  if (ran && !m_player.Repeat().WaveLoop) StartPlan();
  qint32 start = 0, end = 0;
  if (m_bar && m_bar->GetCurrentSentenceBounds(start, end) >= 0)
    m_window->SetMediaSoundRange(start, end);
}

bool TRepHandle::PlanCycleRunning() { return m_control->PlanRunning; }

bool TRepHandle::HasCurrentAct() { return m_control->ActIndex >= 0 && m_control->CurrentAct; }

qint32 TRepHandle::DecreaseCurrentActPlays() {
  // Returns the count after this play, so 3 becomes 2. Without an act the answer is 0, as if no
  // plays were left.
  return m_control->CurrentAct ? --m_control->CurrentAct->Remaining : 0;
}

void TRepHandle::OnSegmentPlayed() {
  // Without a running plan the end of the section only releases the window's media switch; with
  // one it moves on to the next act.
  if (!m_control->PlanRunning) {
    if (m_window) m_window->SetMediaSwitchOff();
    return;
  }
  if (m_window) m_window->SetCaption(QString());
  m_control->NextAct();
}
