/*
 * Passes the window's switches on to the host's player and repeat handler, and shows the player's
 * state back on the buttons and the original-sound waveform. The constructor already loads a plan
 * into the repeat controller; the buttons do nothing here until WireUp has run. EnterFollowRead
 * and CloseDown bracket the mode, and the plan name is written to the settings only by CloseDown.
 * Host and window are held by reference and the window's callbacks capture this object, so the
 * window must not call them after it is gone.
 */
#include "audio_analysis/followread/TFmFoloRd_center.h"

#include "audio_analysis/followread/FoloRdOpen.h"
#include "audio_analysis/followread/IFollowReadHost.h"
#include "audio_analysis/followread/TFmFoloRdUI.h"
#include "audio_analysis/followread/TPaintBoxEx_WFDraw.h"
#include "audio_analysis/followread/TPaintBoxEx_wform.h"
#include "audio_analysis/followread/TswitchBtn.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFoloRd_Plan.h"
#include "playback/study_bar/TRepControl.h"
#include "playback/study_bar/TRepHandle.h"
#include "playback/study_bar/TSrtBarSentence.h"

#include <QFileInfo>
#include <QToolButton>

namespace {

const QString kCenterSection = QStringLiteral("TFmFoloRd_center");
const QString kPlanKey = QStringLiteral("Planname");

}  // namespace

TFmFoloRd_center::TFmFoloRd_center(IFollowReadHost &host, TFmFoloRdUI &window,
                                   const QString &iniFile)
    : m_host(host), m_window(window), m_iniFile(iniFile) {
  // With no settings file the name stays empty, which EnsurePlanLoaded treats like a plan whose
  // file is missing.
  if (!m_iniFile.isEmpty())
    m_planName = TUnicIniFile(m_iniFile).ReadString(kCenterSection, kPlanKey, "");
  EnsurePlanLoaded();
}

void TFmFoloRd_center::EnsurePlanLoaded() {
  if (m_planName.isEmpty() || !QFileInfo::exists(PlanFileName(m_planName))) {
    EnsureDefaultPlans(FollowReadPlanDir);
    m_planName = DefaultPlanNames.value(0);
  }
  // Loads even when the name has not changed, so edits to the same plan file reach the repeat
  // controller after the settings close.
  m_host.RepeatHandler().RepControl().Plan.LoadFromFile(PlanFileName(m_planName));
}

void TFmFoloRd_center::WireUp() {
  m_window.btnPlayOriSnd->SetOnOff([this](bool on) { return OnPlaySentenceSwitch(on); });
  m_window.btnAutoMode->SetOnOff([this](bool on) { return OnAutoModeSwitch(on); });
  QObject::connect(m_window.btnPre, &QToolButton::clicked, &m_window,
                   [this] { StepSentence(false); });
  QObject::connect(m_window.btnNext, &QToolButton::clicked, &m_window,
                   [this] { StepSentence(true); });
  m_window.OnMySndPlayed = [this] { m_host.RepeatHandler().RepControl().OnMyVoicePlayed(); };
  m_window.OnCloseQuery = [this] { CloseDown(); };
  // The repeat handler lives as long as the player; this controller may not.
  TRepHandle *handler = &m_host.RepeatHandler();
  m_host.Player().OnAfterGoto = [handler](QObject *sender) {
    handler->RestartPlanAfterGoto(sender);
  };
  m_window.MySndBox()->setCursor(Qt::PointingHandCursor);
  m_window.OnHardwareSetting = [this] { OpenSettings(); };
}

void TFmFoloRd_center::EnterFollowRead(bool on) {
  m_host.RepeatHandler().SetFollowReadMode(on);
  if (on) ShowCurrentSentence();
  m_window.SetStayOnTop(on);
  m_host.SetRepeatControlsEnabled(!on);
}

// Recording and playback stop before follow-read mode ends, so nothing is
// left running behind a closed window.
void TFmFoloRd_center::CloseDown() {
  m_host.Player().SetFollowReadActive(false);
  m_host.ReleaseFollowReadButton();
  StopRecAndPlayback();
  EnterFollowRead(false);
  m_window.SaveLoadPos(true);
  // Uses the section and key the constructor reads, so the plan is found again at the next start.
  if (!m_iniFile.isEmpty())
    TUnicIniFile(m_iniFile).WriteString(kCenterSection, kPlanKey, m_planName);
}

void TFmFoloRd_center::SetMediaWaveform(const QString &file) {
  m_mediaWaveform = file;
  m_window.OriSndBox()->LoadWaveForm(file);
}

void TFmFoloRd_center::SetOriSndRange(qint32 beginMs, qint32 endMs) {
  m_window.OriSndBox()->SetRange(beginMs, endMs);
}

void TFmFoloRd_center::ShowCurrentSentence() {
  qint32 start = 0, end = 0;
  // On a negative result the bounds are not used and the waveform keeps its former range.
  if (m_host.SubtitleBar().GetNextSentenceBounds(start, end) >= 0) SetOriSndRange(start, end);
}

bool TFmFoloRd_center::IsUIShowing() const { return m_window.isVisible(); }

void TFmFoloRd_center::StopRecAndPlayback() {
  // Only a switch that is on gets switched off, so a call with nothing running leaves both alone.
  if (m_window.btnRecord->IsOn()) m_window.btnRecord->SwitchTo(false);
  if (m_window.btnPlayMySnd->IsOn()) m_window.btnPlayMySnd->SwitchTo(false);
}

void TFmFoloRd_center::StopPlayOriSnd() { m_window.btnPlayOriSnd->SwitchTo(false); }

void TFmFoloRd_center::SetPlayPos(qint32 t) {
  if (IsUIShowing()) m_window.OriSndBox()->SetPlayPos(t);
}

void TFmFoloRd_center::SetPlayButton(bool paused) {
  // The player reports "paused" while the button shows "playing", hence the negation: paused =
  // false turns the button on.
  if (IsUIShowing()) m_window.btnPlayOriSnd->SetOn(!paused);
}

void TFmFoloRd_center::SetGain(qint32 gain) {
  // The gain is handed over even while the window is hidden; only the repaint is skipped.
  m_window.OriSndBox()->SetGain(gain);
  if (IsUIShowing()) m_window.OriSndBox()->Refresh();
}

// The learner records and hears himself again only after hearing the new
// sentence: the play switch's finished switch-off enables them again.
void TFmFoloRd_center::StepSentence(bool next) {
  m_host.StepSentence(next);
  m_window.btnRecord->setEnabled(false);
  m_window.btnPlayMySnd->setEnabled(false);
  ShowCurrentSentence();
}

bool TFmFoloRd_center::OnPlaySentenceSwitch(bool on) {
  if (on) {
    // Going back to the head comes before playing, so switching on starts the sentence from its
    // beginning, not from where it was paused.
    m_host.BackToSentenceHead();
    m_window.btnPlayOriSnd->setChecked(true);
    m_host.Player().PlayByUser(nullptr);
  } else {
    m_host.Player().PauseByUser(nullptr);
    m_window.btnPlayOriSnd->setChecked(false);
  }
  return true;
}

bool TFmFoloRd_center::OnAutoModeSwitch(bool on) {
  // The settings button stays off while the plan repeats by itself. The record switch checks for
  // automatic mode before it enables that button, so it does not undo this.
  m_window.btnhardWareSet->setEnabled(!on);
  m_host.RepeatHandler().SetPlanRepeat(on);
  return true;
}

void TFmFoloRd_center::OpenSettings() {
  // Calling an unset std::function would throw, so without a settings form this does nothing.
  if (!ShowPlanSettings) return;
  m_planName = ShowPlanSettings(m_planName);
  EnsurePlanLoaded();
}
