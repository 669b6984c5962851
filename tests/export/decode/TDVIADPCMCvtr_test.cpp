/*
 * Pins down how 4-bit ADPCM codes become 16-bit samples. A table feeds single codes to DecodeCode,
 * which returns the sample and updates the channel it is given; the block tests then hold
 * DecodeMono and DecodeStereo to the same arithmetic.
 */
#include "export/decode/TDVIADPCMCvtr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CodeRow {
  const char *name;
  qint16 predictor;
  quint8 index;
  quint8 code;
  qint16 sample;
  quint8 nextIndex;
};

TEST(TDVIADPCMCvtr, DecodesSingleCodes) {
  // For 0xF at index 8 the step is 16: 16/8 + 16/4 + 16/2 + 16 = 30, the top bit makes it
  // negative, so 11 - 30 = -19.
  const CodeRow rows[] = {
      // step 7: 7 / 8 truncates to 0, the index is clamped from -1.
      {"code 0x8 at index 0", 100, 0, 0x8, 100, 0},
      {"all magnitude bits at index 0", 0, 0, 0x7, 11, 8},
      {"negative at index 8", 11, 8, 0xF, -19, 16},
      {"small code lowers the index", 500, 30, 0x1, 500 + 130 / 8 + 130 / 4, 29},
      {"clamped at the top", 32767, 88, 0x7, 32767, 88},
      {"clamped at the bottom", -32768, 88, 0xF, -32768, 88},
      {"index out of range is read as 88", 0, 200, 0x4, 32767, 88},
  };
  for (const CodeRow &row : rows) {
    SCOPED_TRACE(row.name);
    TDVIADPCMCvtr::Channel channel{row.predictor, row.index};
    EXPECT_EQ(TDVIADPCMCvtr::DecodeCode(row.code, channel), row.sample);
    EXPECT_EQ(channel.Predictor, row.sample);
    EXPECT_EQ(channel.StepIndex, row.nextIndex);
  }
}

TEST(TDVIADPCMCvtr, MonoGivesTwoSamplesPerByteAfterThePredictor) {
  TDVIADPCMCvtr decoder;
  decoder.Left = {1000, 10};
  const quint8 codes[] = {0x70, 0x8F, 0x12};
  std::vector<qint16> samples(7, -1);
  // Goes in as a byte count and comes back as a sample count: 1 + 3 x 2 = 7.
  qint32 count = 3;
  decoder.DecodeMono(codes, samples.data(), count);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(samples[0], 1000);

  // The same codes one by one, high nibble first.
  TDVIADPCMCvtr::Channel expected{1000, 10};
  for (int i = 0; i < 6; ++i) {
    const quint8 code = i % 2 == 0 ? codes[i / 2] >> 4 : codes[i / 2] & 0x0F;
    EXPECT_EQ(samples[size_t(i) + 1], TDVIADPCMCvtr::DecodeCode(code, expected)) << i;
  }
  // The state carries over to the next block.
  EXPECT_EQ(decoder.Left.Predictor, expected.Predictor);
  EXPECT_EQ(decoder.Left.StepIndex, expected.StepIndex);
}

TEST(TDVIADPCMCvtr, StereoSplitsEachByteBetweenLeftAndRight) {
  TDVIADPCMCvtr decoder;
  decoder.Left = {-5, 0};
  decoder.Right = {7, 0};
  const quint8 codes[] = {0x70, 0x07};
  std::vector<qint16> samples(6, -1);
  decoder.DecodeStereo(codes, samples.data(), 2);
  // Left takes the high nibbles 7 and 0: -5 + 11 = 6, then 6 + 16/8 = 8. Right takes the low
  // nibbles 0 and 7: 7 + 0 = 7, then 7 + 11 = 18.
  EXPECT_EQ(samples, (std::vector<qint16>{-5, 7, 6, 7, 8, 18}));
  EXPECT_EQ(decoder.Left.StepIndex, 7);   // +8, then -1
  EXPECT_EQ(decoder.Right.StepIndex, 8);  // clamped at 0, then +8
}

}  // namespace
