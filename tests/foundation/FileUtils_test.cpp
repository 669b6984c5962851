/*
 * Runs the file helpers against real files in a temporary folder that each test gets for itself.
 * The tests write known bytes, call a helper, then read the bytes or list the folder, so a wrong
 * result and a stray file both show. They cover write probes, text decoding, whole-file saves,
 * sorted folder walks and shortcuts. Several tests make a call fail on purpose and check what is
 * left on disk afterwards.
 */
#include "foundation/FileUtils.h"

#include "platform/win/CodePages.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Makes the parent folders first by cutting the last path section, so sub/deep/f.srt creates
// sub/deep. The file closes on return, which flushes the bytes before a test reads them. A failed
// ASSERT leaves only this helper, and the calling test runs on.
void writeBytes(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(path.section('/', 0, -2));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A file that can't be opened reads as empty, so only a comparison with non-empty bytes also
// proves that the file exists.
QByteArray fileBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FileUtilsTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // An empty name gives the folder itself with a trailing slash, the form the folder probe and the
  // walks are given.
  QString p(const QString &name) const { return dir.path() + '/' + name; }
};

TEST_F(FileUtilsTest, FolderProbeSkipsExistingNamesAndLeavesNothing) {
  writeBytes(p("tmp.txt"), "keep");
  writeBytes(p("tmp1.txt"), "keep");
  EXPECT_TRUE(FolderWritable(p("")));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"tmp.txt", "tmp1.txt"}));
  EXPECT_EQ(fileBytes(p("tmp.txt")), "keep");

  // The probe must report a missing folder as not writable and must not create it on the way.
  EXPECT_FALSE(FolderWritable(p("missing/")));
  EXPECT_FALSE(QDir(p("missing")).exists());
  EXPECT_FALSE(FolderWritable({}));
}

// Many starts probe one settings folder at once: no probe may take another's
// file for a sign that the folder can't be written.
TEST_F(FileUtilsTest, ConcurrentFolderProbesAllSucceed) {
  constexpr int kThreads = 8;
  constexpr int kProbesEach = 400;
  // Eight threads make 400 probes each, 3200 in all, and share this counter, so it has to be
  // atomic. It is read only after every thread has been joined.
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kProbesEach; ++i)
        if (!FolderWritable(p(""))) ++failed;
    });
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(failed.load(), 0);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(FileUtilsTest, FileProbeNeverTruncates) {
  writeBytes(p("a.txt"), "content");
  EXPECT_TRUE(FileWritable(p("a.txt")));
  EXPECT_EQ(fileBytes(p("a.txt")), "content");
  EXPECT_TRUE(FileWritable(p("new.txt")));
  // A name that is not there yet counts as writable, but the probe must not leave an empty file
  // under it.
  EXPECT_FALSE(QFile::exists(p("new.txt")));
}

TEST_F(FileUtilsTest, MarksAndWideText) {
  // The Chinese sentence is encoded to code page 936 at run time, so this row's bytes carry no
  // mark and the loader has to work out the encoding from the content.
  const QByteArray kGbkLesson = CodePages::fromUnicode(
      QString::fromUtf8("我们今天学习中文。谢谢你，这是一个简单的句子。"), 936);
  // The UTF-16 rows pass their length because a literal with zero bytes would otherwise end at the
  // first one: 8 is the two-byte mark plus three units. In the expected text each CR, LF or CRLF
  // has become CRLF, and the last line has an ending even where the bytes had none.
  struct Row {
    const char *name;
    QByteArray bytes;
    bool noBom;
    bool utf16le;
    const char *text;
  } rows[] = {
      {"utf-16le",
       QByteArray("\xFF\xFE"
                  "a\0\n\0b\0",
                  8),
       false, true, "a\r\nb\r\n"},
      {"utf-16be", QByteArray("\xFE\xFF\0a\0\r", 6), false, false, "a\r\n"},
      {"utf-8",
       "\xEF\xBB\xBF"
       "a\rb",
       false, false, "a\r\nb\r\n"},
      {"8-bit", "a\r\n\r\nb", true, false, "a\r\n\r\nb\r\n"},
      // Subtitles made on Linux, and from the web in their language's code page.
      {"utf-8 without mark", "\xE4\xBD\xA0\xE5\xA5\xBD", true, false, "你好\r\n"},
      {"gbk", kGbkLesson, true, false, "我们今天学习中文。谢谢你，这是一个简单的句子。\r\n"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    writeBytes(p("t.txt"), row.bytes);
    EXPECT_EQ(FileHasNoBom(p("t.txt")), row.noBom);
    EXPECT_EQ(IsUtf16LeFile(p("t.txt")), row.utf16le);
    EXPECT_EQ(LoadWideTextFile(p("t.txt")), QString(row.text));
  }
  EXPECT_EQ(LoadWideTextFile(p("none.txt")), QString());
}

TEST_F(FileUtilsTest, VideoMention) {
  writeBytes(p("a"), "video at once");
  writeBytes(p("b"), QByteArray("\xFF\xFE"
                                "V\0i\0d\0e\0o\0",
                                12));
  // The word starts at byte 1030 here and must not be found: the search covers only the beginning
  // of a file.
  writeBytes(p("c"), QByteArray(1030, 'x') + "video");
  EXPECT_TRUE(FileMentionsVideo(p("a")));
  EXPECT_TRUE(FileMentionsVideo(p("b")));
  EXPECT_FALSE(FileMentionsVideo(p("c")));
  EXPECT_FALSE(FileMentionsVideo(p("missing")));
}

TEST_F(FileUtilsTest, ListsRoundTripAndFailedSaveKeepsTheOldFile) {
  const QList<QByteArray> lines{"one", "", "three"};
  ASSERT_TRUE(SaveListToFile(lines, p("l.txt")));
  EXPECT_EQ(fileBytes(p("l.txt")), "one\r\n\r\nthree\r\n");
  EXPECT_EQ(LoadListFromFile(p("l.txt")), lines);

  // A plain file stands where the save needs a folder, so the path can't be made whatever rights
  // the user running the test has.
  writeBytes(p("blocker"), "x");
  EXPECT_FALSE(SaveListToFile(lines, p("blocker/l.txt")));
  EXPECT_FALSE(SaveWideTextLines(p("blocker/w.txt"), {"a"}));
}

// A save that runs out of room keeps the old file whole and says why, whether the new bytes
// would fill the write buffer or only sit in it until the file is committed.
TEST_F(FileUtilsTest, SaveThatRunsOutOfRoomKeepsTheOldFile) {
  for (const qsizetype size : {qsizetype(2000), qsizetype(200000)}) {
    SCOPED_TRACE(size);
    writeBytes(p("keep.txt"), "old");
    QString reason;
    bool saved = true;
    {
      // The inner block ends the limit's life before the checks and the last save run.
      FileSizeLimit limit(1024);
      saved = SaveFileWhole(p("keep.txt"), QByteArray(size, 'n'), &reason);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(fileBytes(p("keep.txt")), "old");
    // The listing also shows that the failed save left no partial file beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});
  }
  ASSERT_TRUE(SaveFileWhole(p("keep.txt"), "new"));
  EXPECT_EQ(fileBytes(p("keep.txt")), "new");
}

// A save replaces the file the user's link points to and keeps an existing file's permissions;
// what killed saves left beside it (with a tag, or under an earlier version's fixed name) is
// cleared through the link.
TEST_F(FileUtilsTest, SaveKeepsLinksAndPermissionsAndItsLeftoverIsCleared) {
  writeBytes(p("real.srt"), "old");
  QFile::setPermissions(p("real.srt"), QFile::ReadOwner | QFile::WriteOwner);
  // The permissions are read back rather than taken from the flags set above, because Qt may
  // report further flags, such as those of the current user.
  const QFile::Permissions before = QFile::permissions(p("real.srt"));
  ASSERT_TRUE(QFile::link(p("real.srt"), p("link.srt")));
  ASSERT_TRUE(SaveFileWhole(p("link.srt"), "new"));
  EXPECT_TRUE(QFileInfo(p("link.srt")).isSymLink());
  EXPECT_EQ(fileBytes(p("real.srt")), "new");
  EXPECT_EQ(QFile::permissions(p("real.srt")), before);

  writeBytes(p("real.srt.sonvera-save-Zx81Qa"), "cut");
  writeBytes(p("real.srt.sonvera-save"), "cut");
  RemoveSaveLeftover(p("link.srt"));
  // The System filter makes a link show up even when its target is gone, so the listing would
  // reveal a cleanup that removed the real file.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System),
            QStringList({"link.srt", "real.srt"}));
}

TEST_F(FileUtilsTest, WalksAreSortedExcludeAndStop) {
  for (const char *f : {"b.srt", "A.SRT", "c.txt", "sub/d.srt", "Skip/e.srt", "sub/deep/f.srt"})
    writeBytes(p(f), "x");
  QStringList files;
  // The folder is Skip but the exclusion says skip, so it must match without regard to case, as
  // the pattern does for A.SRT. Files of a folder come before those of its subfolders.
  FindFilesRecursive(p("*.srt"), files, true, {p("skip/")});
  EXPECT_EQ(files, QStringList({p("A.SRT"), p("b.srt"), p("sub/d.srt"), p("sub/deep/f.srt")}));

  QStringList folders;
  ListSubFolders(p(""), folders, true);
  EXPECT_EQ(folders, QStringList({p("Skip/"), p("sub/"), p("sub/deep/")}));

  QStringList stopped;
  int seen = 0;
  FindFilesRecursive(p("*.srt"), stopped, true, {}, {}, [&seen](const QString &, bool *stop) {
    // Five files match when nothing is excluded. The stop is set during the third call, and that
    // third file still counts, so the list ends with three.
    if (++seen == 3) *stop = true;
  });
  EXPECT_EQ(stopped.size(), 3);
}

TEST_F(FileUtilsTest, ShortcutsResolve) {
  writeBytes(p("target file.mp3"), "x");
  ASSERT_TRUE(CreateShortcut(p("target file.mp3"), p("link"), "d"));
  EXPECT_EQ(ShellLinkTarget(p("link")), p("target file.mp3"));
  // No file of this name is made, so a shortcut must survive without its target. The quote,
  // dollar, backtick and percent signs are special in a desktop entry's command line, and the line
  // break in the description must not spoil the entry.
  const QString odd = p("a \"$x` 100%.mp3");
  ASSERT_TRUE(CreateShortcut(odd, p("odd.desktop"), "line\nbreak"));
  EXPECT_EQ(ShellLinkTarget(p("odd.desktop")), odd);
  EXPECT_EQ(ShellLinkTarget(p("target file.mp3")), QString());
}

}  // namespace
