/*
 * Slides a bar out of the top edge of its parent window and back. Its vertical position is the
 * whole state: DropIn puts the top at -1 and starts Timer1, whose ticks go through HideCheck until
 * the mouse has left and HideBar parks the bar again. The parked position depends on the height,
 * so HostControlPanel parks the bar anew once it has set the final size. An event filter on the
 * parent keeps the width in step.
 */
#include "shell/dialogs/TFmSideBar.h"

#include "foundation/TtntToolBar_NoAutoHotKey.h"
#include "foundation/UiLanguage.h"
#include "platform/widgets/NamedWidget.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kSideBarMenuFontPt = 10;

}  // namespace

TFmSideBar::TFmSideBar(QWidget *fullScreenWindow, const QList<QAction *> &topMenus)
    : QWidget(fullScreenWindow), m_topMenus(topMenus) {
  setObjectName(QStringLiteral("FmSideBar"));
  // The full-screen window is black: the bar keeps the program's own colours.
  QPalette own = QApplication::palette();
  // Colours not marked as set are taken from the parent, so each one is copied onto itself in all
  // three groups; without this the black would come through.
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    const auto colorRole = QPalette::ColorRole(role);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      own.setColor(group, colorRole, own.color(group, colorRole));  // marks each role as set
  }
  setPalette(own);
  setAutoFillBackground(true);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 2);
  column->setSpacing(0);
  pnlMenu = MakeNamed<QWidget>(this, "pnlMenu");
  auto *menuRow = new QHBoxLayout(pnlMenu);
  menuRow->setContentsMargins(2, 0, 2, 0);
  column->addWidget(pnlMenu);
  TntToolBar1 = MakeNamed<QWidget>(this, "TntToolBar1");
  TntToolBar1->hide();
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &QTimer::timeout, this, &TFmSideBar::Timer1Timer);
  FormCreate();
}

void TFmSideBar::FormCreate() {
  // Parked before it is first shown, spanning the window.
  show();
  HideBar();
  SpanMonitor();
  if (parentWidget()) parentWidget()->installEventFilter(this);
  Timer1->setInterval(kHideCheckMs);
  Timer1->stop();
  ApplyLangToForm(this);
  MenuBar = new TtntToolBar_NoAutoHotKey(pnlMenu);
  MenuBar->setObjectName(QStringLiteral("MenuBar"));
  MenuBar->SetFlatMenuLook();
  QFont font = MenuBar->font();
  font.setPointSize(kSideBarMenuFontPt);
  MenuBar->setFont(font);
  static_cast<QHBoxLayout *>(pnlMenu->layout())->addWidget(MenuBar);
  static_cast<QHBoxLayout *>(pnlMenu->layout())->addStretch(1);
  RefreshButtonCaptions();
  raise();
}

void TFmSideBar::HostControlPanel(QWidget *panel) {
  // Read before the layout takes the panel, since the layout may give it another height.
  const int panelHeight = panel->height();
  const int menuHeight = qMax(pnlMenu->sizeHint().height(), MenuBar->sizeHint().height());
  pnlMenu->setFixedHeight(menuHeight);
  // The layout makes the bar the panel's Qt parent, so a caller that keeps the panel must reparent
  // it before the bar is destroyed.
  static_cast<QVBoxLayout *>(layout())->addWidget(panel, 1);
  panel->show();
  // The extra 2 are the column's bottom margin: a panel of 90 under a menu row of 24 gives 116,
  // and HideBar then parks the top at -113.
  resize(width(), panelHeight + menuHeight + 2);
  layout()->activate();
  HideBar();
}

void TFmSideBar::HideBar() { move(x(), kVisibleStrip - height()); }

void TFmSideBar::DropIn() {
  move(x(), -1);
  raise();
  Timer1->start();
}

// Tests the exact top that DropIn sets, so the two must change together.
bool TFmSideBar::Dropped() const { return y() == -1; }

// A child overlay stays above the picture by being raised; it has no window
// level of its own.
void TFmSideBar::SetStayOnTop(bool on) {
  if (on) raise();
}

void TFmSideBar::SpanMonitor() {
  if (!parentWidget()) return;
  // Keeps the current top, so the bar stays dropped or parked as it was.
  setGeometry(0, y(), parentWidget()->width(), height());
}

// The buttons carry the top menus' own actions, so their captions are the
// menus' captions in the current language.
void TFmSideBar::RefreshButtonCaptions() {
  if (!MenuBar) return;
  MenuBar->clear();
  for (QAction *menu : m_topMenus) {
    if (!menu->isVisible()) continue;
    MenuBar->addAction(menu);
    if (auto *button = qobject_cast<QToolButton *>(MenuBar->widgetForAction(menu)))
      button->setPopupMode(QToolButton::InstantPopup);
  }
}

void TFmSideBar::Timer1Timer() { HideCheck(QCursor::pos()); }

void TFmSideBar::HideCheck(const QPoint &mouse) {
  BusyGuard checking(m_hideCheckBusy);
  if (!checking) return;
  const QRect bounds(mapToGlobal(QPoint(0, 0)), size());
  // An open menu hangs below the bar, outside these bounds, so a popup holds the bar in view; the
  // next tick after it closes decides again.
  if (!bounds.contains(mouse) && !QApplication::activePopupWidget()) {
    HideBar();
    Timer1->stop();
  }
}

void TFmSideBar::enterEvent(QEnterEvent *event) {
  QWidget::enterEvent(event);
  if (!Dropped()) DropIn();
}

// Follows the full-screen window's size.
bool TFmSideBar::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) SpanMonitor();
  return QWidget::eventFilter(watched, event);
}
