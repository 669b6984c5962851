/*
 * Checks the two waveform boxes of follow-read by their numbers and by single pixels of what they
 * paint. One box draws a stretch of a prepared picture around a sentence, the other draws a
 * recording through a reader built for the box's own scale and height. Sound is therefore made up
 * first, as picture points or as a WAV file, then given to the box, which is sized and grabbed as
 * an image. Pixel positions in the checks follow from the time span divided by the box width.
 */
#include "audio_analysis/followread/TPaintBoxEx_WFDraw.h"
#include "audio_analysis/followread/TPaintBoxEx_wform.h"
#include "audio_analysis/followread/TwaveFDraw.h"
#include "audio_analysis/followread/WavFileKit.h"
#include "audio_analysis/wave/TwaveformPicInfo.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A picture of `ms` points at 1000 per second: a loud stretch (largest 200,
// smallest 56) from loudFrom to loudTo ms, the zero line elsewhere.
void FillPicture(TwaveformPicInfo &picture, int ms, int loudFrom, int loudTo) {
  // At this rate one pair covers one millisecond, so the index of a pair is also its time and ms
  // is the pair count.
  picture.PointsPerSecond = 1000;
  picture.PairCount = quint32(ms);
  picture.Pairs.clear();
  for (int i = 0; i < ms; ++i) {
    const bool loud = i >= loudFrom && i < loudTo;
    // Each pair is two bytes, the largest value first and the smallest second. The cast to char
    // may turn 200 negative, but the stored byte stays the same.
    picture.Pairs.append(char(loud ? 200 : 128));
    picture.Pairs.append(char(loud ? 56 : 128));
  }
  picture.Loaded = true;
}

QImage Grab(QWidget &box) { return box.grab().toImage(); }

TEST(TPaintBoxEx_wform, RangesWidenByTheMarginsAndNeverShowLessThanFiveSeconds) {
  struct Row {
    const char *name;
    qint64 begin, end;
    qint64 left, right;
  };
  const Row rows[] = {
      {"near the start: left edge 3, span raised", 200, 1200, 3, 5003},
      {"short sentence later", 10000, 11000, 9500, 14500},
      {"long sentence", 10000, 20000, 9500, 20500},
      {"a few milliseconds", 3000, 3004, 2500, 7500},
  };
  TwaveformPicInfo picture;
  FillPicture(picture, 30000, 0, 0);
  TPaintBoxEx_wform box;
  box.SetPicture(&picture);
  box.resize(500, 100);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // The margin is 500 ms on both sides. For 10000 to 11000 that gives 9500 to 11500, only 2000
    // ms, so the right edge moves out to 14500. For 10000 to 20000 the span of 11000 is long
    // enough and stays. Near the start 200 - 500 would be negative, so the left edge is 3.
    box.SetRange(row.begin, row.end);
    EXPECT_EQ(box.LeftMs(), row.left);
    EXPECT_EQ(box.RightMs(), row.right);
    EXPECT_EQ(box.SpanMs(), row.right - row.left);
  }
}

// The box shows the sentence's sound between the margins, a green line where
// the sentence begins, and the play cursor.
TEST(TPaintBoxEx_wform, DrawsTheSentenceBetweenItsMargins) {
  TwaveformPicInfo picture;
  FillPicture(picture, 30000, 10500, 12000);
  TPaintBoxEx_wform box;
  box.SetPicture(&picture);
  box.resize(500, 104);
  box.SetRange(10500, 14500);  // 10000 .. 15000: 10 px per 100 ms
  EXPECT_EQ(box.ColumnCount(), 500);
  box.SetPlayPos(12500);
  const QImage image = Grab(box);
  // Half of the height of 104, the row of the zero line. The checks at x 100 stand at 11000 ms,
  // within the loud stretch, and x 400 stands at 14000 ms, after it.
  const int middle = 52;
  // The sentence begins 500 ms after the left edge, which is x 50 at 10 ms a pixel; the cursor at
  // 12500 falls on x 250 in the same way.
  EXPECT_EQ(image.pixelColor(50, 5), QColor(0, 255, 0)) << "sentence begin";
  EXPECT_EQ(image.pixelColor(250, 5), QColor(Qt::white)) << "play cursor";
  EXPECT_EQ(image.pixelColor(100, middle), QColor(0, 0, 255)) << "loud";
  EXPECT_EQ(image.pixelColor(100, 0), QColor(Qt::black)) << "above the loud part";
  EXPECT_EQ(image.pixelColor(400, 20), QColor(Qt::black)) << "quiet";
}

TEST(TPaintBoxEx_wform, AMediaWithoutPictureLeavesTheBoxEmpty) {
  QTemporaryDir dir;
  TwaveformPicInfo picture;
  TPaintBoxEx_wform box;
  box.SetPicture(&picture);
  box.resize(200, 50);
  // The file was never made, so loading fails; the range set afterwards must not bring up columns
  // or move the left edge from 0.
  EXPECT_FALSE(box.LoadWaveForm(dir.filePath("none.wForm")));
  box.SetRange(1000, 2000);
  EXPECT_EQ(box.ColumnCount(), 0);
  EXPECT_EQ(box.LeftMs(), 0);
  EXPECT_EQ(Grab(box).pixelColor(100, 25), QColor(Qt::black));
  TPaintBoxEx_WFDraw mine;
  mine.resize(200, 50);
  EXPECT_EQ(Grab(mine).pixelColor(100, 25), QColor(128, 128, 128)) << "no recording yet";
}

TEST(TPaintBoxEx_WFDraw, ABoxOf500PixelsOver20SecondsTakes640SamplesAPixel) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ten.wav");
  const QByteArray pcm = SteadyPcm16(160000, 0);
  ASSERT_TRUE(WriteFileBytes(path, WavHeaderBytes(PcmHeaderFor(16000, 1, 16, pcm.size())) + pcm));
  TPaintBoxEx_WFDraw box;
  box.resize(500, 100);
  // 20000 ms over 500 pixels is 40 ms a pixel, or 640 samples at 16000 a second. The 160000
  // samples then fill 250 columns, half of the box.
  EXPECT_EQ(box.SpanMs(), 20000);
  TwaveFDraw reader;
  ASSERT_TRUE(reader.OpenWav(path));
  ASSERT_TRUE(reader.Build(box.PointsPerSecond(), box.height(), 64));
  EXPECT_EQ(reader.SamplesPerPixel(), 640);
  EXPECT_EQ(reader.Count(), 250);
  // Spans below the minimum, zero included, are raised to it, which also keeps the scale from
  // dividing by zero.
  box.SetSpanMs(1000);
  EXPECT_EQ(box.SpanMs(), TPaintBoxEx_base::kMinSpanMs);
  box.SetSpanMs(0);
  EXPECT_EQ(box.SpanMs(), TPaintBoxEx_base::kMinSpanMs);
}

// Gray outside the recording, blue for its sound, a white play cursor; a drag
// of more than 2 px moves the drawing, a smaller one does not.
TEST(TPaintBoxEx_WFDraw, DrawsTheRecordingAndScrollsByDragging) {
  QTemporaryDir dir;
  const QString path = dir.filePath("tone.wav");
  // Ten seconds in two steady halves, one above and one below the zero line. At 40 ms a pixel they
  // cover x 0 to 249, so x 300 lies past the end.
  const QByteArray pcm = SteadyPcm16(80000, 12000) + SteadyPcm16(80000, -12000);
  ASSERT_TRUE(WriteFileBytes(path, WavHeaderBytes(PcmHeaderFor(16000, 1, 16, pcm.size())) + pcm));
  TPaintBoxEx_WFDraw box;
  box.resize(500, 100);
  TwaveFDraw reader;
  ASSERT_TRUE(reader.OpenWav(path));
  ASSERT_TRUE(reader.Build(box.PointsPerSecond(), box.height(), 32));
  box.SetReader(&reader);
  box.SetPlayPos(2000);  // x 50
  QImage image = Grab(box);
  EXPECT_EQ(image.pixelColor(50, 10), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(300, 10), QColor(128, 128, 128)) << "past the recording";
  // The reader was built for the height of the box, so its values are pixel rows and can be used
  // as y directly.
  const int y = reader.Smallest(10);
  EXPECT_EQ(image.pixelColor(10, y), QColor(0, 0, 255));

  QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(100, 50));
  // Exactly 2 px, the largest move that still does not count as a drag.
  QTest::mouseMove(&box, QPoint(102, 50));
  QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(102, 50));
  EXPECT_EQ(box.ScrollPx(), 0);
  QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(100, 50));
  QTest::mouseMove(&box, QPoint(140, 50));
  EXPECT_EQ(box.ScrollPx(), 40);
  QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(140, 50));
  EXPECT_EQ(box.ScrollPx(), 40);
  image = Grab(box);
  // The drawing moved 40 px to the right, so the recording now starts at x 40 and x 20 lies before
  // it.
  EXPECT_EQ(image.pixelColor(20, 10), QColor(128, 128, 128)) << "before the recording now";
}

}  // namespace
