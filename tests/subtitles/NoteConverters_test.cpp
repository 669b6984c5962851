/*
 * Checks two converters that turn older notes into notes with visible time tags such as [1:02.35].
 * One takes a note file with links as TRxLinkNoting inserts them, writes a new file and is read
 * back through an editor and the newer engine. The other works on the RTF source as a string and
 * replaces its time markers. How many decimals a tag shows comes from options registered for the
 * whole process, so tests that depend on it hold a ScopedLinkNoteOptions while they run.
 */
#include "subtitles/TNote_Ver150_to_200.h"

#include "LinkNoteTestSupport.h"
#include "foundation/RichEditFiles.h"
#include "subtitles/TQuillan_To_LinkNote.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TRxLrcLinkNoting_note.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(TNote_Ver150_to_200, OldNoteReadsBackWithTheSameTimes) {
  ScopedLinkNoteOptions options;
  QTemporaryDir dir;
  TTntRichEdit_Rx old;
  TRxLinkNoting oldEngine(nullptr, &old);
  SetEditorText(old, "Title\n");
  // SetEditorText leaves the caret at 0, so without this the links would go in before the title.
  old.setSelection(old.length(), old.length());
  // The links are inserted out of time order. The converted text keeps that order, while the
  // engine's Times come out sorted.
  oldEngine.InsertLink(62345, 65000, " first sentence\r", "");
  oldEngine.InsertLink(1500, 3000, " earlier one\r", "");
  oldEngine.InsertLink(3723450, 3725000, " late", "");
  const QString source = dir.filePath("old.note.rtf");
  ASSERT_TRUE(RichEditSaveToFile(old, source));

  const QString target = dir.filePath("new.note.rtf");
  ASSERT_TRUE(TNote_Ver150_to_200::ConvertNoteVer150To200(source, target));
  TTntRichEdit_Rx converted;
  ASSERT_TRUE(RichEditLoadFromFile(converted, target));
  EXPECT_EQ(EditorText(converted).toStdString(),
            "Title\n[1:02.35] first sentence\n[0:01.50] earlier one\n[62:03.45] late");
  TRxLrcLinkNoting_note engine(nullptr, &converted);
  engine.BuildIndex();
  // Two decimals round 62345 to 1:02.35, so it reads back as 62350. The other two times are whole
  // hundredths and survive, 3723450 as 62 minutes and 3.45 seconds.
  EXPECT_EQ(engine.Times, (QList<qint32>{1500, 62350, 3723450}));
  // The new tags hold only a start, so the ends given to InsertLink are gone and read as -1.
  EXPECT_EQ(engine.TextEndTimes, (QList<qint32>{-1, -1, -1}));
  // The tag keeps the old tag's visible format.
  EXPECT_FALSE(converted.charFormatAt(engine.TagRanges[0].second).hidden);
  // "Title" and its line break take positions 0 to 5, so 6 is the first character of the old
  // note's first tag.
  EXPECT_EQ(converted.charFormatAt(engine.TagRanges[0].first).color, old.charFormatAt(6).color);
}

TEST(TNote_Ver150_to_200, NoteWithoutLinksStaysAndBadFilesFail) {
  QTemporaryDir dir;
  const QString source = dir.filePath("plain.note.rtf");
  TTntRichEdit_Rx plain;
  SetEditorText(plain, "just text\nsecond line");
  ASSERT_TRUE(RichEditSaveToFile(plain, source));
  // Source and target are the same path, so the note is converted in place and must still be
  // readable.
  ASSERT_TRUE(TNote_Ver150_to_200::ConvertNoteVer150To200(source, source));
  TTntRichEdit_Rx back;
  ASSERT_TRUE(RichEditLoadFromFile(back, source));
  EXPECT_EQ(back.text(), plain.text());

  QString error;
  // A failed conversion gives a reason and leaves no output file behind.
  EXPECT_FALSE(TNote_Ver150_to_200::ConvertNoteVer150To200(dir.filePath("missing.rtf"),
                                                           dir.filePath("out.rtf"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(dir.filePath("out.rtf")));
}

TEST(TQuillan_To_LinkNote, MarkersBecomeTags) {
  ScopedLinkNoteOptions options;
  struct Row {
    const char *name;
    const char *source;
    const char *converted;
    QList<qint32> times;
  };
  // A time becomes a tag only when it parses: 1:02.5 is 62500 ms and is written [1:02.50]. The end
  // of a hidden link goes into Times, as 64000 does, but not into the tag. A hidden link that
  // fails still loses its marker, while a paragraph time that fails is left as it was.
  const Row rows[] = {
      {"paragraph times inside MP",
       "<MP>{\\par 1:02.5 Hello\\par no time}</MP>",
       "<MP>{\\par\r\n[1:02.50]   Hello\\par no time}</MP>",
       {62500}},
      {"paragraph time that does not parse",
       "<MP>\\par x:yy.z rest</MP>",
       "<MP>\\par x:yy.z rest</MP>",
       {}},
      {"MP in the wrong order: links only", "</MP>\\par 1:02.5 <MP>", "</MP>\\par 1:02.5 <MP>", {}},
      {"hidden link with an end",
       "a[\\v news:/s/01:02.5-01:04.0 ]b",
       "a[1:02.50]  b",
       {62500, 64000}},
      {"hidden link without an end", "a[\\v news:/s/01:02.5 ]b", "a[1:02.50]  b", {62500}},
      {"hidden link whose start does not parse", "a[\\v news:/s/xx:yy.z ]b", "ab", {}},
      {"hidden link closed too far away",
       "a[\\v news:/s/01:02.5 and on and on ]b",
       "a and on and on ]b",
       {}},
      {"marker at the end", "a[\\v news:/s/", "a", {}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TQuillan_To_LinkNote importer;
    importer.Convert(row.source);
    EXPECT_EQ(importer.Converted.toStdString(), row.converted);
    EXPECT_EQ(importer.Times, row.times);
    // HasMarks tells whether at least one time was taken over.
    EXPECT_EQ(importer.HasMarks(), !row.times.isEmpty());
  }
}

TEST(TQuillan_To_LinkNote, FileRoundTrip) {
  ScopedLinkNoteOptions options;
  QTemporaryDir dir;
  const QString source = dir.filePath("q.rtf");
  QFile file(source);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{\\rtf1 a[\\v news:/s/00:05.0 ]b}");
  // Closing writes out the buffered bytes, which LoadFile needs when it opens the path below.
  file.close();
  TQuillan_To_LinkNote importer;
  ASSERT_TRUE(importer.LoadFile(source));
  // The folder "out" does not exist yet, so SaveToFile has to create it.
  const QString target = dir.filePath("out/q.note.rtf");
  ASSERT_TRUE(importer.SaveToFile(target));
  QFile out(target);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll(), QByteArray("{\\rtf1 a[0:05.00]  b}"));
  EXPECT_FALSE(importer.LoadFile(dir.filePath("missing.rtf")));
}

}  // namespace
