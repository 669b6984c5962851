/*
 * Checks the search for subtitle files with OCR mistakes, from collecting paths to the texts
 * shown. Folders are collected first, FilterLanguage then drops files mostly in double-byte text,
 * and TroubleFiles tests what remains against the rules. The steps share one entry list, so their
 * order in the test matters.
 */
#include "tools/ocrfix/TLI_issueSearch.h"

#include "tools/ToolTestFiles.h"
#include "tools/ocrfix/DefaultOcrRules.h"

#include "platform/win/CodePages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives paths relative to root, cutting the slash as well, with a star after entries marked as
// Unicode.
QStringList paths(const QList<TLI_issueSearch::TEntry> &entries, const QString &root) {
  QStringList names;
  for (const auto &entry : entries)
    names << entry.path.mid(root.size() + 1) + (entry.unicode ? "*" : "");
  return names;
}

TEST(TLI_issueSearch, FindsEnglishTroubleFiles) {
  QTemporaryDir dir;
  const QString root = dir.path();
  const QByteArray timeLine = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";
  WriteTestFile(root + "/a.srt", timeLine + "lt is late.\r\n");
  WriteTestFile(root + "/b.srt", timeLine + "It is fine.\r\n");
  WriteTestFile(root + "/sub/c.srt", Utf16WithBom(QString::fromUtf8(timeLine + "So did l\r\n")));
  // Mostly double-byte text in the code page is dropped, even with an "l" error in it.
  WriteTestFile(
      root + "/sub/d.srt",
      timeLine + CodePages::fromUnicode(QString::fromUtf8("我們今天去看電影, lt 好嗎?"), 950));

  // The setting outlives the search object, so it is put back to 0 once the filter has run.
  CodePages::setSystemAnsiCodePage(950);
  TLI_issueSearch search;
  QStringList seen;
  search.AddFolder(root, [&seen](const QString &path) { seen << path; });
  search.AddFolder(root);  // nothing twice
  EXPECT_EQ(seen.size(), 4);
  EXPECT_EQ(paths(search.Entries(), root),
            QStringList({"a.srt", "b.srt", "sub/c.srt*", "sub/d.srt"}));

  QFile::remove(root + "/b.srt");  // vanished: passed over by the filter
  search.FilterLanguage();
  CodePages::setSystemAnsiCodePage(0);
  // b.srt can no longer be read, so it stays in the list but gets no report line: a, c and d make
  // three, and a and c the English two.
  EXPECT_EQ(paths(search.Entries(), root), QStringList({"a.srt", "b.srt", "sub/c.srt*"}));
  EXPECT_EQ(search.Report().size(), 3);
  EXPECT_EQ(search.EnglishReport().size(), 2);
  EXPECT_TRUE(search.Report()[0].endsWith(root + "/sub/d.srt"));  // last entry first

  EXPECT_EQ(paths(search.TroubleFiles(DefaultOcrRules()), root),
            QStringList({"a.srt", "sub/c.srt*"}));
  EXPECT_FALSE(search.AddFile(root + "/a.srt"));
  // No such file was written: AddFile refuses a path already listed, not one missing from disk.
  EXPECT_TRUE(search.AddFile(root + "/elsewhere.srt"));
}

TEST(TLI_issueSearch, Texts) {
  EXPECT_EQ(TLI_issueSearch::CountLine(12, 3, "/x.srt"), "    12  /      3    /x.srt");
  EXPECT_EQ(TLI_issueSearch::OverText(2), "  over !  There are  2 trouble srts ");
}

}  // namespace
