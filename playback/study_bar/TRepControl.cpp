/*
 * Runs the acts of a plan on one sentence after another. NextAct is the centre: it picks the act
 * and starts it, and the act's end leads back to it, by SpeakTimer after recording, by PauseTimer
 * after a pause and by OnMyVoicePlayed after the voice playback. ActListen starts no timer of its
 * own. After the last act, NextSentence moves on and begins the plan again. ActIndex -1 with a
 * null CurrentAct means that no act is under way.
 */
#include "playback/study_bar/TRepControl.h"

#include "foundation/UiLanguage.h"

#include "playback/player/TPlayerClock.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/IFollowReadWindow.h"
#include "playback/study_bar/IMainSubtitle.h"
#include "playback/study_bar/TSrtBarSentence.h"
#include "subtitles/TSrtHandle_base.h"

#include <algorithm>

namespace {

// The follow-read window's run-time texts, in the UI language.
QString followReadText(const char *key, const char *english) {
  return UiText("FmFoloRdUI", key, QString::fromLatin1(english));
}

// Applies after the margin is added: a 400 ms sentence at 1.1x + 1 gives 1440 ms and, without a
// margin, is raised to 2000.
constexpr qint32 kMinSpeakMs = 2000;
constexpr qint32 kRecorderBusyMs = 1000;

}  // namespace

TRepControl::TRepControl(Tmp_base &player, QObject *owner) : QObject(owner), m_player(player) {
  // A coarse timer may end an act up to 5 % early; the learner's pause is the plan's.
  for (QTimer *timer : {&SpeakTimer, &PauseTimer}) {
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
  }
  connect(&SpeakTimer, &QTimer::timeout, this, &TRepControl::OnSpeakTimer);
  connect(&PauseTimer, &QTimer::timeout, this, &TRepControl::OnPauseTimer);
}

// Keeps SentenceIndex and PlanRunning, so NextSentence can stop first and still count on from the
// current sentence.
void TRepControl::Stop() {
  ActIndex = -1;
  CurrentAct = nullptr;
  SpeakTimer.stop();
  PauseTimer.stop();
}

int TRepControl::RowCount() const {
  return m_bar && m_bar->MainHandle() ? m_bar->MainHandle()->GetCount() : 0;
}

void TRepControl::Caption(const QString &text) {
  if (m_window) m_window->SetCaption(text);
}

// Plan cycle.

void TRepControl::StartAtCurrentSentence() {
  Stop();
  if (!m_bar) return;
  SentenceIndex = m_bar->NextSentenceIndex();
  StartSentence();
}

void TRepControl::NextSentence() {
  Stop();
  if (!m_bar) return;
  // After the last sentence the cycle starts over: with 10 rows, index 9 leads to 0.
  SentenceIndex = SentenceIndex + 1 >= RowCount() ? 0 : SentenceIndex + 1;
  StartSentence();
}

// Without a sentence there is nothing to listen to or to time an act by.
void TRepControl::StartSentence() {
  if (SentenceIndex < 0 || SentenceIndex >= RowCount()) return;
  m_bar->PrepareSentenceText(SentenceIndex);
  // Kept for the whole round of acts; ShowActText hands it over again with each act's own hint.
  SentenceText = m_bar->DisplayText();
  m_bar->SyncViewsToSentence(m_player.GetPosition(), SentenceIndex);
  NextAct();
}

// A plan without acts does nothing: moving on to the next sentence at once
// would only come back here, without end.
void TRepControl::NextAct() {
  if (!PlanRunning || Plan.Count() == 0) return;
  ++ActIndex;
  // NextSentence resets ActIndex to -1 through Stop, so the NextAct call it leads to starts with
  // act 0 of the next sentence.
  if (ActIndex >= Plan.Count()) {
    NextSentence();
    return;
  }
  if (ActIndex == 0 && m_window) m_window->ClearMyVoiceWave();
  CurrentAct = &Plan.GetAct(ActIndex);
  // Refilled at each start of the act, because OnMyVoicePlayed counts it down in the plan's own
  // object.
  CurrentAct->Remaining = CurrentAct->ActValue;
  switch (CurrentAct->ActType) {
    case kActRecord:
      ActSpeak();
      break;
    case kActPlayMyVoice:
      ActPlayMyVoice();
      break;
    case kActPlayMedia:
      ActListen();
      break;
    case kActPause:
      ActPause();
      break;
    default:
      NextAct();
      break;
  }
}

// With ShowSub unchanged, a hidden main subtitle stays hidden and the hint is left empty, but the
// sentence is still sent to the bar. The other two settings bring the main subtitle back.
void TRepControl::ShowActText(const TFoloRd_act &act, const QString &message, bool speakStyle) {
  if (act.ShowSub != kShowSubUnchanged && m_mainSubtitle && m_mainSubtitle->MainSubtitleHidden())
    m_mainSubtitle->SetHideMainSubtitle(false);
  if (!m_bar) return;
  const QString hint = act.ShowSub == kShowSubUnchanged ? QString() : message;
  m_bar->SetTextWithHint(hint, speakStyle, SentenceText, act.ShowSub != kShowSubMessageOnly);
}

void TRepControl::ActListen() {
  const QString listen = followReadText("Text_Listen", "Listen.....");
  Caption(listen);
  m_bar->PlaySentence(SentenceIndex);
  m_player.PlayByUser(nullptr);
  ShowActText(*CurrentAct, listen, false);
}

void TRepControl::ActSpeak() {
  const QString speaking = followReadText("Text_Speaking", "Speaking.....");
  Caption(speaking);
  ShowActText(*CurrentAct, speaking, true);
  const qint32 margin = m_window ? m_window->MediaBoxBeginMarginMs() : 0;
  qint32 interval =
      std::max(FoloRdActDurationMs(CurrentAct->GetRec(), SentenceLengthMs()) + margin, kMinSpeakMs);
  // When recording can't start, the act still ends through SpeakTimer, after one second, so the
  // plan goes on instead of stopping here.
  if (!m_window || !m_window->SetRecordSwitch(true)) {
    Caption(followReadText("Text_RecordingBusy", "recording busy....."));
    m_player.Clock().PumpMessages();
    interval = kRecorderBusyMs;
  }
  SpeakTimer.start(interval);
}

void TRepControl::OnSpeakTimer() {
  Caption(QString());
  SpeakTimer.stop();
  // Done before NextAct checks PlanRunning, so recording also ends when the plan was stopped while
  // the timer ran.
  if (m_window && m_window->RecordSwitchOn()) m_window->SetRecordSwitch(false);
  NextAct();
}

void TRepControl::ActPlayMyVoice() {
  QString caption = followReadText("Text_PlayMyVoice", "play my voice.   ");
  if (CurrentAct->Remaining > 1)
    caption += followReadText("Text_Remain", " remain ") + QString::number(CurrentAct->Remaining) +
               followReadText("Text_Times", " times");
  Caption(caption);
  ShowActText(*CurrentAct,
              followReadText("Text_CheckVoice", "Linten  and check your pronunciation ....."),
              false);
  if (m_window) m_window->ClickPlayMyVoice();
}

void TRepControl::OnMyVoicePlayed() {
  // The end of a playback counts only during a play-my-voice act; at other times it must not
  // advance the plan.
  if (!PlanRunning || ActIndex < 0 || !CurrentAct || CurrentAct->ActType != kActPlayMyVoice) return;
  // With ActValue 3 the count goes 2, 1, 0 and the voice is heard three times. It is tested after
  // a playback, so 0 still gives one.
  if (--CurrentAct->Remaining <= 0) {
    Caption(QString());
    NextAct();
  } else {
    ActPlayMyVoice();
  }
}

void TRepControl::ActPause() {
  const qint32 ms = FoloRdActDurationMs(CurrentAct->GetRec(), SentenceLengthMs());
  const char *const section = "FmFoloRdUI";
  const QString time = UiText(section, "Text_Time", QStringLiteral("  Time: ")) +
                       QString::asprintf("%f", ms / 1000.0) +
                       UiText(section, "Text_secs", QStringLiteral(" secs"));
  Caption((CurrentAct->ShowSub == kShowSubMessageAndSentence
               ? UiText(section, "Text_ReadSubtitle", QStringLiteral("please read the subtitle. "))
               : UiText(section, "Text_Pause", QStringLiteral("pause. "))) +
          time);
  ShowActText(*CurrentAct, UiText(section, "Text_Reading", QStringLiteral("Reading...")), false);
  ClearMyVoiceWave();
  // With 0 ms the timer still fires from the event loop, so the next act never starts inside this
  // call.
  PauseTimer.start(ms);
}

// A play act that is not the last keeps the wave on display. As the last act, any type clears it.
void TRepControl::ClearMyVoiceWave() {
  if (ActIndex == -1 || !CurrentAct) return;
  const bool last = ActIndex >= Plan.Count() - 1;
  if (!last && (CurrentAct->ActType == kActPlayMyVoice || CurrentAct->ActType == kActPlayMedia))
    return;
  if (m_window) m_window->ClearMyVoiceWave();
}

void TRepControl::OnPauseTimer() {
  PauseTimer.stop();
  if (PlanRunning) NextAct();
}

// An LRC row is timed by the start of the next one: starts at 12000 and 15500 give 3500 ms, and
// the last row runs to the end of the media. Without a valid row the length is 0, which leaves a
// relative act with just its offset.
qint32 TRepControl::SentenceLengthMs() {
  const int rows = RowCount();
  if (rows == 0 || SentenceIndex < 0 || SentenceIndex >= rows) return 0;
  const TSrtHandle_base *h = m_bar->MainHandle();
  const qint32 start = h->GetStart(SentenceIndex);
  if (!h->IsLrc) return h->GetEnd(SentenceIndex) - start;
  if (SentenceIndex + 1 < rows) return h->GetStart(SentenceIndex + 1) - start;
  return static_cast<qint32>(m_player.GetDuration()) - start;
}
