// What a save writes of a subtitle the learner opened: the file's own encoding
// and line ends, and the times it held, unless the learner changed them.
#include "platform/win/CodePages.h"
#include "platform/win/TextEncoding.h"
#include "subtitles/TLrcHandle.h"
#include "subtitles/TSrtHandle.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The first row starts at 0, the case where the time held for playing differs from the time in the
// file. The text mixes ASCII and Chinese and fits code page 936, so the same string can be written
// in each encoding tested.
const char kSavedSrt[] =
    "1\r\n00:00:00,000 --> 00:00:02,000\r\nGood morning, 你好。\r\n\r\n"
    "2\r\n00:00:02,500 --> 00:00:04,000\r\n我们今天学习中文，好吗？\r\n\r\n";

class SavedFileForm : public ::testing::Test {
 protected:
  // Truncating matters because tests write the same name more than once, and a shorter file must
  // not keep the tail of a longer one.
  QString write(const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }

  // Gives empty bytes when the file can't be opened, so the comparison in the caller fails.
  static QByteArray read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
};

// Each file is loaded and saved over itself with no edit between. Encoding, byte order mark and
// line ends must therefore all be remembered from the load, since SaveAs is given only a path.
TEST_F(SavedFileForm, AnUntouchedFileIsWrittenBackByteForByte) {
  const QString text = QString::fromUtf8(kSavedSrt);
  QString lf = text;
  lf.replace("\r\n", "\n");
  const struct {
    const char *name;
    QByteArray bytes;
  } files[] = {
      {"utf-8", text.toUtf8()},
      {"utf-8, LF line ends", lf.toUtf8()},
      {"utf-8 with mark", TextEncoding::encode(text, TextEncoding::Kind::Utf8)},
      {"utf-16le", TextEncoding::encode(text, TextEncoding::Kind::Utf16Le)},
      {"utf-16be", TextEncoding::encode(text, TextEncoding::Kind::Utf16Be)},
      {"gbk", CodePages::fromUnicode(text, 936)},
  };
  for (const auto &file : files) {
    SCOPED_TRACE(file.name);
    const QString path = write("lesson.srt", file.bytes);
    TSrtHandle h;
    ASSERT_TRUE(h.LoadFromFile(path));
    // The row is held at 3 ms while the file says 0. Writing the held value would change the first
    // time line and break the byte comparison.
    EXPECT_EQ(h.GetStart(0), 3) << "shown 3 ms in, as before";
    ASSERT_TRUE(h.SaveAs(path));
    EXPECT_EQ(read(path), file.bytes);
  }
}

TEST_F(SavedFileForm, TextThatNoLongerFitsTheCodePageIsWrittenAsUnicode) {
  const QString text = QString::fromUtf8(kSavedSrt);
  const QString path = write("lesson.srt", CodePages::fromUnicode(text, 936));
  TSrtHandle h;
  ASSERT_TRUE(h.LoadFromFile(path));
  // Korean syllables have no place in code page 936, so keeping the file's encoding would lose
  // them.
  h.SetRawText(1, QString::fromUtf8("안녕하세요"));
  ASSERT_TRUE(h.SaveAs(path));
  const TextEncoding::Decoded saved = TextEncoding::decode(read(path), 1252);
  // The whole file changes to UTF-16, so the row that was not edited has to be carried over as
  // well.
  EXPECT_EQ(saved.kind, TextEncoding::Kind::Utf16Le);
  EXPECT_TRUE(saved.text.contains(QString::fromUtf8("안녕하세요")));
  EXPECT_TRUE(saved.text.contains(QString::fromUtf8("你好")));
}

TEST_F(SavedFileForm, TimesTheLearnerChangedAreWrittenAsChanged) {
  const QString path = write("lesson.srt", QByteArray(kSavedSrt));
  TSrtHandle h;
  ASSERT_TRUE(h.LoadFromFile(path));
  // Only the start differs from the file, 100 instead of 0. The new value must win over the
  // remembered one, and the end stays 2000.
  h.SetRowTimes(0, 100, 2000);
  ASSERT_TRUE(h.SaveAs(path));
  EXPECT_TRUE(read(path).startsWith("1\r\n00:00:00,100 --> 00:00:02,000\r\n"));
}

TEST_F(SavedFileForm, OtherSavesKeepTheTimesAsRead) {
  // A zero start and an LRC converted to SRT, as the converters and the time
  // tools save them.
  const QString lrcPath = write("lesson.lrc", QByteArray("[00:00.00]one\r\n[00:02.50]two\r\n"));
  TLrcHandle lrc;
  ASSERT_TRUE(lrc.LoadFromFile(lrcPath));
  const QString lrcOut = dir.filePath("out.lrc");
  ASSERT_TRUE(lrc.SaveAs(lrcOut));
  // LRC goes through its own writer, so the zero start is checked here apart from the SRT case.
  EXPECT_TRUE(read(lrcOut).startsWith("[00:00.00]")) << read(lrcOut).constData();
  TSrtHandle srt;
  // The copy has to carry the times as read along with the rows, or the SRT would start at the 3
  // ms held for playing.
  lrc.CopyTo(&srt);
  const QString srtOut = dir.filePath("out.srt");
  ASSERT_TRUE(srt.SaveAs(srtOut));
  // The copy keeps the source file's encoding too: UTF-8 (here plain ASCII) without a mark.
  EXPECT_TRUE(read(srtOut).startsWith("1\r\n00:00:00,000 --> ")) << read(srtOut).constData();
}

}  // namespace
