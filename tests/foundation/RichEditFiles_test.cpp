/*
 * Saves, loads and copies rich text documents and compares text and formats by character position.
 * fillNote supplies the sample note used for the round trip, the failures and the copies. In a
 * document's text a paragraph break is a single carriage return, whichever line end the file had.
 * A file that doesn't begin as RTF is taken as plain text and its encoding is worked out from its
 * bytes.
 */
#include "foundation/RichEditFiles.h"

#include "platform/richedit/RichDocument.h"
#include "platform/win/CodePages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray readFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The positions matter to the tests: "[01:02" fills 0 to 5, the hidden "][<01:02.50>" fills 6 to
// 17, and the visible "]" stands at 18.
void fillNote(RichDocument &doc) {
  RichFragment note;
  RichCharFormat tag;
  tag.autoColor = false;
  tag.color = 0x0000ff;
  RichCharFormat hidden = tag;
  hidden.hidden = true;
  RichCharFormat chinese;
  chinese.face = QString::fromUtf16(u"\u5b8b\u4f53");
  chinese.charset = 134;
  note.append("[01:02", tag);
  note.append("][<01:02.50>", hidden);
  note.append("]", tag);
  // The last character lies outside the 16-bit range, so it takes two QString positions and has to
  // survive the file as a pair.
  note.append(QString::fromUtf16(u" \u4f60\u597d \U0001f600"), chinese);
  // The break carries the centred format of the paragraph it ends, which gives the round trip a
  // paragraph format to keep.
  note.appendParagraphBreak(chinese, {RichAlignment::Center, true});
  note.append("end", RichCharFormat{});
  doc.setContent(note);
}

TEST(RichEditFiles, SavedNoteLoadsBackWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.note.rtf");
  RichDocument doc;
  fillNote(doc);
  ASSERT_TRUE(RichEditSaveToFile(doc, path));
  EXPECT_TRUE(readFile(path).startsWith("{\\rtf1"));
  RichDocument loaded;
  // Set beforehand so that the check below shows the load clearing the flag, not a new document's
  // default.
  loaded.setModified(true);
  ASSERT_TRUE(RichEditLoadFromFile(loaded, path));
  EXPECT_FALSE(loaded.isModified());
  EXPECT_EQ(loaded.text(), doc.text());
  for (int i = 0; i < doc.length(); ++i) {
    ASSERT_EQ(loaded.charFormatAt(i), doc.charFormatAt(i)) << "at " << i;
  }
  EXPECT_EQ(loaded.paraFormat(1), doc.paraFormat(1));
  // Saving what was loaded writes the same bytes again.
  const QString again = dir.filePath("b.note.rtf");
  // Equal bytes on the second save show that a note doesn't drift with repeated opening and
  // saving.
  ASSERT_TRUE(RichEditSaveToFile(loaded, again));
  EXPECT_EQ(readFile(again), readFile(path));
}

TEST(RichEditFiles, FilesThatAreNotRtfLoadAsPlainText) {
  const QString kGbkText = QString::fromUtf8("我们今天学习中文。谢谢你，这是一个简单的句子。");
  QTemporaryDir dir;
  // Fixes the code page for 8-bit text, so that byte E9 reads as é on every machine. The setting
  // belongs to the process and is put back at the end.
  CodePages::setSystemAnsiCodePage(1252);
  struct Row {
    const char *name;
    QByteArray bytes;
    QString text;
  };
  // The first row needs its explicit length of 10, 2 bytes of mark and 8 of text, because a plain
  // literal would end at the first zero byte. In the RTF-looking row the leading space is enough
  // to make the file plain text. The GBK row has to be recognised although the system code page is
  // 1252.
  const Row rows[] = {
      {"utf-16le with mark",
       QByteArray("\xff\xfe"
                  "a\0\r\0\n\0b\0",
                  10),
       "a\rb"},
      {"utf-8 with mark and LF",
       "\xef\xbb\xbf"
       "x\ny\n",
       "x\ry\r"},
      {"8-bit without mark", "caf\xe9\rok", QString::fromUtf16(u"caf\u00e9\rok")},
      {"rtf-looking text later", " {\\rtf1 x}", " {\\rtf1 x}"},
      // A subtitle or dictation kept as plain text: made on Linux, or in GBK from the web.
      {"utf-8 without mark", "\xe4\xbd\xa0\xe5\xa5\xbd", QString::fromUtf8("你好")},
      {"gbk without mark", CodePages::fromUnicode(kGbkText, 936), kGbkText},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = dir.filePath("plain.txt");
    writeFile(path, row.bytes);
    RichDocument doc;
    ASSERT_TRUE(RichEditLoadFromFile(doc, path));
    EXPECT_EQ(doc.text(), row.text);
  }
  CodePages::setSystemAnsiCodePage(0);
}

TEST(RichEditFiles, FailuresReportAndKeepWhatWasThere) {
  QTemporaryDir dir;
  const QString blocker = dir.filePath("file");
  // A plain file, so a path that uses it as a folder can't be opened for writing.
  writeFile(blocker, "x");
  RichDocument doc;
  fillNote(doc);
  QString error;
  EXPECT_FALSE(RichEditSaveToFile(doc, blocker + "/note.rtf", &error));
  EXPECT_EQ(error, "Failed to Save Stream");

  error.clear();
  EXPECT_FALSE(RichEditLoadFromFile(doc, dir.filePath("missing.rtf"), &error));
  EXPECT_EQ(error, "Failed to Load Stream");
  // The failed load must not have emptied the document before finding out that the file is
  // missing.
  EXPECT_TRUE(doc.text().startsWith("[01:02"));
}

TEST(RichEditFiles, CopiesKeepTheFormats) {
  RichDocument source;
  fillNote(source);
  RichDocument whole;
  CopyRichEditContent(source, whole);
  EXPECT_EQ(whole.text(), source.text());
  EXPECT_TRUE(whole.charFormatAt(8).hidden);

  RichDocument part;
  part.replaceSelection("<>");
  // An empty selection between the two brackets, so the copy is inserted there and replaces
  // nothing.
  part.setSelection(1, 1);
  // Positions 5 to 7 straddle the format change: "2" is visible and "][" is hidden. After the
  // insertion they stand at 1, 2 and 3.
  source.setSelection(5, 8);
  CopyRichEditSelection(source, part);
  EXPECT_EQ(part.text(), "<2][>");
  EXPECT_FALSE(part.charFormatAt(1).hidden);
  EXPECT_TRUE(part.charFormatAt(2).hidden);
}

TEST(RichEditFiles, CodePageFilesGiveThePlainText) {
  QTemporaryDir dir;
  const QString path = dir.filePath("gbk.txt");
  writeFile(path, "\xc4\xe3\r\n\xba\xc3");
  RichDocument doc;
  // The caller names the code page, so nothing is guessed: C4 E3 and BA C3 are one character each
  // in 936, and the CR LF between them becomes one CR.
  ASSERT_TRUE(LoadRichEditFromFileCP(path, 936, doc));
  EXPECT_EQ(doc.text(), QString::fromUtf16(u"\u4f60\r\u597d"));
  EXPECT_FALSE(LoadRichEditFromFileCP(dir.filePath("missing"), 936, doc));
}

}  // namespace
