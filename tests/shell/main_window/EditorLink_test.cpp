#include "MainWindowRig.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "playback/player/Tmp_base.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "shell/study/TSrtEditorLink.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitle_views/editor/TFmSrtEditor.h"
#include "subtitle_views/editor/TSrtEditorGridModel.h"
#include "subtitle_views/editor/TSrtEditorSession.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

const char kLinkLessonSrt[] =
    "1\n00:00:00,500 --> 00:00:01,500\none\n\n"
    "2\n00:00:02,000 --> 00:00:03,500\ntwo\n\n"
    "3\n00:00:04,000 --> 00:00:05,500\nthree\n\n";

// The editor in the program: made by the start-up layout, bound to each
// opened lesson, reached by its hot keys only with the focus inside it, and
// closing it unchecks its show command; its options are kept at the end.
TEST(EditorLink, TheEditorFollowsTheLessonAndItsKeys) {
  QTemporaryDir mediaDir;
  QString error;
  const QString lesson = MediaFixtures::toneLesson(mediaDir.path(), kLinkLessonSrt, &error);
  ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();

  MainWindowRig rig;
  ScriptedMessageBox messages;
  auto window = rig.Start(true);
  // A mode whose layout docks the editor beside the note.
  CurrentProgType = 7;
  window->ProgTypes().Apply(true);
  window->OpenFlow().OpenDroppedFiles({lesson});
  PumpFor(50);
  ASSERT_TRUE(PumpUntil([&] { return window->MediaPlayer()->Open().Ready(); }, 15000));
  window->MediaPlayer()->PauseByUser(nullptr);
  window->Action(QStringLiteral("ActShowSrtEditor"))->trigger();
  auto *link = window->StudyWindows().Find<TSrtEditorLink>();
  ASSERT_TRUE(link && link->Window());
  TFmSrtEditor &editor = *link->Window();
  EXPECT_EQ(window->Subtitles()->Editor(), link);
  EXPECT_EQ(editor.Session().Grid().rowCount(), 3);
  EXPECT_EQ(editor.Session().Line().Handle(), SubtitlePool->GetMainHandle());
  EXPECT_TRUE(link->IsEditor(&editor.Session()));

  // The start step key (Alt+Down) acts only with the focus inside the editor.
  window->show();
  QApplication::setActiveWindow(window.get());
  editor.FocusRow(0);
  const qint32 stepKey = THotkeysInfo::HotkeyIdBase + 925;
  const qint32 start = SubtitlePool->GetMainHandle()->GetStart(0);
  window->PositionSlider()->setFocus();
  window->HotKeyPress(stepKey);
  EXPECT_EQ(SubtitlePool->GetMainHandle()->GetStart(0), start);
  editor.Mocontent->setFocus();
  window->HotKeyPress(stepKey);
  EXPECT_EQ(SubtitlePool->GetMainHandle()->GetStart(0), start + 50);

  // The subtitle bar's tick shows the playing row.
  link->SelectPlayingRow(2);
  EXPECT_EQ(editor.Session().Grid().PlayingRow(), 2);

  // Closing the window itself unchecks the show command.
  editor.close();
  EXPECT_FALSE(window->Action(QStringLiteral("ActShowSrtEditor"))->isChecked());

  // The program's end keeps the editor's options.
  editor.EditorAction(QStringLiteral("ActViewfdDuration"))->setChecked(true);
  link->SaveSettings();
  ASSERT_TRUE(SaveIniFile(SetsUniIniFile));
  TUnicIniFile ini(SetsUniIniFile);
  EXPECT_TRUE(ini.ReadString("SrtEditor_Com", "sl_Act", "").startsWith("1!1!"));
  window.reset();
  CurrentProgType = 8;
}

// The editor's show command waits, out of the menus, for a main subtitle; its
// link sets that up at start-up, the image following the kept check.
TEST(EditorLink, ItsLinkGivesTheShowCommandItsStartState) {
  MainWindowRig rig;
  auto window = rig.Start(true);
  QAction *show = window->Action(QStringLiteral("ActShowSrtEditor"));
  EXPECT_FALSE(show->isVisible());
  EXPECT_FALSE(show->isEnabled());
  EXPECT_EQ(show->property("imageIndex").toInt(), show->isChecked() ? 65 : 64);

  auto *link = window->StudyWindows().Find<TSrtEditorLink>();
  ASSERT_NE(link, nullptr);
  for (bool checked : {false, true}) {
    SCOPED_TRACE(checked);
    show->setVisible(true);
    show->setChecked(checked);
    show->setProperty("imageIndex", QVariant());
    link->FormsCreated();
    EXPECT_FALSE(show->isVisible());
    EXPECT_EQ(show->property("imageIndex").toInt(), checked ? 65 : 64);
  }
}

// The show command (a learner's hot key) in a layout without the editor shows
// no empty window: the editor's content left with the layout, so its own window
// would be a blank frame in front of the lesson (and behind its Find dialog).
// Back in a layout with the editor, the content shows there.
TEST(EditorLink, ItsShowCommandOutsideItsLayoutShowsNoEmptyWindow) {
  QTemporaryDir mediaDir;
  QString error;
  const QString lesson = MediaFixtures::toneLesson(mediaDir.path(), kLinkLessonSrt, &error);
  ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();

  MainWindowRig rig;
  ScriptedMessageBox messages;
  auto window = rig.Start(true);
  CurrentProgType = 7;
  window->ProgTypes().Apply(true);
  window->OpenFlow().OpenDroppedFiles({lesson});
  PumpFor(50);
  ASSERT_TRUE(PumpUntil([&] { return window->MediaPlayer()->Open().Ready(); }, 15000));
  window->MediaPlayer()->PauseByUser(nullptr);
  window->show();
  QAction *show = window->Action(QStringLiteral("ActShowSrtEditor"));
  show->trigger();
  auto *link = window->StudyWindows().Find<TSrtEditorLink>();
  ASSERT_TRUE(link && link->Window());
  TFmSrtEditor &editor = *link->Window();
  ASSERT_TRUE(editor.ContentPanel()->isVisible());

  window->Action(QStringLiteral("ActLout_Note"))->trigger();
  PumpFor(50);
  ASSERT_FALSE(editor.ContentPanel()->isVisible());
  show->trigger();
  PumpFor(50);
  EXPECT_FALSE(editor.isVisible() && !editor.ContentPanel()->isVisible())
      << "an empty editor window shows";

  window->Action(QStringLiteral("ActLout_subtEd_Note_LR"))->trigger();
  PumpFor(50);
  EXPECT_TRUE(editor.ContentPanel()->isVisible());
  EXPECT_NE(editor.ContentPanel()->window(), &editor);
  window.reset();
  CurrentProgType = 8;
}

}  // namespace
