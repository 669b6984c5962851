#include "export/sentences/TMp3FFMainH.h"

#include "playback/engines/BassLoader.h"

#include "support/MediaFixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <climits>

namespace {

// Points every 30 ms over a 10-s MP3, each at the frame that holds its time:
// measured from an anchor every fifth point, the times keep to their frames
// to the end instead of drifting by what each window's measurement rounds off.
TEST(TMp3FFMainH, MeasuredTimesKeepToTheirFrames) {
  QString error;
  const QString mp3 = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr, &error);
  ASSERT_FALSE(mp3.isEmpty()) << error.toStdString();
  QBuffer output;
  output.open(QIODevice::ReadWrite);
  TMp3FFMainH points;
  ASSERT_TRUE(points.Open(mp3, &output));
  for (qint32 ms = 0; ms < 9900; ms += 30) points.AddPoint(ms, false, 0, 0);
  points.MeasureSourcePoints({});
  // Each lies at most a frame before its time (by an offset of the measured
  // time base that all share): the spread stays within one frame.
  const double frameMs = 1152 * 1000.0 / 44100;
  qint32 least = INT_MAX;
  qint32 most = INT_MIN;
  for (const TMp3FFMainH::Point &point : points.Points()) {
    least = std::min(least, point.SourceMs - point.RequestedMs);
    most = std::max(most, point.SourceMs - point.RequestedMs);
  }
  EXPECT_LE(most - least, frameMs + 2);
  BassShutdown();
}

}  // namespace
