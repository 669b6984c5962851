/*
 * Checks how subtitle rows are moved to the times their audio has in an exported file.
 * RetimeSubtitle takes the source rows, the blocks and facts about the output, appends the
 * re-timed rows and records in RowMap which source row each came from. WriteOtherSubtitles then
 * uses that map to give further subtitles of the same lesson the same times with their own texts.
 * Two layouts are covered: a proportional one based on measured copy durations, and a direct one
 * based on the sections that TMP3DirectSave notes while it writes frames.
 */
#include "export/sentences/TSubtitleRetimer.h"

#include "export/convert/TMP3DirectSave.h"
#include "export/sentences/TSrtBlockHandle.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TsrtH_Pool.h"

#include "SentenceLesson.h"

#include <QBuffer>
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
  // The order matches the RowMap set below: re-timed row 0 comes from source row 2 and row 1 from
  // source row 0.
  for (const auto &[start, text] : {std::pair{100, "three"}, std::pair{900, "one"}}) {
    retimed.AppendRow();
    retimed.SetStart(retimed.GetCount() - 1, start);
    retimed.SetEnd(retimed.GetCount() - 1, start + 500);
    retimed.SetRawText(retimed.GetCount() - 1, text);
  }
  TExportFeedback feedback;
  TSubtitleRetimer retimer(feedback);
  // RetimeSubtitle normally fills the map; here it is set by hand. It makes the plain subtitle's
  // texts come out as "san", "yi", at the times 100 and 900 of the re-timed rows.
  retimer.RowMap = {2, 0};
  const QString folder = dir.path() + "/out/";
  QDir().mkpath(folder);
  // Only the last extension is replaced, so the language part ".en" stays in the name. The folder
  // is passed with its closing slash, as the name is put directly behind it.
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
    // CopyDuration counts units of 100 ns, 10000 to the millisecond, and covers one copy with its
    // silence.
    blocks.GetBlockInfo(i).CopyDuration = 3500 * 10000;
  }
  TRetimeInput input;
  input.Source = &source;
  input.Blocks = &blocks;
  input.RepeatCount = 2;
  input.SilenceAfterMs = 1500;
  // Two blocks with two copies each, at 3500 ms a copy, make 14000 ms.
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
  // Both copies of a block come before the next block, so each source row appears twice in
  // succession.
  EXPECT_EQ(retimer.RowMap, (QList<int>{0, 0, 1, 1}));

  struct Case {
    const char *name;
    bool stopped;
    qint64 copyDuration;
    bool direct;
  };
  // A stopped export, direct or not, and blocks without a measured duration must add no rows at
  // all. The same input object is reused, so everything not set in the loop keeps its value from
  // above.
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

// One 128 kbit/s, 44.1 kHz MPEG-1 layer III frame: 417 bytes, 1152 samples.
constexpr int kFrameBytes = 417;
// Kept as a fraction, about 26.122 ms. Rounded to 26 it would put the end of 4000 frames about 490
// ms too early.
constexpr double kFrameMs = 1152 * 1000.0 / 44100;

// An output copied frame by frame from pieces of a source, the saver's
// sections (one per frame, at its source time) and a row per piece.
struct SectionsOutput {
  QByteArray bytes;
  // The buffer writes into bytes and the saver writes into the buffer, so the members must be
  // declared in this order to be built and destroyed safely around each other.
  QBuffer output{&bytes};
  TMP3DirectSave saver;
  TSrtHandle source;
  TSrtBlockHandle blocks;
  QList<double> expectedStartMs;  // of each re-timed row in the output
  QList<double> expectedEndMs;

  SectionsOutput() {
    output.open(QIODevice::ReadWrite);
    saver.SetStreams(&output, nullptr);
  }
  // frames copied from sourceMs on; a row from rowFromMs to rowToMs into them.
  void addPiece(double sourceMs, int frames, double rowFromMs, double rowToMs) {
    // Taken before the new frames are written, so it is the output time at which this piece
    // begins. After a first piece of 3 frames the size is 1251 bytes, which gives 78.4 ms.
    const double outputMs = double(output.size()) / kFrameBytes * kFrameMs;
    QByteArray frame(kFrameBytes, '\0');
    frame[0] = char(0xFF), frame[1] = char(0xFB), frame[2] = char(0x90);
    // The section time goes to the saver in seconds and advances by the exact frame length, while
    // everything else in this struct counts milliseconds.
    for (int k = 0; k < frames; ++k)
      saver.WriteSection(frame.constData(), frame.size(), (sourceMs + k * kFrameMs) / 1000);
    const int row = source.GetCount();
    source.AppendRow();
    // Subtitle rows hold whole milliseconds, but the expected times keep their fractions. This
    // rounding alone can shift a row by half a millisecond, which the tolerance of 1 ms at the end
    // has to cover.
    source.SetStart(row, qint32(std::lround(sourceMs + rowFromMs)));
    source.SetEnd(row, qint32(std::lround(sourceMs + rowToMs)));
    source.SetRawText(row, QString("row %1").arg(row));
    expectedStartMs.append(outputMs + rowFromMs);
    expectedEndMs.append(outputMs + rowToMs);
  }
};

TEST(TSubtitleRetimer, SectionsKeepRowsOnTheirFramesOverManyPieces) {
  // 150 pieces of 3 to 6 frames a second apart (rows inside them, one block
  // each), or one block of 4000 frames with a row every second.
  constexpr int kPieces = 150;
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    SectionsOutput made;
    if (mode == 2) {
      constexpr int kFrames = 4000;
      QByteArray frame(kFrameBytes, '\0');
      frame[0] = char(0xFF), frame[1] = char(0xFB), frame[2] = char(0x90);
      for (int k = 0; k < kFrames; ++k)
        made.saver.WriteSection(frame.constData(), frame.size(), k * kFrameMs / 1000);
      // 4000 frames last about 104490 ms, so the last row is number 103, ending at 103513. The
      // output is one unbroken run from source time 0, so the expected times equal the source
      // times.
      for (int r = 0; r * 1000 + 600 < kFrames * kFrameMs; ++r) {
        made.source.AppendRow();
        made.source.SetStart(r, r * 1000 + 13);
        made.source.SetEnd(r, r * 1000 + 513);
        made.expectedStartMs.append(r * 1000 + 13);
        made.expectedEndMs.append(r * 1000 + 513);
      }
      made.blocks.AddBlock(0, qint32(kFrames * kFrameMs), 0, made.source.GetCount() - 1);
    } else {
      for (int b = 0; b < kPieces; ++b) {
        // Byte positions of the piece: the start must be read before addPiece and AudioEnd after
        // it. Piece 0 spans 0 to 1251, and piece 1 with its 4 frames spans 1251 to 2919.
        const qint64 start = made.output.size();
        const int frames = 3 + b % 4;
        // In mode 0 the row fills its piece. In mode 1 it runs from 5 to 60 ms, which fits even
        // the shortest piece of 3 frames, 78.4 ms long.
        made.addPiece(b * 1000 + 7, frames, mode == 0 ? 0 : 5, mode == 0 ? frames * kFrameMs : 60);
        made.blocks.AddBlock(b * 1000 + 7, qint32(b * 1000 + 7 + frames * kFrameMs), b, b);
        made.blocks.GetBlockInfo(b).OutputStart = start;
        made.blocks.GetBlockInfo(b).AudioEnd = made.output.size();
      }
    }
    TRetimeInput input;
    input.Source = &made.source;
    input.Blocks = &made.blocks;
    input.Mode = mode;
    // CopyDuration is never assigned in this test; the direct layout is given the output, the
    // saver and, for the pieces, their byte positions instead.
    input.Direct = true;
    input.SilenceAfterMs = 0;
    input.DurationMs =
        mode == 2 ? made.source.GetEnd(made.source.GetCount() - 1) + 600 : kPieces * 1000;
    input.Output = &made.output;
    input.Saver = &made.saver;
    input.OutputMs = qint32(made.output.size() / kFrameBytes * kFrameMs);
    TExportFeedback feedback;
    TSubtitleRetimer retimer(feedback);
    TSrtHandle retimed;
    retimer.RetimeSubtitle(input, &retimed);
    // Must stop the test on a mismatch, because the loop below indexes the expected lists by
    // re-timed row.
    ASSERT_EQ(retimed.GetCount(), made.source.GetCount());
    // The worst row of each side, so a drift shows where it ends up.
    double worst[2] = {0, 0};
    int worstRow[2] = {-1, -1};
    for (int r = 0; r < retimed.GetCount(); ++r) {
      const double off[2] = {retimed.GetStart(r) - made.expectedStartMs[r],
                             retimed.GetEnd(r) - made.expectedEndMs[r]};
      for (int side : {0, 1}) {
        // Magnitudes are compared but the signed offset is stored, so the failure message tells
        // whether the row came too early or too late.
        if (std::abs(off[side]) <= std::abs(worst[side])) continue;
        worst[side] = off[side];
        worstRow[side] = r;
      }
    }
    EXPECT_LE(std::abs(worst[0]), 1.0) << "start of row " << worstRow[0] << " off by " << worst[0];
    EXPECT_LE(std::abs(worst[1]), 1.0) << "end of row " << worstRow[1] << " off by " << worst[1];
  }
}

}  // namespace
