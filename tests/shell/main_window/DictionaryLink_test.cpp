#include "MainWindowRig.h"

#include "dictionary/panes/TFmDict_Wb.h"
#include "dictionary/panes/TFmDict_srtCenter.h"
#include "foundation/ProgType.h"
#include "shell/study/TDictionaryLink.h"
#include "shell/subtitle_manager/TSubManager.h"

#include <gtest/gtest.h>

namespace {

// The dictionary joins the main window at start-up and makes its centre and
// pane only when the learner first asks for it.
TEST(DictionaryLink, JoinsAtStartupAndShowsItsPaneOnFirstUse) {
  MainWindowRig rig;
  auto window = rig.Start();
  auto *link = window->StudyWindows().Find<TDictionaryLink>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Centre(), nullptr);
  EXPECT_EQ(link->Pane(), nullptr);

  CurrentProgType = 7;
  window->ProgTypes().Apply(true);
  QAction *show = window->Action("ActShowDict");
  ASSERT_TRUE(show->isEnabled());
  // The caption tells of the build only while it lasts.
  window->setWindowTitle(QStringLiteral("ok!    lesson.mp3"));
  show->trigger();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("ok!    lesson.mp3"));
  ASSERT_NE(link->Centre(), nullptr);
  ASSERT_NE(link->Pane(), nullptr);
  EXPECT_TRUE(link->PaneContentShowing());

  // Without a subtitle the pane does not follow one.
  EXPECT_FALSE(DictFollowsSubtitle);

  // Closing the program closes the pane and stops the following.
  DictFollowsSubtitle = true;
  link->ClosePane();
  EXPECT_FALSE(DictFollowsSubtitle);
  window.reset();
  CurrentProgType = 8;
}

}  // namespace
