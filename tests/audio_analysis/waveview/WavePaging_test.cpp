/*
 * Checks the page arithmetic of the waveform view with plain numbers and no widgets: which page
 * shows a position, how far pages overlap, and where a page move lands.
 */
#include "audio_analysis/waveview/WavePaging.h"

#include <gtest/gtest.h>

namespace {

// Pages of 20480 ms overlap by 10240. A page that holds the position stays; otherwise the new
// start is a multiple of 10240: 25000 / 10240 gives 2, hence 20480.
TEST(WavePagingTest, PageForPosKeepsOrMovesThePage) {
  struct Row {
    const char *name;
    qint64 t;
    qint64 start;
    qint64 expected;
  } rows[] = {
      {"first page from nothing", 0, -1, 0},
      {"start of the media", 0, 0, 0},
      {"early on the first page", 5000, 0, 0},
      {"last ms of the first page", 20479, 0, 0},
      {"past the first page", 25000, 0, 20480},
      {"an overlapping page stays", 25000, 10240, 10240},
      {"back before a later page", 12000, 40960, 10240},
      {"ten hours in", 36000000, -1, 35993600},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PageForPos(row.t, row.start, 20480, 10240), row.expected);
  }
}

// 0.33 * 20480 gives 6758, while 0.5 and 0.01 run into the limits of 10 and 2 seconds.
TEST(WavePagingTest, OverlapAndResolution) {
  EXPECT_EQ(PageOverlapMs(0.33, 0, 10, 20480), 6758);
  EXPECT_EQ(PageOverlapMs(0.5, 0, 10, 20480), 10000);  // the maximum
  EXPECT_EQ(PageOverlapMs(0.01, 2, 10, 20480), 2000);  // the minimum
  EXPECT_EQ(PointsPerSecondFor(532, 20480), 25u);
  EXPECT_EQ(PointsPerSecondFor(1620, 20480), 78u);
  EXPECT_EQ(PointsPerSecondFor(15, 20480), 1u);
}

TEST(WavePagingTest, AmplitudeSliderToGain) {
  struct Row {
    int position;
    qint32 gain;
  } rows[] = {{1, 1},   {31, 31},  {32, 32},  {34, 32},  {36, 32},  {37, 33},  {68, 64}, {70, 68},
              {84, 96}, {85, 132}, {92, 160}, {93, 264}, {96, 288}, {97, 528}, {98, 544}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.position);
    EXPECT_EQ(AmplitudeGain(row.position), row.gain);
  }
}

// Forward lands 5 ms past the page, 20480 + 20480 + 5, unless the media ends first. The backward
// rows fit start - 20480 + 2 * overlap + 5, held at 0.
TEST(WavePagingTest, PageMoveTargets) {
  EXPECT_EQ(PageMoveTarget(true, 20480, 20480, 10240, 100000), 40965);
  EXPECT_EQ(PageMoveTarget(false, 20480, 20480, 10240, 100000), 20485);
  EXPECT_EQ(PageMoveTarget(false, 20480, 20480, 6758, 100000), 13521);
  EXPECT_EQ(PageMoveTarget(true, 90000, 20480, 10240, 100000), 100002);
  EXPECT_EQ(PageMoveTarget(false, 0, 20480, 6758, 100000), 0);
}

}  // namespace
