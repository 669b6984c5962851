#include "export/mpeg/TAtl_Mp3SilFrameCreater.h"

#include "Mp3TestStreams.h"
#include "support/MediaFixtures.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Mp3Fixtures::Recipe;

QByteArray header(const MpegHeaderBytes &bytes) {
  // The explicit length keeps zero bytes such as a fourth byte of 0x00, at which a C string would
  // end.
  return QByteArray(reinterpret_cast<const char *>(bytes.data()), 4);
}

// Gives an empty array when the append reports failure, so the tables can state a refusal as {}.
QByteArray silentFrameOf(const QByteArray &source) {
  QBuffer in;
  in.setData(source);
  in.open(QIODevice::ReadOnly);
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  return AppendSilentMp3Frame(in, out) ? out.data() : QByteArray();
}

TEST(TAtl_Mp3SilFrameCreaterTest, SetBitRateTakesTheEqualOrNextLargerIndex) {
  struct Row {
    const char *name;
    int version;
    int layer;
    int kbps;
    int index;
  };
  // The index counts within the table of the version and layer: 32 kbit/s is index 1 in MPEG-1
  // Layer III but 4 in MPEG-2. A rate above the whole table, such as 500, ends at 14, the last
  // index a header may carry, as 15 is refused.
  const Row rows[] = {
      {"MPEG-1 L3 32", MpegVersion::k1, MpegLayer::kIII, 32, 1},
      {"MPEG-1 L3 33: next is 40", MpegVersion::k1, MpegLayer::kIII, 33, 2},
      {"MPEG-1 L3 320", MpegVersion::k1, MpegLayer::kIII, 320, 14},
      {"MPEG-1 L3 above all", MpegVersion::k1, MpegLayer::kIII, 500, 14},
      {"MPEG-1 L2 33: next is 48", MpegVersion::k1, MpegLayer::kII, 33, 2},
      {"MPEG-1 L1 32", MpegVersion::k1, MpegLayer::kI, 32, 1},
      {"MPEG-2 L3 32", MpegVersion::k2, MpegLayer::kIII, 32, 4},
      {"MPEG-2.5 L3 8", MpegVersion::k25, MpegLayer::kIII, 8, 1},
      {"MPEG-2 L1 150: next is 160", MpegVersion::k2, MpegLayer::kI, 150, 10},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TAtl_Mp3SilFrameCreater creator;
    creator.Template().versionId = row.version;
    creator.Template().layerId = row.layer;
    // Version and layer have to be in the template by now, since they choose the table that is
    // searched.
    creator.SetBitRate(row.kbps);
    EXPECT_EQ(creator.Template().bitrateIndex, row.index);
  }
}

TEST(TAtl_Mp3SilFrameCreaterTest, DefaultFrameIs128kMpeg1LayerIII) {
  TAtl_Mp3SilFrameCreater creator;
  creator.BuildHeader();
  creator.WriteFrame();
  creator.WriteFrame();
  // 128 kbit/s at 44.1 kHz gives 417 bytes: the header and 413 zeros.
  const QByteArray frame = header({0xFF, 0xFB, 0x90, 0x00}) + QByteArray(413, '\0');
  EXPECT_EQ(creator.Output(), frame + frame) << "each write appends a frame";
}

// The silent frame copies every header field of the source's first frame but
// the bit rate, which becomes 32 kbit/s.
TEST(TAtl_Mp3SilFrameCreaterTest, SilentFrameFollowsTheSourcesFirstFrame) {
  struct Row {
    const char *name;
    QByteArray source;
    QByteArray frame;
  };
  // Only the upper half of byte 2 may change: 0x93 becomes 0x13, index 9 to 1, with padding and
  // private bits kept. The length follows as 144 x 32000 / 44100 = 104 bytes, 100 of them after
  // the header, or 101 when padded. In MPEG-2 the index goes from 12 to 4 instead.
  const Row crafted[] = {
      {"MPEG-1 L3 44.1 kHz stereo unpadded", RepeatedFrame({0xFF, 0xFB, 0x90, 0x00}, 417, 40),
       header({0xFF, 0xFB, 0x10, 0x00}) + QByteArray(100, '\0')},
      {"MPEG-2 L3 22.05 kHz stereo", RepeatedFrame({0xFF, 0xF3, 0xC0, 0x00}, 417, 40),
       header({0xFF, 0xF3, 0x40, 0x00}) + QByteArray(100, '\0')},
      {"padded, private, joint stereo, copyright, original, emphasis",
       RepeatedFrame({0xFF, 0xFB, 0x93, 0x7D}, 418, 40),
       header({0xFF, 0xFB, 0x13, 0x7D}) + QByteArray(101, '\0')},
      {"with CRC: the CRC bytes are zero", RepeatedFrame({0xFF, 0xFA, 0x90, 0x00}, 417, 40),
       header({0xFF, 0xFA, 0x10, 0x00}) + QByteArray(100, '\0')},
      {"not MPEG audio: nothing", QByteArray(5000, 'x'), {}},
      {"too short to be valid: nothing", RepeatedFrame({0xFF, 0xFB, 0x90, 0x00}, 417, 3), {}},
  };
  for (const Row &row : crafted) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(silentFrameOf(row.source), row.frame);
  }
}

// LAME's streams in several formats: the silent frame has the source's
// sample rate, channel mode and CRC flag and the length 32 kbit/s gives, and
// FFmpeg agrees on that length and decodes a run of such frames to silence.
TEST(TAtl_Mp3SilFrameCreaterTest, SilentFramesOfLameStreamsDecodeToSilence) {
  struct Row {
    const char *name;
    Recipe recipe;
    quint8 byte1;        // version, layer, CRC
    quint8 rateBits;     // byte 2 without padding and private bits
    int unpaddedLength;  // at 32 kbit/s
  };
  const Row rows[] = {
      {"44.1 kHz joint stereo", {.mode = LameMode::JointStereo}, 0xFB, 0x10, 104},
      {"48 kHz mono with CRC", {.rate = 48000, .channels = 1, .crc = true}, 0xFA, 0x14, 96},
      {"22.05 kHz stereo (MPEG-2)", {.rate = 22050, .kbps = 64}, 0xF3, 0x40, 104},
      {"8 kHz mono (MPEG-2.5)", {.rate = 8000, .channels = 1, .kbps = 16}, 0xE3, 0x48, 288},
  };
  QTemporaryDir dir;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QString error;
    const Mp3Fixtures::Mp3 source = Mp3Fixtures::make(row.recipe, &error);
    ASSERT_FALSE(source.bytes.isEmpty()) << error.toStdString();
    const QByteArray frame = silentFrameOf(source.bytes);
    ASSERT_GE(frame.size(), 4);
    // The header is read at the very start of the bytes, so the recipe must put no tag before the
    // first frame.
    const quint8 sourceByte2 = quint8(source.bytes[2]);
    const bool padded = sourceByte2 & 2;
    EXPECT_EQ(quint8(frame[1]), row.byte1);
    // The two lowest bits, padding and private, come over from the source.
    EXPECT_EQ(quint8(frame[2]), row.rateBits | (sourceByte2 & 3));
    EXPECT_EQ(frame[3], source.bytes[3]);
    EXPECT_EQ(frame.size(), row.unpaddedLength + (padded ? 1 : 0));
    EXPECT_TRUE(std::all_of(frame.begin() + 4, frame.end(), [](char c) { return c == 0; }));

    constexpr int kRun = 40;
    // The loop variable is a reference into rows, so the pointer difference is the row's index and
    // each row gets its own file.
    const QString path = dir.filePath(QString("silence%1.mp3").arg(&row - rows));
    ASSERT_TRUE(Mp3Fixtures::save(path, frame.repeated(kRun)));
    const Mp3Fixtures::Probe probe = Mp3Fixtures::probe(path);
    ASSERT_TRUE(probe.ok);
    ASSERT_EQ(probe.packetPositions.size(), kRun);
    // The last of 40 packets starts at 39 frame lengths only if FFmpeg steps by the same length as
    // the frame has.
    EXPECT_EQ(probe.packetPositions.last(), (kRun - 1) * frame.size());
    const QByteArray pcm = MediaFixtures::decodeWithFfmpeg(path, row.recipe.rate, probe.channels);
    // Layer III holds 1152 samples in MPEG-1, whose rates start at 32 kHz, and 576 in the lower
    // versions.
    const int samplesPerFrame = row.recipe.rate >= 32000 ? 1152 : 576;
    // One frame fewer than written is accepted; the 2 is the bytes of a 16-bit sample.
    EXPECT_GE(pcm.size(), (kRun - 1) * samplesPerFrame * probe.channels * 2);
    EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [](char c) { return c == 0; }));
  }
}

// Layers I and II, which LAME does not write: FFmpeg finds frames of the
// lengths the reader computes (Layer I in 4-byte slots, 384 samples in every
// version) and decodes the silent frames to silence.
TEST(TAtl_Mp3SilFrameCreaterTest, SilentLayerIAndIIFramesDecodeToSilence) {
  struct Row {
    const char *name;
    int version;
    int layer;
    int rateIndex;
    int channelMode;
    int length;
  };
  const Row rows[] = {
      // 32 kbit/s leaves 224 bits for 256 bits of allocation: 64 kbit/s instead.
      {"MPEG-1 L1 44.1 kHz stereo", MpegVersion::k1, MpegLayer::kI, 0, 0, 68},
      {"MPEG-1 L1 44.1 kHz joint stereo", MpegVersion::k1, MpegLayer::kI, 0, 1, 32},
      {"MPEG-1 L2 44.1 kHz stereo", MpegVersion::k1, MpegLayer::kII, 0, 0, 104},
      {"MPEG-2 L1 22.05 kHz stereo", MpegVersion::k2, MpegLayer::kI, 0, 0, 68},
      {"MPEG-1 L2 48 kHz mono", MpegVersion::k1, MpegLayer::kII, 1, 3, 96},
  };
  QTemporaryDir dir;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TAtl_Mp3SilFrameCreater source;
    source.Template().versionId = row.version;
    source.Template().layerId = row.layer;
    source.Template().sampleRateIndex = row.rateIndex;
    source.Template().channelMode = row.channelMode;
    // A source at 128 kbit/s exposes a bit rate that was merely copied: Layer II at 44.1 kHz would
    // then give 417 bytes, not 104.
    source.SetBitRate(128);
    source.BuildHeader();
    for (int i = 0; i < 40; ++i) source.WriteFrame();
    const QByteArray frame = silentFrameOf(source.Output());
    ASSERT_EQ(frame.size(), row.length);

    const QString path = dir.filePath(QString("layer%1.mp3").arg(&row - rows));
    ASSERT_TRUE(Mp3Fixtures::save(path, frame.repeated(40)));
    const Mp3Fixtures::Probe probe = Mp3Fixtures::probe(path);
    ASSERT_TRUE(probe.ok);
    ASSERT_EQ(probe.packetPositions.size(), 40);
    EXPECT_EQ(probe.packetPositions.last(), 39 * row.length);
    const QByteArray pcm = MediaFixtures::decodeWithFfmpeg(path, probe.sampleRate, probe.channels);
    EXPECT_GE(pcm.size(), 39 * 384 * probe.channels * 2);
    EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [](char c) { return c == 0; })) << "silence";
  }
}

}  // namespace
