/*
 * Switches the main window between its normal form and a captionless maximised one, lets panels
 * drag the window, and runs the grip panel, the remote-control panel and the full-screen side bar.
 * Events come in through eventFilter, which picks a handler by event type and watched object. The
 * ways to maximise or restore set MainScreenState first and then meet in ApplyMaximizeState, which
 * reads that state and does the work. MaximizeBusy marks that time, so window-state changes caused
 * by the switch itself are not answered with another switch.
 */
#include "shell/main_window/TMainFrame.h"

#include "foundation/SharedUtils.h"
#include "foundation/UiLanguage.h"
#include "platform/panels/ControlAlign.h"
#include "platform/panels/IDockedPane.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"
#include "platform/widgets/TCursorClip.h"
#include "playback/engines/TFmFullscreen.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/ScreenState.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/dialogs/TFmSideBar.h"
#include "shell/dialogs/TjvPanel_GripEvent.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/layout/TpnlLayOut_Base.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/MainWindowGlobals.h"
#include "shell/main_window/ProgramCursors.h"
#include "shell/main_window/TRemotePress.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubManager.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr QPoint kScreenButtonCursorSpot(12, 12);
constexpr int kGripMinWidth = 33;
constexpr int kGripMinHeight = 22;

// Drawing stays locked while the frame changes; the video window is hidden
// meanwhile. Both come back on every way out.
class FrameChangeLock {
 public:
  // Locks drawing but does not hide the video; ApplyMaximizeState does that itself, and just for
  // media with video. The video pointer may be null.
  FrameChangeLock(QWidget *window, QWidget *video) : m_window(window), m_video(video) {
    m_window->setUpdatesEnabled(false);
  }
  ~FrameChangeLock() {
    // The video comes back before drawing is unlocked. The QPointer turns null if the video window
    // is destroyed while the lock is held, so a dead window is not shown.
    if (m_video) m_video->show();
    m_window->setUpdatesEnabled(true);
  }
  FrameChangeLock(const FrameChangeLock &) = delete;
  FrameChangeLock &operator=(const FrameChangeLock &) = delete;

 private:
  QWidget *m_window;
  QPointer<QWidget> m_video;
};

Qt::MouseButton PressedButton(QEvent *event) { return static_cast<QMouseEvent *>(event)->button(); }

}  // namespace

// Creation.

TMainFrame::TMainFrame(TMainFrameParts parts) : m_w(std::move(parts)) {
  NonClientHeight = m_w.window->frameGeometry().height() - m_w.window->height();
  PrepareCaptionButtons();
  LoadCursors();
  CursorClip = new TCursorClip(m_w.window);
  // Must come before ConnectHandlers, which installs the event filter on this panel and its two
  // labels.
  CreateRemotePanel();
  RemotePress = std::make_unique<TRemotePress>(TRemotePress::Steps{
      [] { QCoreApplication::processEvents(); },
      [this](qint32 button) { m_w.player->JumpSentence(button); }, [this] { m_w.player->Play(); }});
  // The window's context: its going away ends these before the panes it reads.
  connect(qApp, &QApplication::focusChanged, m_w.window, [this] { UpdateCaptionActivation(); });
  connect(qApp, &QGuiApplication::applicationStateChanged, m_w.window,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) ApplicationEvents1Activate();
          });
  ConnectHandlers();
}

// Defined here, where TRemotePress is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to destroy it.
TMainFrame::~TMainFrame() = default;

// One handler serves the four buttons and tells them apart by the pointer captured here. The
// restore button starts hidden and appears with the maximised frame.
void TMainFrame::PrepareCaptionButtons() {
  m_w.btnSysCmdRestore->hide();
  for (QToolButton *button :
       {m_w.btnSysCmdMin, m_w.btnSysCmdRestore, m_w.btnSysCmdMax, m_w.btnSysCmdClose}) {
    button->setToolTip(button == m_w.btnSysCmdClose ? QStringLiteral("Close")
                       : button == m_w.btnSysCmdMin ? QStringLiteral("Minimise")
                                                    : QStringLiteral("Restore"));
    connect(button, &QToolButton::clicked, m_w.window,
            [this, button] { btnSysCmdRestoreClick(button); });
  }
}

void TMainFrame::LoadCursors() { LoadProgramCursors(); }

void TMainFrame::CreateRemotePanel() {
  PanelMouse = new QWidget(m_w.Panels->PanelRight);
  PanelMouse->setObjectName(QStringLiteral("PanelMouse"));
  // The fixed size also sets how much room the cursor has in remote mode, because
  // btnMeditationClick confines it to the panel's rectangle.
  PanelMouse->setFixedSize(99, 50);
  // Its right button steps back: no menu may open there.
  PanelMouse->setContextMenuPolicy(Qt::PreventContextMenu);
  PanelMouse->setAutoFillBackground(true);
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

void TMainFrame::ConnectHandlers() {
  for (QObject *watched :
       {static_cast<QObject *>(m_w.window), static_cast<QObject *>(m_w.PnlMenu),
        static_cast<QObject *>(m_w.pnlMenuBase), static_cast<QObject *>(m_w.PnlMenuBaseUp),
        static_cast<QObject *>(PanelMouse), static_cast<QObject *>(TntLabel1),
        static_cast<QObject *>(LabelMouse), static_cast<QObject *>(m_w.PnlSlider),
        static_cast<QObject *>(m_w.PanelBotm), static_cast<QObject *>(m_w.Panels->PnlCtr),
        static_cast<QObject *>(m_w.pnlCtrMain), static_cast<QObject *>(m_w.Panels->PanelFilm)})
    watched->installEventFilter(this);
  // Without tracking, Qt reports moves only while a button is held, and ResetCursor would not run
  // when the mouse just passes over the control panel.
  m_w.Panels->PnlCtr->setMouseTracking(true);
  m_w.pnlCtrMain->setMouseTracking(true);
  connect(m_w.btnScreen, &QToolButton::clicked, this, &TMainFrame::btnScreenClick);
  connect(m_w.btnMeditation, &QToolButton::clicked, this, &TMainFrame::btnMeditationClick);
}

void TMainFrame::WatchMenuBar(QWidget *bar) {
  m_menuBar = bar;
  if (bar) bar->installEventFilter(this);
}

// The frame's mouse and window events.

bool TMainFrame::eventFilter(QObject *watched, QEvent *event) {
  if (m_stopped) return QObject::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (watched == m_w.window && type == QEvent::WindowStateChange) {
    WindowStateChanged();
  } else if (type == QEvent::MouseButtonDblClick && IsMenuStrip(watched)) {
    ToggleFrameMaximized();
    return true;
  } else if (type == QEvent::MouseButtonPress && IsRemotePanel(watched)) {
    PanelMouseMouseDown(PressedButton(event));
    // TntLabel1 lies on PanelMouse, and a label passes presses it does not use to its parent.
    // Swallowing the press keeps it from counting a second time there.
    return true;
  } else if (watched == LabelMouse && type == QEvent::MouseButtonDblClick) {
    LabelMouseDblClick();
    return true;
  } else if (watched == LabelMouse && type == QEvent::MouseButtonPress) {
    // Left alone, the press would go on to PanelMouse and step a sentence. A double click begins
    // with such a press, so leaving the mode would jump first.
    return true;  // a single press on the label is no remote-control press
  } else if (type == QEvent::MouseButtonPress && watched == m_w.PnlSlider) {
    PnlSliderMouseDown(PressedButton(event));
  } else if (type == QEvent::MouseButtonPress && IsDragSurface(watched)) {
    FormMouseDown(PressedButton(event));
  } else if (type == QEvent::MouseMove && IsControlPanel(watched)) {
    ResetCursor();
  } else if (type == QEvent::Resize && watched == m_w.Panels->PanelFilm) {
    // Tested before the general case below, so a resize of the film panel refits the grip at once
    // and does not also schedule a subtitle bar fit.
    PanelFilmResize();
  } else if (type == QEvent::Resize && PnlsrtBar && watched == PnlsrtBar->parentWidget() &&
             watched != m_w.window && !m_fitPending) {
    // After the resize has settled: fitting pumps messages, which must not
    // run inside a window-state change.
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
      m_fitPending = false;
      // Tested again, because StopEvents may have been called between the resize and this shot.
      if (!m_stopped) m_w.fitSubtitleBar();
    });
  }
  return QObject::eventFilter(watched, event);
}

void TMainFrame::WindowStateChanged() {
  QMainWindow *w = m_w.window;
  if (MaximizeBusy.IsBusy() || MainScreenState == kScreenFull) return;
  // Minimising leaves MainScreenState as it was, so a maximised frame still counts as maximised
  // when it comes back.
  if (w->windowState() & Qt::WindowMinimized) return;
  const bool maximized = w->windowState() & Qt::WindowMaximized;
  if (maximized != (MainScreenState == kScreenMaximized)) WMSysCommand(maximized);
}

// A left press while the window is normal moves the window with the mouse.
void TMainFrame::FormMouseDown(Qt::MouseButton button) {
  if (button != Qt::LeftButton || m_w.window->windowState() != Qt::WindowNoState) return;
  if (QWindow *handle = m_w.window->windowHandle()) handle->startSystemMove();
}

void TMainFrame::PnlSliderMouseDown(Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  // In full screen the subtitle bar is what moves. Otherwise a checked btnScreen means the frame
  // is maximised and stays put, and an unchecked one lets the main window move.
  QWidget *moved = m_w.player->Screen().FullScreen ? static_cast<QWidget *>(m_w.bar())
                   : m_w.btnScreen->isChecked()    ? nullptr
                                                   : m_w.window;
  if (moved && moved->windowHandle()) moved->windowHandle()->startSystemMove();
}

bool TMainFrame::IsMenuStrip(QObject *watched) const {
  return watched == m_menuBar || watched == m_w.PnlMenu || watched == m_w.pnlMenuBase ||
         watched == m_w.PnlMenuBaseUp;
}

bool TMainFrame::IsRemotePanel(QObject *watched) const {
  return watched == PanelMouse || watched == TntLabel1;
}

bool TMainFrame::IsDragSurface(QObject *watched) const {
  return watched == m_w.window || watched == m_w.PanelBotm || watched == m_w.Panels->PnlCtr;
}

bool TMainFrame::IsControlPanel(QObject *watched) const {
  return watched == m_w.Panels->PnlCtr || watched == m_w.pnlCtrMain;
}

// The maximised frame.

void TMainFrame::SetFrameMaximized(bool on) {
  MainScreenState = on ? kScreenMaximized : kScreenWindowed;
  // setChecked does not emit clicked, so btnScreenClick is not entered and the frame is switched
  // once.
  m_w.btnScreen->setChecked(MainScreenState == kScreenMaximized);
  ApplyMaximizeState(nullptr);
}

void TMainFrame::ToggleFrameMaximized() { SetFrameMaximized(MainScreenState == kScreenWindowed); }

// Follows a change the window manager has already made. A disabled btnScreen keeps its check;
// MoveControlPanel disables it for full screen.
void TMainFrame::WMSysCommand(bool maximize) {
  MainScreenState = maximize ? kScreenMaximized : kScreenWindowed;
  if (m_w.btnScreen->isEnabled()) m_w.btnScreen->setChecked(maximize);
  ApplyMaximizeState(nullptr);
}

void TMainFrame::btnScreenClick() {
  // clicked arrives after the button has changed its check, so the check already shows the wanted
  // state.
  MainScreenState = m_w.btnScreen->isChecked() ? kScreenMaximized : kScreenWindowed;
  ApplyMaximizeState(m_w.btnScreen);
}

void TMainFrame::btnSysCmdRestoreClick(QObject *sender) {
  if (sender == m_w.btnSysCmdRestore || sender == m_w.btnSysCmdMax) {
    SetFrameMaximized(MainScreenState != kScreenMaximized);
  } else if (sender == m_w.btnSysCmdMin) {
    m_w.window->showMinimized();
  } else if (sender == m_w.btnSysCmdClose) {
    m_w.window->setWindowTitle(
        UiText("FmSvPlayer_Main", "Text_Closing", QStringLiteral("closing......")));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the new title and the wait cursor appear before close() runs.
    QCoreApplication::processEvents();
    m_w.window->close();
  }
}

// The window manager draws the caption: a frameless window has none. Changing
// the flag re-creates the native window, which must be shown again.
void TMainFrame::SetCaptionless(bool on) {
  QMainWindow *w = m_w.window;
  // Leaving early spares re-creating the native window when the flag already has the wanted value.
  if (w->windowFlags().testFlag(Qt::FramelessWindowHint) == on) return;
  const bool shown = w->isVisible();
  w->setWindowFlag(Qt::FramelessWindowHint, on);
  if (shown) w->show();
}

void TMainFrame::ApplyMaximizeState(QObject *sender) {
  // Declared before the lock and therefore released after it: showing the video and unlocking
  // still happen while busy, and WindowStateChanged ignores state changes that arrive in that
  // time.
  BusyGuard busy(MaximizeBusy);
  QMainWindow *w = m_w.window;
  QWidget *video = m_w.video();
  FrameChangeLock lock(w, video);
  const bool m = MainScreenState == kScreenMaximized;
  if (m) {
    // The window manager may have maximised the window already: Qt kept its
    // bounds from before.
    const QRect before =
        (w->windowState() & Qt::WindowMaximized) ? w->normalGeometry() : w->geometry();
    // A window at (100, 80) sized 1280 by 800 is stored here and gets that same rectangle back on
    // restore. An invalid rectangle does not overwrite the last good one.
    if (before.isValid()) m_normalBounds = before;
    w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    SetCaptionless(true);
    // The available geometry leaves out the taskbar, so the frameless window does not cover it.
    if (QScreen *monitor = w->screen()) w->setGeometry(monitor->availableGeometry());
    FrameHeight = w->frameGeometry().height() - w->height();
    TitleBarHeight = NonClientHeight - FrameHeight;
  } else {
    SetCaptionless(false);
    w->setWindowState(w->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    if (m_normalBounds.isValid()) w->setGeometry(m_normalBounds);
  }
  // The button has moved with the frame, so after a click on it the cursor follows: with the
  // button's corner now at (1800, 40) the cursor goes to (1812, 52). Other ways of switching leave
  // the cursor alone.
  if (sender == m_w.btnScreen) QCursor::setPos(m_w.btnScreen->mapToGlobal(kScreenButtonCursorSpot));
  if (::MediaHasVideo) {
    // Hidden while the right panel takes its new width; the lock's destructor shows it again.
    if (video) video->hide();
    if (TpnlLayOut_H *layout = m_w.layout()) layout->ApplyRightPanelWidth();
  }
  m_w.PnlSysBtn->setVisible(m);
  for (QWidget *control :
       {static_cast<QWidget *>(m_w.btnSysCmdMin), static_cast<QWidget *>(m_w.btnSysCmdRestore),
        static_cast<QWidget *>(m_w.btnSysCmdClose), m_w.PnlMenuBaseUp})
    control->setVisible(m);
  // Hidden in both states: the maximised frame offers btnSysCmdRestore, and the normal one has the
  // system caption.
  m_w.btnSysCmdMax->hide();
  FitGripPanelWidth();
  TFmSrtBar *bar = m_w.bar();
  if (m_w.subtitles->MainLoaded() && bar) bar->FitLabelWidth();
  TFmOptions *options = m_w.options();
  if (options && options->isVisible()) options->SetStayOnTop(true);
}

// The grip panel.

void TMainFrame::iniPnlsrtBar_create() {
  // Starts as a child of the window, which FitGripPanelWidth and eventFilter take to mean that it
  // has no place yet. PlaceGripPanel then gives it one.
  PnlsrtBar = new TjvPanel_GripEvent(m_w.window);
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
  // Hidden before it is placed: PlaceGripPanel keeps the visibility it finds, so the panel stays
  // hidden in its new home.
  PnlsrtBar->hide();
  PlaceGripPanel(m_w.Panels->pnlbotmLeft);
  // The sentence label lives in the grip panel while windowed.
  if (TFmSrtBar *bar = m_w.bar()) bar->ReparentLabel();
}

void TMainFrame::iniPnlsrtBar_PosRect_create(bool alternate) {
  const TMainLayoutPanels &panels = *m_w.Panels;
  PnlsrtBar->setGeometry(1, panels.panelBotmBase->y(), panels.pnlbotmLeft->width(),
                         panels.pnlbotmLeft->height());
  PnlsrtBar->SaveBounds(alternate);
}

void TMainFrame::PlaceGripPanel(QWidget *target) {
  const bool underFilm = target == m_w.Panels->PanelFilm_btm;
  SetControlVisible(m_w.Panels->PanelFilm_btm, underFilm);
  SetControlVisible(m_w.Panels->spitPnlFilmBtm, underFilm);
  if (underFilm) SetControlTop(m_w.Panels->spitPnlFilmBtm, 1);
  // Read before setParent, which hides a widget; the panel is shown again below if it was showing.
  const bool shown = !PnlsrtBar->isHidden();
  // The bar takes the room its place gets when the window or a splitter moves
  // (the filter acts only for the bar's present place).
  target->installEventFilter(this);
  PnlsrtBar->setParent(target);
  // Leaves one pixel free on either side: in a target 300 wide the panel starts at 1 and is 298
  // wide.
  PnlsrtBar->setGeometry(1, 0, target->width() - 2, PnlsrtBar->height());
  if (shown) PnlsrtBar->show();
}

// The layout moves the panel between its homes; it keeps their width.
void TMainFrame::FitGripPanelWidth() {
  QWidget *host = PnlsrtBar ? PnlsrtBar->parentWidget() : nullptr;
  if (!host || host == m_w.window) return;
  // A host 200 wide gives 198, but one 20 wide gives kGripMinWidth, 33, rather than 18.
  PnlsrtBar->setGeometry(1, 0, qMax(host->width() - 2, kGripMinWidth), PnlsrtBar->height());
  if (TFmSrtBar *bar = m_w.bar()) bar->FitLabelWidth();
}

void TMainFrame::PanelFilmResize() {
  if (m_w.starting()) return;
  FitGripPanelWidth();
}

// Caption activation: the window manager draws the main window's caption, so
// only the docked panes' own captions follow the focus.
void TMainFrame::UpdateCaptionActivation() {
  TpnlLayOut_H *layout = m_w.layout();
  if (!layout || !m_w.showPaneCaptions->isChecked()) return;
  QWidget *focus = QApplication::focusWidget();
  // Also requires a focus widget, so isAncestorOf below is not called with null. While the main
  // window is inactive, the visible panes handled here all get the inactive look.
  const bool active = m_w.window->isActiveWindow() && focus;
  for (LayoutMember member : {LayoutMember::SubtitleEditor, LayoutMember::SubtitleViewer,
                              LayoutMember::Dictionary, LayoutMember::Note}) {
    IDockedPane *pane = layout->HalfA().WindowOfMember(member);
    if (!pane || !pane->ContentPanel() || !pane->ContentPanel()->isVisible()) continue;
    const QWidget *content = pane->ContentPanel();
    pane->SetActiveLook(active && (content == focus || content->isAncestorOf(focus)));
  }
}

void TMainFrame::ResetCursor() {
  const QCursor *shown = QApplication::overrideCursor();
  // Takes one cursor off the application's stack of override cursors; another one below it goes
  // with the next move. A wait cursor is left in place.
  if (shown && shown->shape() != Qt::WaitCursor) QApplication::restoreOverrideCursor();
}

// Remote-control mode.

void TMainFrame::btnMeditationClick() {
  // The click has already changed the check, so a checked button means the mode is starting.
  // ApplicationEvents1Activate relies on this: it calls here with the button still checked to set
  // the mode up again.
  const bool down = m_w.btnMeditation->isChecked();
  PanelMouse->setVisible(down);
  if (down) {
    // Reparented before the move, since a position counts from the parent. setParent also hides
    // the panel, hence the show() further down.
    PanelMouse->setParent(m_w.pnlCtrMain);
    // x comes from one button and y from the other. Both are mapped into pnlCtrMain, which has to
    // be an ancestor of the two buttons.
    PanelMouse->move(m_w.btnRewd->mapTo(m_w.pnlCtrMain, QPoint()).x(),
                     m_w.btnPause_swap->mapTo(m_w.pnlCtrMain, QPoint()).y());
    m_w.study->Send(&IStudyWindow::RemoteModeChanged);
  } else {
    PanelMouse->setParent(m_w.Panels->PanelRight);
  }
  const QRect r(PanelMouse->mapToGlobal(QPoint()), PanelMouse->size());
  if (down) {
    CursorClip->Confine(r);
    PanelMouse->show();
    PanelMouse->raise();
  } else {
    CursorClip->Release();
  }
}

void TMainFrame::PanelMouseMouseDown(Qt::MouseButton button) {
  const qint32 kind = button == Qt::RightButton    ? TRemotePress::kRight
                      : button == Qt::MiddleButton ? TRemotePress::kMiddle
                                                   : TRemotePress::kLeft;
  RemotePress->Press(kind);
}

void TMainFrame::LabelMouseDblClick() {
  CursorClip->Release();
  // This emits no clicked, so btnMeditationClick does not run; freeing the cursor, hiding the
  // panel and telling the study windows are done here instead.
  m_w.btnMeditation->setChecked(false);
  PanelMouse->hide();
  m_w.study->Send(&IStudyWindow::RemoteModeChanged);
}

void TMainFrame::ApplicationEvents1Activate() {
  if (!::StartupDone || !m_w.player->Open().Ready() || !m_w.btnScreen->isChecked() ||
      !m_w.btnMeditation->isChecked())
    return;
  CursorClip->Release();
  // Lets pending events run first, so the panel's new place is worked out after them.
  QCoreApplication::processEvents();
  btnMeditationClick();
}

// The full-screen side bar.

void TMainFrame::MoveControlPanel(bool fullScreen) {
  if (fullScreen) {
    if (!FmSideBar) FmSideBar = new TFmSideBar(m_w.fullscreen(), m_w.topMenus);
    FmSideBar->HostControlPanel(m_w.PanelBotm);
    // The control panel has just moved to the side bar; remote mode would keep the cursor confined
    // to the place it left.
    if (m_w.btnMeditation->isChecked()) LabelMouseDblClick();
    m_w.btnMeditation->setEnabled(false);
    m_w.btnScreen->setEnabled(false);
    return;
  }
  // Taken back before the side bar is deleted, because a widget destroys its children and the
  // control panel must outlive the bar.
  m_w.PanelBotm->setParent(m_w.Panels->PnlCtr);
  SetAlign(m_w.PanelBotm, TAlign::Client);
  m_w.PanelBotm->show();
  RequestParentAlign(m_w.PanelBotm);
  // The QPointer turns null with this, so the next full screen makes a new side bar. Without a
  // side bar the delete does nothing.
  delete FmSideBar.data();
  m_w.btnMeditation->setEnabled(true);
  m_w.btnScreen->setEnabled(true);
  if (TpnlLayOut_H *layout = m_w.layout()) layout->spitBaseCtrlPosChanged();
}
