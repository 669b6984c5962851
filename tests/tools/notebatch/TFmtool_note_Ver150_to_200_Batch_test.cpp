/*
 * Runs the note conversion window once over a temporary folder, from search to converted file.
 * Source and result folder are the same, so the run replaces the note and puts the original beside
 * it under a V150 name. The result is judged by the row's text, the backup and the reloaded note.
 */
#include "tools/notebatch/TFmtool_note_Ver150_to_200_Batch.h"

#include "foundation/ProgramPaths.h"
#include "foundation/RichEditFiles.h"
#include "subtitles/LinkNoteTestSupport.h"
#include "subtitles/TRxLinkNoting.h"

#include "OldNoteFile.h"
#include "tools/FakeToolHost.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One type, always overwriting: the window offers no choice of either. Notes are listed
// whatever the case of their ending, converted in place with the original kept beside.
TEST(TFmtool_note_Ver150_to_200_Batch, ConvertsNotesInPlaceKeepingTheOriginal) {
  ScopedLinkNoteOptions options;
  QTemporaryDir user, dir;
  InitUserFileNames(user.path() + u'/');
  WriteOldNote(dir.filePath("Lesson.NOTE.RTF"));
  // The same content under another ending; the single row after the search shows that the name
  // decides.
  WriteOldNote(dir.filePath("other.txt"));
  FakeToolHost host;
  TFmtool_note_Ver150_to_200_Batch window(host);
  window.show();
  EXPECT_FALSE(window.GboxTypes->isVisible());
  EXPECT_FALSE(window.btnMore->isVisible());
  EXPECT_EQ(window.OverwriteMode(), TSubtitleBatch::kOverwrite);
  window.edpathSrc->setText(dir.path());
  window.edPathDst->setText(dir.path());
  window.Search();
  ASSERT_EQ(window.gd1->rowCount(), 1);
  window.Run();
  EXPECT_EQ(window.gd1->item(0, TFmtool_batch_base::fdResult)->text(), "ok!");
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("Lesson.V150.note.rtf")));
  TTntRichEdit_Rx converted;
  ASSERT_TRUE(RichEditLoadFromFile(converted, dir.filePath("Lesson.NOTE.RTF")));
  // The link was written with a start of 1500 ms, which becomes the tag "[0:01.50]" in the text.
  EXPECT_TRUE(EditorText(converted).contains("[0:01.50] first sentence"));
  window.hide();
  // These names are global and would otherwise outlive the temporary folder they were set up for.
  UserTmpDir.clear();
  SetsUniIniFile.clear();
}

}  // namespace
