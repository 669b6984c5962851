/*
 * Checks the two steps of a batch and what passes between them. Search fills the rows with
 * matching sources and their destination folders; Run then converts the checked rows to SRT and
 * leaves the outcome in the same rows. Every test builds its own source tree in a temporary
 * folder, so the row indexes it uses follow from the names it wrote. The output mode passed to Run
 * decides what happens when a destination already exists.
 */
#include "tools/convert/TSubtitleBatch.h"

#include "tools/ToolTestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kLrc = "[00:01.00]Good morning.\r\n[00:03.00]Bye.\r\n";

// Cuts the root and the one slash after it from each source. The root must come without a trailing
// slash, and a doubled slash in a row would show up here as a leading one.
QStringList sources(const TSubtitleBatch &batch, const QString &root) {
  QStringList names;
  for (const auto &row : batch.Rows()) names << row.source.mid(root.size() + 1);
  return names;
}

// The names that must not match are near misses: h.s and i.lr are only the beginnings of wanted
// extensions, and j. has an empty one. The match ignores case, so c.SMIL is found.
TEST(TSubtitleBatch, SearchMatchesWholeExtensions) {
  QTemporaryDir dir;
  const QString src = dir.filePath("src");
  for (const char *name : {"a.lrc", "b.smi", "c.SMIL", "d.sami", "e.ssa", "f.ass", "g.ksc", "h.s",
                           "i.lr", "j.", "sub/k.smi", "sub/deeper/l.lrc"})
    WriteTestFile(src + "/" + name, kLrc);
  // The link points back at its own ancestor. A search that followed it would list a.lrc again
  // below sub/loop, or never end.
  ASSERT_TRUE(QFile::link(src, src + "/sub/loop"));

  TSubtitleBatch batch(dir.filePath("tmp.srt"));
  batch.Search(src, dir.filePath("out"), false, TSubtitleBatch::TypeList(false, true));
  EXPECT_EQ(sources(batch, src), QStringList({"b.smi", "c.SMIL"}));
  // A source lying directly in a search without subfolders gets no folder of its own.
  EXPECT_EQ(batch.Rows()[0].destinationFolder, "");

  batch.Search(src + "/", dir.filePath("out"), true, TSubtitleBatch::TypeList(true, true));
  EXPECT_EQ(sources(batch, src),
            QStringList({"a.lrc", "b.smi", "c.SMIL", "sub/deeper/l.lrc", "sub/k.smi"}));
  // The subfolder of the source is repeated below the result folder, with a closing slash, and it
  // exists on disk before Run is called.
  EXPECT_EQ(batch.Rows()[3].destinationFolder, dir.filePath("out") + "/sub/deeper/");
  EXPECT_TRUE(QDir(dir.filePath("out/sub/deeper")).exists());

  // The rows of the search before must go too, or a later Run would convert files of another
  // folder.
  batch.Search(dir.filePath("no such folder"), dir.filePath("out"), true, {".lrc"});
  EXPECT_TRUE(batch.Rows().isEmpty());
}

TEST(TSubtitleBatch, RunHonoursModesAndGoesOnAfterAFailure) {
  QTemporaryDir dir;
  const QString src = dir.filePath("src"), out = dir.filePath("out");
  WriteTestFile(src + "/a.lrc", kLrc);
  WriteTestFile(src + "/b.lrc", kLrc);
  WriteTestFile(src + "/c.lrc", kLrc);
  WriteTestFile(out + "/a.srt", "old");
  WriteTestFile(out + "/a.1.srt", "older");
  TSubtitleBatch batch(dir.filePath("tmp.srt"));
  batch.Search(src, out, false, {".lrc"});
  ASSERT_EQ(batch.Rows().size(), 3);
  QFile::remove(src + "/b.lrc");  // vanished after the search

  // Both a.srt and a.1.srt are taken, so the first free name is a.2.srt. The missing b.lrc fails
  // in its own row, and c.lrc after it is still converted.
  batch.Run(out, TSubtitleBatch::kNewName);
  EXPECT_EQ(batch.Rows()[0].destinationName, "a.2.srt");
  EXPECT_EQ(batch.Rows()[0].result, "ok!");
  EXPECT_EQ(batch.Rows()[1].result, "failed");
  EXPECT_EQ(batch.Rows()[2].result, "ok!");
  EXPECT_FALSE(QFile::exists(out + "/b.srt"));

  batch.Run(out, TSubtitleBatch::kSkip);
  EXPECT_EQ(batch.Rows()[0].result, "Ignore!  already exists. ");

  // This row still holds a result from the earlier runs, so the empty text below shows that Run
  // clears it.
  batch.Rows()[2].checked = false;
  batch.Run(out, TSubtitleBatch::kOverwrite);
  EXPECT_EQ(batch.Rows()[0].result, "ok!");
  EXPECT_EQ(batch.Rows()[2].result, "");  // not checked: cleared, not run
  QFile a(out + "/a.srt");
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  EXPECT_TRUE(a.readAll().contains("Good morning."));
}

// Two sources of one name in one folder: the second never replaces or skips because of the
// first's file, and a row names every file it wrote (one per language of a SAMI file).
TEST(TSubtitleBatch, ARowNeitherReplacesNorYieldsToAnEarlierRowsFile) {
  QTemporaryDir dir;
  const QString src = dir.filePath("src"), out = dir.filePath("out");
  WriteTestFile(src + "/one.lrc", kLrc);
  WriteTestFile(src + "/one.smi", ReadTestFile(SONVERA_TEST_DATA "/one-class.smi"));
  WriteTestFile(src + "/two.smi", ReadTestFile(SONVERA_TEST_DATA "/two-classes.smi"));
  TSubtitleBatch batch(dir.filePath("tmp.srt"));
  batch.Search(src, out, false, TSubtitleBatch::TypeList(true, true));
  ASSERT_EQ(batch.Rows().size(), 3);
  for (const int mode : {TSubtitleBatch::kOverwrite, TSubtitleBatch::kSkip}) {
    SCOPED_TRACE(mode);
    // Emptied for each mode, so a destination that is already there can only come from an earlier
    // row of the same run.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    batch.Run(out, mode);
    EXPECT_EQ(batch.Rows()[0].result, "ok!");
    EXPECT_EQ(batch.Rows()[0].destinationName, "one.srt");
    EXPECT_EQ(batch.Rows()[1].result, "ok!");
    // Even when overwriting, the SAMI file gives way to the one.srt that one.lrc has just
    // produced.
    EXPECT_EQ(batch.Rows()[1].destinationName, "one.1.srt");
    EXPECT_TRUE(ReadTestFile(out + "/one.srt").contains("Bye."));
    const QStringList written = batch.Rows()[2].destinationName.split(", ");
    ASSERT_EQ(written.size(), 2);
    for (const QString &name : written)
      EXPECT_TRUE(QFile::exists(out + "/" + name)) << name.toStdString();
  }
  // Skipping looks at every file a splitting source would write.
  batch.Run(out, TSubtitleBatch::kSkip);
  // The files of the loop's last pass are still in the folder, which is why this run finds them.
  EXPECT_EQ(batch.Rows()[2].result, "Ignore!  already exists. ");
}

TEST(TSubtitleBatch, WithoutResultFolderWritesBesideTheSource) {
  QTemporaryDir dir;
  const QString src = dir.filePath("src");
  WriteTestFile(src + "/deep/a.lrc", kLrc);
  TSubtitleBatch batch(dir.filePath("tmp.srt"));
  // A result folder of blanks counts as none, so no folder is mirrored although the source lies in
  // a subfolder.
  batch.Search(src, "  ", true, {".lrc"});
  ASSERT_EQ(batch.Rows().size(), 1);
  EXPECT_EQ(batch.Rows()[0].destinationFolder, "");
  batch.Run("", TSubtitleBatch::kOverwrite);
  EXPECT_EQ(batch.Rows()[0].result, "ok!");
  EXPECT_TRUE(QFile::exists(src + "/deep/a.srt"));
}

TEST(TSubtitleBatch, CancelStopsTheRunAndANewRunStartsAfresh) {
  QTemporaryDir dir;
  const QString src = dir.filePath("src"), out = dir.filePath("out");
  for (const char *name : {"a.lrc", "b.lrc", "c.lrc"}) WriteTestFile(src + "/" + name, kLrc);
  TSubtitleBatch batch(dir.filePath("tmp.srt"));
  batch.Search(src, out, false, {".lrc"});
  // Cancelling from the callback lets row 0 finish and leaves row 1 without a result.
  batch.Run(out, TSubtitleBatch::kOverwrite, [&batch](int row) {
    if (row == 0) batch.Cancel();
  });
  EXPECT_EQ(batch.Rows()[0].result, "ok!");
  EXPECT_EQ(batch.Rows()[1].result, "");
  // The earlier cancel must not carry over, or this run would stop before reaching the last row.
  batch.Run(out, TSubtitleBatch::kOverwrite);
  EXPECT_EQ(batch.Rows()[2].result, "ok!");
}

}  // namespace
