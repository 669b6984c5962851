/*
 * Checks conversion between DVD timecodes and milliseconds in both directions, and the frame rate
 * chosen from flags.
 */
#include "playback/engines/DvdTimecode.h"

#include <gtest/gtest.h>

namespace {

TEST(DvdTimecode, ConvertsTimeCodesAndMs) {
  struct Row {
    const char *name;
    DvdFrameRate rate;
    DvdTimecode timecode;
    qint64 ms;
  };
  // At 29.97 fps, 30 frames last 30 / 29.97 = 1.001 s, hence 1001 ms. With a zero rate the 5
  // frames add nothing and only the 2 s count.
  const Row rows[] = {
      {"25 fps", {25, 0}, {1, 2, 3, 12}, 3723480},
      {"29.97 fps", {29, 97}, {0, 0, 0, 30}, 1001},
      {"30 fps", {30, 0}, {0, 0, 1, 15}, 1500},
      {"no rate", {0, 0}, {0, 0, 2, 5}, 2000},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DvdTimecodeToMs(row.timecode, row.rate), row.ms);
  }
}

TEST(DvdTimecode, SeekTargetsInFrames) {
  // The 500 ms past 1:01 make 12.5 frames at 25 fps, cut down to 12.
  const DvdTimecode at = DvdMsToTimecode(61500, {25, 0});
  EXPECT_EQ(at.hours, 0);
  EXPECT_EQ(at.minutes, 1);
  EXPECT_EQ(at.seconds, 1);
  EXPECT_EQ(at.frames, 12);
  EXPECT_EQ(DvdMsToTimecode(3723999, {29, 97}).frames, 29);
  EXPECT_EQ(DvdMsToTimecode(7200000, {25, 0}).hours, 2);
}

TEST(DvdTimecode, RateFromTheNavigatorsFlags) {
  struct Row {
    quint32 flags;
    qint32 fps, fraction;
  };
  // Flags of 0 still have to give a usable rate, 25 fps.
  for (const Row &row :
       {Row{1, 25, 0}, Row{2, 30, 0}, Row{8, 30, 0}, Row{4, 29, 97}, Row{0, 25, 0}}) {
    SCOPED_TRACE(row.flags);
    const DvdFrameRate rate = DvdRateOfFlags(row.flags);
    EXPECT_EQ(rate.fps, row.fps);
    EXPECT_EQ(rate.fraction, row.fraction);
  }
}

}  // namespace
