#pragma once

#include "foundation/BusyGuard.h"

#include <QList>
#include <QWidget>

class QAction;
class QTimer;
class TtntToolBar_NoAutoHotKey;

// The full-screen side bar: the main menu's tool bar above the main window's
// control panel, parked above the top edge of the full-screen window with 3
// pixels showing. The mouse entering that strip drops it into view; 100 ms
// after the mouse has left it (and no popup menu is open) it parks again. It
// is a child overlay of the full-screen window, since window managers clamp or
// forbid top-level windows placed above the screen. One exists while full
// screen lasts. Main thread only.
class TFmSideBar : public QWidget {
 public:
  static constexpr int kVisibleStrip = 3;
  static constexpr int kHideCheckMs = 100;

  // `topMenus` are the main menu's top-level actions, mirrored by the tool bar.
  TFmSideBar(QWidget *fullScreenWindow, const QList<QAction *> &topMenus);

  // Puts `panel` under the tool bar and sizes the bar to hold both (plus 2
  // pixels), then parks it. The panel stays the caller's.
  void HostControlPanel(QWidget *panel);
  void HideBar();  // top := 3 - height
  void DropIn();   // top := -1, the hide check runs
  bool Dropped() const;
  void SetStayOnTop(bool on);
  // Spans the full-screen window's width.
  void SpanMonitor();
  void RefreshButtonCaptions();
  void Timer1Timer();
  // One hide check with the mouse at `mouse` (screen coordinates).
  void HideCheck(const QPoint &mouse);

  QWidget *pnlMenu = nullptr;
  QWidget *TntToolBar1 = nullptr;  // the design-time bar: stays hidden
  QTimer *Timer1 = nullptr;
  TtntToolBar_NoAutoHotKey *MenuBar = nullptr;

 protected:
  void enterEvent(QEnterEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void FormCreate();

  QList<QAction *> m_topMenus;
  BusyFlag m_hideCheckBusy;
};
