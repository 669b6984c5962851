/*
 * Passes requests from the playback side on to the parts of the main window that carry them out:
 * the frame, the layout, the transport, the open flow, the repeat commands and the study windows.
 * It keeps hardly anything itself; check marks and counters live in the named actions and buttons,
 * partly in a dynamic property called tag. Study windows are looked up anew at each call, so one
 * that is not registered makes the call do nothing or return a neutral value. The options window,
 * the layout and the subtitle bar must exist before the methods that use them unchecked are
 * called.
 */
#include "shell/main_window/TMainPlaybackHosts.h"

#include "platform/panels/IDockedPane.h"
#include "shell/study/INoteWindowServices.h"
#include "shell/study/ISubtitleEditorServices.h"
#include "shell/study/ISubtitleToolServices.h"
#include "shell/study/ISubtitleViewerServices.h"

#include "platform/panels/TAlignPanel.h"
#include "playback/player/Tmp_base.h"
#include "shell/dialogs/TFmDebug.h"
#include "shell/dialogs/TjvPanel_GripEvent.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/IMainPlaybackParts.h"
#include "shell/main_window/TMainFrame.h"
#include "shell/main_window/TMainTick.h"
#include "shell/main_window/TOpenFlow.h"
#include "shell/main_window/TRepeatCommands.h"
#include "shell/main_window/TTransportControls.h"
#include "shell/options/OptionsStorage.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/IDictionaryServices.h"
#include "shell/study/IFavouriteFoldersServices.h"
#include "shell/study/IFollowReadServices.h"
#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyControls.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyLayout.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/IWaveformServices.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubManager.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QToolButton>

namespace {

// The index in the table is the repeat mode's number, so mode 3 stands for ActRepMdSent. The count
// and the order of the names must stay in step with the modes; numbers from 5 up have no action.
constexpr quint8 kModeActions = 5;
const char *const kModeActionNames[kModeActions] = {"ActRepMdNone", "ActRepMdAB1", "ActRepMdAB2",
                                                    "ActRepMdSent", "actRepMdAutoPause"};

}  // namespace

// The box holds seconds: 2.5 becomes 2500. The cast cuts off a fraction of a millisecond instead
// of rounding it.
qint32 TMainPlaybackHosts::GetStepMs() {
  return qint32(m_run.OptionsWindow()->spinPrevNextT_main->value() * 1000);
}

// The options window's box follows; its change checks the action (and runs it
// while it is enabled).
void TMainPlaybackHosts::SetRmEngineEnabled(bool on) {
  // Set before the box, whose change may run the action: on switching on the action is ready by
  // then, and on switching off it is already disabled. Without an options window just the action
  // changes.
  NamedAction("Act_UseRmEngine")->setEnabled(on);
  if (TFmOptions *options = m_run.OptionsWindow()) options->Ckb_Act_UseRmEngine->setChecked(on);
}

QWidget *TMainPlaybackHosts::MainForm() { return m_frame.Window(); }

QWidget *TMainPlaybackHosts::FilmPanel() { return m_layout.LayoutPanels()->PanelFilm; }

bool TMainPlaybackHosts::MainSubtLoaded() { return m_run.MainSubtitleLoaded(); }

double TMainPlaybackHosts::ShowTimeProlongSec() {
  return m_run.OptionsWindow()->spinShowTime_Prolong->value();
}

double TMainPlaybackHosts::PrevJumpGapSec() {
  return m_run.OptionsWindow()->spinPrevJumpGap->value();
}

bool TMainPlaybackHosts::HideSubChecked() {
  return NamedAction("ActSubT_ShowHideSub")->isChecked();
}

// The tag counts the calls and its parity gives the check: from 0 the first call makes 1 and
// checks the action, the second makes 2 and clears it. The new check is returned.
bool TMainPlaybackHosts::ToggleHideSub() {
  QAction *action = NamedAction("ActSubT_ShowHideSub");
  const int tag = action->property("tag").toInt() + 1;
  action->setProperty("tag", tag);
  action->setChecked(tag % 2 == 1);
  return action->isChecked();
}

void TMainPlaybackHosts::ResetHideSub() {
  QAction *action = NamedAction("ActSubT_ShowHideSub");
  // The count has to go back together with the check. Were the tag left at 1, the next toggle
  // would make it 2 and leave the action unchecked, so that call would change nothing.
  action->setProperty("tag", 0);
  action->setChecked(false);
}

bool TMainPlaybackHosts::LineHidden(int line) {
  const QToolButton *buttons[] = {m_parts.HideMainSubtitleButton(),
                                  m_parts.HideAux1SubtitleButton(),
                                  m_parts.HideAux2SubtitleButton()};
  return line >= 0 && line < 3 && buttons[line]->isChecked();
}

bool TMainPlaybackHosts::UseAAText() { return NamedAction("ActUseAAText")->isChecked(); }

void TMainPlaybackHosts::FitSubtitleBarHeight() { m_layout.FitSubtitleBarHeight(); }

void TMainPlaybackHosts::EnableSubtitleActions(bool on) {
  NamedAction("ActTimeAdjust1")->setEnabled(on);
  NamedAction("ActTimeAdjust_Expand")->setEnabled(on);
}

// Null until the frame has made its grip panel in iniPnlsrtBar_create; the two mouse methods below
// do nothing until then.
QWidget *TMainPlaybackHosts::GripPanel() { return m_parts.Frame().SentenceGrip(); }

void TMainPlaybackHosts::GripMousePress(const QPoint &pos) {
  if (TjvPanel_GripEvent *grip = m_parts.Frame().SentenceGrip())
    grip->GripMousePress(pos, Qt::LeftButton);
}

void TMainPlaybackHosts::GripMouseMove(const QPoint &pos) {
  if (TjvPanel_GripEvent *grip = m_parts.Frame().SentenceGrip()) grip->GripMouseMove(pos);
}

TSnvAATntLabel *TMainPlaybackHosts::SampleLabel(bool fullScreen) {
  return m_run.OptionsWindow()->SampleLabel(fullScreen);
}

// Returns a reference, so there is no way to report a missing options window; it has to exist by
// now.
const TAAEffect &TMainPlaybackHosts::SampleEffect(bool fullScreen) {
  return m_run.OptionsWindow()->SampleEffect(fullScreen);
}

void TMainPlaybackHosts::EditSubtitleFont(bool fullScreen) {
  m_run.OptionsWindow()->EditSubtitleFont(fullScreen);
}

void TMainPlaybackHosts::SaveOptions() { LoadSaveOptions(true); }

// With a subtitle the bar's popup takes the switch menu and the bar's own
// entries back from the main menu.
void TMainPlaybackHosts::PreparePopup(QMenu *menu) {
  if (m_run.MainSubtitleLoaded()) m_parts.OpenFlow().ChangeParentMuSubTitleAll(menu, menu, 0);
}

void TMainPlaybackHosts::SetSharedSubtitleMenu(const QList<QAction *> &entries) {
  m_parts.OpenFlow().SetSharedSubtitleMenu(entries);
}

// The bar's menu items run the main window's actions; those without their
// handler yet only change their check.
void TMainPlaybackHosts::RunUseAAText() { NamedAction("ActUseAAText")->trigger(); }

// Goes through ToggleHideSub and not trigger(), so the tag and the check change together and
// triggered is not emitted.
void TMainPlaybackHosts::RunShowHideSub() { ToggleHideSub(); }

bool TMainPlaybackHosts::FullScreenChecked() { return NamedAction("ActFullScreen")->isChecked(); }

bool TMainPlaybackHosts::ShowWformChecked() { return NamedAction("ActShowWform")->isChecked(); }

// setChecked does not emit triggered, so this shows the state without running what is tied to a
// user's click on the action.
void TMainPlaybackHosts::SetShowWformChecked(bool on) {
  NamedAction("ActShowWform")->setChecked(on);
}

bool TMainPlaybackHosts::FilmBottomLayoutChecked() {
  return NamedAction("ActLoutO_Wform_srtBar_FilmBtm")->isChecked();
}

void TMainPlaybackHosts::RunFilmBottomLayout() {
  // Checking the action does not trigger it, so the layout is told directly in the next step. The
  // check comes first, so it already shows the new layout while that runs.
  NamedAction("ActLoutO_Wform_srtBar_FilmBtm")->setChecked(true);
  m_layout.PanelLayout()->ActLoutO_Wform_srtBar_FilmBtmExecute();
}

void TMainPlaybackHosts::RunNormalLayout() {
  NamedAction("ActLoutO_Wform_srtBar_Normal")->setChecked(true);
  m_layout.PanelLayout()->ActLoutO_Wform_srtBar_NormalExecute();
}

void TMainPlaybackHosts::ReapplyLayout() {
  // Runs the current layout action once more, which lays the panels out again without choosing
  // another layout.
  m_layout.PanelLayout()->ExecuteLayoutAction(m_layout.PanelLayout()->CurrentLayoutAction);
}

void TMainPlaybackHosts::SetFullScreenButton(QObject *sender, bool down) {
  // If the button itself was clicked, it has already changed its check; it is set here just for
  // requests from elsewhere.
  if (sender != m_parts.FullScreenButton()) m_parts.FullScreenButton()->setChecked(down);
}

void TMainPlaybackHosts::MoveControlPanel(bool fullScreen) {
  m_parts.Frame().MoveControlPanel(fullScreen);
}

void TMainPlaybackHosts::SetTopBaseLayoutEnabled(bool on) {
  NamedAction("ActTopBaseLayOut")->setEnabled(on);
}

void TMainPlaybackHosts::SetNoteInFullScreenVisible(bool on) {
  NamedAction("actNote_show_inFScreen")->setVisible(on);
}

void TMainPlaybackHosts::SetMainWindowVisible(bool on) { m_frame.Window()->setVisible(on); }

void TMainPlaybackHosts::CheckModeAction(quint8 mode) {
  // A mode outside the table is ignored, so the present check stays.
  if (mode < kModeActions) NamedAction(kModeActionNames[mode])->setChecked(true);
}

// Goes through the whole table, so if several actions were checked the highest mode would win.
// With none checked the result is kNoModeChecked.
quint8 TMainPlaybackHosts::CheckedModeAction() {
  quint8 checked = kNoModeChecked;
  for (quint8 mode = 0; mode < kModeActions; ++mode)
    if (NamedAction(kModeActionNames[mode])->isChecked()) checked = mode;
  return checked;
}

QString TMainPlaybackHosts::ModeActionCaption(quint8 mode) {
  return mode < kModeActions ? NamedAction(kModeActionNames[mode])->text() : QString();
}

void TMainPlaybackHosts::SetModeButtonTag(quint8 tag) {
  m_panel.RepeatModeButton()->setProperty("tag", tag);
}

void TMainPlaybackHosts::SetModeButtonCaption(const QString &caption, bool aqua) {
  m_panel.RepeatModeButton()->setText(caption);
  // An empty style sheet removes the colour set before and brings back the normal look.
  m_panel.RepeatModeButton()->setStyleSheet(aqua ? QStringLiteral("color: #00c8c8;") : QString());
}

bool TMainPlaybackHosts::IgnoreNoDialogChecked() {
  return NamedAction("ActRepIgnoreNoDlg")->isChecked();
}

bool TMainPlaybackHosts::SentAutoPauseChecked() {
  return NamedAction("actRepSentAutoPause")->isChecked();
}

void TMainPlaybackHosts::SetRepeatCountTag(qint32 count) {
  NamedAction("MuActRepSent_Lb")->setProperty("tag", count);
}

int TMainPlaybackHosts::PauseItemIndex() { return m_panel.RepeatPauseBox()->currentIndex(); }

QString TMainPlaybackHosts::PauseItemText() { return m_panel.RepeatPauseBox()->currentText(); }

void TMainPlaybackHosts::SetPauseBoxVisible(bool on) { m_panel.RepeatPauseBox()->setVisible(on); }

void TMainPlaybackHosts::SetSentenceButtonsEnabled(bool on) {
  for (QToolButton *button : {m_panel.NextSentenceButton(), m_panel.PreviousSentenceButton(),
                              m_panel.SentenceHeadButton()})
    button->setEnabled(on);
}

bool TMainPlaybackHosts::MainSubtitleHidden() {
  return m_parts.HideMainSubtitleButton()->isChecked();
}

void TMainPlaybackHosts::SetHideMainSubtitle(bool hidden) {
  m_parts.Transport().SetHideMainSubtitle(hidden);
}

void TMainPlaybackHosts::FocusNoteAfterNavigation(QObject *sender, bool next) {
  INoteWindowServices *note = m_run.StudyWindows().Find<INoteWindowServices>();
  // The sender must be the button for the direction taken: next with the next button moves the
  // focus to the note editor, while a key or another sender leaves the focus where it is.
  if (note && sender == (next ? m_panel.NextSentenceButton() : m_panel.PreviousSentenceButton()))
    note->FocusEditorIfDocked();
}

void TMainPlaybackHosts::DockNoteWindowBack() {
  if (INoteWindowServices *note = m_run.StudyWindows().Find<INoteWindowServices>())
    note->DockBack();
}

int TMainPlaybackHosts::NoteBlockAtTime(qint32 t, qint32 &endMs) {
  // Set before the lookup, so the caller gets -1 and block 0 when there is no note window, not a
  // stale end time.
  endMs = -1;
  INoteWindowServices *note = m_run.StudyWindows().Find<INoteWindowServices>();
  return note ? note->BlockAtTime(t, endMs) : 0;
}

// The first argument is not needed: the note window is moved on by the end time alone.
void TMainPlaybackHosts::NoteOnLinkClicked(int, qint32 endMs) {
  if (INoteWindowServices *note = m_run.StudyWindows().Find<INoteWindowServices>())
    note->SkipTo(endMs);
}

bool TMainPlaybackHosts::NoteHasCommandBetween(qint32 a, qint32 b) {
  INoteWindowServices *note = m_run.StudyWindows().Find<INoteWindowServices>();
  return note && note->HasCommandBetween(a, b);
}

// The sentence's note in time order; after the main window's note button the
// docked note editor takes the keys.
void TMainPlaybackHosts::InsertNoteAtTime(qint32 t, QObject *sender) {
  INoteWindowServices *note = m_run.StudyWindows().Find<INoteWindowServices>();
  if (!note) return;
  note->InsertNoteAtTime(0, t);
  // A call without a sender is allowed; it inserts the note and leaves the focus alone.
  if (sender && sender->objectName() == QLatin1String("btnNote")) note->FocusEditorIfDocked();
}

// The methods here use the result without testing it, so a name must match an existing action
// exactly. A renamed action has to be changed here as well.
QAction *TMainPlaybackHosts::NamedAction(const char *name) const {
  return m_commands.Action(QLatin1String(name));
}

void TMainPlaybackHosts::SetPauseButton(QObject *sender, bool paused) {
  m_parts.Transport().SetPauseButton(sender, paused);
}

void TMainPlaybackHosts::enterRepMode(quint8 mode, bool reset) {
  m_parts.RepeatCommands().enterRepMode(mode, reset);
}

void TMainPlaybackHosts::iniAfterSlideUp() { m_parts.Transport().iniAfterSlideUp(); }

void TMainPlaybackHosts::SetTimerMainEnabled(bool on) {
  m_parts.Transport().SetTimerMainEnabled(on);
}

void TMainPlaybackHosts::WaitMainTimerIdle(qint32 ms) {
  m_parts.Transport().MainTick().WaitFree(ms);
}

void TMainPlaybackHosts::TimerMainTimer() { m_parts.Transport().MainTick().Tick(); }

void TMainPlaybackHosts::ShowAudioStreamMenu(qint32 count, const QStringList &names) {
  m_parts.OpenFlow().ShowAudioStreamMenu(count, names);
}

QString TMainPlaybackHosts::ResolveMediaPath(const QString &path) {
  return m_parts.OpenFlow().ResolveMediaPath(path);
}

void TMainPlaybackHosts::fileStartPlaying() { m_parts.OpenFlow().fileStartPlaying(); }

// The player's own rule: 0 next sentence, 1 previous, 2 toggles pause.
void TMainPlaybackHosts::SwitchSentence(qint32 button) {
  // Presses on the frame's remote-control panel end in the same JumpSentence, so both follow one
  // numbering.
  m_run.MediaPlayer()->JumpSentence(button);
}

void TMainPlaybackHosts::DropFiles(const QStringList &files) {
  m_parts.OpenFlow().OpenDroppedFiles(files);
}
bool TMainPlaybackHosts::FreqFoldersBusy() {
  auto *favourites = m_run.StudyWindows().Find<IFavouriteFoldersServices>();
  // More than a query: asking lets the favourites window go on to its next item, so a second call
  // may move on again. Without that window the answer is false.
  return favourites && favourites->PlayNextIfContinuous();
}

qint32 TMainPlaybackHosts::IdOfShortcut(QKeyCombination key, quint32 nativeScanCode) {
  return m_parts.IdOfShortcut(key, nativeScanCode);
}

qint32 TMainPlaybackHosts::HotKeyPress(qint32 id) { return m_parts.HotKeyPress(id); }

bool TMainPlaybackHosts::TakesKeyPress(qint32 id) { return m_parts.TakesKeyPress(id); }

// Null while no waveform window is registered, so callers have to test it.
QWidget *TMainPlaybackHosts::WaveformPanel() {
  IWaveformServices *waveform = m_run.StudyWindows().Find<IWaveformServices>();
  return waveform ? waveform->Panel() : nullptr;
}

void TMainPlaybackHosts::RunScriptExport() {
  m_commands.Action(QStringLiteral("Act_subt2Script_CurH_"))->trigger();
}

void TMainPlaybackHosts::RunWaveformDictation() {
  // This action may be absent, in which case the request is dropped.
  if (QAction *action = m_commands.Action(QStringLiteral("Act_dictation_addnew_byWform")))
    action->trigger();
}

void TMainPlaybackHosts::RunLrcTrimmer() {
  if (ISubtitleToolServices *tools = m_run.StudyWindows().Find<ISubtitleToolServices>())
    tools->LoadCurrentLrcIntoTrimmer();
}

void TMainPlaybackHosts::CloseCompareWindow() {
  ISubtitleToolServices *tools = m_run.StudyWindows().Find<ISubtitleToolServices>();
  // Closed only while it is showing; otherwise the tools are left untouched.
  if (tools && tools->DocCompareShowing()) tools->CloseDocCompare();
}

void TMainPlaybackHosts::RepaintWaveLayer() {
  if (IWaveformServices *waveform = m_run.StudyWindows().Find<IWaveformServices>())
    waveform->RepaintWaveLayer();
}

void TMainPlaybackHosts::ResetWaveView() {
  IWaveformServices *waveform = m_run.StudyWindows().Find<IWaveformServices>();
  if (!waveform) return;
  // The layers are reset before drawing, so the reset cannot wipe out what is drawn for the
  // current media position.
  waveform->ResetLayers();
  waveform->DrawAtMediaPos();
}

void TMainPlaybackHosts::DictionaryFollow(const QString &text) {
  if (IDictionaryServices *dict = m_run.StudyWindows().Find<IDictionaryServices>())
    dict->LookupSentence(text);
}

// --- the subtitle editor, while registered ---

void TMainPlaybackHosts::CommitEditorEdits() {
  if (ISubtitleEditorServices *editor = m_run.StudyWindows().Find<ISubtitleEditorServices>())
    editor->ConfirmApplyFocusedLine();
}

void TMainPlaybackHosts::SetEditorAutoPauseDown(bool down) {
  if (ISubtitleEditorServices *editor = m_run.StudyWindows().Find<ISubtitleEditorServices>())
    editor->SetAutoPauseDown(down);
}

// The subtitle bar's position and sentence, told to every study window.

void TMainPlaybackHosts::TimeTagsAt(qint32 t) {
  // Send takes the interface method and its arguments and calls it on the registered windows, so
  // this class need not know which of them are open.
  m_run.StudyWindows().Send(&IStudyWindow::TimeTagsAt, t);
}

// The row may be empty, so receivers must test it before using it as an index.
void TMainPlaybackHosts::PositionFollowed(qint32 t, std::optional<int> row) {
  m_run.StudyWindows().Send(&IStudyWindow::PositionFollowed, t, row);
}

void TMainPlaybackHosts::SentenceStarted(qint32 t, const TSentenceCursor &sentence,
                                         bool subtitleLoaded) {
  m_run.StudyWindows().Send(&IStudyWindow::SentenceStarted, t, sentence, subtitleLoaded);
}

// Gives a reference, so the subtitle bar must already exist; the frame, by contrast, asks for the
// bar as a pointer and tests it.
TFmSrtBar &TMainPlaybackHosts::SentenceBar() { return *m_layout.SubtitleBar(); }

void TMainPlaybackHosts::LogLine(const QString &line) { m_parts.DebugLog()->Log(line); }

// One reason is enough to hold the tick: start-up, subtitle files being opened, closing, or a busy
// layout. The layout may not exist yet, and a missing one counts as not busy.
bool TMainPlaybackHosts::WindowHoldsTick() {
  const TpnlLayOut_H *layout = m_layout.PanelLayout();
  return m_frame.StillStarting() || m_frame.SubtitleFilesOpening() || m_parts.Closing() ||
         (layout && layout->Busy.IsBusy());
}
