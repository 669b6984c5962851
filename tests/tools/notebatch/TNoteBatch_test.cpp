/*
 * Tests the note conversion without its window. Search fills the rows from a source folder, and
 * Run converts those rows into a result folder and writes an outcome to them, so Search must come
 * first. Whether the result folder is the source decides if a backup is made, which is why folder
 * comparison and backup names are tested on their own.
 */
#include "tools/notebatch/TNoteBatch.h"

#include "foundation/RichEditFiles.h"
#include "subtitles/LinkNoteTestSupport.h"
#include "subtitles/TRxLinkNoting.h"

#include "OldNoteFile.h"

#include "tools/ToolTestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A note that can't be loaded gives an empty string, which can't match the expected text.
QString noteText(const QString &path) {
  TTntRichEdit_Rx edit;
  return RichEditLoadFromFile(edit, path) ? EditorText(edit) : QString();
}

class TNoteBatchTest : public ::testing::Test {
 protected:
  QString path(const QString &name) const { return m_dir.filePath(name); }

  ScopedLinkNoteOptions m_options;
  QTemporaryDir m_dir;
  TNoteBatch m_batch;
};

TEST_F(TNoteBatchTest, InPlaceKeepsEveryOriginal) {
  WriteOldNote(path("src/Lesson.NOTE.RTF"));
  WriteOldNote(path("src/sub/two.note.rtf"));
  const QByteArray original = ReadTestFile(path("src/Lesson.NOTE.RTF"));
  QFile::copy(path("src/Lesson.NOTE.RTF"), path("src/notes.txt"));
  // The third argument is false, so the note in "sub" is left out; it is there so that the path
  // "src/./sub/.." below exists.
  m_batch.Search(path("src"), QString(), false, {});
  ASSERT_EQ(m_batch.Rows().size(), 1);  // capitals listed, other names not

  // The result folder spelt another way is still the source's folder.
  m_batch.Run(path("src/./sub/.."), 0);
  EXPECT_EQ(m_batch.Rows()[0].result, "ok!");
  EXPECT_EQ(ReadTestFile(path("src/Lesson.V150.note.rtf")), original);
  EXPECT_EQ(noteText(path("src/Lesson.NOTE.RTF")).toStdString(), "Title\n[0:01.50] first sentence");

  m_batch.Run("", 0);  // no result folder: in place again, and the first backup stays
  EXPECT_EQ(ReadTestFile(path("src/Lesson.V150.note.rtf")), original);
  // The second run backs up the already converted note, so it takes the next free name, V150.1,
  // and the true original survives.
  EXPECT_TRUE(QFile::exists(path("src/Lesson.V150.1.note.rtf")));
}

TEST_F(TNoteBatchTest, IntoAnotherFolderLeavesTheSourceAlone) {
  WriteOldNote(path("src/a.note.rtf"));
  WriteOldNote(path("src/deep/b.note.rtf"));
  const QByteArray original = ReadTestFile(path("src/a.note.rtf"));
  // With true the search goes into "deep" as well, giving two rows.
  m_batch.Search(path("src"), path("out"), true, {});
  ASSERT_EQ(m_batch.Rows().size(), 2);
  QFile::remove(path("src/deep/b.note.rtf"));  // vanished: that row fails, the run goes on
  m_batch.Run(path("out"), 0);
  EXPECT_EQ(m_batch.Rows()[0].result, "ok!");
  EXPECT_EQ(m_batch.Rows()[1].result, "failed");
  EXPECT_EQ(ReadTestFile(path("src/a.note.rtf")), original);
  EXPECT_EQ(noteText(path("out/a.note.rtf")).toStdString(), "Title\n[0:01.50] first sentence");
  // The results went elsewhere, so no backup may appear beside the source.
  EXPECT_EQ(QDir(path("src")).entryList({"*.V150*"}, QDir::Files), QStringList());
}

TEST(TNoteBatchNames, BackupAndFolders) {
  QTemporaryDir dir;
  // The mark goes before the whole ".note.rtf", so the backup keeps the double ending.
  EXPECT_EQ(TNoteBatch::BackupName(dir.filePath("x.note.rtf")), dir.filePath("x.V150.note.rtf"));
  ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
  ASSERT_TRUE(QFile::link(dir.filePath("real"), dir.filePath("link")));
  // A link and its target are one folder, trailing slash or not. A folder that doesn't exist
  // equals nothing, not even itself.
  EXPECT_TRUE(TNoteBatch::SameFolder(dir.filePath("real/"), dir.filePath("link")));
  EXPECT_FALSE(TNoteBatch::SameFolder(dir.filePath("real"), dir.path()));
  EXPECT_FALSE(TNoteBatch::SameFolder(dir.filePath("gone"), dir.filePath("gone")));
}

}  // namespace
