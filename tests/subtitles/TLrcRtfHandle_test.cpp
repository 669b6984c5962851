/*
 * Checks the handle whose rows live as time tags inside a rich-text editor. The handle works on an
 * editor of its own or on a pane it borrows, and a link engine indexes the tags to answer its
 * questions about rows. Text changed directly in the editor is not seen until the engine's dirty
 * flags are set. The tests save documents, load them into a new handle and compare the rows, then
 * cover the service object that offers the same saving and reading to other handles.
 */
#include "subtitles/TLrcRtfHandle.h"

#include "LinkNoteTestSupport.h"
#include "foundation/FileUtils.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TSubtitleRichText.h"
#include "support/FileSizeLimit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds the input SaveLrcRtfDocument takes: a "\r" before each tag and a blank after it. The
// section marks are not included, as saving adds them.
QString rowsText(const QList<QPair<qint32, QString>> &rows) {
  QString text;
  for (const auto &row : rows)
    text += "\r" + TRxLrcLinkNoting::FormatTimeTag(row.first, true) + " " + row.second;
  return text;
}

class LrcRtfHandle : public testing::Test {
 protected:
  ScopedLinkNoteOptions options;
  QTemporaryDir dir;
};

TEST_F(LrcRtfHandle, SavedDocumentLoadsWithTheSameRows) {
  const QList<QPair<qint32, QString>> rows{{1000, "one"}, {2500, "two"}, {6000000, "late"}};
  // The folder "sub" does not exist yet, so saving has to create it.
  const QString path = dir.filePath("sub/dictation.lrc-rtf");
  ASSERT_TRUE(TLrcRtfHandle::SaveLrcRtfDocument(path, rowsText(rows)));

  TLrcRtfHandle handle;
  ASSERT_TRUE(handle.CreateOwnEditorFromFile(path));
  ASSERT_EQ(handle.GetCount(), rows.size());
  for (int i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(handle.GetStart(i), rows[i].first);
    EXPECT_EQ(handle.GetText(i).trimmed(), rows[i].second);
  }
  EXPECT_FALSE(handle.GetModified());
  const TRxLrcLinkNoting *engine = handle.GetLinkEngine();
  const PosRange mark = engine->SectionStartMark;
  // The mark stores the position of its last character, while textRange stops before its end
  // position, hence the + 1.
  EXPECT_EQ(handle.GetEditor()->textRange(mark.first, mark.second + 1), "[>d]");
  EXPECT_EQ(handle.GetEditor()->charFormatAt(mark.first).color, 0x00FF00u);
  EXPECT_EQ(handle.GetEditor()->charFormatAt(mark.first).backColor, 0x000000u);
}

TEST_F(LrcRtfHandle, EditedTagsRoundTripThroughSave) {
  const QString path = dir.filePath("d.lrc-rtf");
  ASSERT_TRUE(TLrcRtfHandle::SaveLrcRtfDocument(path, rowsText({{1000, "a"}, {2000, "b"}})));
  TLrcRtfHandle handle;
  ASSERT_TRUE(handle.CreateOwnEditorFromFile(path));
  handle.FileName = path;
  // 1500 falls between the two rows, so the new row gets index 1 and "b" moves to index 2. The
  // next calls rely on these new indexes.
  EXPECT_EQ(handle.AddRowAtTime(1500, 0), 1);
  EXPECT_EQ(handle.CurrentRow, 1);
  handle.SetStart(2, 7205000);
  handle.MoveBoundary(0, true, 990, false, false);
  EXPECT_TRUE(handle.GetModified());
  ASSERT_TRUE(handle.SaveAs(path));

  // A second handle reads the file, so the rows can't come from the first one's editor.
  TLrcRtfHandle reloaded;
  ASSERT_TRUE(reloaded.CreateOwnEditorFromFile(path));
  const QList<qint32> expected{990, 1500, 7205000};
  ASSERT_EQ(reloaded.GetCount(), expected.size());
  for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(reloaded.GetStart(i), expected[i]);
  EXPECT_EQ(reloaded.GetText(2).trimmed(), "b");
}

TEST_F(LrcRtfHandle, LastRowEndsBeforeTheMediaEndButNeverBeforeItsStart) {
  TLrcRtfHandle handle;
  handle.CreateOwnEditor();
  SetEditorText(*handle.GetEditor(), "\n[>d]    \n[0:01.00] a\n[0:59.90] b\n[/d]    \n");
  // The text went straight into the editor, so the engine must be told to rebuild both its index
  // and its plain text before rows are asked for.
  handle.GetLinkEngine()->IndexDirty = handle.GetLinkEngine()->PlainTextDirty = true;
  struct Row {
    const char *name;
    qint32 mediaLength;
    qint32 lastEnd;
  };
  // 120000 - 200 lies after the start 59900 and is used. 60000 - 200 is 59800, before that start,
  // so the row ends two hours after its start instead.
  const Row rows[] = {
      {"media end well behind", 120000, 119800},
      {"media end within 200 ms", 60000, 59900 + 7200000},
      {"media length unknown", 0, 59900 + 7200000},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    handle.MediaLength = row.mediaLength;
    EXPECT_EQ(handle.GetEnd(0), 59899);
    EXPECT_EQ(handle.GetEnd(1), row.lastEnd);
    EXPECT_EQ(handle.GetEnd(2), -1);
  }
}

TEST_F(LrcRtfHandle, WithoutEditorThereAreNoRows) {
  TLrcRtfHandle handle;
  EXPECT_EQ(handle.GetCount(), 0);
  EXPECT_EQ(handle.GetStart(0), -1);
  EXPECT_EQ(handle.GetEnd(0), -1);
  EXPECT_EQ(handle.AddRowAtTime(1000, 0), -1);
  EXPECT_FALSE(handle.GetModified());
  handle.DeleteRow(0);
  // With no editor there is nothing to load into; the call still succeeds and records the name of
  // a file that doesn't exist.
  EXPECT_TRUE(handle.LoadFromFile(dir.filePath("x.lrc-rtf")));
  EXPECT_EQ(handle.FileName, dir.filePath("x.lrc-rtf"));
}

TEST_F(LrcRtfHandle, SharedEditorShowsEditsAtOnce) {
  TTntRichEdit_Rx pane;
  TRxLrcLinkNoting engine(nullptr, &pane);
  SetEditorText(pane, "\n[>d]    \n[0:01.00] a\n[/d]");
  TLrcRtfHandle handle;
  handle.UseSharedEditor(&engine, &pane);
  EXPECT_EQ(handle.GetCount(), 1);
  // The closing mark "[/d]" has four characters, so the caret lands just before it and the new row
  // falls inside the section.
  pane.setSelection(pane.length() - 4, pane.length() - 4);
  pane.replaceSelection(QStringLiteral("[0:03.00] c\r"));
  engine.IndexDirty = engine.PlainTextDirty = true;
  EXPECT_EQ(handle.GetCount(), 2);
  EXPECT_EQ(handle.GetStart(1), 3000);
  handle.DeleteRow(0);
  EXPECT_EQ(handle.GetCount(), 1);
  EXPECT_TRUE(pane.isModified());
  handle.ReleaseEditor();
  EXPECT_EQ(handle.GetCount(), 0);
  // The three brackets left belong to the opening mark, the row added at 3000 and the closing
  // mark.
  EXPECT_EQ(pane.text().count(u'['), 3);  // the pane is not the handle's to free
}

TEST_F(LrcRtfHandle, ManyTagsCannotBeDragged) {
  QList<QPair<qint32, QString>> rows;
  // One row more than the limit; MoveBoundary must then do nothing, so row 5 keeps its start of
  // 5000.
  for (int i = 0; i < TLrcRtfHandle::kMaxDraggableTags + 1; ++i) rows.append({i * 1000, "x"});
  const QString path = dir.filePath("many.lrc-rtf");
  ASSERT_TRUE(TLrcRtfHandle::SaveLrcRtfDocument(path, rowsText(rows)));
  TLrcRtfHandle handle;
  ASSERT_TRUE(handle.CreateOwnEditorFromFile(path));
  handle.MoveBoundary(5, true, 5500, false, false);
  EXPECT_EQ(handle.GetStart(5), 5000);
}

TEST_F(LrcRtfHandle, RichTextServicesForTheHandles) {
  TSubtitleRichText services;
  EXPECT_EQ(services.FormatTimeTag(83450, true), "[1:23.45]");
  const QString path = dir.filePath("r.lrc-rtf");
  ASSERT_TRUE(services.SaveLrcRtfDocument(path, rowsText({{1000, "a"}}), nullptr));
  QString text;
  ASSERT_TRUE(services.RtfFileToPlainText(path, &text));
  // The single "\r" passed in comes back as "\r\n", and the section marks stand around the row.
  EXPECT_TRUE(text.contains("\r\n[>d]    \r\n\r\n[0:01.00] a\r\n[/d]")) << text.toStdString();
  EXPECT_FALSE(services.RtfFileToPlainText(dir.filePath("missing.rtf"), &text));

  // A disk filling up keeps the old document and gives the system's reason.
  const QByteArray before = ReadFileBytes(path);
  QString reason;
  {
    // The limit ends with this block, so the file can be read back without it afterwards.
    FileSizeLimit limit(64);
    EXPECT_FALSE(services.SaveLrcRtfDocument(path, rowsText({{1000, "b"}}), &reason));
  }
  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(ReadFileBytes(path), before);
}

}  // namespace
