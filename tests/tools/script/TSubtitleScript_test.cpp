/*
 * Checks the class that turns subtitle rows into script text. A script gets its source from
 * LoadFile, which takes a code page for 8-bit text, or from a handle the caller keeps; Join then
 * builds the text from that source. Naming and saving are static and need no source.
 */
#include "tools/script/TSubtitleScript.h"

#include "platform/win/CodePages.h"
#include "subtitles/TSrtHandle.h"

#include "tools/ToolTestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Row i runs from second i+1 to i+2, so the single digit after the 0 allows eight texts. The text
// goes in last: a %1 in it would otherwise be filled by a later arg.
QByteArray srt(const QStringList &texts) {
  QString text;
  for (int i = 0; i < texts.size(); ++i)
    text += QStringLiteral("%1\r\n00:00:0%2,000 --> 00:00:0%3,000\r\n%4\r\n\r\n")
                .arg(i + 1)
                .arg(i + 1)
                .arg(i + 2)
                .arg(texts[i]);
  return text.toUtf8();
}

TEST(TSubtitleScript, JoinsRowTexts) {
  QTemporaryDir dir;
  const struct {
    const char *name;
    QByteArray file;
    int style;
    const char *mark;
    bool numbered;
    const char *script;
  } rows[] = {
      {"a.srt", srt({"w1<br>w2", "w3"}), 2, " <br> ", false, "w1\r\nw2\r\n\r\nw3"},
      {"b.srt", srt({"w1<BR>w2", "w3"}), 1, "<br>", false, "w1\r\nw2\r\nw3"},
      {"c.srt", srt({"a", "b", "c"}), 0, "<br>", true, "1. a 2. b 3. c"},
      {"d.srt", srt({"x<br>y"}), 0, "  ", false, "x<br>y"},
      {"e.lrc", "[ti:Title]\r\n[00:01.00]one\r\n[00:02.00]two\r\n", 1, "", false,
       "[ti:Title]\r\none\r\ntwo"},
      {"f.srt", "garbage\r\n\x01\x02 no times here", 2, "<br>", false, ""},
      {"g.srt", "", 2, "<br>", false, ""},
  };
  // Style 0 joins rows by a blank, 1 by a line break and 2 by an empty line. The mark is trimmed
  // and matched in any letter case; a blank mark leaves <br> as it is. Files without rows still
  // load and join to nothing.
  for (const auto &row : rows) {
    WriteTestFile(dir.filePath(row.name), row.file);
    TSubtitleScript script;
    ASSERT_TRUE(script.LoadFile(dir.filePath(row.name), 65001)) << row.name;
    EXPECT_EQ(script.Join(row.style, row.mark, row.numbered, ". "), QString(row.script))
        << row.name;
  }
}

TEST(TSubtitleScript, SourcesThatCannotBeRead) {
  QTemporaryDir dir;
  TSubtitleScript script;
  QString error;
  EXPECT_FALSE(script.LoadFile(dir.filePath("gone.srt"), 950, &error));
  EXPECT_TRUE(error.contains("gone.srt"));
  WriteTestFile(dir.filePath("song.krc"), "anything");
  EXPECT_FALSE(script.LoadFile(dir.filePath("song.krc"), 950, &error));
  EXPECT_TRUE(error.contains("song.krc"));
  // Failed loads leave no source, and Join then returns nothing; the same object can still load a
  // good file.
  EXPECT_EQ(script.Source(), nullptr);
  EXPECT_EQ(script.Join(2, "<br>", false, ". "), "");

  // 8-bit text is read in the chosen code page.
  const QString chinese = QString::fromUtf8("中文<br>字幕");
  WriteTestFile(dir.filePath("big5.srt"),
                CodePages::fromUnicode(QString::fromUtf8(srt({chinese})), 950));
  ASSERT_TRUE(script.LoadFile(dir.filePath("big5.srt"), 950));
  EXPECT_EQ(script.Join(2, "<br>", false, ". "), QString::fromUtf8("中文\r\n字幕"));
}

TEST(TSubtitleScript, GivenHandleIsKeptAndUsed) {
  auto handle = std::make_unique<TSrtHandle>();
  ASSERT_TRUE(handle->LoadFromText(QString::fromUtf8(srt({"a", "b"}))));
  {
    TSubtitleScript script;
    script.SetSourceHandle(handle.get());
    EXPECT_EQ(script.Source(), handle.get());
    EXPECT_EQ(script.Join(1, "<br>", true, "- "), "1- a\r\n2- b");
    script.SetSourceHandle(nullptr);  // nothing happens
    EXPECT_EQ(script.Source(), handle.get());
  }
  EXPECT_EQ(handle->GetCount(), 2);  // not freed with the script
}

TEST(TSubtitleScript, NamesAndSave) {
  const struct {
    const char *chosen, *saved;
  } rows[] = {{"/d/x", "/d/x.txt"}, {"/d/x.TXT", "/d/x.TXT"}, {"/d/x.srt", "/d/x.srt.txt"}};
  for (const auto &row : rows)
    EXPECT_EQ(TSubtitleScript::ScriptFileName(row.chosen), QString(row.saved));
  // Only a dot in the file name counts as an extension, not the one in the folder m.v1.
  EXPECT_EQ(TSubtitleScript::ProposedName("/m.v1/lesson.srt"), "/m.v1/lesson.txt");
  EXPECT_EQ(TSubtitleScript::ProposedName("/m.v1/lesson"), "/m.v1/lesson.txt");

  QTemporaryDir dir;
  ASSERT_TRUE(TSubtitleScript::Save("a\r\nb", dir.filePath("s.txt")));
  // The length is given because the bytes hold zeros: 2 for the mark and 12 for six characters,
  // the last two a line break that Save adds. The literal is split since \xFE followed by a would
  // read as one longer escape.
  EXPECT_EQ(ReadTestFile(dir.filePath("s.txt")), QByteArray("\xFF\xFE"
                                                            "a\0\r\0\n\0b\0\r\0\n\0",
                                                            14));
  QString error;
  EXPECT_FALSE(TSubtitleScript::Save("a", dir.filePath("no/s.txt"), &error));
  EXPECT_TRUE(error.contains("s.txt"));
}

}  // namespace
