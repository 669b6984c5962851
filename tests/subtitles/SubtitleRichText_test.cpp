// The handles' use of the rich-text layer, through a fake of its interface.
#include "subtitles/ISubtitleRichText.h"

#include "SubtitleTestRows.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TLrcHandle.h"
#include "subtitles/TSrtHandle.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Registers itself as the rich-text layer for as long as it lives and puts the earlier one back
// when destroyed, so a test switches the layer on by declaring the object before it uses a handle.
class FakeRichText : public ISubtitleRichText {
 public:
  FakeRichText() { previous_ = SetSubtitleRichText(this); }
  ~FakeRichText() override { SetSubtitleRichText(previous_); }

  bool RtfFileToPlainText(const QString &path, QString *text) override {
    readPaths << path;
    *text = plainText;
    return readable;
  }
  // Tags come from FormatLrcTime, so 1000 ms gives "[00:01.00]" with brackets and "00:01.00"
  // without.
  QString FormatTimeTag(qint32 ms, bool brackets) override {
    const QString tag = FormatLrcTime(ms);
    return brackets ? '[' + tag + ']' : tag;
  }
  // Keeps its arguments instead of writing a file, so a test can compare the exact text; the last
  // argument stays untouched.
  bool SaveLrcRtfDocument(const QString &path, const QString &text, QString *) override {
    savedPath = path;
    savedText = text;
    return true;
  }

  QString plainText;
  bool readable = true;
  QStringList readPaths;
  QString savedPath;
  QString savedText;

 private:
  ISubtitleRichText *previous_;
};

TEST(SubtitleRichText, LrcInRichTextFilesAreReadAsPlainText) {
  FakeRichText rich;
  rich.plainText = "[00:01.00] from rich text\r\n[00:02.00] second";
  TLrcHandle h;
  // The upper-case extension must lead to the rich-text layer just as ".rtf" does further down.
  ASSERT_TRUE(h.LoadFromFile("/notes/lesson.RTF"));
  EXPECT_EQ(rich.readPaths, QStringList{"/notes/lesson.RTF"});
  EXPECT_EQ(startsOf(h), (std::vector<qint32>{1000, 2000}));
  rich.readable = false;
  EXPECT_FALSE(h.LoadFromFile("/notes/broken.rtf"));
  EXPECT_TRUE(h.LastError().contains("broken.rtf"));
}

TEST(SubtitleRichText, WithoutTheLayerRichTextFilesFailClearly) {
  TLrcHandle h;
  EXPECT_FALSE(h.LoadFromFile("/notes/lesson.rtf"));
  EXPECT_FALSE(h.LastError().isEmpty());
  TSrtHandle srt;
  setRows(srt, {{1000, 2000, "a"}});
  EXPECT_FALSE(srt.SaveAs("/tmp/x.lrc-rtf"));
}

TEST(SubtitleRichText, SavesTagLinesAsARichTextDocument) {
  FakeRichText rich;
  QTemporaryDir dir;
  TSrtHandle h;
  setRows(h, {{1000, 2000, "a"}, {3000, 4000, "b"}, {5000, 6000, "c"}});
  ASSERT_TRUE(h.SaveAs(dir.filePath("x.lrc-rtf")));
  EXPECT_EQ(rich.savedText, "\r[00:01.00] a\r[00:03.00] b\r[00:05.00] c\r");
  // Row b contains 3500 and row c starts exactly at the upper limit 5000, so both are written,
  // while row a ended at 2000. This form writes the tags without their texts.
  ASSERT_TRUE(h.SaveLrcRtfRange(dir.filePath("r.lrc-rtf"), 3500, 5000));
  EXPECT_EQ(rich.savedText, "\r[00:03.00] \r[00:05.00] \r");
  ASSERT_TRUE(h.SaveTimesOnlyAs(dir.filePath("t.lrc-rtf")));
  EXPECT_EQ(rich.savedText, "\r[00:01.00] \r[00:03.00] \r[00:05.00] \r");
}

TEST(SubtitleRichText, TimeOnlyAndJoinedTextsFollowTheirLayouts) {
  TLrcHandle h;
  h.Header = "[ti:x]";
  setRows(h, {{1000, 0, "a<BR>b"}, {3000, 0, "c"}});
  EXPECT_EQ(h.BuildLrcTimesText(), "[ti:x]\r\n[00:01.00] \r\n[00:03.00] \r\n");
  // LRC rows store no end: the first one ends 1 ms before the next start (2999), the last one two
  // hours after its own start.
  EXPECT_EQ(h.BuildSrtTimesText(),
            "1\r\n00:00:01,000 --> 00:00:02,999\r\n\r\n2\r\n00:00:03,000 --> 02:00:03,000\r\n\r\n");
  // The break mark is matched whatever its case: "<BR>" in the row becomes a line break although
  // "<br>" was passed.
  EXPECT_EQ(h.JoinRawTexts(" | ", ". ", true, "<br>"), "[ti:x]\r\n1. a\r\nb | 2. c");
}

TEST(SubtitleRichText, CloneByFileTypeUsesTheRegisteredFactory) {
  TLrcHandle h;
  h.FileName = "/m/a.lrc";
  setRows(h, {{1000, 0, "a"}});
  EXPECT_EQ(h.CloneByFileType(), nullptr);
  TSrtHandle_base::SetFactory([](const QString &name, QObject *owner) -> TSrtHandle_base * {
    if (name.endsWith(".lrc")) return new TLrcHandle(owner);
    return nullptr;
  });
  std::unique_ptr<TSrtHandle_base> clone(h.CloneByFileType());
  // The factory is static, so it is cleared before the assertions; a failing ASSERT_NE returns at
  // once and would otherwise leave it set for later tests.
  TSrtHandle_base::SetFactory({});
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->IsLrc);
  EXPECT_EQ(clone->GetRawText(0), "a");
  EXPECT_EQ(static_cast<TLrcHandle &>(*clone).Header, "");
}

}  // namespace
