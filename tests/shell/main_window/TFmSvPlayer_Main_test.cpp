/*
 * Checks a started main window from the outside: which services it registers for the layers below,
 * which commands are enabled, how layouts and captions respond, and that the registrations end
 * with the window. Each test gets its window from the rig's Start() and works on it through its
 * accessors. The registries are global state, so they are read by swapping a null in and out, and
 * two tests destroy the window early with reset() to see what remains registered.
 */
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "MainWindowRig.h"
#include "foundation/ConfirmSaveW.h"
#include "foundation/ProgramPaths.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"
#include "platform/panels/TAlignPanel.h"
#include "playback/engines/TFmMPlayer_Dx.h"
#include "playback/player/Tmp_base.h"
#include "shell/dialogs/TFmProgType.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/MainWindowGlobals.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/options/TFmOptions.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/ILinkNoteOptions.h"
#include "subtitles/IStudyLayoutWindow.h"
#include "subtitles/ISubtitleManager.h"
#include "subtitles/TFmSvMFPrj.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

// Registers nullptr and puts the old one back; returns what was registered.
template <typename I>
I *Registered(I *(*set)(I *)) {
  // The setters return the previous pointer, so a swap reads a registry without a getter. Until
  // the second call the registry is empty, so nothing may use the service in between.
  I *was = set(nullptr);
  set(was);
  return was;
}

// The test framework builds a new fixture object for each test, so each one calls Start() on its
// own rig.
class MainWindowTest : public ::testing::Test, public MainWindowRig {};

TEST_F(MainWindowTest, StartUpRegistersWhatTheLayersBelowCall) {
  auto window = Start();
  EXPECT_TRUE(StartupDone);
  EXPECT_FALSE(window->StillStarting());
  EXPECT_TRUE(window->IsFirstRun());
  EXPECT_TRUE(startupWindow.isNull());

  EXPECT_EQ(Registered(&SetSubtitleManager), window->Subtitles());
  EXPECT_NE(window->Subtitles()->Dialogs(), nullptr);
  // Compares addresses, not contents: the global accessor must hand out the very object held by
  // the options window.
  EXPECT_EQ(&LinkNoteOptions(), &window->OptionsWindow()->LinkNote);
  EXPECT_EQ(window->MediaPlayer()->DxWindow(), MainWindowRigAccess::FmMPlayer_Dx(*window).get());
  // The whole list is evaluated before the first check, and each swap has put its pointer back by
  // then.
  for (bool set :
       {Registered(&SetStudyLayoutWindow) != nullptr, Registered(&SetUiLanguage) != nullptr,
        Registered(&SetMainWindowCaption) != nullptr, Registered(&SetCurrentMedia) != nullptr,
        Registered(&SetProjectFolderAsker) != nullptr, Registered(&SetSaveNameDialog) != nullptr,
        Registered(&SetConfirmSavePresenter) != nullptr})
    EXPECT_TRUE(set);

  // The services answer for this window.
  ShowMainCaptionText(QStringLiteral("open... 01 "));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("open... 01 "));
  EXPECT_EQ(StudyLayoutWindow()->CurrentLayoutAction(), window->PanelLayout()->CurrentLayoutName());
  EXPECT_EQ(CurrentUiLangId(), 0);

  // Destroys the window while the test still runs, so the registries can be read afterwards.
  window.reset();
  EXPECT_EQ(Registered(&SetSubtitleManager), nullptr);
  EXPECT_EQ(Registered(&SetStudyLayoutWindow), nullptr);
}

// The links find a study window's own button of the control panel by its
// name; a name the panel does not have finds nothing.
TEST_F(MainWindowTest, StudyButtonsAreFoundByTheirNames) {
  auto window = Start();
  for (const char *name : {"btnOpenFoloRd", "btnNote2", "Btn_dictation_comp_showEditor"}) {
    SCOPED_TRACE(name);
    QToolButton *button = window->StudyButton(name);
    // Must be an ASSERT, because the next lines dereference the button; a missing one ends the
    // test.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), QLatin1String(name));
    EXPECT_TRUE(window->ControlPanel()->isAncestorOf(button));
  }
  EXPECT_EQ(window->StudyButton("btnNoSuchButton"), nullptr);
}

TEST_F(MainWindowTest, CommandsWithoutTheirWorkStayDisabled) {
  auto window = Start();
  // Pairs an action name with the enabled state expected right after start-up, before any command
  // has been triggered.
  struct Row {
    const char *action;
    bool enabled;
  } rows[] = {
      {"actOptions1", true},           {"ActExit1", true},       {"ActLout_Note", true},
      {"ActLoutO_NotePnl_Both", true}, {"actTopBaseFile", true}, {"ActFileOpen1", true},
      {"ActHotKey_userDefine", true},  {"ActRepMdSent", false},  {"ActFullScreen", false},
      {"ActShowSrtEditor", false},     {"ActHideSubtM", false},  {"ActVsSubShowOpt1", false},
      {"ActWFormSectDec", false},      {"Act_File_Save", true},  {"ActSpellCheck", true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.action);
    QAction *action = window->Action(QLatin1String(row.action));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->isEnabled(), row.enabled);
  }
  // Goes through the window's whole action list, not just the rows above.
  for (QAction *action : window->ActionList()) EXPECT_FALSE(action->objectName().isEmpty());
}

TEST_F(MainWindowTest, OptionsAndLayoutCommandsWork) {
  auto window = Start();
  window->Action(QStringLiteral("actOptions1"))->trigger();
  EXPECT_TRUE(window->OptionsWindow()->isVisible());

  window->Action(QStringLiteral("ActLout_Note"))->trigger();
  // A layout is identified by the object name of the action that selects it, so the same string
  // serves for both.
  EXPECT_EQ(window->PanelLayout()->CurrentLayoutName(), QStringLiteral("ActLout_Note"));
  EXPECT_TRUE(window->Action(QStringLiteral("ActLout_Note"))->isChecked());
  EXPECT_TRUE(window->LayoutPanels()->PanelRight->isVisible());
}

TEST_F(MainWindowTest, StatusStepPumpsOnlyWhenAsked) {
  auto window = Start();
  bool ran = false;
  // A zero timer fires only when events are processed, so the flag shows whether the calls below
  // ran the event loop.
  QTimer::singleShot(0, window.get(), [&ran] { ran = true; });
  window->ShowStatusStep(QStringLiteral("Loading.......    "), false);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Loading.......    "));
  EXPECT_FALSE(ran);
  window->ShowStatusStep(QStringLiteral("ok!    "), true);
  EXPECT_TRUE(ran);
}

// The menu tool bar and the control panel in each language: every text is
// whole. SONVERA_SCREENSHOT_DIR keeps the pictures.
TEST_F(MainWindowTest, WindowInEachLanguageShowsWholeTexts) {
  auto window = Start();
  window->resize(1000, 680);
  const QString folder = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  const char *names[] = {"eng", "chs", "cht"};
  for (int id = 0; id < 3; ++id) {
    SCOPED_TRACE(names[id]);
    window->UiLanguage().SetUiLanguage(id);
    // Lets pending layout events run, so that the widths measured below belong to the new
    // language.
    QCoreApplication::processEvents();
    const QString file = window->Action(QStringLiteral("actTopBaseFile"))->text();
    // Indexed by the same id as names: id 2 is "cht" and expects the third text.
    const char *expected[] = {"&File", "文件(&F)", "檔案(&F)"};
    EXPECT_EQ(file, QString::fromUtf8(expected[id]));
    for (QToolButton *button : window->findChildren<QToolButton *>()) {
      // isVisibleTo leaves out buttons that are hidden within the window, whose width need not fit
      // their text.
      if (!button->isVisibleTo(window.get()) || button->text().isEmpty()) continue;
      if (button->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
      // The ampersand marks the shortcut letter and is not drawn, so "&File" is measured as
      // "File". text() returns a copy, so the button keeps its marker.
      const int needed = button->fontMetrics().horizontalAdvance(button->text().remove('&'));
      EXPECT_LE(needed, button->width()) << button->objectName().toStdString();
    }
    if (!folder.isEmpty())
      window->grab().save(QDir(folder).filePath(QStringLiteral("main_%1.png").arg(names[id])));
  }
}

// Every registry the layers below read, as the object behind it: the shell's
// services one object for all of them, and nothing left once the window is
// gone, so no lower layer can call into a destroyed window.
TEST(MainWindowHostsTest, LowerLayersReachTheWindowOnlyWhileItLives) {
  MainWindowRig rig;
  auto window = rig.Start();
  // dynamic_cast to void* gives the address of the complete object. One object registered under
  // several interfaces can have a different pointer for each, and only this form makes them
  // compare equal; a null stays null.
  const void *shellHosts = dynamic_cast<void *>(Registered(&SetStudyLayoutWindow));
  const void *confirmSave = dynamic_cast<void *>(Registered(&SetConfirmSavePresenter));
  // Stops here on null, since otherwise empty registries would match a null expectation in the
  // table and pass.
  ASSERT_NE(shellHosts, nullptr);
  EXPECT_NE(confirmSave, nullptr);
  EXPECT_NE(shellHosts, static_cast<const void *>(window.get()));
  // owner is a function, not a stored pointer, so each call reads the registry afresh and the same
  // table serves before and after the window is destroyed.
  const struct {
    const char *name;
    std::function<void *()> owner;
    const void *expected;
  } registries[] = {
      {"subtitle manager", [] { return dynamic_cast<void *>(Registered(&SetSubtitleManager)); },
       window->Subtitles()},
      {"study layout", [] { return dynamic_cast<void *>(Registered(&SetStudyLayoutWindow)); },
       shellHosts},
      {"interface language", [] { return dynamic_cast<void *>(Registered(&SetUiLanguage)); },
       shellHosts},
      {"caption", [] { return dynamic_cast<void *>(Registered(&SetMainWindowCaption)); },
       shellHosts},
      {"current media", [] { return dynamic_cast<void *>(Registered(&SetCurrentMedia)); },
       shellHosts},
      {"project folder", [] { return dynamic_cast<void *>(Registered(&SetProjectFolderAsker)); },
       shellHosts},
      {"save name", [] { return dynamic_cast<void *>(Registered(&SetSaveNameDialog)); },
       shellHosts},
      {"debug log", [] { return dynamic_cast<void *>(Registered(&SetDebugLog)); }, shellHosts},
      {"confirm save", [] { return dynamic_cast<void *>(Registered(&SetConfirmSavePresenter)); },
       confirmSave},
  };
  for (const auto &r : registries) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.owner(), r.expected);
  }
  // Kept for its address alone; after reset() it is compared but never dereferenced.
  const ILinkNoteOptions *options = &window->OptionsWindow()->LinkNote;
  EXPECT_EQ(&LinkNoteOptions(), options);
  EXPECT_EQ(window->MediaPlayer()->DxWindow(), MainWindowRigAccess::FmMPlayer_Dx(*window).get());

  window.reset();
  for (const auto &r : registries) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.owner(), nullptr);
  }
  // The accessor returns a reference and so cannot signal absence with null; the test instead
  // requires it to refer to some other object than the destroyed window's options.
  EXPECT_NE(&LinkNoteOptions(), options);
}

TEST(MainWindowHostsTest, StudyProjectLayoutButtonsShowTheLayoutCommandsCaptions) {
  MainWindowRig rig;
  auto window = rig.Start();
  // Declared after the window whose options it is given, so it is destroyed first.
  TFmSvMFPrj project(*window->MediaFileOptions());
  // Index i ties the action name to its button, so both arrays must keep the same order.
  for (int i = 0; i < TFmSvMFPrj::kLayoutActions.size(); ++i) {
    const QString name = TFmSvMFPrj::kLayoutActions[i];
    SCOPED_TRACE(name.toStdString());
    ASSERT_NE(window->Action(name), nullptr);
    EXPECT_EQ(project.LayoutButtons[i]->text(), window->Action(name)->text());
    // Equal texts alone would also pass if both sides showed the raw action name, so that case is
    // excluded here.
    EXPECT_NE(project.LayoutButtons[i]->text(), name);
  }
}

}  // namespace
