#include "shell/main_window/TFmSvPlayer_Main.h"

#include "platform/panels/ControlAlign.h"
#include "platform/panels/TAlignPanel.h"
#include "shell/layout/TMainLayoutPanels.h"

#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "playback/study_bar/TLabelAgent.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/TMainPlaybackHosts.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

namespace {

// The docked subtitle bar is fitted only in the window, with a main subtitle.
bool SubtitleBarFits(const Tmp_base &player) {
  return MainSubtLoaded && !player.Screen().FullScreen;
}

}  // namespace

void TFmSvPlayer_Main::FitSubtitleBarWidth() {
  QWidget *host = m_playbackHosts->GripPanel();
  if (!host || !host->parentWidget() || !SubtitleBarFits(*Player)) return;
  host->resize(host->parentWidget()->width(), host->height());
  FmSrtBar->FitLabelWidth();
  QCoreApplication::processEvents();
  FitSubtitleBarHeight();
}

void TFmSvPlayer_Main::FitSubtitleBarHeight() {
  QWidget *host = m_playbackHosts->GripPanel();
  if (!host || !SubtitleBarFits(*Player)) return;
  QCoreApplication::processEvents();
  FmSrtBar->Agent().Update();
  QCoreApplication::processEvents();
  // A sentence is never cut: one taller than the bar's place gets smaller
  // type, and when even the smallest is too tall the bottom panel holding the
  // place grows (within its limits).
  if (const QWidget *home = host->parentWidget(); home && home != this) {
    const int room = home->height() - host->y() - 1;
    FmSrtBar->FitTextHeight(room);
    const int missing = FmSrtBar->Agent().Height() - room;
    if (missing > 0 && home == static_cast<QWidget *>(Panels->pnlbotmLeft))
      SetControlHeight(Panels->panelBotmBase, Panels->panelBotmBase->height() + missing);
  }
  host->resize(host->width(), FmSrtBar->Agent().Height() + 1);
}

// Moves a menu entry under another menu or widget, at `index` when that is
// within its entries, else at the end.
void TFmSvPlayer_Main::MenuItemChangeParent(QAction *item, QWidget *target, int index) {
  if (!item || !target || target->actions().contains(item)) return;
  for (QObject *holder : item->associatedObjects())
    if (auto *widget = qobject_cast<QWidget *>(holder)) widget->removeAction(item);
  const QList<QAction *> entries = target->actions();
  if (index >= 0 && index < entries.size())
    target->insertAction(entries.at(index), item);
  else
    target->addAction(item);
}

// The subtitle bar's switch entries (last first) go to the top of `entries`,
// and the main-subtitle switch submenu to `index` of `submenu`.
void TFmSvPlayer_Main::ChangeParentMuSubTitleAll(QMenu *entries, QMenu *submenu, int index) {
  if (!entries) return;
  QMenu *switchMenu = Menu(QStringLiteral("popSrtSelParent"));
  const QList<QAction *> items = switchMenu ? switchMenu->actions() : QList<QAction *>();
  for (auto it = items.crbegin(); it != items.crend(); ++it) MenuItemChangeParent(*it, entries, 0);
  if (submenu && switchMenu) MenuItemChangeParent(switchMenu->menuAction(), submenu, index);
  ReOpenAdd_srt();
}

void TFmSvPlayer_Main::AttachNoteSwitchMenu(QMenu *menu) {
  QMenu *switchMenu = Menu(QStringLiteral("popNoteSelBase"));
  if (!menu || !switchMenu) return;
  MenuItemChangeParent(switchMenu->menuAction(), menu, 0);
  BuildNoteSwitchMenu();
}
