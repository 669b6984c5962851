#include "export/sentences/TSubtitleRetimer.h"

#include "export/sentences/TSrtBlockHandle.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TsrtH_Pool.h"

#include "SentenceLesson.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using SentenceLesson::Span;

const QList<SentenceLesson::Span> kRetimerRows = {{1000, 2000}, {4000, 5000}, {8000, 9000}};

TEST(TSubtitleRetimer, OtherSubtitlesFollowTheRetimedRowsUnderFreeNames) {
  TsrtH_Pool pool;  // the handle factory
  QTemporaryDir dir;
  const QString chosen = dir.filePath("lesson.en.srt");
  ASSERT_TRUE(SentenceLesson::WriteSrt(chosen, kRetimerRows, {"one", "two", "three"}));
  const QString plain = dir.filePath("lesson.srt");
  ASSERT_TRUE(SentenceLesson::WriteSrt(plain, kRetimerRows, {"yi", "er", "san"}));
  const QString other = dir.filePath("lesson.txt.srt");
  ASSERT_TRUE(SentenceLesson::WriteSrt(other, kRetimerRows, {"uno", "dos", "tres"}));
  TSrtHandle source;
  ASSERT_TRUE(source.LoadFromFile(chosen));
  // A re-timed subtitle of rows 2 and 0, as a repeat layout could make.
  TSrtHandle retimed;
  for (const auto &[start, text] : {std::pair{100, "three"}, std::pair{900, "one"}}) {
    retimed.AppendRow();
    retimed.SetStart(retimed.GetCount() - 1, start);
    retimed.SetEnd(retimed.GetCount() - 1, start + 500);
    retimed.SetRawText(retimed.GetCount() - 1, text);
  }
  TExportFeedback feedback;
  TSubtitleRetimer retimer(feedback);
  retimer.RowMap = {2, 0};
  const QString folder = dir.path() + "/out/";
  QDir().mkpath(folder);
  const QString saved = TSubtitleRetimer::MakeSubtitleName(folder, "My_", chosen, ".Srt");
  EXPECT_EQ(saved, folder + "My_lesson.en.Srt");
  // "lesson.srt" and "lesson.txt.srt" give My_lesson.Srt and My_lesson.txt.Srt;
  // the chosen name taken, a copy of the plain one collides.
  retimer.WriteOtherSubtitles(&source, &retimed, saved, {plain, other, plain}, folder, "My_",
                              ".Srt", {chosen, plain, other});
  const struct {
    const char *name;
    QStringList texts;
  } expected[] = {{"My_lesson.Srt", {"san", "yi"}},
                  {"My_lesson.txt.Srt", {"tres", "uno"}},
                  {"My_lesson.3.Srt", {"san", "yi"}}};
  for (const auto &file : expected) {
    SCOPED_TRACE(file.name);
    TSrtHandle written;
    ASSERT_TRUE(written.LoadFromFile(folder + file.name));
    ASSERT_EQ(written.GetCount(), 2);
    EXPECT_EQ(written.GetStart(0), 100);
    EXPECT_EQ(written.GetStart(1), 900);
    EXPECT_EQ(written.GetRawText(0), file.texts[0]);
    EXPECT_EQ(written.GetRawText(1), file.texts[1]);
  }
}

TEST(TSubtitleRetimer, ProportionalLayoutEndsRowsBeforeTheirSilence) {
  // Two blocks of 2000 ms, each written twice with 1500 ms of silence: a copy
  // of 3500 ms, so F = 1500, R = 1000, and rows end 1001 ms before the copy's end.
  TSrtHandle source;
  for (int i = 0; i < 2; ++i) {
    source.AppendRow();
    source.SetStart(i, 10000 * i);
    source.SetEnd(i, 10000 * i + 2000);
    source.SetRawText(i, QString("row %1").arg(i));
  }
  TSrtBlockHandle blocks;
  for (int i = 0; i < 2; ++i) {
    blocks.AddBlock(10000 * i, 10000 * i + 2000, i, i);
    blocks.GetBlockInfo(i).CopyDuration = 3500 * 10000;
  }
  TRetimeInput input;
  input.Source = &source;
  input.Blocks = &blocks;
  input.RepeatCount = 2;
  input.SilenceAfterMs = 1500;
  input.OutputMs = 14000;
  TExportFeedback feedback;
  TSubtitleRetimer retimer(feedback);
  TSrtHandle retimed;
  retimer.RetimeSubtitle(input, &retimed);
  ASSERT_EQ(retimed.GetCount(), 4);
  const qint32 starts[] = {0, 3500, 7000, 10500};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(retimed.GetStart(r), starts[r]);
    EXPECT_EQ(retimed.GetEnd(r), starts[r] + 2000 + 499);
  }
  EXPECT_EQ(retimer.RowMap, (QList<int>{0, 0, 1, 1}));

  struct Case {
    const char *name;
    bool stopped;
    qint64 copyDuration;
    bool direct;
  };
  for (const Case &c :
       {Case{"stopped", true, 3500 * 10000, false}, Case{"nothing measured", false, 0, false},
        Case{"stopped, direct", true, 3500 * 10000, true}}) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 2; ++i) blocks.GetBlockInfo(i).CopyDuration = c.copyDuration;
    input.Stopped = c.stopped;
    input.Direct = c.direct;
    TSrtHandle empty;
    retimer.RetimeSubtitle(input, &empty);
    EXPECT_EQ(empty.GetCount(), 0);
  }
}

}  // namespace
