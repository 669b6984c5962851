/*
 * Connects the follow-read window and its controller with the control panel, the repeat handler
 * and the waveform panel. A press of the button or its command ends in ButtonClicked, which opens
 * or closes the pair held in m_set. Calls from the main window and the repeat handler are passed
 * on to that pair and have no effect while it is absent. The controller's own questions are
 * answered from the player, the layout and the control panel. The constructor hands out pointers
 * to this object, and the destructor takes them back.
 */
#include "shell/study/TFollowReadLink.h"

#include "audio_analysis/followread/TFmFoloRdUI.h"
#include "audio_analysis/followread/TFmFoloRd_center.h"
#include "audio_analysis/followread/TPaintBoxEx_wform.h"
#include "audio_analysis/followread/TswitchBtn.h"
#include "foundation/QzMessageBox.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "playback/study_bar/TRepHandle.h"
#include "shell/study/IStudyControls.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyLayout.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/IWaveformServices.h"
#include "shell/study/StudyProjectKinds.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QComboBox>
#include <QToolButton>

namespace {

// The control panel's follow-read button.
constexpr char kFollowReadButton[] = "btnOpenFoloRd";

}  // namespace

// The waveform window is made before this link and freed after it.
TFollowReadLink::TFollowReadLink(IStudyRun &run, IStudyLayout &layout, IStudyControls &panel,
                                 IStudyFrame &frame)
    : m_run(run), m_layout(layout), m_panel(panel), m_frame(frame) {
  m_run.StudyWindows().Register(*this);
  if (m_run.RepeatHandler()) m_run.RepeatHandler()->SetFollowReadWindow(this);
  // The lambda is connected without a receiver object, so the connection would not end with this
  // link; the handle is kept for the destructor to disconnect.
  m_button = QObject::connect(m_panel.StudyButton(kFollowReadButton), &QToolButton::clicked,
                              [this] { ButtonClicked(true); });
  // The result is kept for the whole life of the link, which the order of creation and freeing
  // allows. With no waveform panel the pointer stays null and the default gain applies.
  m_wave = m_run.StudyWindows().Find<IWaveformServices>();
  if (m_wave) m_wave->SetGainListener(this);
}

// The window goes first: its controller still reaches the main window.
TFollowReadLink::~TFollowReadLink() {
  // The button is cut off before the window is freed, so a click cannot reach a link that is being
  // taken down.
  QObject::disconnect(m_button);
  FreeFoloRd(m_set);
  if (m_wave) m_wave->SetGainListener(nullptr);
  if (m_run.RepeatHandler()) m_run.RepeatHandler()->SetFollowReadWindow(nullptr);
  m_run.StudyWindows().Unregister(*this);
}

// IFollowReadServices.

void TFollowReadLink::Open() { OpenFoloRd(m_set, *this); }

// Center and Window may be null, as before the first Open, so each forwarded call tests the one it
// uses; a missing controller counts as not showing.
bool TFollowReadLink::IsUIShowing() { return m_set.Center && m_set.Center->IsUIShowing(); }

void TFollowReadLink::StopRecAndPlayback() {
  if (m_set.Center) m_set.Center->StopRecAndPlayback();
}

void TFollowReadLink::StopPlayOriSnd() {
  if (m_set.Center) m_set.Center->StopPlayOriSnd();
}

void TFollowReadLink::SetOriSndRange(qint32 startMs, qint32 endMs) {
  if (m_set.Center) m_set.Center->SetOriSndRange(startMs, endMs);
}

void TFollowReadLink::SetPlayPos(qint32 t) {
  if (m_set.Center) m_set.Center->SetPlayPos(t);
}

void TFollowReadLink::SetPlayButton(QObject *, bool paused) {
  if (m_set.Center) m_set.Center->SetPlayButton(paused);
}

void TFollowReadLink::ClickAutoMode() {
  if (m_set.Window) m_set.Window->btnAutoMode->Click();
}

void TFollowReadLink::ClickRecord() {
  if (m_set.Window) m_set.Window->btnRecord->Click();
}

void TFollowReadLink::ClickPlayMyVoice() {
  if (m_set.Window) m_set.Window->btnPlayMySnd->Click();
}

// IFollowReadWindow.

bool TFollowReadLink::PlanSwitchOn() { return m_set.Window && m_set.Window->btnAutoMode->IsOn(); }

void TFollowReadLink::SetCaption(const QString &text) {
  if (m_set.Window) m_set.Window->SetActCaption(text);
}

// A recorder that could not start leaves the switch off.
bool TFollowReadLink::SetRecordSwitch(bool on) {
  if (!m_set.Window) return false;
  m_set.Window->btnRecord->SwitchTo(on);
  // Reports whether the switch reached the wanted state: asked for on but still off gives false,
  // asked for off and now off gives true.
  return m_set.Window->btnRecord->IsOn() == on;
}

bool TFollowReadLink::RecordSwitchOn() { return m_set.Window && m_set.Window->btnRecord->IsOn(); }

void TFollowReadLink::ClearMyVoiceWave() {
  if (m_set.Window) m_set.Window->ClearMySndWave();
}

// Without a window the margin is the wave box's own constant, so the caller gets a usable number
// either way.
qint32 TFollowReadLink::MediaBoxBeginMarginMs() {
  return m_set.Window ? m_set.Window->OriSndBox()->BeginMarginMs() : TPaintBoxEx_wform::kMarginMs;
}

// IFollowReadHost.

Tmp_base &TFollowReadLink::Player() { return *m_run.MediaPlayer(); }

TRepHandle &TFollowReadLink::RepeatHandler() { return *m_run.RepeatHandler(); }

TSrtBarSentence &TFollowReadLink::SubtitleBar() { return *m_layout.SubtitleBar(); }

// Clicking the panel's real buttons runs whatever a press by the learner runs. Qt ignores click()
// on a disabled button, so no step is made then.
void TFollowReadLink::StepSentence(bool next) {
  (next ? m_panel.NextSentenceButton() : m_panel.PreviousSentenceButton())->click();
}

void TFollowReadLink::BackToSentenceHead() { m_panel.SentenceHeadButton()->click(); }

void TFollowReadLink::SetRepeatControlsEnabled(bool on) {
  m_panel.RepeatModeButton()->setEnabled(on);
  m_panel.RepeatPauseBox()->setEnabled(on);
}

// setChecked emits toggled but not clicked, so releasing the button here does not run
// ButtonClicked and close the windows a second time.
void TFollowReadLink::ReleaseFollowReadButton() {
  m_panel.StudyButton(kFollowReadButton)->setChecked(false);
}

void TFollowReadLink::ApplyLanguage(QWidget *form) { m_frame.ApplyLangToForm(form); }

int TFollowReadLink::UiCharset() { return m_run.UiCharset(); }

int TFollowReadLink::WaveGain() {
  return m_wave ? m_wave->Gain() : TPaintBoxEx_wform::kDefaultGain;
}

QString TFollowReadLink::MediaWaveformFile() {
  return m_run.MediaFileOptions() ? m_run.MediaFileOptions()->GetWaveFormFileName() : QString();
}

void TFollowReadLink::WaveformMade() {
  // Nothing is loaded while the window is hidden. The file is set before the sentence is shown, so
  // that the sentence is drawn from the new waveform.
  if (!m_set.Center || !IsUIShowing()) return;
  m_set.Center->SetMediaWaveform(MediaWaveformFile());
  m_set.Center->ShowCurrentSentence();
}

void TFollowReadLink::WaveGainChanged(qint32 gain) {
  if (m_set.Center) m_set.Center->SetGain(gain);
}

// The follow-read commands in the main window; a fake follow-read in a test
// brings the same table.
QList<TStudyCommand> TFollowReadLink::CommandsOf(IStudyControls &panel,
                                                 IFollowReadServices &followRead) {
  IFollowReadServices *f = &followRead;
  QToolButton *button = panel.StudyButton(kFollowReadButton);
  // The button is tested when the command runs, not when the table is built, so the steps act only
  // while it is down. A pointer to a virtual method still calls the object's own override, so any
  // implementation of the services works here.
  const auto click = [f, button](void (IFollowReadServices::*step)()) {
    return [f, button, step] {
      if (button->isChecked()) (f->*step)();
    };
  };
  return {
      {"Act_foloRead_AutoMode", click(&IFollowReadServices::ClickAutoMode)},
      {"Act_foloRead_Rec", click(&IFollowReadServices::ClickRecord)},
      {"Act_foloRead_PlayMySnd", click(&IFollowReadServices::ClickPlayMyVoice)},
  };
}

QList<TStudyCommand> TFollowReadLink::Commands() {
  QList<TStudyCommand> commands = CommandsOf(m_panel, *this);
  // Opening is added here because it goes through the private ButtonClicked of this link, which
  // the shared table cannot reach.
  commands.prepend({"Act_foloRead_OpenUIFm", [this] { ButtonClicked(false); }});
  return commands;
}

// The button (or its command, which flips it first) opens or closes the
// windows; follow-read needs a main subtitle.
void TFollowReadLink::ButtonClicked(bool fromButton) {
  QToolButton *button = m_panel.StudyButton(kFollowReadButton);
  // A real click has already flipped the checkable button before the signal arrives, but the
  // command has not. With the button up, the command sets it down here and then opens the windows
  // below.
  if (!fromButton) button->setChecked(!button->isChecked());
  if (!MainHandleOf(m_run.SubtitleHandles())) {
    QzMessageBox(QStringLiteral("must have subtitle file."));
    // The button is already down when an opening is refused, so it is released again to match the
    // closed windows.
    button->setChecked(false);
    return;
  }
  if (!m_run.StudyWindows().Registered(*this)) return;
  if (button->isChecked())
    Open();
  else
    Close();
}
