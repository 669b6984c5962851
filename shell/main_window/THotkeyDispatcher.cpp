#include "shell/main_window/THotkeyDispatcher.h"

#include "platform/win/VirtualKeys.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/hotkeys/TFmHotKeyTb.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

// Where the command of a hot key lives (the main window's action list or the
// subtitle bar; a study window's keys are rows of its own table) and what it
// needs before it runs.
enum class THotkeyWindow : quint8 { Main, Bar };
enum class THotkeyRule : quint8 {
  Action,     // runs when allowed
  Allowed,    // asks HotkeyAllowed before anything else
  OwnRepeat,  // only while no study window drives the repeat itself
};
struct THotkeyActionRow {
  qint16 k;  // row id of the hot-key table
  THotkeyWindow window;
  THotkeyRule rule;
  const char *action;
};

namespace {

// Hot-key areas of the registry.
constexpr int kAreaProgram = 0;
constexpr int kAreaEditor = -1;
constexpr qint32 kKeyTaken = 1;

// Hot-key numbers of the commands with their own steps. The transport has two
// keys each: the first set (451-456) and a second one (481-489).
constexpr qint32 kKeyRewind = 451;
constexpr qint32 kKeyForward = 452;
constexpr qint32 kKeyPause = 453;
constexpr qint32 kKeyPrevSentence = 454;
constexpr qint32 kKeySentenceHead = 455;
constexpr qint32 kKeyNextSentence = 456;
constexpr qint32 kKeyPlayerFullScreen = 465;
constexpr qint32 kKeyHelp = 480;
constexpr qint32 kKeyRewind2 = 481;
constexpr qint32 kKeyForward2 = 482;
constexpr qint32 kKeyAbMode = 483;   // repeat mode kRepeatAbKey
constexpr qint32 kKeyAb3Mode = 484;  // repeat mode kRepeatAb3Key
constexpr qint32 kKeyPlay = 485;
constexpr qint32 kKeyPause2 = 486;
constexpr qint32 kKeyPrevSentence2 = 487;
constexpr qint32 kKeySentenceHead2 = 488;
constexpr qint32 kKeyNextSentence2 = 489;

// The rows that run an action; the other ids have their own steps below.
using W = THotkeyWindow;
using R = THotkeyRule;
constexpr THotkeyActionRow kHotkeyActionRows[] = {
    {61, W::Main, R::Action, "Act_dictation_goMark_PrevPlay"},
    {62, W::Main, R::Action, "Act_dictation_goMark_NextPlay"},
    {63, W::Main, R::Action, "Act_dictation_goMark_CurPlay"},
    {65, W::Main, R::Action, "Act_dictation_goto_curTimeMark"},
    {67, W::Main, R::Action, "Act_dictation_goMark_Prev"},
    {68, W::Main, R::Action, "Act_dictation_goMark_Next"},
    {81, W::Main, R::Action, "Act_dictation_comp_showEditor"},
    {82, W::Main, R::Action, "Act_dictation_Save"},
    {151, W::Main, R::Action, "ActNote_showCoolBar"},
    {162, W::Main, R::Action, "actNote_show_inFScreen"},
    {211, W::Main, R::Action, "Act_foloRead_Rec"},
    {212, W::Main, R::Action, "Act_foloRead_PlayMySnd"},
    {213, W::Main, R::Action, "Act_foloRead_AutoMode"},
    {214, W::Main, R::Action, "Act_foloRead_OpenUIFm"},
    {312, W::Main, R::Action, "ActShowFreqDir"},
    {317, W::Main, R::Allowed, "ActreopenCurMedia"},
    {351, W::Main, R::Action, "ActShowWform"},
    {352, W::Main, R::Action, "ActShowWform_ctrl"},
    {353, W::Main, R::Action, "ActWForm_useLogAmp"},
    {354, W::Main, R::Action, "ActWForm_generator"},
    {356, W::Main, R::Action, "ActWForm_selMerge"},
    {357, W::Main, R::Action, "ActWForm_selDelete"},
    {358, W::Main, R::Action, "ActWForm_selInsert"},
    {431, W::Main, R::Action, "ActHideSubtAll"},
    {432, W::Main, R::Action, "ActHideSubtM"},
    {433, W::Main, R::Action, "ActHideSubtAux1"},
    {434, W::Main, R::Action, "ActHideSubtAux2"},
    {441, W::Main, R::OwnRepeat, "ActRepMdNone"},
    {442, W::Main, R::OwnRepeat, "ActRepMdSent"},
    {443, W::Main, R::OwnRepeat, "actRepMdAutoPause"},
    {444, W::Main, R::OwnRepeat, "ActRepIgnoreNoDlg"},
    {445, W::Main, R::OwnRepeat, "actRepSentAutoPause"},
    {466, W::Main, R::Action, "actPlay_speeddefault"},
    {672, W::Main, R::Action, "ActShowSrtViewer"},
    {673, W::Main, R::Action, "ActTimeAdjust1"},
    {674, W::Main, R::Action, "ActShowSrtEditor"},
    {675, W::Bar, R::Action, "ActShowAutoGenSubT"},
    {676, W::Main, R::Action, "ActEditSubT_undo"},
    {677, W::Main, R::Action, "ActEditSubT_redo"},
    {801, W::Main, R::Action, "ActLout_Note"},
    {802, W::Main, R::Action, "ActLout_subtEd"},
    {803, W::Main, R::Action, "ActLout_dict"},
    {804, W::Main, R::Action, "ActLout_SrtVw"},
    {805, W::Main, R::Action, "ActLout_Dict_Note"},
    {806, W::Main, R::Action, "ActLout_subtEd_Note_LR"},
    {807, W::Main, R::Action, "ActLout_subtEd_Note_UB"},
    {808, W::Main, R::Action, "ActLout_subtEd_Note_Cross"},
    {809, W::Main, R::Action, "ActLout_subtEd_Note_dict"},
    {810, W::Main, R::Action, "ActLout_subtEd_Note_dict_Cross"},
    {811, W::Main, R::Action, "ActLout_SrtVw_Note_dict"},
    {812, W::Main, R::Action, "ActLout_SrtVw_Note_LR"},
    {813, W::Main, R::Action, "ActLout_SrtVw_Note_UB"},
    {814, W::Main, R::Action, "ActLout_SrtVw_dict_LR"},
    {815, W::Main, R::Action, "ActLout_subtEd_dict_LR"},
    {941, W::Main, R::Action, "ActWFormPagePre"},
    {942, W::Main, R::Action, "ActWFormPageNext"},
    {981, W::Main, R::Action, "actSubTEdit_MergeConfirm"},
    {982, W::Main, R::Action, "actSubTEdit_DeleteConfirm"},
    {983, W::Main, R::Action, "actSubt_switch_MAux1"},
};

const THotkeyActionRow *HotkeyActionRowOf(qint32 k) {
  for (const THotkeyActionRow &row : kHotkeyActionRows)
    if (row.k == k) return &row;
  return nullptr;
}

}  // namespace

THotkeyDispatcher::THotkeyDispatcher(THotkeyTargets targets) : m_t(std::move(targets)) {}

qint32 THotkeyDispatcher::IdOfShortcut(QKeyCombination key, quint32 nativeScanCode) const {
  const THotkeysInfo *keys = m_t.keys();
  if (!keys) return -1;
  return keys->IdOfShortcut(VirtualKeys::ShortCutOfKey(key, nativeScanCode));
}

qint32 THotkeyDispatcher::HotKeyPress(qint32 id) {
  if (FmHotKeyTb) return 0;  // the table is being edited
  qint32 result = 0;
  RunHotkeyCommand(id - THotkeysInfo::HotkeyIdBase, id, result);
  return result;
}

// Only editor-area keys are ever taken, and only where HotkeyAllowed says so.
bool THotkeyDispatcher::TakesKeyPress(qint32 id) {
  const THotkeysInfo *keys = m_t.keys();
  if (FmHotKeyTb || !keys) return false;
  const int entry = keys->EntryOfId(id);
  if (entry < 0 || keys->AreaCode(entry) != kAreaEditor) return false;
  qint32 result = 0;
  return HotkeyAllowed(id, result) && result == kKeyTaken;
}

bool THotkeyDispatcher::HotkeyAllowed(qint32 id, qint32 &result) {
  const THotkeysInfo *keys = m_t.keys();
  const int entry = keys ? keys->EntryOfId(id) : -1;
  if (entry < 0) return false;
  const int area = keys->AreaCode(entry);
  if (area == kAreaProgram) return true;
  if (area != kAreaEditor) return false;
  if (QApplication::activeWindow() != m_t.window) return false;
  if (!m_t.study.KeyPanelOwner(QApplication::focusWidget())) return false;
  result = kKeyTaken;
  return true;
}

// `panelWindow`: the action is that study window's, which acts only while
// the window's key panel shows.
void THotkeyDispatcher::RunHotkeyAction(QAction *action, IStudyWindow *panelWindow, qint32 id,
                                        qint32 &result) {
  if (!action || !action->isEnabled()) return;
  if (panelWindow) {
    QWidget *panel = panelWindow->KeyPanel();
    if (!panel || panel->isHidden()) return;
  }
  if (!HotkeyAllowed(id, result)) return;
  // trigger() flips a checkable action before its handler runs, as the
  // action list's own "checks itself" actions do.
  action->trigger();
}

void THotkeyDispatcher::RunHotkeyRow(const THotkeyActionRow &row, qint32 id, qint32 &result) {
  if (row.rule == THotkeyRule::OwnRepeat && m_t.study.AnyDrivesRepeat()) return;
  if (row.rule == THotkeyRule::Allowed && !HotkeyAllowed(id, result)) return;
  RunHotkeyAction(HotkeyAction(row), nullptr, id, result);
}

QAction *THotkeyDispatcher::HotkeyAction(const THotkeyActionRow &row) {
  if (row.window == THotkeyWindow::Bar) return m_t.barAction();
  return m_t.action(QLatin1String(row.action));
}

void THotkeyDispatcher::RunStudyHotkey(const TStudyHotkey &key, IStudyWindow &window, qint32 id,
                                       qint32 &result) {
  if (key.kind == TStudyHotkey::Step) {
    if (HotkeyAllowed(id, result) && (!key.available || key.available())) key.run();
    return;
  }
  QAction *action = window.OwnAction(key.action);
  if (key.kind == TStudyHotkey::OwnAction) {
    RunHotkeyAction(action, nullptr, id, result);
    return;
  }
  if (!action) return;
  // Row steps need a plain SRT or LRC main subtitle: not a dictation, not a
  // read-only format.
  if (key.kind == TStudyHotkey::PanelRowAction) {
    const TSrtHandle_base *handle = SubtitlePool ? SubtitlePool->GetMainHandle() : nullptr;
    if (!handle || handle->FormatCode != 0) return;
  }
  RunHotkeyAction(action, &window, id, result);
}

// Whether the key's command does something in this program now: its action is
// there and enabled, or its handler's window exists.
bool THotkeyDispatcher::HotkeyHasCommand(qint32 k) {
  if (const THotkeyActionRow *row = HotkeyActionRowOf(k)) {
    const QAction *action = HotkeyAction(*row);
    return action && action->isEnabled();
  }
  if (k == kKeyAbMode || k == kKeyAb3Mode) {
    const QMenu *abMenu = m_t.menu(QStringLiteral("MuActRepMdAB_Base"));
    return abMenu && abMenu->menuAction()->isVisible();
  }
  IStudyWindow *window = nullptr;
  if (const TStudyHotkey *key = m_t.study.Hotkey(k, &window)) {
    if (key->kind == TStudyHotkey::Step) return !key->available || key->available();
    const QAction *action = window->OwnAction(key->action);
    return action && action->isEnabled();
  }
  if (k == kKeyPlayerFullScreen) return m_t.hasPlayerWindow();
  return k == kKeyHelp || (k >= kKeyRewind && k <= kKeyNextSentence) ||
         (k >= kKeyRewind2 && k <= kKeyNextSentence2);
}

QList<qint32> THotkeyDispatcher::OwnCommandIds() {
  QList<qint32> ids = {
      kKeyRewind,        kKeyForward,          kKeyPause, kKeyPrevSentence, kKeySentenceHead,
      kKeyNextSentence,  kKeyPlayerFullScreen, kKeyHelp,  kKeyRewind2,      kKeyForward2,
      kKeyAbMode,        kKeyAb3Mode,          kKeyPlay,  kKeyPause2,       kKeyPrevSentence2,
      kKeySentenceHead2, kKeyNextSentence2};
  for (const THotkeyActionRow &row : kHotkeyActionRows) ids.append(row.k);
  return ids;
}

void THotkeyDispatcher::RunHotkeyCommand(qint32 k, qint32 id, qint32 &result) {
  if (const THotkeyActionRow *row = HotkeyActionRowOf(k)) {
    RunHotkeyRow(*row, id, result);
    return;
  }
  if (k == kKeyAbMode || k == kKeyAb3Mode) {
    AbKeyPress(k == kKeyAbMode ? kRepeatAbKey : kRepeatAb3Key, id, result);
    return;
  }
  IStudyWindow *window = nullptr;
  if (const TStudyHotkey *key = m_t.study.Hotkey(k, &window)) {
    RunStudyHotkey(*key, *window, id, result);
    return;
  }
  if (!HotkeyAllowed(id, result)) return;
  if (k == kKeyRewind || k == kKeyRewind2) {
    m_t.rewind->click();
  } else if (k == kKeyForward || k == kKeyForward2) {
    m_t.forward->click();
  } else if (k == kKeyPause || k == kKeyPause2) {
    // As the pause button does, the toggle runs once the key event is over:
    // a resume started inside the key hook left the BASS engine silent.
    QTimer::singleShot(0, m_t.window, [this] { m_t.player()->TogglePause(nullptr); });
  } else if (k == kKeyPrevSentence || k == kKeyPrevSentence2) {
    m_t.bar()->btnDlgPreClick_exact(nullptr);
  } else if (k == kKeySentenceHead || k == kKeySentenceHead2) {
    m_t.bar()->btnDlgPreClick_exact_curHead(nullptr);
  } else if (k == kKeyNextSentence || k == kKeyNextSentence2) {
    m_t.bar()->btnDlgNextClick(nullptr);
  } else if (k == kKeyPlayerFullScreen) {
    m_t.playerFullScreen();
  } else if (k == kKeyHelp) {
    m_t.action(QStringLiteral("ActHelp"))->trigger();
  } else if (k == kKeyPlay) {
    m_t.play->click();
  }
}

void THotkeyDispatcher::AbKeyPress(quint8 mode, qint32 id, qint32 &result) {
  QMenu *abMenu = m_t.menu(QStringLiteral("MuActRepMdAB_Base"));
  if (m_t.study.AnyDrivesRepeat() || !abMenu || !abMenu->menuAction()->isVisible() ||
      !HotkeyAllowed(id, result))
    return;
  if (m_t.player()->Repeat().RepeatMode != mode) m_t.study.Send(&IStudyWindow::AbModeStarting);
  m_t.enterAbMode(mode);
}
