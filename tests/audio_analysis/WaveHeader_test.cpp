/*
 * Checks that WAV headers survive reading and writing and that millisecond times become the right
 * subtitle and lyric texts. The header tests build bytes by hand or with WavHeaderBytes, parse
 * them from an in-memory buffer through one shared helper and compare the fields. The time tests
 * call the formatters directly and share nothing with the header tests.
 */
#include "audio_analysis/wave/WaveHeader.h"
#include "audio_analysis/wave/WaveTimeText.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray le32(quint32 v) {
  QByteArray b(4, '\0');
  qToLittleEndian<quint32>(v, b.data());
  return b;
}

QByteArray le16(quint16 v) {
  QByteArray b(2, '\0');
  qToLittleEndian<quint16>(v, b.data());
  return b;
}

// The read itself is expected to succeed even on empty or cut bytes; only IsValidWavHeader tells a
// bad header. dataPos receives the place where reading stopped.
TWavHeaderRec read(QByteArray bytes, qint64 *dataPos = nullptr) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  TWavHeaderRec header;
  EXPECT_TRUE(ReadWavHeader(buffer, header));
  if (dataPos) *dataPos = buffer.pos();
  return header;
}

}  // namespace

TEST(WaveHeader, ExtraSizeWordAndFactChunkBeforeData) {
  // The fmt size 18 is 16 bytes of PCM fields plus the two-byte extra size word. The data size 777
  // must come back as stated, though only three bytes follow.
  const QByteArray bytes = "RIFF" + le32(1000) + "WAVE" + "fmt " + le32(18) + le16(1) + le16(2) +
                           le32(22050) + le32(88200) + le16(4) + le16(16) + le16(0) + "fact" +
                           le32(4) + le32(12345) + "data" + le32(777) + "PCM";
  qint64 dataPos = 0;
  const TWavHeaderRec h = read(bytes, &dataPos);
  EXPECT_TRUE(IsValidWavHeader(h));
  EXPECT_EQ(h.Channels, 2);
  EXPECT_EQ(h.SampleRate, 22050u);
  EXPECT_EQ(h.BlockAlign, 4);
  EXPECT_EQ(h.DataSize, 777u);
  EXPECT_EQ(dataPos, bytes.size() - 3);
}

TEST(WaveHeader, WrittenHeaderReadsBack) {
  TWavHeaderRec h;
  InitPcmWavHeader(h);
  h.Channels = 1;
  h.SampleRate = 16000;
  h.ByteRate = 32000;
  h.BlockAlign = 2;
  h.BitsPerSample = 16;
  h.DataSize = 32000;
  // The 44 header bytes less the 8 of the RIFF tag and size, plus the data: 36 + 32000.
  h.RiffSize = 32036;
  const QByteArray bytes = WavHeaderBytes(h);
  ASSERT_EQ(bytes.size(), 44);
  const TWavHeaderRec back = read(bytes);
  EXPECT_TRUE(IsValidWavHeader(back));
  EXPECT_EQ(back.FormatTag, 1);
  EXPECT_EQ(back.FmtSize, 16u);
  EXPECT_EQ(back.SampleRate, 16000u);
  EXPECT_EQ(back.DataSize, 32000u);
  EXPECT_EQ(WavHeaderBytes(back), bytes);
}

TEST(WaveHeader, OnlyFourRightTagsMakeAValidHeader) {
  TWavHeaderRec h;
  InitPcmWavHeader(h);
  const QByteArray good = WavHeaderBytes(h);
  // In the 44-byte header the fmt size stands at offset 16 and the data tag at 36.
  struct Row {
    const char *name;
    QByteArray bytes;
    bool valid;
  } rows[] = {
      {"whole", good, true},
      {"cut in the fmt chunk", good.left(20), false},
      {"empty", QByteArray(), false},
      {"other chunk before data", QByteArray(good).replace(36, 4, "LIST"), false},
      {"fmt size 40 is read as 16", QByteArray(good).replace(16, 4, le32(40)), true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsValidWavHeader(read(row.bytes)), row.valid);
  }
}

TEST(WaveTimeText, SrtAndLrcTexts) {
  EXPECT_EQ(MsToSrtTimeText(3723004), "01:02:03,004");
  EXPECT_EQ(MsToSrtTimeText(360000000), "100:00:00,000");
  // A negative end leaves the start time alone, without the arrow.
  EXPECT_EQ(SrtTimeLine(0, -1), "00:00:00,000");
  EXPECT_EQ(SrtTimeLine(1500, 2000), "00:00:01,500 --> 00:00:02,000");
  // The last row is 65536 s, one more than 16 bits hold: 1092 x 60 + 16.
  struct Row {
    qint64 ms;
    const char *tag;
  } rows[] = {
      {61995, "01:01.99"},     // 99.5 rounds to 100, lowered to 99
      {61025, "01:01.02"},     // 2.5 rounds to even
      {61035, "01:01.04"},     // 3.5 rounds to even
      {61026, "01:01.03"},     //
      {6000000, "100:00.00"},  //
      {65536000, "1092:16.00"},
  };
  for (const Row &row : rows) EXPECT_EQ(LrcTimeTag(row.ms), row.tag) << row.ms;
}
