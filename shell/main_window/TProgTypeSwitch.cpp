/*
 * Turns the program-wide CurrentProgType into visible items, a layout, checked settings and
 * messages to the study windows. ChooseAtStartup and ShowChooser settle the mode and hand it to
 * Apply, which clamps it, then sees to the layout, the main window's items, the study windows, the
 * engine and the automatic pause, in that order. The flag `changed` runs through these steps: true
 * sets the one-time defaults again, false only restores what the mode demands at all times.
 * Actions and menus are found by name through the host and used directly, so they must exist
 * before a mode is applied.
 */
#include "shell/main_window/TProgTypeSwitch.h"

#include "foundation/CommandLine.h"
#include "foundation/ProgType.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TRepHandle.h"
#include "shell/dialogs/TFmProgType.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/IProgTypeHost.h"
#include "shell/main_window/ProgTypeRules.h"
#include "shell/main_window/TMainStateStore.h"
#include "shell/study/StudyProjectKinds.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

// One runner for the whole program, created at first use. While it is empty, ShowChooser runs the
// dialog's own exec().
std::function<int(TFmProgType &)> &ProgTypeDialogRunner() {
  static std::function<int(TFmProgType &)> runner;
  return runner;
}

// Undo and redo, with the separator under them, move to the mode's own
// subtitle menu: they head it, but keep their place before the new-subtitle
// items in the editor's menu. Only the main window's menus give them up (the
// subtitle editor's menu shows them too).
void PlaceUndoCommands(const IProgTypeHost &window, quint8 mode) {
  const QList<QAction *> group = {window.Action(QStringLiteral("ActEditSubT_undo")),
                                  window.Action(QStringLiteral("ActEditSubT_redo")),
                                  window.Action(QStringLiteral("Mu_EditSubT_undo_Mark"))};
  QMenu *editorMenu = window.Menu(QStringLiteral("actTopBaseSubtEdit"));
  QMenu *target = window.Menu(UndoMenuOfProgType(mode));
  // Undo already sits in the target menu, so applying the same mode again moves nothing.
  if (target->actions().contains(group.first())) return;
  // A Qt action can sit in several menus at once, so inserting it elsewhere would leave the old
  // entry behind. Removing an action that a menu lacks does nothing, so the menu that held the
  // group need not be known.
  for (const char *name : {"actTopBaseSubtEdit", "ActTopBaseSubtAdj", "ActTopBaseDictation"})
    for (QAction *action : group) window.Menu(QLatin1String(name))->removeAction(action);
  // Read after the removal, so the group can't be its own anchor. For an empty menu value(0) is
  // null, and insertActions then appends.
  QAction *before = target == editorMenu
                        ? window.Action(QStringLiteral("Act_editSub_addnew_bySubT"))
                        : target->actions().value(0);
  target->insertActions(before, group);
}

}  // namespace

TProgTypeSwitch::TProgTypeSwitch(IProgTypeHost &host, const TParts &parts)
    : m_host(host), m_parts(parts) {}

void TProgTypeSwitch::SetDialogRunner(std::function<int(TFmProgType &)> runner) {
  ProgTypeDialogRunner() = std::move(runner);
}

void TProgTypeSwitch::ChooseAtStartup() {
  const QString fromCommandLine = CmdLineProgType();
  // A mode from the command line hides both ways to the chooser and counts as a change, so the
  // one-time defaults apply at each such start.
  if (!fromCommandLine.isEmpty()) {
    m_host.Action(QStringLiteral("Act_Show_FmProgType"))->setVisible(false);
    m_parts.chooserButton.setVisible(false);
    CurrentProgType = ProgTypeFromCmdLine(fromCommandLine);
    Apply(true);
  } else if (m_host.Action(QStringLiteral("Act_Show_ProgType_noMore"))->isChecked() ||
             m_parts.state.Unreadable()) {
    // The stored mode stands, and false keeps the settings the user has altered since it was
    // chosen.
    Apply(false);
  } else {
    ShowChooser();
  }
}

void TProgTypeSwitch::ShowChooser() {
  // Taken before the clamp, so that a mode never chosen is still recognised below. Confirming a
  // stored mode 3 gives Apply(false), while a first choice gives Apply(true) even if the dialog
  // returns the value it was shown.
  const quint8 old = CurrentProgType;
  CurrentProgType = ClampProgType(CurrentProgType);
  QAction *noMore = m_host.Action(QStringLiteral("Act_Show_ProgType_noMore"));
  TFmProgType chooser([noMore](bool on) { noMore->setChecked(on); }, m_host.Window());
  m_host.ApplyLangToForm(&chooser);
  chooser.SetProgType(CurrentProgType, noMore->isChecked());
  const int result = ProgTypeDialogRunner() ? ProgTypeDialogRunner()(chooser) : chooser.exec();
  // A cancelled chooser applies nothing; only the clamped mode remains.
  if (result != QDialog::Accepted) return;
  CurrentProgType = chooser.ChosenProgType;
  Apply(old != CurrentProgType || old == kProgTypeNeverChosen);
}

void TProgTypeSwitch::Apply(bool changed) {
  CurrentProgType = ClampProgType(CurrentProgType);
  EnsureLayout();
  if (changed) ProgTypeDefaultsPending = {true, true, true};
  ApplyToMainWindow(changed);
  // Each window that exists takes the mode itself.
  m_parts.study.Send(&IStudyWindow::ProgTypeChanged, changed);
  // The player mode plays RealMedia through the common engine.
  if (changed && CurrentProgType == kProgTypeDefault &&
      m_host.Action(QStringLiteral("Act_UseRmEngine"))->isChecked())
    m_host.UseCommonEngine();
  AutoPauseForDictation(changed);
}

void TProgTypeSwitch::EnsureLayout() {
  TpnlLayOut_H *layout = m_host.PanelLayout();
  if (!layout) return;
  QStringList all;
  for (QAction *action : std::as_const(layout->LayoutActions)) all.append(action->objectName());
  const QStringList offered = LayoutActionsOfProgType(CurrentProgType, all);
  const QAction *current = layout->CurrentLayoutAction;
  // A layout the mode also offers stays, so a change of mode doesn't disturb the user's
  // arrangement without need.
  if (current && offered.contains(current->objectName())) return;
  QAction *fallback = m_host.Action(DefaultLayoutOfProgType(CurrentProgType));
  m_parts.mediaOptions.Record.LayoutAction = fallback->objectName();
  layout->ExecuteLayoutAction(fallback);
  layout->RefreshSlotWindows();
}

// Sets the check mark and, with `execute`, runs the action's handler too. setChecked alone emits
// no triggered signal, so without `execute` a handler on that signal stays silent.
void TProgTypeSwitch::SetActionChecked(const char *name, bool on, bool execute) {
  QAction *action = m_host.Action(QLatin1String(name));
  action->setChecked(on);
  if (!execute) return;
  // Qt disables a hidden action, yet a mode's settings apply also where the
  // mode offers no command for them: only a disabled one keeps its handler out.
  const bool hidden = !action->isVisible();
  action->setVisible(true);
  if (action->isEnabled()) {
    // Triggering toggles a checkable action; the handler must see the state set here.
    action->setChecked(!on);
    // For `on` true the mark goes to false just above, and the trigger flips it back to true and
    // reports true to the handler.
    action->trigger();
  }
  action->setVisible(!hidden);
}

void TProgTypeSwitch::ApplyToMainWindow(bool changed) {
  const quint8 mode = CurrentProgType;
  const bool advanced = IsAdvancedProgType(mode);
  ShowLayoutActions();
  PlaceUndoCommands(m_host, mode);
  // A name may belong to an action or to a child widget of the window; a name that fits neither is
  // passed over.
  for (const QString &item : ProgTypeItems()) {
    const bool visible = ProgTypeItemVisible(item, mode);
    if (QAction *action = m_host.Action(item))
      action->setVisible(visible);
    else if (auto *widget = m_host.Window()->findChild<QWidget *>(item))
      widget->setVisible(visible);
  }
  m_parts.study.ShowCommandsOfProgType(mode);
  // One-time defaults and the waveform settings of the plain modes.
  if (changed) SetActionChecked("ActLoutO_opt_showFmCaption", mode == 1, true);
  // The plain modes get these three settings on every apply, whatever the user chose; an advanced
  // mode gets its waveform controls only on a change.
  if (!advanced) {
    SetActionChecked("ActShowWform", true, true);
    SetActionChecked("ActLoutO_Wform_srtBar_Normal", true, true);
    SetActionChecked("ActShowWform_ctrl", false, true);
  } else if (changed) {
    SetActionChecked("ActShowWform_ctrl", true, true);
  }
  if (!advanced || changed) m_host.Action(QStringLiteral("ActShowWform_auto"))->setChecked(true);
  if (changed) {
    // Modes 0 to 2 show notes and dictation together, the higher ones notes alone. The record and
    // the layout take the choice before the study windows hear of it, so they find the new state.
    const bool dictation = mode <= 2;
    const int notePane =
        dictation ? TMFOptsHandle_base::kNotesAndDictation : TMFOptsHandle_base::kNotesOnly;
    m_host.Action(QLatin1String(dictation ? "ActLoutO_NotePnl_Both" : "ActLoutO_NotePnl_Note"))
        ->setChecked(true);
    m_parts.mediaOptions.NotePaneMode = notePane;
    if (TpnlLayOut_H *layout = m_host.PanelLayout()) layout->ActLoutO_NotePnl_NoteExecute(notePane);
    m_parts.study.Send(&IStudyWindow::LayoutChanged);
  }
}

void TProgTypeSwitch::ShowLayoutActions() {
  const quint8 mode = CurrentProgType;
  m_host.Action(QStringLiteral("MuLoutO_opt_base_SepLine"))->setVisible(mode >= 3);
  QMenu *layoutMenu = m_host.Menu(QStringLiteral("ActTopBaseLayOut"));
  TpnlLayOut_H *layout = m_host.PanelLayout();
  if (!layout) return;
  QStringList all;
  for (QAction *action : std::as_const(layout->LayoutActions)) all.append(action->objectName());
  const QStringList offered = LayoutActionsOfProgType(mode, all);
  const QStringList menuItems = LayoutMenuItemsOfProgType(mode);
  // In the player modes the menu lists a few layouts; the others stay
  // reachable by hot key, so their actions stay visible and only leave the menu.
  QAction *showMore = m_host.Action(QStringLiteral("ActLoutO_ShowMore"));
  // Each action is taken out and put back before the "show more" entry, so repeated calls add no
  // duplicates and the menu follows the order of LayoutActions.
  for (QAction *action : std::as_const(layout->LayoutActions)) {
    const QString name = action->objectName();
    action->setVisible(offered.contains(name) && !(mode <= 2 && name == "ActLout_Note"));
    layoutMenu->removeAction(action);
    // An empty list of menu items means no restriction: every layout enters the menu, including
    // those just hidden, which Qt doesn't show.
    if (menuItems.isEmpty() || menuItems.contains(name)) layoutMenu->insertAction(showMore, action);
  }
  showMore->setVisible(mode == 5 || mode == 6);
}

// Dictation and editing pause at every sentence end.
void TProgTypeSwitch::AutoPauseForDictation(bool changed) {
  if (!changed || m_parts.player.IsLocked() || CurrentProgType < 1 || CurrentProgType > 4) return;
  // Without a main subtitle there is no sentence end to pause at, and a mode already set is not
  // selected again.
  if (!m_parts.subtitles.MainLoaded() || m_parts.player.Repeat().RepeatMode == kRepeatPauseAtEnd)
    return;
  // Checking the action doesn't run its handler, so the mode is selected explicitly as well.
  m_host.Action(QStringLiteral("actRepMdAutoPause"))->setChecked(true);
  m_parts.repeat.SelectMode(kRepeatPauseAtEnd);
}

// Modes 5 and 6 fall through to -1. Mode 7 follows the main subtitle: 0 when MainIsLrcRtf holds,
// otherwise 1, and -1 while no main subtitle exists.
qint32 TProgTypeSwitch::CompareTarget(quint8 mode) {
  if (mode <= 2) return 0;
  if (mode == 3 || mode == 4) return 1;
  if (mode == 7) {
    if (!SubtitlePool || !SubtitlePool->GetMainHandle()) return -1;
    return MainIsLrcRtf(SubtitlePool) ? 0 : 1;
  }
  return -1;
}
