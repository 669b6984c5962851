#include "shell/main_window/TMainShellHosts.h"

#include "foundation/ProgType.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TQzLangOpinfo.h"
#include "notes/NoteTexts.h"
#include "notes/TFmNote_base_SaveDlg.h"
#include "platform/panels/ControlAlign.h"
#include "platform/panels/TAlignPanel.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/ScreenState.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/dialogs/TFmDebug.h"
#include "shell/dialogs/TjvPanel_GripEvent.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/MainWindowGlobals.h"
#include "shell/main_window/TFmSvPlayer_Main.h"
#include "shell/main_window/TMainFrame.h"
#include "shell/main_window/TMainTick.h"
#include "shell/main_window/TProgTypeSwitch.h"
#include "shell/main_window/TUiLanguage.h"
#include "shell/options/OptionGlobals.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/INoteWindowServices.h"
#include "shell/study/ISubtitleEditorServices.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/study/TWaveformWindowLink.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TFmSvMFPrj.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QToolButton>
#include <QUrl>

int TMainShellHosts::UiLangId() { return m_window.UiLanguage().UiLangId(); }

bool TMainShellHosts::FirstRun() { return m_window.IsFirstRun(); }

bool TMainShellHosts::MaximiseButtonDown() { return m_window.ScreenButton()->isChecked(); }

bool TMainShellHosts::PaneCaptionsShown() { return Checked("ActLoutO_opt_showFmCaption"); }

void TMainShellHosts::SetPaneCaptionsShown(bool on) {
  CheckAndRun("ActLoutO_opt_showFmCaption", on);
}

bool TMainShellHosts::RmEngineChecked() { return Checked("Act_UseRmEngine"); }

void TMainShellHosts::SetRmEngine(bool on) { CheckAndRun("Act_UseRmEngine", on); }

bool TMainShellHosts::UseAAText() { return Checked("ActUseAAText"); }

void TMainShellHosts::SetUseAAText(bool on) { m_window.Action("ActUseAAText")->setChecked(on); }

void TMainShellHosts::SetSpellLive(bool on) { CheckAndRun("ActSpellLive", on); }

void TMainShellHosts::RunSpellCheckSetup() {
  if (auto *note = m_window.StudyWindows().Find<INoteWindowServices>()) note->ShowSpellSettings();
}

bool TMainShellHosts::HandlersOnHold() {
  return m_window.StillStarting() || m_window.Frame().Maximizing();
}

bool TMainShellHosts::StartupDone() { return ::StartupDone; }

bool TMainShellHosts::MediaHasVideo() { return ::MediaHasVideo; }

// The window of that member makes and shows itself.
void TMainShellHosts::RunShowCommand(LayoutMember member) {
  m_window.StudyWindows().Send(&IStudyWindow::LayoutAsksFor, member);
}

void TMainShellHosts::ReRegisterHotkeys() { m_window.ReregisterHotkeys(); }

// The layout moved the grip panel: it takes its new host's width.
void TMainShellHosts::FitSubtitleBarWidth() { m_window.Frame().FitGripPanelWidth(); }

// The editor's panel as a registration token: any non-negative value while
// the editor window exists.
qint64 TMainShellHosts::EditorPanelTarget() {
  ISubtitleEditorServices *editor = m_window.StudyWindows().Find<ISubtitleEditorServices>();
  QWidget *panel = editor && editor->Exists() ? editor->MainPanel() : nullptr;
  return panel ? qint64(quintptr(panel) & 0x7fffffffffffffff) : -1;
}

void TMainShellHosts::ApplyNotePaneChoice(int) {
  if (auto *note = m_window.StudyWindows().Find<INoteWindowServices>()) note->ApplyLayout();
}

bool TMainShellHosts::MainTimerInTick() { return m_window.MainTick().Busy(); }

TMediaFileOptions TMainShellHosts::StudyRecord() { return m_window.MediaFileOptions()->Record; }

quint8 TMainShellHosts::CurrentProgType() { return ::CurrentProgType; }

quint16 TMainShellHosts::CodePageChoice() { return quint16(SubtitleCodePage); }

void TMainShellHosts::ApplySubtControls(const TSubtControlStates &states) {
  m_window.DictationEditorButton()->setEnabled(states.dictationEditorButton);
  m_window.Action("Act_File_SaveAsSrt")->setVisible(states.saveAsSrtVisible);
  m_window.Action("ActRepIgnoreNoDlg")->setVisible(states.ignoreNoDlgVisible);
  for (QToolButton *button : {m_window.NextSentenceButton(), m_window.PreviousSentenceButton(),
                              m_window.SentenceHeadButton()})
    button->setEnabled(states.sentenceButtons);
  Enable("ActRepMdSent", states.sentenceRepeatModes);
  Enable("actRepMdAutoPause", states.sentenceRepeatModes);
  for (const char *name :
       {"ActSubT_ShowHideSub", "actdict_profileArticle", "ActShowSrtEditor", "ActShowSrtViewer"})
    Enable(name, states.subtitleCommands);
}

void TMainShellHosts::ApplyHideButtons(const TSubtHideButtons &buttons) {
  m_window.HideMainSubtitleButton()->setEnabled(buttons.main);
  m_window.HideAux1SubtitleButton()->setEnabled(buttons.aux1);
  m_window.HideAux2SubtitleButton()->setVisible(buttons.aux2);
}

void TMainShellHosts::EnableSwapMainAux1(bool on) { Enable("actSubt_switch_MAux1", on); }

void TMainShellHosts::EnableGraphicSubtImport(bool on) { Enable("ActSubT_getIdxSub_axix", on); }

// A loaded main subtitle shows the grip panel with its sentence while windowed.
void TMainShellHosts::RebindSubtitleBar() {
  if (m_window.SubtitleBar()) m_window.SubtitleBar()->RebindSubtitle();
  QWidget *grip = m_window.Frame().SentenceGrip();
  if (grip && ::MainSubtLoaded && MainScreenState < kScreenFull) grip->show();
}

bool TMainShellHosts::IsPlaying() { return m_window.MediaPlayer()->IsPlaying(); }

void TMainShellHosts::PauseByUser() { m_window.MediaPlayer()->PauseByUser(nullptr); }

void TMainShellHosts::ResumeWithRewind() { m_window.MediaPlayer()->ResumeWithRewind(nullptr); }

qint64 TMainShellHosts::GetDuration() { return m_window.MediaPlayer()->GetDuration(); }

quint8 TMainShellHosts::RepeatMode() { return m_window.MediaPlayer()->Repeat().RepeatMode; }

void TMainShellHosts::ApplyLangToForm(QWidget *form) { m_window.ApplyLangToForm(form); }

void TMainShellHosts::ShowCaptionText(const QString &text) { m_window.ShowStatusStep(text, true); }

QString TMainShellHosts::CurrentMediaFile() { return m_window.MediaPlayer()->Open().FileName; }

QString TMainShellHosts::CurrentProjectDir() { return m_window.MediaFileOptions()->GetPrjPath(); }

QString TMainShellHosts::UserName() { return DefaultSaveName; }

// The study-project window on its folder page; the media is the open one.
QString TMainShellHosts::AskProjectFolder(const QString &) {
  return ShowPrjFolderDlg(*m_window.MediaFileOptions());
}

// A name typed over the proposed learner's name is the learner's name from
// then on: the next note or dictation is proposed under it.
QString TMainShellHosts::AskFileName(const Request &request) {
  const QString path = AskNoteSaveName(request);
  if (path.isEmpty() || request.middle != DefaultSaveName) return path;
  const QString name = SafeNamePart(CreateNoteSaveDlg()->EdMyName->text());
  if (TFmOptions *options = m_window.OptionsWindow())
    options->KeepSaveName(name);
  else
    DefaultSaveName = name;
  return path;
}

// The note pane records its file in the project when it loads or saves it.
QString TMainShellHosts::NoteFile() { return m_window.MediaFileOptions()->Record.NoteFile; }

QString TMainShellHosts::CurrentLayoutAction() {
  return m_window.PanelLayout()->CurrentLayoutName();
}

std::array<qint32, 6> TMainShellHosts::PaneSizes() { return m_window.PanelLayout()->PaneSizes(); }

void TMainShellHosts::SetPaneSizes(const std::array<qint32, 6> &sizes) {
  m_window.PanelLayout()->SetPaneSizes(sizes);
}

bool TMainShellHosts::ActionChecked(const QString &action) {
  const QAction *found = m_window.Action(action);
  return found && found->isChecked();
}

void TMainShellHosts::SetActionChecked(const QString &action, bool checked) {
  if (QAction *found = m_window.Action(action)) found->setChecked(checked);
}

void TMainShellHosts::ExecuteAction(const QString &action) {
  if (QAction *found = m_window.Action(action)) found->trigger();
}

QString TMainShellHosts::ActionCaption(const QString &action) {
  const QAction *found = m_window.Action(action);
  return found ? found->text() : QString();
}

bool TMainShellHosts::ActionVisible(const QString &action) {
  const QAction *found = m_window.Action(action);
  return found && found->isVisible();
}

qint32 TMainShellHosts::BottomPanelHeight() {
  return m_window.LayoutPanels()->panelBotmBase->height();
}

void TMainShellHosts::SetBottomPanelHeight(qint32 height) {
  SetControlHeight(m_window.LayoutPanels()->panelBotmBase, height);
}

void TMainShellHosts::RunLayoutAction(const QString &action) {
  m_window.PanelLayout()->RunLayoutAction(action);
  // A stored layout the mode does not offer gives way to the mode's own.
  m_window.ProgTypes().EnsureLayout();
}

void TMainShellHosts::RefreshSlotWindows() { m_window.PanelLayout()->RefreshSlotWindows(); }

void TMainShellHosts::WriteDebugLine(const QString &line) {
  if (m_window.DebugLog()) m_window.DebugLog()->Log(line);
}

bool TMainShellHosts::AskYesNo(const QString &question) {
  return QzMessageBoxEx(question, kMbYes | kMbNo, kDefYes) == kIdYes;
}

void TMainShellHosts::OpenDocument(const QString &file) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void TMainShellHosts::Tell(const QString &message) { QzMessageBox(message); }

// Checks the action and runs it the way its own trigger would; an action
// whose handler isn't built yet is only checked.
void TMainShellHosts::CheckAndRun(const char *action, bool on) {
  QAction *found = m_window.Action(QLatin1String(action));
  found->setChecked(on);
  if (found->isEnabled()) emit found->triggered(on);
}

bool TMainShellHosts::Checked(const char *action) const {
  return m_window.Action(QLatin1String(action))->isChecked();
}

void TMainShellHosts::Enable(const char *action, bool on) { m_window.EnableCommand(action, on); }

void TMainShellHosts::StartReopenMedia() { m_window.StartReopenMedia(); }

void TMainShellHosts::RunSentenceSplitGenerator() {
  if (QAction *generator = m_window.Action(QStringLiteral("ActWForm_generator")))
    generator->trigger();
}

void TMainShellHosts::ShowGeneratedWaveform() {
  if (auto *waveform = m_window.StudyWindows().Find<TWaveformWindowLink>())
    waveform->ShowGeneratedWaveform();
}
