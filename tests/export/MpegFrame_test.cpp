/*
 * Checks how a 4-byte MPEG audio header is judged and read. IsHeader decides from the raw bytes
 * whether they can start a frame, and Decode turns them into a record that gives the rates, the
 * frame length and the VBR header offset. The tests run literal headers against expected results,
 * and a record that was never decoded must answer with zeros.
 */
#include "export/mpeg/MpegFrame.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Header = std::array<uchar, 4>;

TEST(MpegFrameTest, HeaderTestRefusesWhatNoFrameCanCarry) {
  struct Row {
    const char *name;
    Header bytes;
    bool accepted;
  };
  // The refused rows keep their other fields legal, so only the named field can cause the refusal:
  // 0x90 holds bit-rate index 9 and sample-rate index 0, and 0x9C raises just the latter to 3.
  const Row rows[] = {
      {"MPEG-1 Layer III 128 kbit/s 44.1 kHz", {0xFF, 0xFB, 0x90, 0x64}, true},
      {"MPEG-2.5 Layer III 8 kbit/s 8 kHz", {0xFF, 0xE3, 0x18, 0xC4}, true},
      {"MPEG-1 Layer I with CRC", {0xFF, 0xFE, 0x10, 0x00}, true},
      {"no sync", {0xFE, 0xFB, 0x90, 0x64}, false},
      {"sync one bit short", {0xFF, 0xDF, 0x90, 0x64}, false},
      {"reserved version", {0xFF, 0xEB, 0x90, 0x64}, false},
      {"layer code 0", {0xFF, 0xF9, 0x90, 0x64}, false},
      {"free format", {0xFF, 0xFB, 0x00, 0x64}, false},
      {"bit-rate index 15", {0xFF, 0xFB, 0xF0, 0x64}, false},
      {"sample-rate index 3", {0xFF, 0xFB, 0x9C, 0x64}, false},
      {"reserved emphasis", {0xFF, 0xFB, 0x90, 0x66}, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MpegFrame::IsHeader(row.bytes.data()), row.accepted);
  }
}

TEST(MpegFrameTest, DecodesEveryField) {
  // MPEG-1 Layer III with CRC, 128 kbit/s, 44.1 kHz, padded, private; joint
  // stereo, extension 3, copyright, original, emphasis 1.
  const Header bytes{0xFF, 0xFA, 0x93, 0x7D};
  const MpegFrame frame = MpegFrame::Decode(bytes.data());
  EXPECT_EQ(frame.versionId, MpegVersion::k1);
  EXPECT_EQ(frame.layerId, MpegLayer::kIII);
  // The header bit is inverted: 0 means a CRC follows, so 0xFA with its lowest bit clear gives
  // true.
  EXPECT_TRUE(frame.protection);
  EXPECT_EQ(frame.BitRateKbps(), 128);
  EXPECT_EQ(frame.SampleRate(), 44100);
  EXPECT_TRUE(frame.padding);
  EXPECT_TRUE(frame.privateBit);
  EXPECT_EQ(frame.channelMode, 1);
  EXPECT_EQ(frame.modeExtension, 3);
  EXPECT_TRUE(frame.copyright);
  EXPECT_TRUE(frame.original);
  EXPECT_EQ(frame.emphasis, 1);
  EXPECT_EQ(Header({frame.header[0], frame.header[1], frame.header[2], frame.header[3]}), bytes);
}

TEST(MpegFrameTest, FrameLengthsAndVbrHeaderOffsets) {
  struct Row {
    const char *name;
    Header bytes;
    int length;
    int vbrOffset;
  };
  // MPEG-1 Layer III takes 144 x 128000 / 44100 = 417.96, cut to 417, plus one byte when padded;
  // MPEG-2 Layer III uses 72 in place of 144. The offset is the 4-byte header plus the side
  // information, 32 bytes for MPEG-1 stereo and 17 for mono.
  const Row rows[] = {
      {"MPEG-1 L3 128k 44.1k", {0xFF, 0xFB, 0x90, 0x00}, 417, 36},
      {"the same padded", {0xFF, 0xFB, 0x92, 0x00}, 418, 36},
      {"MPEG-1 L3 mono", {0xFF, 0xFB, 0x90, 0xC0}, 417, 21},
      {"MPEG-1 L3 320k 32k padded", {0xFF, 0xFB, 0xEA, 0x00}, 1441, 36},
      {"MPEG-1 L2 384k 32k padded: the longest", {0xFF, 0xFD, 0xEA, 0x00}, 1729, 36},
      {"MPEG-2 L3 32k 22.05k", {0xFF, 0xF3, 0x40, 0x00}, 104, 21},
      {"MPEG-2 L2 160k 16k", {0xFF, 0xF5, 0xE8, 0x00}, 1440, 21},
      {"MPEG-2.5 L3 8k 8k mono", {0xFF, 0xE3, 0x18, 0xC0}, 72, 13},
      // Layer I counts 4-byte slots: 12 x 32000 / 44100 = 8.7 slots, cut to 8.
      {"MPEG-1 L1 32k 44.1k", {0xFF, 0xFF, 0x10, 0x00}, 32, 36},
      {"MPEG-1 L1 448k 48k padded", {0xFF, 0xFF, 0xE6, 0x00}, 452, 36},
      // Layer I frames hold 384 samples in MPEG-2 as well.
      {"MPEG-2 L1 32k 22.05k", {0xFF, 0xF7, 0x10, 0x00}, 68, 21},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const MpegFrame frame = MpegFrame::Decode(row.bytes.data());
    EXPECT_EQ(frame.FrameLength(), row.length);
    EXPECT_EQ(frame.VbrHeaderOffset(), row.vbrOffset);
  }
}

TEST(MpegFrameTest, ResetRecordHasNoRates) {
  const MpegFrame reset;
  EXPECT_FALSE(reset.found);
  EXPECT_EQ(reset.SampleRate(), 0);
  EXPECT_EQ(reset.BitRateKbps(), 0);
  // The length is a division by the sample rate, so a rate of 0 needs its own answer.
  EXPECT_EQ(reset.FrameLength(), 0);
}

}  // namespace
