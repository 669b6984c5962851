#include "shell/main_window/TFmSvPlayer_Main.h"

#include "foundation/CommandLine.h"
#include "foundation/ProgType.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TRepHandle.h"
#include "shell/dialogs/TFmProgType.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/ProgTypeRules.h"
#include "shell/main_window/TMainPlaybackHosts.h"
#include "shell/main_window/TMainStateStore.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QToolButton>

namespace {

std::function<int(TFmProgType &)> &ProgTypeDialogRunner() {
  static std::function<int(TFmProgType &)> runner;
  return runner;
}

// Undo and redo, with the separator under them, move to the mode's own
// subtitle menu: they head it, but keep their place before the new-subtitle
// items in the editor's menu. Only the main window's menus give them up (the
// subtitle editor's menu shows them too).
void PlaceUndoCommands(const TFmSvPlayer_Main &window, quint8 mode) {
  const QList<QAction *> group = {window.Action(QStringLiteral("ActEditSubT_undo")),
                                  window.Action(QStringLiteral("ActEditSubT_redo")),
                                  window.Action(QStringLiteral("Mu_EditSubT_undo_Mark"))};
  QMenu *editorMenu = window.Menu(QStringLiteral("actTopBaseSubtEdit"));
  QMenu *target = window.Menu(UndoMenuOfProgType(mode));
  if (target->actions().contains(group.first())) return;
  for (const char *name : {"actTopBaseSubtEdit", "ActTopBaseSubtAdj", "ActTopBaseDictation"})
    for (QAction *action : group) window.Menu(QLatin1String(name))->removeAction(action);
  QAction *before = target == editorMenu
                        ? window.Action(QStringLiteral("Act_editSub_addnew_bySubT"))
                        : target->actions().value(0);
  target->insertActions(before, group);
}

}  // namespace

void TFmSvPlayer_Main::SetProgTypeDialogRunner(std::function<int(TFmProgType &)> runner) {
  ProgTypeDialogRunner() = std::move(runner);
}

// afterAllformCreate: the command line's mode, else the stored one when the
// learner asked not to be asked, else the chooser. Settings that exist but
// can't be read may hold "don't ask again": the chooser waits for a file the
// program can read rather than coming back at every start.
void TFmSvPlayer_Main::ChooseProgTypeAtStartup() {
  const QString fromCommandLine = CmdLineProgType();
  if (!fromCommandLine.isEmpty()) {
    Action(QStringLiteral("Act_Show_FmProgType"))->setVisible(false);
    btn_Show_FmProgType->setVisible(false);
    CurrentProgType = ProgTypeFromCmdLine(fromCommandLine);
    ApplyProgType(true);
  } else if (Action(QStringLiteral("Act_Show_ProgType_noMore"))->isChecked() ||
             m_state->Unreadable()) {
    ApplyProgType(false);
  } else {
    Act_Show_FmProgTypeExecute();
  }
}

void TFmSvPlayer_Main::Act_Show_FmProgTypeExecute() {
  const quint8 old = CurrentProgType;
  CurrentProgType = ClampProgType(CurrentProgType);
  QAction *noMore = Action(QStringLiteral("Act_Show_ProgType_noMore"));
  TFmProgType chooser([noMore](bool on) { noMore->setChecked(on); }, this);
  ApplyLangToForm(&chooser);
  chooser.SetProgType(CurrentProgType, noMore->isChecked());
  const int result = ProgTypeDialogRunner() ? ProgTypeDialogRunner()(chooser) : chooser.exec();
  if (result != QDialog::Accepted) return;
  CurrentProgType = chooser.ChosenProgType;
  ApplyProgType(old != CurrentProgType || old == kProgTypeNeverChosen);
}

void TFmSvPlayer_Main::ApplyProgType(bool changed) {
  CurrentProgType = ClampProgType(CurrentProgType);
  EnsureLayoutOfProgType();
  if (changed) ProgTypeDefaultsPending = {true, true, true};
  ApplyProgTypeToMainWindow(changed);
  // Each window that exists takes the mode itself.
  m_study->Send(&IStudyWindow::ProgTypeChanged, changed);
  // The player mode plays RealMedia through the common engine: the switch
  // goes off for the run and an open medium opens again on that engine.
  if (changed && CurrentProgType == kProgTypeDefault &&
      Action(QStringLiteral("Act_UseRmEngine"))->isChecked()) {
    m_playbackHosts->SetRmEngineEnabled(false);
    Action(QStringLiteral("Act_UseRmEngine"))->setChecked(false);
    Act_UseRmEngineExecute();
  }
  AutoPauseForDictation(changed);
}

void TFmSvPlayer_Main::EnsureLayoutOfProgType() {
  if (!LayOut) return;
  QStringList all;
  for (QAction *action : std::as_const(LayOut->LayoutActions)) all.append(action->objectName());
  const QStringList offered = LayoutActionsOfProgType(CurrentProgType, all);
  const QAction *current = LayOut->CurrentLayoutAction;
  if (current && offered.contains(current->objectName())) return;
  QAction *fallback = Action(DefaultLayoutOfProgType(CurrentProgType));
  FMFOpts->Record.LayoutAction = fallback->objectName();
  LayOut->ExecuteLayoutAction(fallback);
  LayOut->RefreshSlotWindows();
}

void TFmSvPlayer_Main::SetActionChecked(const char *name, bool on, bool execute) {
  QAction *action = Action(QLatin1String(name));
  action->setChecked(on);
  if (execute && action->isEnabled()) {
    // Triggering toggles a checkable action; the handler must see the state set here.
    action->setChecked(!on);
    action->trigger();
  }
}

void TFmSvPlayer_Main::ApplyProgTypeToMainWindow(bool changed) {
  const quint8 mode = CurrentProgType;
  const bool advanced = IsAdvancedProgType(mode);
  ShowLayoutActionsOfProgType();
  PlaceUndoCommands(*this, mode);
  for (const QString &item : ProgTypeItems()) {
    const bool visible = ProgTypeItemVisible(item, mode);
    if (QAction *action = Action(item))
      action->setVisible(visible);
    else if (auto *widget = findChild<QWidget *>(item))
      widget->setVisible(visible);
  }
  // One-time defaults and the waveform settings of the plain modes.
  if (changed) SetActionChecked("ActLoutO_opt_showFmCaption", mode == 1, true);
  if (!advanced) {
    SetActionChecked("ActShowWform", true, true);
    SetActionChecked("ActLoutO_Wform_srtBar_Normal", true, true);
    SetActionChecked("ActShowWform_ctrl", false, true);
  } else if (changed) {
    SetActionChecked("ActShowWform_ctrl", true, true);
  }
  if (!advanced || changed) Action(QStringLiteral("ActShowWform_auto"))->setChecked(true);
  if (changed) {
    const bool dictation = mode <= 2;
    const int notePane =
        dictation ? TMFOptsHandle_base::kNotesAndDictation : TMFOptsHandle_base::kNotesOnly;
    Action(QLatin1String(dictation ? "ActLoutO_NotePnl_Both" : "ActLoutO_NotePnl_Note"))
        ->setChecked(true);
    FMFOpts->NotePaneMode = notePane;
    if (LayOut) LayOut->ActLoutO_NotePnl_NoteExecute(notePane);
    m_study->Send(&IStudyWindow::LayoutChanged);
  }
}

void TFmSvPlayer_Main::ShowLayoutActionsOfProgType() {
  const quint8 mode = CurrentProgType;
  Action(QStringLiteral("MuLoutO_opt_base_SepLine"))->setVisible(mode >= 3);
  QMenu *layoutMenu = Menu(QStringLiteral("ActTopBaseLayOut"));
  if (!LayOut) return;
  QStringList all;
  for (QAction *action : std::as_const(LayOut->LayoutActions)) all.append(action->objectName());
  const QStringList offered = LayoutActionsOfProgType(mode, all);
  const QStringList menuItems = LayoutMenuItemsOfProgType(mode);
  // In the player modes the menu lists a few layouts; the others stay
  // reachable by hot key, so their actions stay visible and only leave the menu.
  QAction *showMore = Action(QStringLiteral("ActLoutO_ShowMore"));
  for (QAction *action : std::as_const(LayOut->LayoutActions)) {
    const QString name = action->objectName();
    action->setVisible(offered.contains(name) && !(mode <= 2 && name == "ActLout_Note"));
    layoutMenu->removeAction(action);
    if (menuItems.isEmpty() || menuItems.contains(name)) layoutMenu->insertAction(showMore, action);
  }
  Action(QStringLiteral("ActLoutO_ShowMore"))->setVisible(mode == 5 || mode == 6);
}

// Dictation and editing pause at every sentence end.
void TFmSvPlayer_Main::AutoPauseForDictation(bool changed) {
  if (!changed || Player->IsLocked() || CurrentProgType < 1 || CurrentProgType > 4) return;
  if (!MainSubtLoaded || Player->Repeat().RepeatMode == kRepeatPauseAtEnd) return;
  Action(QStringLiteral("actRepMdAutoPause"))->setChecked(true);
  RepHandle->SelectMode(kRepeatPauseAtEnd);
}
