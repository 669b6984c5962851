// The main window's frame: the maximised captionless frame and its caption
// buttons, the cursors, the grip panel, caption activation, window dragging,
// remote-control mode, menu preparation, the full-screen side bar, the small
// handlers and the layout's placement commands.
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "foundation/SharedUtils.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/TtntToolBar_NoAutoHotKey.h"
#include "platform/panels/ControlAlign.h"
#include "platform/panels/IDockedPane.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"
#include "platform/widgets/TCursorClip.h"
#include "playback/engines/TDSVideoWindowEx2.h"
#include "playback/engines/TFmFullscreen.h"
#include "playback/engines/TFmMPlayer_Dx.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/ScreenState.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/dialogs/TFmAbout.h"
#include "shell/dialogs/TFmSideBar.h"
#include "shell/dialogs/TjvPanel_GripEvent.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/layout/TpnlLayOut_Base.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/MainActionTable.h"
#include "shell/main_window/MainWindowGlobals.h"
#include "shell/main_window/ProgramCursors.h"
#include "shell/main_window/TRemotePress.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Where the pointer lands inside btnScreen after a click on it, counted from the button's top left
// corner, since the frame change moves the button away.
constexpr QPoint kScreenButtonCursorSpot(12, 12);
// Also the lower limit for the width that FitGripPanelWidth computes.
constexpr int kGripMinWidth = 33;
constexpr int kGripMinHeight = 22;
constexpr int kRecentMenuIndex = 1;

// Drawing stays locked while the frame changes; the video window is hidden
// meanwhile. Both come back on every way out.
class FrameChangeLock {
 public:
  FrameChangeLock(QWidget *window, QWidget *video) : m_window(window), m_video(video) {
    m_window->setUpdatesEnabled(false);
  }
  // The video widget comes back before drawing is unlocked. It is shown even when nobody hid it,
  // so pass null where there is none.
  ~FrameChangeLock() {
    if (m_video) m_video->show();
    m_window->setUpdatesEnabled(true);
  }
  FrameChangeLock(const FrameChangeLock &) = delete;
  FrameChangeLock &operator=(const FrameChangeLock &) = delete;

 private:
  QWidget *m_window;
  // Becomes null if the video widget is destroyed during the frame change, and the destructor then
  // skips it. The window is a plain pointer and must outlive the lock.
  QPointer<QWidget> m_video;
};

// Moves `menu` into `parent` at `index`; a menu already there stays put.
void MoveSubmenuInto(QMenu *menu, QMenu *parent, int index) {
  // A submenu sits in other menus through its menuAction, so it is that action which is taken out
  // and put in.
  QAction *item = menu->menuAction();
  if (parent->actions().contains(item)) return;
  for (QObject *holder : item->associatedObjects())
    if (auto *other = qobject_cast<QWidget *>(holder)) other->removeAction(item);
  const QList<QAction *> items = parent->actions();
  // A null position appends. With index 1, a parent of two entries gets the menu between them, and
  // an empty parent gets it as its first entry.
  parent->insertAction(index < items.size() ? items.at(index) : nullptr, item);
}

// The cast is unchecked: call this for mouse events only.
Qt::MouseButton PressedButton(QEvent *event) { return static_cast<QMouseEvent *>(event)->button(); }

}  // namespace

// The frame's mouse and window events, delivered to the window's handlers (a
// part of the window: it reads the window's panels).
class TMainFrameEvents : public QObject {
 public:
  explicit TMainFrameEvents(TFmSvPlayer_Main &window) : QObject(&window), m_window(window) {}

  // The branches are tried in order and at most one runs. Those that return true swallow the
  // event; the others, such as dragging and resizing, let it go on to the widget. The panels are
  // read without a null check, so they must exist before the filter is installed.
  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type type = event->type();
    TFmSvPlayer_Main &w = m_window;
    if (watched == &w && type == QEvent::WindowStateChange) {
      WindowStateChanged();
    } else if (type == QEvent::MouseButtonDblClick && IsMenuStrip(watched)) {
      w.ToggleFrameMaximized();
      return true;
    } else if (type == QEvent::MouseButtonPress && IsRemotePanel(watched)) {
      w.PanelMouseMouseDown(PressedButton(event));
      return true;
    } else if (watched == w.LabelMouse && type == QEvent::MouseButtonDblClick) {
      w.LabelMouseDblClick();
      return true;
    } else if (watched == w.LabelMouse && type == QEvent::MouseButtonPress) {
      // A label ignores mouse presses, and Qt then offers them to the parent. That is PanelMouse,
      // whose press branch above would count this one.
      return true;  // a single press on the label is no remote-control press
    } else if (type == QEvent::MouseButtonPress && watched == w.PnlSlider) {
      PnlSliderMouseDown(PressedButton(event));
    } else if (type == QEvent::MouseButtonPress && IsDragSurface(watched)) {
      FormMouseDown(PressedButton(event));
    } else if (type == QEvent::MouseMove && IsControlPanel(watched)) {
      w.ResetCursor();
    } else if (type == QEvent::Resize && watched == w.Panels->PanelFilm) {
      w.PanelFilmResize();
    } else if (type == QEvent::Resize && w.PnlsrtBar && watched == w.PnlsrtBar->parentWidget() &&
               watched != &w && !m_fitPending) {
      // After the resize has settled: fitting pumps messages, which must not
      // run inside a window-state change.
      m_fitPending = true;
      QTimer::singleShot(0, this, [this] {
        // Cleared before the fit, so a resize that the fit itself causes can ask for another one.
        m_fitPending = false;
        m_window.FitSubtitleBarWidth();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // Follows maximising and restoring done by the window manager. Changes made by
  // ApplyMaximizeState are skipped through MaximizeBusy, and a state that already agrees with
  // MainScreenState does nothing. If the user maximises from the title bar, Qt reports maximised
  // while MainScreenState is still windowed, so WMSysCommand(true) runs.
  void WindowStateChanged() {
    TFmSvPlayer_Main &w = m_window;
    if (w.MaximizeBusy.IsBusy() || MainScreenState == kScreenFull) return;
    // Minimising leaves MainScreenState alone, so the window knows what to return to.
    if (w.windowState() & Qt::WindowMinimized) return;
    const bool maximized = w.windowState() & Qt::WindowMaximized;
    if (maximized != (MainScreenState == kScreenMaximized)) w.WMSysCommand(maximized);
  }

  // A left press while the window is normal moves the window with the mouse.
  void FormMouseDown(Qt::MouseButton button) {
    TFmSvPlayer_Main &w = m_window;
    if (button != Qt::LeftButton || w.windowState() != Qt::WindowNoState) return;
    // There is no window handle until the native window has been created.
    if (QWindow *handle = w.windowHandle()) handle->startSystemMove();
  }

  void PnlSliderMouseDown(Qt::MouseButton button) {
    TFmSvPlayer_Main &w = m_window;
    if (button != Qt::LeftButton) return;
    // In full screen the subtitle bar is what moves, while the window fills the screen nothing
    // does, and otherwise the main window moves.
    QWidget *moved = w.Player->Screen().FullScreen ? static_cast<QWidget *>(w.FmSrtBar.get())
                     : w.btnScreen->isChecked()    ? nullptr
                                                   : &w;
    if (moved && moved->windowHandle()) moved->windowHandle()->startSystemMove();
  }

  bool IsMenuStrip(QObject *watched) const {
    TFmSvPlayer_Main &w = m_window;
    return watched == static_cast<QObject *>(w.TntToolBar1) || watched == w.PnlMenu ||
           watched == w.pnlMenuBase || watched == w.PnlMenuBaseUp;
  }
  bool IsRemotePanel(QObject *watched) const {
    return watched == m_window.PanelMouse || watched == m_window.TntLabel1;
  }
  bool IsDragSurface(QObject *watched) const {
    TFmSvPlayer_Main &w = m_window;
    return watched == &w || watched == w.PanelBotm || watched == w.Panels->PnlCtr;
  }
  bool IsControlPanel(QObject *watched) const {
    return watched == m_window.Panels->PnlCtr || watched == m_window.pnlCtrMain;
  }

  TFmSvPlayer_Main &m_window;
  bool m_fitPending = false;  // one fit follows any number of resizes
};

// Creation.

void TFmSvPlayer_Main::PrepareFrame() {
  // Needs the panels and the control panel to exist already. The remote panel has to be made
  // before ConnectFrameHandlers, which installs the event filter on it and its labels.
  PrepareCaptionButtons();
  LoadCursors();
  CursorClip = new TCursorClip(this);
  CreateRemotePanel();
  // RemotePress gets its effects as callbacks: one pumps messages, one jumps by sentence and one
  // plays. Player is looked up when a step runs, not now.
  RemotePress = std::make_unique<TRemotePress>(TRemotePress::Steps{
      [] { QCoreApplication::processEvents(); },
      [this](qint32 button) { Player->JumpSentence(button); }, [this] { Player->Play(); }});
  connect(qApp, &QApplication::focusChanged, this, &TFmSvPlayer_Main::UpdateCaptionActivation);
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) ApplicationEvents1Activate();
          });
  ConnectFrameHandlers();
}

void TFmSvPlayer_Main::PrepareCaptionButtons() {
  btnSysCmdRestore->hide();
  // All four buttons share one handler, which tells them apart by the pointer passed to it.
  for (QToolButton *button : {btnSysCmdMin, btnSysCmdRestore, btnSysCmdMax, btnSysCmdClose}) {
    button->setToolTip(button == btnSysCmdClose ? QStringLiteral("Close")
                       : button == btnSysCmdMin ? QStringLiteral("Minimise")
                                                : QStringLiteral("Restore"));
    connect(button, &QToolButton::clicked, this, [this, button] { btnSysCmdRestoreClick(button); });
  }
}

void TFmSvPlayer_Main::LoadCursors() { LoadProgramCursors(); }

void TFmSvPlayer_Main::CreateRemotePanel() {
  // PanelRight is only the resting parent: btnMeditationClick moves the panel over the transport
  // buttons while remote control is on.
  PanelMouse = new QWidget(Panels->PanelRight);
  PanelMouse->setObjectName(QStringLiteral("PanelMouse"));
  // This size is also the area in which the pointer is confined during remote control.
  PanelMouse->setFixedSize(99, 50);
  // Its right button steps back: no menu may open there.
  PanelMouse->setContextMenuPolicy(Qt::PreventContextMenu);
  PanelMouse->setAutoFillBackground(true);
  // The id selector keeps the background and border on the panel itself; without it the labels
  // inside would take them too.
  PanelMouse->setStyleSheet(QStringLiteral(
      "#PanelMouse { background: #006464; border: 1px solid #00c8c8; } QLabel { color: white; }"));
  auto *column = new QVBoxLayout(PanelMouse);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(0);
  LabelMouse = new QLabel(QStringLiteral(" double click  here "), PanelMouse);
  LabelMouse->setObjectName(QStringLiteral("LabelMouse"));
  TntLabel1 = new QLabel(QString::fromUtf8(" 遙控器模式"), PanelMouse);
  TntLabel1->setObjectName(QStringLiteral("TntLabel1"));
  for (QLabel *label : {LabelMouse, TntLabel1}) {
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
  }
  PanelMouse->hide();
}

void TFmSvPlayer_Main::ConnectFrameHandlers() {
  // One filter object serves all the watched widgets. Until it exists, PlaceGripPanel cannot
  // attach it to a new home of the grip panel.
  m_frameEvents = new TMainFrameEvents(*this);
  for (QObject *watched :
       {static_cast<QObject *>(this), static_cast<QObject *>(PnlMenu),
        static_cast<QObject *>(pnlMenuBase), static_cast<QObject *>(PnlMenuBaseUp),
        static_cast<QObject *>(PanelMouse), static_cast<QObject *>(TntLabel1),
        static_cast<QObject *>(LabelMouse), static_cast<QObject *>(PnlSlider),
        static_cast<QObject *>(PanelBotm), static_cast<QObject *>(Panels->PnlCtr),
        static_cast<QObject *>(pnlCtrMain), static_cast<QObject *>(Panels->PanelFilm)})
    watched->installEventFilter(m_frameEvents);
  // Without tracking, a widget gets move events only while a button is held, and ResetCursor would
  // not run when the pointer merely passes over.
  Panels->PnlCtr->setMouseTracking(true);
  pnlCtrMain->setMouseTracking(true);
  connect(btnScreen, &QToolButton::clicked, this, &TFmSvPlayer_Main::btnScreenClick);
  connect(btnMeditation, &QToolButton::clicked, this, &TFmSvPlayer_Main::btnMeditationClick);
  // Each top menu is brought up to date just before it opens, with its own menuAction standing as
  // the sender.
  for (const TMainActionRow *top : TopMenuRows()) {
    QMenu *menu = Menu(QLatin1String(top->name));
    connect(menu, &QMenu::aboutToShow, this,
            [this, menu] { actTopBaseFileExecute(menu->menuAction()); });
  }
  connect(Action(QStringLiteral("ActSubT_ShowHideSub")), &QAction::triggered, this,
          &TFmSvPlayer_Main::ActSubT_ShowHideSubExecute);
  connect(Action(QStringLiteral("ActSubT_getIdxSub_axix")), &QAction::triggered, this,
          &TFmSvPlayer_Main::ActSubT_getIdxSub_axixExecute);
  QAction *about = Action(QStringLiteral("actabout"));
  about->setEnabled(true);
  connect(about, &QAction::triggered, this, &TFmSvPlayer_Main::actaboutExecute);
}

void TFmSvPlayer_Main::ConnectMenuBarDoubleClick() {
  // The toolbar is not among the widgets listed in ConnectFrameHandlers. Call this after
  // PrepareFrame, which creates m_frameEvents, and once the toolbar exists.
  if (TntToolBar1) TntToolBar1->installEventFilter(m_frameEvents);
}

// The maximised frame.

void TFmSvPlayer_Main::SetFrameMaximized(bool on) {
  // The state is set first because ApplyMaximizeState reads it. setChecked does not send clicked,
  // so btnScreenClick is not called a second time.
  MainScreenState = on ? kScreenMaximized : kScreenWindowed;
  btnScreen->setChecked(MainScreenState == kScreenMaximized);
  ApplyMaximizeState(nullptr);
}

void TFmSvPlayer_Main::ToggleFrameMaximized() {
  // Only the windowed state leads to maximised; from any other state the window goes back to
  // windowed.
  SetFrameMaximized(MainScreenState == kScreenWindowed);
}

void TFmSvPlayer_Main::WMSysCommand(bool maximize) {
  MainScreenState = maximize ? kScreenMaximized : kScreenWindowed;
  // The button is left alone while disabled, as it is when MoveControlPanel has moved the controls
  // to full screen.
  if (btnScreen->isEnabled()) btnScreen->setChecked(maximize);
  ApplyMaximizeState(nullptr);
}

void TFmSvPlayer_Main::btnScreenClick() {
  // The click has already flipped the button, so isChecked() is the state wanted. Passing
  // btnScreen on makes ApplyMaximizeState bring the pointer back to the button.
  MainScreenState = btnScreen->isChecked() ? kScreenMaximized : kScreenWindowed;
  ApplyMaximizeState(btnScreen);
}

// The restore and maximise buttons do the same thing: they toggle between maximised and windowed.
void TFmSvPlayer_Main::btnSysCmdRestoreClick(QObject *sender) {
  if (sender == btnSysCmdRestore || sender == btnSysCmdMax) {
    SetFrameMaximized(MainScreenState != kScreenMaximized);
  } else if (sender == btnSysCmdMin) {
    showMinimized();
  } else if (sender == btnSysCmdClose) {
    setWindowTitle(QStringLiteral("closing......"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the new title and the wait cursor appear before close() starts its work.
    QCoreApplication::processEvents();
    close();
  }
}

// The window manager draws the caption: a frameless window has none. Changing
// the flag re-creates the native window, which must be shown again.
void TFmSvPlayer_Main::SetCaptionless(bool on) {
  if (windowFlags().testFlag(Qt::FramelessWindowHint) == on) return;
  // Read before the flag changes, because setWindowFlag hides the window.
  const bool shown = isVisible();
  setWindowFlag(Qt::FramelessWindowHint, on);
  if (shown) show();
}

// Brings the real window in line with MainScreenState, which the caller must have set. `sender`
// matters only when it is btnScreen.
void TFmSvPlayer_Main::ApplyMaximizeState(QObject *sender) {
  // While this is held, WindowStateChanged ignores the state changes made below. It is declared
  // before the lock, so drawing is unlocked first and the guard ends last.
  BusyGuard busy(MaximizeBusy);
  QWidget *video = FmMPlayer_Dx ? FmMPlayer_Dx->DSVideoWindowEx21.data() : nullptr;
  FrameChangeLock lock(this, video);
  const bool m = MainScreenState == kScreenMaximized;
  if (m) {
    // The window manager may have maximised the window already: Qt kept its
    // bounds from before.
    const QRect before = (windowState() & Qt::WindowMaximized) ? normalGeometry() : geometry();
    if (before.isValid()) NormalBounds = before;
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    SetCaptionless(true);
    // The available area leaves out task bars and docks. It is set after SetCaptionless, which has
    // re-created the window by then.
    if (QScreen *monitor = screen()) setGeometry(monitor->availableGeometry());
    // If the captionless window has no frame at all, both heights are equal: FrameHeight is 0 and
    // TitleBarHeight is the whole of NonClientHeight.
    FrameHeight = frameGeometry().height() - height();
    TitleBarHeight = NonClientHeight - FrameHeight;
  } else {
    // The way back runs in the order caption, state, bounds. The bounds come last so that leaving
    // the maximised state cannot override them; if none were saved, the window keeps what the
    // state change gave it.
    SetCaptionless(false);
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    if (NormalBounds.isValid()) setGeometry(NormalBounds);
  }
  if (sender == btnScreen) QCursor::setPos(btnScreen->mapToGlobal(kScreenButtonCursorSpot));
  if (::MediaHasVideo) {
    // Stays hidden while the right panel takes its new width; the lock's destructor shows it
    // again.
    if (video) video->hide();
    if (LayOut) LayOut->ApplyRightPanelWidth();
  }
  PnlSysBtn->setVisible(m);
  for (QWidget *control :
       {static_cast<QWidget *>(btnSysCmdMin), static_cast<QWidget *>(btnSysCmdRestore),
        static_cast<QWidget *>(btnSysCmdClose), PnlMenuBaseUp})
    control->setVisible(m);
  // Hidden in both states: the button strip shows only while maximised, and btnSysCmdRestore does
  // the same toggle.
  btnSysCmdMax->hide();
  FitGripPanelWidth();
  if (::MainSubtLoaded && FmSrtBar) FmSrtBar->FitLabelWidth();
  if (FmOptions && FmOptions->isVisible()) FmOptions->SetStayOnTop(true);
}

// The grip panel.

void TFmSvPlayer_Main::iniPnlsrtBar_create() {
  // Starts as a child of the window so that its first bounds can be saved in window coordinates,
  // and is then moved to its place at the bottom left.
  PnlsrtBar = new TjvPanel_GripEvent(this);
  PnlsrtBar->setObjectName(QStringLiteral("PnlsrtBar"));
  PnlsrtBar->raise();
  iniPnlsrtBar_PosRect_create(false);
  PnlsrtBar->setMinimumSize(kGripMinWidth, kGripMinHeight);
  PnlsrtBar->SetFlat(false);
  PnlsrtBar->BevelOuter = false;
  QPalette teal = PnlsrtBar->palette();
  teal.setColor(QPalette::Window, QColor(0, 128, 128));
  PnlsrtBar->setPalette(teal);
  QCoreApplication::processEvents();
  // PlaceGripPanel keeps the panel's visibility, so it stays hidden in its new home until
  // something shows it.
  PnlsrtBar->hide();
  PlaceGripPanel(Panels->pnlbotmLeft);
  // The sentence label lives in the grip panel while windowed.
  if (FmSrtBar) FmSrtBar->ReparentLabel();
}

void TFmSvPlayer_Main::iniPnlsrtBar_PosRect_create(bool alternate) {
  PnlsrtBar->setGeometry(1, Panels->panelBotmBase->y(), Panels->pnlbotmLeft->width(),
                         Panels->pnlbotmLeft->height());
  PnlsrtBar->SaveBounds(alternate);
}

// Moves the grip panel into `target`. PanelFilm_btm and its splitter are visible only while they
// hold it, so any other target closes them.
void TFmSvPlayer_Main::PlaceGripPanel(QWidget *target) {
  const bool underFilm = target == Panels->PanelFilm_btm;
  SetControlVisible(Panels->PanelFilm_btm, underFilm);
  SetControlVisible(Panels->spitPnlFilmBtm, underFilm);
  if (underFilm) SetControlTop(Panels->spitPnlFilmBtm, 1);
  // setParent hides a widget, so the state is read first and restored at the end. isHidden() tells
  // whether the panel itself was hidden, whatever its parents are.
  const bool shown = !PnlsrtBar->isHidden();
  // The bar takes the room its place gets when the window or a splitter moves
  // (the filter acts only for the bar's present place).
  if (m_frameEvents) target->installEventFilter(m_frameEvents);
  PnlsrtBar->setParent(target);
  // Leaves one pixel free on each side: a target 330 wide gives x = 1 and a width of 328.
  PnlsrtBar->setGeometry(1, 0, target->width() - 2, PnlsrtBar->height());
  if (shown) PnlsrtBar->show();
}

// The layout moves the panel between its homes; it keeps their width.
void TFmSvPlayer_Main::FitGripPanelWidth() {
  QWidget *host = PnlsrtBar ? PnlsrtBar->parentWidget() : nullptr;
  // Directly under the window the panel has no home to fit yet.
  if (!host || host == this) return;
  // A host 20 wide would give 18, so the minimum of 33 applies.
  PnlsrtBar->setGeometry(1, 0, qMax(host->width() - 2, kGripMinWidth), PnlsrtBar->height());
  if (FmSrtBar) FmSrtBar->FitLabelWidth();
}

// Caption activation: the window manager draws the main window's caption, so
// only the docked panes' own captions follow the focus.
void TFmSvPlayer_Main::UpdateCaptionActivation() {
  if (!LayOut || !Action(QStringLiteral("ActLoutO_opt_showFmCaption"))->isChecked()) return;
  QWidget *focus = QApplication::focusWidget();
  // With the focus in another program there is no focus widget, and every visible pane is shown as
  // inactive.
  const bool active = isActiveWindow() && focus;
  for (LayoutMember member : {LayoutMember::SubtitleEditor, LayoutMember::SubtitleViewer,
                              LayoutMember::Dictionary, LayoutMember::Note}) {
    IDockedPane *pane = LayOut->HalfA().WindowOfMember(member);
    if (!pane || !pane->ContentPanel() || !pane->ContentPanel()->isVisible()) continue;
    const QWidget *content = pane->ContentPanel();
    // A pane counts as active when its content has the focus itself or holds the focused widget at
    // any depth.
    pane->SetActiveLook(active && (content == focus || content->isAncestorOf(focus)));
  }
}

void TFmSvPlayer_Main::ResetCursor() {
  // Override cursors form a stack, and one call removes just the top one. A wait cursor is left
  // for the code that set it.
  const QCursor *shown = QApplication::overrideCursor();
  if (shown && shown->shape() != Qt::WaitCursor) QApplication::restoreOverrideCursor();
}

// Remote-control mode.

void TFmSvPlayer_Main::btnMeditationClick() {
  // Reads the button rather than toggling, so ApplicationEvents1Activate can call it again to
  // renew the mode that is already on.
  const bool down = btnMeditation->isChecked();
  PanelMouse->setVisible(down);
  if (down) {
    PanelMouse->setParent(pnlCtrMain);
    // Lines the panel up with the left edge of btnRewd and the top of btnPause_swap, both
    // converted to pnlCtrMain's coordinates because the buttons sit in a nested row.
    PanelMouse->move(btnRewd->mapTo(pnlCtrMain, QPoint()).x(),
                     btnPause_swap->mapTo(pnlCtrMain, QPoint()).y());
    m_study->Send(&IStudyWindow::RemoteModeChanged);
  } else {
    PanelMouse->setParent(Panels->PanelRight);
  }
  // Taken in screen coordinates after the panel has its new parent and position; measured earlier,
  // it would confine the pointer to the old place.
  const QRect r(PanelMouse->mapToGlobal(QPoint()), PanelMouse->size());
  if (down) {
    CursorClip->Confine(r);
    // setParent above has hidden the panel again, so it needs a second show, and raise puts it
    // over the buttons.
    PanelMouse->show();
    PanelMouse->raise();
  } else {
    CursorClip->Release();
  }
}

void TFmSvPlayer_Main::PanelMouseMouseDown(Qt::MouseButton button) {
  // Any button other than the right and middle ones, such as a side button, counts as the left.
  const qint32 kind = button == Qt::RightButton    ? TRemotePress::kRight
                      : button == Qt::MiddleButton ? TRemotePress::kMiddle
                                                   : TRemotePress::kLeft;
  RemotePress->Press(kind);
}

// Ends remote control from the panel itself. setChecked does not send clicked, so
// btnMeditationClick does not run and its steps for leaving the mode are done here.
// MoveControlPanel uses this too.
void TFmSvPlayer_Main::LabelMouseDblClick() {
  CursorClip->Release();
  btnMeditation->setChecked(false);
  PanelMouse->hide();
  m_study->Send(&IStudyWindow::RemoteModeChanged);
}

void TFmSvPlayer_Main::ApplicationEvents1Activate() {
  // Returning to the program renews the pointer's confinement, but only when remote control is on,
  // the window fills the screen and a medium is open.
  if (!::StartupDone || !Player->Open().Ready() || !btnScreen->isChecked() ||
      !btnMeditation->isChecked())
    return;
  CursorClip->Release();
  QCoreApplication::processEvents();
  // btnMeditation is still checked, so this measures the panel anew and confines the pointer
  // again.
  btnMeditationClick();
}

// Menu preparation.

void TFmSvPlayer_Main::actTopBaseFileExecute(QAction *sender) {
  // A top menu's action carries no name of its own: its menu does.
  const QString name = sender->menu() ? sender->menu()->objectName() : sender->objectName();
  // Runs at each opening of the menu; once the submenu is in place, MoveSubmenuInto does nothing.
  if (name == QLatin1String("actTopBaseFile"))
    MoveSubmenuInto(Menu(QStringLiteral("MuReopenBase")), Menu(QStringLiteral("actTopBaseFile")),
                    kRecentMenuIndex);
  if (name == QLatin1String("ActTopBaseNote")) AttachNoteSwitchMenu(Menu(name));
  if ((name == QLatin1String("ActTopBaseSubtAdj") && Player->Open().Ready()) ||
      name == QLatin1String("actTopBaseSubtEdit")) {
    const QString media = Player->Open().FileName;
    // The empty name is tested first, so with no medium there is no search and the action is
    // disabled.
    const bool found =
        !media.isEmpty() && !MediaFileManager->FindIdxFile(media, FMFOpts->GetPrjPath()).isEmpty();
    Action(QStringLiteral("ActSubT_getIdxSub_axix"))->setEnabled(found);
  }
}

// Small handlers.

void TFmSvPlayer_Main::ActSubT_ShowHideSubExecute() {
  if (FmSrtBar) FmSrtBar->ToggleHideSentence();
}

void TFmSvPlayer_Main::ActSubT_getIdxSub_axixExecute() { SubManager->ImportGraphicSubtTimes(); }

void TFmSvPlayer_Main::actOptions1Execute() {
  if (!FmOptions) return;
  FmOptions->show();
  QCoreApplication::processEvents();
  FmOptions->SetStayOnTop(true);
}

void TFmSvPlayer_Main::actaboutExecute() {
  // A local object is enough: exec() returns only after the dialog has closed.
  TFmAbout about(this);
  about.exec();
}

void TFmSvPlayer_Main::PanelFilmResize() {
  // Resize events also arrive while the window is still being built.
  if (FormNotReady) return;
  FitGripPanelWidth();
}

// The full-screen side bar.

void TFmSvPlayer_Main::MoveControlPanel(bool fullScreen) {
  // Lends PanelBotm to the full-screen side bar, or takes it back into PnlCtr. The remote-control
  // and maximise buttons are disabled for as long as it is away.
  if (fullScreen) {
    if (!FmSideBar) {
      QList<QAction *> topMenus;
      for (const TMainActionRow *top : TopMenuRows())
        topMenus.append(Action(QLatin1String(top->name)));
      FmSideBar = new TFmSideBar(FmFullscreen.get(), topMenus);
    }
    FmSideBar->HostControlPanel(PanelBotm);
    // The pointer is confined to the panel's old place on screen, so remote control must end when
    // the controls move.
    if (btnMeditation->isChecked()) LabelMouseDblClick();
    btnMeditation->setEnabled(false);
    btnScreen->setEnabled(false);
    return;
  }
  // Must happen before the side bar is deleted, since a Qt parent deletes its children and the
  // controls would go with it.
  PanelBotm->setParent(Panels->PnlCtr);
  SetAlign(PanelBotm, TAlign::Client);
  // setParent has hidden the panel.
  PanelBotm->show();
  RequestParentAlign(PanelBotm);
  // The guarded pointer turns null here, so the next change to full screen builds a new side bar.
  delete FmSideBar.data();
  btnMeditation->setEnabled(true);
  btnScreen->setEnabled(true);
  if (LayOut) LayOut->spitBaseCtrlPosChanged();
}

// Layout wiring.

void TFmSvPlayer_Main::ConnectLayoutPlacements() {
  // LayOut and the grip panel must both exist by now.
  LayOut->SetSubtitleBarHost(PnlsrtBar);
  // Enables the action and hands it to the handler, which may read its properties. LayOut is the
  // connection's context, so the connection ends when LayOut is destroyed.
  const auto wire = [this](const char *name, auto handler) {
    QAction *action = Action(QLatin1String(name));
    action->setEnabled(true);
    connect(action, &QAction::triggered, LayOut, [this, action, handler] { handler(action); });
  };
  wire("ActLoutO_Wform_srtBar_Normal",
       [this](QAction *) { LayOut->ActLoutO_Wform_srtBar_NormalExecute(); });
  wire("ActLoutO_Wform_srtBar_FilmBtm",
       [this](QAction *) { LayOut->ActLoutO_Wform_srtBar_FilmBtmExecute(); });
  for (const char *name :
       {"ActWFormPlace0", "ActWFormPlace1", "ActWFormPlace2", "ActWFormPlace3", "ActWFormPlace4"})
    wire(name, [this](QAction *action) {
      // The five placement actions share this handler, and the action's tag says which place is
      // meant. A missing tag reads as 0, the same as place 0.
      LayOut->ActWFormPlace0Execute(action->property("tag").toInt());
    });
  wire("ActShowWform", [this](QAction *) { LayOut->ActShowWformExecute(); });
}
