#include "audio_analysis/wave/SentenceTimeline.h"
#include "audio_analysis/wave/twaveHandle.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// 1000 frames at 44.1 kHz: a frame lasts 23 ms.
void layOut(twaveHandle &h, PauseList pauses) {
  h.SampleRate = 44100;
  h.FrameCount = 1000;
  h.Energy.assign(1000, 0);
  h.Zcr.assign(1000, 0);
  h.Pauses = pauses;
}

}  // namespace

TEST(SentenceTimeline, PauseMargins) {
  struct Row {
    const char *name;
    PauseMs pause;
    qint64 margin;
    PauseMs narrowed;
  } rows[] = {
      {"80 ms narrowed to 46 around its middle", {1000, 1080}, 100, {1017, 1063}},
      {"50 ms stays", {1000, 1050}, 100, {1000, 1050}},
      {"56 ms stays", {1000, 1056}, 100, {1000, 1056}},
      {"57 ms is above two frames plus 10", {1000, 1057}, 100, {1005, 1052}},
      {"long pause loses the margin at both ends", {1000, 2000}, 100, {1100, 1900}},
      {"a pause at 0 keeps its start", {0, 2000}, 100, {0, 1900}},
      {"a pause at the end keeps its end", {21000, 23219}, 100, {21100, 23219}},
      {"a short pause at 0 moves its end only", {0, 80}, 100, {0, 63}},
      {"a short pause at the end moves its start only", {23139, 23219}, 100, {23156, 23219}},
      {"margin 0", {1000, 1100}, 0, {1000, 1100}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const PauseMs out = ApplyPauseMargins(row.pause, row.margin, 23, 23219);
    EXPECT_EQ(out.Start, row.narrowed.Start);
    EXPECT_EQ(out.End, row.narrowed.End);
  }
}

TEST(SentenceTimeline, OnePauseInTheMiddleGivesTwoSentences) {
  twaveHandle h;
  layOut(h, {{400, 450}});
  const qint64 frame = h.FrameToMs(1);
  ASSERT_EQ(frame, 23);
  // Each entry is the sound between the pauses: up to the start of frame 400,
  // from the end of frame 450 (the start of 451) to the end of the last frame.
  EXPECT_EQ(BuildSrtTimeline(h, true, 0, "No_"),
            (QStringList{"1", "00:00:00,000 --> 00:00:09,287", "No_1", " ",  //
                         "2", "00:00:10,472 --> 00:00:23,219", "No_2", " "}));
  EXPECT_EQ(h.FrameToMs(400), 9287);
  EXPECT_EQ(h.FrameToMs(451), 10472);
  EXPECT_EQ(h.FrameToMs(1000), 23219);
  // A line where each sentence starts.
  EXPECT_EQ(BuildLrcTimeline(h, false, 0, ""), (QStringList{"[00:00.00]", "[00:10.47]"}));
}

// The pause finder's edge pause may overlap a pause of its passes: they
// count as one, so no entry ends before it begins.
TEST(SentenceTimeline, OverlappingPausesAreOnePause) {
  twaveHandle h;
  layOut(h, {{400, 450}, {430, 999}, {440, 460}});
  EXPECT_EQ(BuildSrtTimeline(h, false, 0, ""),
            (QStringList{"1", "00:00:00,000 --> 00:00:09,287", "", " "}));
  layOut(h, {{100, 200}, {150, 300}, {500, 600}});
  EXPECT_EQ(BuildLrcTimeline(h, false, 0, ""),
            (QStringList{"[00:00.00]", "[00:06.99]", "[00:13.96]"}));
}

TEST(SentenceTimeline, EmptyPauseList) {
  twaveHandle h;
  layOut(h, {});
  EXPECT_EQ(BuildSrtTimeline(h, false, 30, ""),
            (QStringList{"1", "00:00:00,000 --> 00:00:01,000", "", " "}));
  EXPECT_EQ(BuildLrcTimeline(h, true, 30, "No_"), QStringList{"[00:00.00] No_1"});
}

TEST(SentenceTimeline, LeadingPausesAtZero) {
  twaveHandle h;
  layOut(h, {{0, 3}, {0, 40}, {500, 540}, {960, 999}});
  const QStringList srt = BuildSrtTimeline(h, false, 0, "");
  EXPECT_EQ(h.Pauses.size(), 3);  // only the last of the pauses at 0 stays
  EXPECT_EQ(h.Pauses.first().Last, 40);
  // (0..40) end -> (500) start, (540) end -> (960) start; nothing after the
  // last pause, which reaches the last frame: no line of the LRC starts there.
  EXPECT_EQ(srt, (QStringList{"1", "00:00:00,952 --> 00:00:11,609", "", " ",  //
                              "2", "00:00:12,561 --> 00:00:22,291", "", " "}));
  EXPECT_EQ(BuildLrcTimeline(h, true, 0, "s"), (QStringList{"[00:00.95] s1", "[00:12.56] s2"}));
}

TEST(SentenceTimeline, MarginsApplyToTheEntries) {
  twaveHandle h;
  layOut(h, {{100, 200}, {500, 504}});
  // (2321..4667) with 100 ms: (2421..4567); (11609..11726), 117 ms, is
  // narrowed to two frames around its middle: (11644..11691).
  EXPECT_EQ(BuildSrtTimeline(h, false, 100, ""),
            (QStringList{"1", "00:00:00,000 --> 00:00:02,421", "", " ",  //
                         "2", "00:00:04,567 --> 00:00:11,644", "", " ",  //
                         "3", "00:00:11,691 --> 00:00:23,219", "", " "}));
}

TEST(SentenceTimeline, SavedAsUnicodeText) {
  QTemporaryDir dir;
  twaveHandle h;
  layOut(h, {{400, 450}});
  const QString srt = dir.filePath("film.auto.srt");
  ASSERT_TRUE(h.SaveAsSrt(srt, 1, 0, "No_"));
  QFile f(srt);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                          (bytes.size() - 2) / 2);
  EXPECT_TRUE(text.startsWith("1\r\n00:00:00,000 --> 00:00:09,287\r\nNo_1\r\n \r\n2\r\n"));
  EXPECT_FALSE(h.SaveAsLrc(dir.filePath("missing/film.auto.lrc"), 0, 0, ""));
}
