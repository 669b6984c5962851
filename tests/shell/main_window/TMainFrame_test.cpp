/*
 * Drives the main window's frame through a live Qt window: maximising and restoring, the remote
 * control panel, menus, pane layouts, the grip panel and the loan of the control panel to the side
 * bar. The fixture builds a fresh window over a temporary user directory for each test. A test
 * then triggers actions, clicks or synthetic mouse events, lets the event loop run where the
 * result arrives by events, and reads the outcome from the window and its rig accessors.
 * MainScreenState and MediaHasVideo are process-wide, so the fixture puts them back between tests.
 */
#include "shell/main_window/TMainFrame.h"

#include "MainWindowRig.h"

#include "foundation/ProgramPaths.h"
#include "foundation/SharedUtils.h"
#include "foundation/TtntToolBar_NoAutoHotKey.h"
#include "platform/panels/IDockedPane.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/widgets/ScreenCursors.h"
#include "platform/widgets/TCursorClip.h"
#include "playback/engines/TFmFullscreen.h"
#include "playback/player/ISentenceNav.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/ScreenState.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "playback/study_bar/TLabelAgent.h"
#include "shell/dialogs/TFmAbout.h"
#include "shell/dialogs/TFmSideBar.h"
#include "shell/dialogs/TjvPanel_GripEvent.h"
#include "shell/layout/LayoutRules.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/layout/TpnlLayOut_Base.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/MainWindowGlobals.h"
#include "shell/main_window/ProgramCursors.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/main_window/TFmSvPlayer_Main.h"
#include "shell/main_window/TNotePaneStandIn.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

namespace {

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() {
    // Set before the window is created, so that no test starts from the screen state another one
    // left behind.
    MainScreenState = kScreenWindowed;
    window = CreateStartupForms(nullptr, new QWidget());
    // The fixed bounds give the restore checks a known rectangle to come back to.
    window->setGeometry(120, 90, 900, 640);
    window->show();
    // Showing and sizing are completed by events; without this a test could read the geometry too
    // early.
    QCoreApplication::processEvents();
  }
  ~FrameTest() override {
    // Destroyed by hand so that the globals are reset after the window's teardown, which then
    // can't leave its own values in them.
    window.reset();
    MainScreenState = kScreenWindowed;
    ::MediaHasVideo = false;
  }

  // Holds every route to the same full set of signs: global state, window flags, bounds and
  // caption buttons. Call it after the pending events have run.
  void ExpectMaximisedFrame() {
    EXPECT_EQ(MainScreenState, kScreenMaximized);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    // frameGeometry() counts the window manager's border too, so this also fails if a border is
    // left outside the client area. The available geometry leaves out taskbars and the like.
    EXPECT_EQ(window->frameGeometry(), window->screen()->availableGeometry());
    EXPECT_TRUE(window->ScreenButton()->isChecked());
    // The casts give the braced list one element type, which the loop needs; the object name tells
    // which widget failed.
    for (QWidget *shown : {MainWindowRigAccess::PnlSysBtn(*window),
                           static_cast<QWidget *>(MainWindowRigAccess::btnSysCmdMin(*window)),
                           static_cast<QWidget *>(MainWindowRigAccess::btnSysCmdRestore(*window)),
                           static_cast<QWidget *>(MainWindowRigAccess::btnSysCmdClose(*window))})
      EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    EXPECT_FALSE(MainWindowRigAccess::btnSysCmdMax(*window)->isVisible());
    EXPECT_FALSE(window->Frame().Maximizing());
  }

  // The bounds are those of the client area, from geometry(), without the window manager's
  // caption; pass a rectangle read the same way.
  void ExpectWindowedFrame(const QRect &bounds) {
    EXPECT_EQ(MainScreenState, kScreenWindowed);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->geometry(), bounds);
    EXPECT_FALSE(MainWindowRigAccess::PnlSysBtn(*window)->isVisible());
    EXPECT_FALSE(window->ScreenButton()->isChecked());
  }

  // The event goes straight to the target, even if a child widget lies at (4, 4), and is handled
  // before the call returns. No press or release comes before it.
  void DoubleClick(QWidget *target) {
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(4, 4),
                      target->mapToGlobal(QPointF(4, 4)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &click);
  }

  // The button is given twice: as the one that caused the event and as the set held down. No
  // release follows.
  void Press(QWidget *target, Qt::MouseButton button) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), target->mapToGlobal(QPointF(4, 4)),
                      button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
  }

  // The order of these three matters: the program takes its path from the directory, and members
  // are destroyed from the last up, so the directory goes only after the program that uses it.
  QTemporaryDir userDir;
  HeadlessProgram program{userDir.path()};
  std::unique_ptr<TFmSvPlayer_Main> window;
};

// Counts the two sentence steps and answers the rest neutrally: no next range, and a seek time
// handed back unchanged.
struct FakeSentenceNav : ISentenceNav {
  void RepeatFromPosition(qint32) override {}
  bool NextRangeIfNearEnd(qint32, qint32 &, qint32 &) override { return false; }
  qint32 SentenceEndForSeek(qint32 t) override { return t; }
  void JumpSentence(qint32, qint32) override {}
  void StopAtSentenceEnd(bool) override {}
  void btnDlgNextClick(QObject *) override { ++next; }
  void btnDlgPreClick(QObject *) override { ++previous; }
  int next = 0;
  int previous = 0;
};

// The system menu's maximise, the caption's double click (both reach the
// window as the window manager's maximise), the menu tool bar's double click
// and the maximise button all give the same frame; each way back restores the
// caption and the bounds from before.
TEST_F(FrameTest, EveryWayOfMaximisingGivesOneFrameAndEveryWayBackRestoresIt) {
  // click() does nothing on a disabled button, so the button's routes would otherwise fail here.
  window->ScreenButton()->setEnabled(true);
  const QRect bounds = window->geometry();
  const std::pair<const char *, std::function<void()>> maximise[] = {
      {"system menu", [&] { window->setWindowState(Qt::WindowMaximized); }},
      {"caption double click", [&] { window->showMaximized(); }},
      {"menu tool bar double click",
       [&] { DoubleClick(MainWindowRigAccess::TntToolBar1(*window)); }},
      {"maximise button", [&] { window->ScreenButton()->click(); }},
  };
  const std::pair<const char *, std::function<void()>> restore[] = {
      {"restore caption button", [&] { MainWindowRigAccess::btnSysCmdRestore(*window)->click(); }},
      {"window manager restore", [&] { window->setWindowState(Qt::WindowNoState); }},
      {"maximise button up", [&] { window->ScreenButton()->click(); }},
      {"menu tool bar double click",
       [&] { DoubleClick(MainWindowRigAccess::TntToolBar1(*window)); }},
  };
  // Four ways in times four ways back give 16 rounds on one window. Each round must end in the
  // starting state, because the next one begins from it.
  for (const auto &[way, run] : maximise) {
    for (const auto &[back, undo] : restore) {
      SCOPED_TRACE(std::string(way) + ", then " + back);
      run();
      QCoreApplication::processEvents();
      ExpectMaximisedFrame();
      // Read while still maximised: the remembered bounds must not have been overwritten by the
      // maximised ones.
      EXPECT_EQ(MainWindowRigAccess::NormalBounds(*window), bounds);
      undo();
      QCoreApplication::processEvents();
      ExpectWindowedFrame(bounds);
    }
  }
}

// The menu tool bar is flat as a menu bar: a caption under the mouse (as one
// stays when its menu closes with the mouse elsewhere) draws as it does
// without, with no frame left around it.
TEST_F(FrameTest, MenuCaptionsKeepNoFrameUnderTheMouse) {
  QToolBar *bar = MainWindowRigAccess::TntToolBar1(*window);
  ASSERT_NE(bar, nullptr);
  QToolButton *caption = nullptr;
  // The last match wins, as any caption will do. Hidden buttons and those without text, such as
  // the one Qt keeps for overflowing tools, are passed over.
  for (QToolButton *button : bar->findChildren<QToolButton *>())
    if (button->isVisible() && !button->text().isEmpty()) caption = button;
  ASSERT_NE(caption, nullptr);
  const QImage plain = caption->grab().toImage();
  // Styles learn of the hover from this attribute, so setting it imitates the mouse without moving
  // the real pointer.
  caption->setAttribute(Qt::WA_UnderMouse, true);
  const QImage under = caption->grab().toImage();
  caption->setAttribute(Qt::WA_UnderMouse, false);
  EXPECT_TRUE(plain == under) << caption->text().toStdString();
}

// Left presses on the panel and on its label both step forward and a right press steps back: two
// next and one previous. The sum of 3 must then survive a single press on the mouse label.
TEST_F(FrameTest, RemoteControlPanelStepsThroughSentencesUntilItsLabelIsDoubleClicked) {
  FakeSentenceNav nav;
  // The player is given the address of a local object, while the window outlives this test's body.
  // The last line therefore hands navigation back to the subtitle bar.
  window->MediaPlayer()->SetSentenceNav(&nav);
  MainWindowRigAccess::btnMeditation(*window)->setEnabled(true);
  MainWindowRigAccess::btnMeditation(*window)->click();
  ASSERT_TRUE(window->Frame().RemotePanel()->isVisible());
  EXPECT_EQ(window->Frame().RemotePanel()->parentWidget(), window->ControlPanel());
  // The button may sit deeper in the panel, so its origin is mapped to the control panel's
  // coordinates before comparing.
  EXPECT_EQ(window->Frame().RemotePanel()->x(),
            MainWindowRigAccess::btnRewd(*window)->mapTo(window->ControlPanel(), QPoint()).x());
  // Only xcb lets the program confine the cursor.
  EXPECT_EQ(MainWindowRigAccess::CursorClip(*window)->Active(),
            QGuiApplication::platformName() == "xcb");

  Press(window->Frame().RemotePanel(), Qt::LeftButton);
  Press(window->Frame().RemoteLabel(), Qt::LeftButton);
  Press(window->Frame().RemotePanel(), Qt::RightButton);
  EXPECT_EQ(nav.next, 2);
  EXPECT_EQ(nav.previous, 1);
  Press(MainWindowRigAccess::LabelMouse(*window),
        Qt::LeftButton);  // the label only answers double clicks
  EXPECT_EQ(nav.next + nav.previous, 3);

  // Leaving the mode must undo all three parts of it: the visible panel, the pressed button and
  // the confined cursor.
  DoubleClick(MainWindowRigAccess::LabelMouse(*window));
  EXPECT_FALSE(window->Frame().RemotePanel()->isVisible());
  EXPECT_FALSE(MainWindowRigAccess::btnMeditation(*window)->isChecked());
  EXPECT_FALSE(MainWindowRigAccess::CursorClip(*window)->Active());
  window->MediaPlayer()->SetSentenceNav(window->SubtitleBar());
}

// Moving a menu under the parent that already holds it does nothing, so the
// recent-file submenu is in the File menu once, second, however often it opens.
TEST_F(FrameTest, OpeningTheFileMenuTwiceLeavesOneRecentSubmenu) {
  QMenu *file = window->Menu("actTopBaseFile");
  QMenu *recent = window->Menu("MuReopenBase");
  QMenu *note = window->Menu("ActTopBaseNote");
  file->removeAction(recent->menuAction());  // lent out to another menu meanwhile
  note->addAction(recent->menuAction());
  // The first opening has to fetch the submenu back from the note menu; the second finds it
  // already in place. Index 1 is the second entry, counting from zero.
  for (int opened = 1; opened <= 2; ++opened) {
    SCOPED_TRACE(opened);
    // Emitting the signal runs the preparation of the menu without popping it up.
    emit file->aboutToShow();
    EXPECT_EQ(file->actions().count(recent->menuAction()), 1);
    EXPECT_EQ(file->actions().indexOf(recent->menuAction()), 1);
    // Qt lets one action sit in several menus at once, so being in the File menu doesn't prove it
    // left the other.
    EXPECT_FALSE(note->actions().contains(recent->menuAction()));
  }
}

// Every layout action of the main window docks its own note pane where the
// layout puts it, and the placement commands move the grip panel.
TEST_F(FrameTest, LayoutActionsDockTheWindowsPanesAndPlacementsMoveTheGripPanel) {
  QWidget *note = window->StudyWindows().Find<INoteWindowServices>()->Pane()->ContentPanel();
  // The layouts run one after another on the same window, so each is also tested as a change from
  // the one before.
  for (QAction *action : window->PanelLayout()->LayoutActions) {
    SCOPED_TRACE(action->objectName().toStdString());
    action->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->PanelLayout()->CurrentLayoutAction, action);
    EXPECT_TRUE(action->isChecked());
    // The note can sit in either half or in neither. With no slot in both, the layout has no note
    // and the pane must be hidden.
    TAlignPanel *slot = window->PanelLayout()->HalfA().SlotPanelOf(LayoutMember::Note);
    if (!slot) slot = window->PanelLayout()->HalfB().SlotPanelOf(LayoutMember::Note);
    if (slot) {
      EXPECT_EQ(note->parentWidget(), slot);
      // isVisibleTo() asks whether the pane would show if the window did, so the answer doesn't
      // hang on the window itself being on screen.
      EXPECT_TRUE(note->isVisibleTo(window.get()));
    } else {
      EXPECT_FALSE(note->isVisibleTo(window.get()));
    }
    // The object name decides what is expected: the second half shows only for names ending in
    // "Cross". A new layout using that half must follow this naming.
    const bool cross = action->objectName().endsWith("Cross");
    EXPECT_EQ(window->LayoutPanels()->PnlB->isVisibleTo(window.get()), cross);
  }

  TMainLayoutPanels &panels = *window->LayoutPanels();
  ::MediaHasVideo = false;
  // The same command gives two results: without video the grip stays in the bottom left panel,
  // with video it moves under the film.
  window->Action("ActLoutO_Wform_srtBar_FilmBtm")->trigger();
  EXPECT_EQ(window->Frame().SentenceGrip()->parentWidget(), panels.pnlbotmLeft);
  ::MediaHasVideo = true;
  window->Action("ActLoutO_Wform_srtBar_FilmBtm")->trigger();
  EXPECT_EQ(window->Frame().SentenceGrip()->parentWidget(), panels.PanelFilm_btm);
  // The grip is two pixels narrower than the panel that holds it.
  EXPECT_EQ(window->Frame().SentenceGrip()->width(), panels.PanelFilm_btm->width() - 2);
  window->Action("ActLoutO_Wform_srtBar_Normal")->trigger();
  EXPECT_EQ(window->Frame().SentenceGrip()->parentWidget(), panels.pnlbotmLeft);
  EXPECT_FALSE(panels.PanelFilm_btm->isVisibleTo(window.get()));
}

TEST_F(FrameTest, TheSubtitleBarsGripAndCursorsAreTheWindowsOwn) {
  // Compares pointers: the bar must write into the very panel the frame moves about, not one of
  // its own.
  EXPECT_EQ(window->SubtitleBar()->Agent().HostControl(), window->Frame().SentenceGrip());
  EXPECT_EQ(window->Frame().SentenceGrip()->parentWidget(), window->LayoutPanels()->pnlbotmLeft);
  EXPECT_FALSE(window->Frame().SentenceGrip()->GripEnabled);
  for (const TProgramCursor &cursor : ProgramCursorTable())
    EXPECT_TRUE(HasScreenCursor(cursor.number));
  EXPECT_FALSE(HasScreenCursor(106));
  EXPECT_FALSE(HasScreenCursor(111));
}

// Full screen hands the control panel to the side bar and takes it back.
TEST_F(FrameTest, FullScreenLendsTheControlPanelToTheSideBar) {
  // Remote control is switched on first to show that lending the panel ends it and disables its
  // button.
  MainWindowRigAccess::btnMeditation(*window)->setEnabled(true);
  MainWindowRigAccess::btnMeditation(*window)->click();
  window->Frame().MoveControlPanel(true);
  // The lines below dereference the side bar, so the test must stop here if none was made.
  ASSERT_TRUE(MainWindowRigAccess::FmSideBar(*window));
  EXPECT_EQ(MainWindowRigAccess::PanelBotm(*window)->parentWidget(),
            MainWindowRigAccess::FmSideBar(*window).data());
  EXPECT_EQ(MainWindowRigAccess::FmSideBar(*window)->parentWidget(),
            MainWindowRigAccess::FmFullscreen(*window).get());
  EXPECT_FALSE(MainWindowRigAccess::btnMeditation(*window)->isChecked());
  EXPECT_FALSE(MainWindowRigAccess::btnMeditation(*window)->isEnabled());
  EXPECT_FALSE(window->ScreenButton()->isEnabled());

  window->Frame().MoveControlPanel(false);
  // The side bar is gone after the return, not just hidden, so a pointer to it must not be kept
  // across this call.
  EXPECT_TRUE(MainWindowRigAccess::FmSideBar(*window).isNull());
  EXPECT_EQ(MainWindowRigAccess::PanelBotm(*window)->parentWidget(),
            window->LayoutPanels()->PnlCtr);
  EXPECT_TRUE(window->ScreenButton()->isEnabled());
}

// The maximised frame, full screen with the side bar dropped in and the About
// box, in English and Chinese. SONVERA_SCREENSHOT_DIR keeps the pictures.
TEST_F(FrameTest, Screenshots) {
  // Without the variable the folder is empty: every check still runs and only the saving is
  // skipped.
  const QString folder = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  const char *names[] = {"eng", "chs"};
  // The number picks both the interface language and the file name, so 0 gives frame_eng.png and 1
  // gives frame_chs.png.
  for (int id = 0; id < 2; ++id) {
    SCOPED_TRACE(names[id]);
    window->UiLanguage().SetUiLanguage(id);
    window->Frame().SetFrameMaximized(true);
    QCoreApplication::processEvents();
    const QPixmap frame = window->grab();

    // Full screen covers the whole screen, unlike the maximised frame, which keeps to the
    // available area.
    MainWindowRigAccess::FmFullscreen(*window)->setGeometry(window->screen()->geometry());
    MainWindowRigAccess::FmFullscreen(*window)->show();
    // This has to come before DropIn(), as the side bar is there only while it holds the control
    // panel.
    window->Frame().MoveControlPanel(true);
    MainWindowRigAccess::FmSideBar(*window)->DropIn();
    QCoreApplication::processEvents();
    EXPECT_TRUE(MainWindowRigAccess::FmSideBar(*window)->Dropped());
    EXPECT_EQ(MainWindowRigAccess::FmSideBar(*window)->width(),
              MainWindowRigAccess::FmFullscreen(*window)->width());
    const QPixmap full = MainWindowRigAccess::FmFullscreen(*window)->grab();
    // Undone in reverse order, so the second language starts from the same windowed frame as the
    // first.
    window->Frame().MoveControlPanel(false);
    MainWindowRigAccess::FmFullscreen(*window)->hide();
    window->Frame().SetFrameMaximized(false);

    // Made after the language change and destroyed at the end of each round, so each language gets
    // a box of its own.
    TFmAbout about(window.get());
    about.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(about.LbProg_name->text(), QStringLiteral("Sonvera  V 2.89   "));
    EXPECT_TRUE(about.lbUrl->text().contains(TFmAbout::HomePage(id)));
    const QPixmap box = about.grab();
    if (folder.isEmpty()) continue;
    frame.save(QDir(folder).filePath(QStringLiteral("frame_%1.png").arg(names[id])));
    full.save(QDir(folder).filePath(QStringLiteral("fullscreen_%1.png").arg(names[id])));
    box.save(QDir(folder).filePath(QStringLiteral("about_%1.png").arg(names[id])));
  }
}

}  // namespace
