/*
 * Checks the frame and millisecond conversions in both directions against a table, then reads a
 * movie header back from bytes written to a temporary file.
 */
#include "playback/engines/SwfFrames.h"

#include "platform/bass/TSWFStreamReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SwfFrames, ConvertsBetweenFramesAndMs) {
  struct Row {
    const char *name;
    quint8 integer, fraction;
    qint64 frames, ms, framesOfMs;
  };
  // The rate is integer + fraction / 256, and both directions round down: 29 + 248 / 256 =
  // 29.96875, so 30 frames give 1001 ms, while 1001 ms hold 29.998 frames, read as 29. A zero rate
  // gives 0 both ways.
  const Row rows[] = {
      {"12 fps", 12, 0, 30, 2500, 30},
      {"29.97 fps", 29, 248, 30, 1001, 29},
      {"25 fps, one frame", 25, 0, 1, 40, 1},
      {"half a frame per second", 0, 128, 1, 2000, 1},
      {"no clock", 0, 0, 30, 0, 0},
      {"two hours at 30 fps", 30, 0, 216000, 7200000, 216000},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SwfFramesToMs(row.frames, row.integer, row.fraction), row.ms);
    EXPECT_EQ(SwfMsToFrames(row.ms, row.integer, row.fraction), row.framesOfMs);
  }
}

TEST(SwfFrames, ReadsTheHeaderOfAFile) {
  QTemporaryDir folder;
  QByteArray movie("FWS\x08\x1e\0\0\0", 8);
  // 0x78 begins with the bits 01111, a field width of 15, so the RECT takes 5 + 4 * 15 = 65 bits,
  // padded to 9 bytes.
  movie += QByteArray("\x78\0\0\0\0\0\0\0\0", 9);  // RECT with 15-bit fields
  movie += QByteArray("\xf8\x1d\x2c\x01", 4);      // 29.97 fps, 300 frames
  movie += QByteArray("\0\0", 2);
  QFile file(folder.filePath("movie.swf"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(movie);
  file.close();
  SwfHeader header;
  ASSERT_TRUE(ReadSwfHeaderInfo(file.fileName(), &header));
  EXPECT_EQ(header.rateInteger, 29);
  EXPECT_EQ(header.rateFraction, 248);
  EXPECT_EQ(header.frameCount, 300);
  EXPECT_FALSE(ReadSwfHeaderInfo(folder.filePath("missing.swf"), &header));
}

}  // namespace
