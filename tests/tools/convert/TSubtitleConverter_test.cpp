/*
 * Checks conversion on copies of sample subtitles in a temporary folder. ConvertToSrt returns the
 * paths it wrote, which may be several for one source, while ConvertFile makes a single target of
 * the kind its extension names. For a source that is not SRT, ConvertFile first writes a temporary
 * SRT and builds the target from that. The temporary file outlives the call, so the tests also
 * check that it cannot leak into the next conversion.
 */
#include "tools/convert/TSubtitleConverter.h"

#include "tools/ToolTestFiles.h"

#include "subtitles/TSubtitleRichText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Installs its own rich text service and puts the former one back in TearDown, which runs before
// the members are destroyed, so the global pointer does not outlive m_richText.
class TSubtitleConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Done before the assertions below: TearDown runs even when a copy fails, and it would
    // otherwise install the null that m_previousRichText starts with.
    m_previousRichText = SetSubtitleRichText(&m_richText);
    for (const char *name : {"two-classes.smi", "two-styles.ass", "one-style.ass", "lesson.lrc"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(SONVERA_TEST_DATA "/") + name, path(name)));
  }
  void TearDown() override { SetSubtitleRichText(m_previousRichText); }
  QString path(const QString &name) const { return m_dir.filePath(name); }
  QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir m_dir;
  TSubtitleRichText m_richText;
  ISubtitleRichText *m_previousRichText = nullptr;
};

// The returned list must match in order as well as content, and an error text is expected exactly
// when nothing was written.
TEST_F(TSubtitleConverterTest, ConvertToSrtByKind) {
  const struct {
    const char *source, *destination;
    QStringList written;
  } rows[] = {
      {"two-classes.smi", "a.srt", {"a.encc.srt", "a.zhcc.srt"}},  // none under "a.srt"
      {"two-styles.ass", "b.srt", {"b.English.srt", "b.Chinese.srt"}},
      {"one-style.ass", "c.srt", {"c.srt"}},
      {"lesson.lrc", "d.srt", {"d.srt"}},
      {"song.krc", "e.srt", {}},     // no reader
      {"missing.smi", "f.srt", {}},  // no source
  };
  WriteTestFile(path("song.krc"), "[00:01.00]<0,100,0>word");
  for (const auto &row : rows) {
    // Fresh for each source, so the text of one failure cannot be taken for the next one's.
    QString error;
    const QStringList written =
        TSubtitleConverter::ConvertToSrt(path(row.source), path(row.destination), &error);
    QStringList expected;
    for (const QString &name : row.written) expected << path(name);
    EXPECT_EQ(written, expected) << row.source;
    EXPECT_EQ(error.isEmpty(), !row.written.isEmpty()) << row.source;
  }
  // A source split by language writes only the names with a language part, not the plain name it
  // was given.
  EXPECT_FALSE(QFile::exists(path("a.srt")));
  EXPECT_FALSE(QFile::exists(path("e.srt")));
  const QByteArray chinese = ReadTestFile(path("a.zhcc.srt"));
  EXPECT_TRUE(chinese.contains("00:00:01,000 --> ")) << chinese.constData();
  EXPECT_TRUE(chinese.contains("早安。")) << chinese.constData();
  EXPECT_FALSE(chinese.contains("Good morning.")) << chinese.constData();
  EXPECT_TRUE(ReadTestFile(path("b.Chinese.srt")).contains("你好嗎？"));
  EXPECT_FALSE(ReadTestFile(path("b.Chinese.srt")).contains("How are you?"));
  const QByteArray oneStyle = ReadTestFile(path("c.srt"));
  EXPECT_TRUE(oneStyle.contains("Good morning.") && oneStyle.contains("Fine."));
  // An LRC keeps its empty row (a pause to time): three rows.
  EXPECT_TRUE(ReadTestFile(path("d.srt")).contains("\r\n3\r\n"))
      << ReadTestFile(path("d.srt")).constData();
}

TEST_F(TSubtitleConverterTest, ConvertFileThroughTheRightIntermediate) {
  const QString temp = path("tmp/TFmtool_subt_Trans.tmp.srt");
  QDir().mkpath(path("tmp"));
  TSubtitleConverter converter(temp);
  QString error;

  // SRT to LRC reads the source itself.
  ASSERT_TRUE(TSubtitleConverter::ConvertToSrt(path("lesson.lrc"), path("x.srt")).size() == 1);
  ASSERT_TRUE(converter.ConvertFile(path("x.srt"), path("x.lrc"), &error)) << error.toStdString();
  // The converter was given a temporary path but did not use it, since the source already is an
  // SRT.
  EXPECT_FALSE(QFile::exists(temp));
  EXPECT_TRUE(ReadTestFile(path("x.lrc")).contains("[00:04.00] How are you?"));

  // Another kind goes through the temporary SRT; SAMI classes are not split for it.
  ASSERT_TRUE(converter.ConvertFile(path("two-classes.smi"), path("y.Lrc"), &error));
  EXPECT_TRUE(ReadTestFile(path("y.Lrc")).contains("Good morning."));
  // It stays on disk after the call, and the failing conversions below rely on that.
  EXPECT_TRUE(QFile::exists(temp));

  // A stale temporary file never becomes another source's target.
  for (const char *source : {"missing.smi", "song.krc"}) {
    // The temporary SRT of two-classes.smi still exists here. Reading it without checking that
    // this source was converted would produce a z.lrc with the wrong text.
    EXPECT_FALSE(converter.ConvertFile(path(source), path("z.lrc"), &error)) << source;
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_FALSE(QFile::exists(path("z.lrc")));

  // A destination kind without writer writes nothing, not even the temporary file.
  QFile::remove(temp);
  // The temporary file was removed first, so its absence afterwards proves that the destination
  // kind is checked before the source is converted.
  EXPECT_FALSE(converter.ConvertFile(path("lesson.lrc"), path("w.txt"), &error));
  EXPECT_FALSE(QFile::exists(temp));
  EXPECT_FALSE(QFile::exists(path("w.txt")));

  ASSERT_TRUE(converter.ConvertFile(path("x.srt"), path("v.lrc-rtf"), &error));
  EXPECT_TRUE(ReadTestFile(path("v.lrc-rtf")).startsWith("{\\rtf"));
}

// Extensions are compared whole and without regard to case. A dot in a folder name starts no
// extension: /a.b/x has none, so .srt is appended rather than replacing everything after /a. The
// case of the new extension is kept.
TEST(TSubtitleConverterNames, KindsAndExtensions) {
  EXPECT_TRUE(TSubtitleConverter::SameKind("/a/x.SRT", "/b/y.srt"));
  EXPECT_FALSE(TSubtitleConverter::SameKind("/a/x.lrc", "/b/y.lrc-rtf"));
  EXPECT_TRUE(TSubtitleConverter::SameKind("/a.b/x", "/c/y"));
  EXPECT_EQ(TSubtitleConverter::WithExtension("/a.b/x", ".srt"), "/a.b/x.srt");
  EXPECT_EQ(TSubtitleConverter::WithExtension("/a/x.smi", ".Lrc"), "/a/x.Lrc");
}

}  // namespace
