#include "shell/main_window/TNoteWindowLink.h"

#include "MainWindowRig.h"
#include "notes/TFmNote.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "platform/panels/IDockedPane.h"
#include "playback/player/Tmp_base.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedMessageBox.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TFmNote &noteWindow(TFmSvPlayer_Main &main) {
  return *dynamic_cast<TFmNote *>(main.Services().Note->Pane()->Self());
}

TEST(NoteWindowLink, TheNoteWindowJoinsAtStartUpWithItsCommands) {
  MainWindowRig rig;
  auto window = rig.Start();
  ASSERT_NE(window->Services().Note, nullptr);
  TFmNote &note = noteWindow(*window);
  EXPECT_EQ(note.ContentPanel()->objectName(), "pnlall");
  for (const char *name : {"ActNote_showCoolBar", "Act_dictation_Save"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(window->Action(QLatin1String(name))->isEnabled());
  }
  EXPECT_FALSE(window->Action(QStringLiteral("ActSpellCheck"))->isEnabled());
  EXPECT_EQ(window->Services().Note->NoteAction("ActInsertNote1"), note.Action("ActInsertNote1"));
}

// The program closes only when a modified note is safe on disk; the player
// is locked for closing, which no longer stops the save.
TEST(NoteWindowLink, ClosingSavesTheModifiedNoteOrStaysOpen) {
  MainWindowRig rig;
  auto window = rig.Start();
  ScriptedMessageBox messages;
  QTemporaryDir dir;
  TRhNotSubMgr_Note &pane = noteWindow(*window).NotePane();
  pane.FileName = dir.filePath("lesson.note.rtf");
  pane.Editor()->replaceSelection(QStringLiteral("[0:01.00] ") + QString(3000, u'w'));
  pane.Editor()->setModified(true);
  {
    const FileSizeLimit limit(500);
    EXPECT_FALSE(window->FormCloseQuery());
  }
  EXPECT_FALSE(window->Player->IsLocked());
  EXPECT_TRUE(pane.Editor()->isModified());
  EXPECT_FALSE(QFile::exists(pane.FileName));
  EXPECT_TRUE(window->FormCloseQuery());
  EXPECT_TRUE(window->Player->IsLocked());
  EXPECT_FALSE(pane.Editor()->isModified());
  EXPECT_GT(QFile(pane.FileName).size(), 3000);
  // The study project written at closing keeps the note's file.
  EXPECT_EQ(window->FMFOpts->Record.NoteFile, pane.FileName);
}

}  // namespace
