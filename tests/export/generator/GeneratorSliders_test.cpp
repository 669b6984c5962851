/*
 * Checks the generator's slider arithmetic by direct calls, with no window: table rows pair a
 * position with the value expected, SCOPED_TRACE names the failing row, and presets and frame
 * labels are spot-checked.
 */
#include "export/generator/GeneratorSliders.h"

#include <gtest/gtest.h>

namespace {

TEST(GeneratorSlidersTest, BandPassPositionsGiveHz) {
  struct Row {
    qint32 position;
    qint32 hz;
  } rows[] = {{318, 1500}, {412, 2000}, {10, 40}, {1999, 44100}, {2000, 44100}, {1, 10}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.position);
    EXPECT_EQ(BandPassHz(row.position), row.hz);
  }
}

TEST(GeneratorSlidersTest, ThresholdPositionsGivePercentAndLabel) {
  struct Row {
    qint32 position;
    qint32 percent;
    const char *label;
  } rows[] = {
      {0, 1, "0.01"},     {50, 50, "0.50"},   {100, 100, "  1"},   {105, 150, "  1"},
      {110, 200, "  2"},  {115, 300, "  3"},  {125, 600, "  6"},   {135, 1200, " 12"},
      {145, 2400, " 24"}, {150, 3200, " 32"}, {200, 10000, "100"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.position);
    EXPECT_EQ(ThresholdPercent(row.position), row.percent);
    // The percentage feeds the label, and from 100 up only whole multiples are shown: position 105
    // gives 150, which reads 1 padded to three characters.
    EXPECT_EQ(ThresholdLabel(ThresholdPercent(row.position)), QString::fromLatin1(row.label));
  }
}

TEST(GeneratorSlidersTest, PresetsAndFrameLabels) {
  EXPECT_EQ(ThresholdPresetOf(2).Threshold, 115);
  EXPECT_EQ(ThresholdPresetOf(3).Zcr, 140);
  EXPECT_EQ(PausePresetOf(0, 0).Gap, 240);
  EXPECT_EQ(PausePresetOf(2, 0).PauseLength, 4);
  // The learner's own gap is remembered; without one the ordinary gap stands in.
  EXPECT_EQ(PausePresetOf(3, 180).Gap, 180);
  EXPECT_EQ(PausePresetOf(3, 0).Gap, 240);
  // Each frame counts for 32 ms, so 90 frames make 2880 ms.
  EXPECT_EQ(FramesLabel(90), "2.88 secs ");
}

}  // namespace
