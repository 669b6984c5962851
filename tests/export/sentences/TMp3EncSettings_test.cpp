/*
 * Checks how a kbps value is matched to a row of the bitrate list and what the settings hand to
 * the encoder's config.
 */
#include "export/sentences/TMp3EncSettings.h"

#include "platform/lame/LameEncoder.h"

#include <gtest/gtest.h>

namespace {

// A value under the list, such as 20, falls back to its first row, 32; 319 stays at 256 until 320
// is reached.
TEST(TMp3EncSettings, ShowsTheLargestListedBitrateNotAbove) {
  const int rows[][2] = {{100, 96}, {20, 32}, {32, 32}, {128, 128}, {319, 256}, {999, 320}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row[0]);
    EXPECT_EQ(TMp3EncSettings::Bitrates()[TMp3EncSettings::ShownBitrateIndex(row[0])], row[1]);
  }
}

// 64 and 10 differ from the defaults, so the config must follow the edited copy; 10 tests the top
// of LAME's 0 to 9 scale.
TEST(TMp3EncSettings, DefaultsAndWhatTheEncoderGets) {
  const TMp3EncSettings settings = DefaultMp3Settings();
  EXPECT_EQ(settings.CbrKbps, 128);
  EXPECT_EQ(settings.VbrMinKbps, 128);
  EXPECT_EQ(settings.VbrMaxKbps, 320);
  EXPECT_EQ(settings.Quality, 5);
  EXPECT_FALSE(settings.Vbr);
  LameConfig config;
  TMp3EncSettings chosen = settings;
  chosen.CbrKbps = 64;
  chosen.Quality = 10;
  chosen.ApplyTo(config);
  EXPECT_EQ(config.bitrateKbps, 64);
  EXPECT_EQ(config.quality, 9) << "the slider's 1 to 10 less one";
  EXPECT_FALSE(config.vbr) << "the sentence exports write constant bit rate";
}

}  // namespace
