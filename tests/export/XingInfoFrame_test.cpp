/*
 * Checks the frame that XingInfoFrame::Make builds from generated MP3 streams. MpegFrame decodes
 * its header and locates the fields, be32At reads them, and ffprobe's packet lists of the stream
 * without and with the frame supply the expected numbers.
 */
#include "export/mpeg/XingInfoFrame.h"

#include "export/mpeg/MpegFrame.h"

#include "support/Mp3Fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Needs four bytes from `at` on. The quint8 cast stops a negative char from sign-extending over
// the bytes already gathered: 00 00 01 F4 gives 500.
quint32 be32At(const QByteArray &bytes, int at) {
  quint32 value = 0;
  for (int i = at; i < at + 4; ++i) value = value << 8 | quint8(bytes[i]);
  return value;
}

// The frame in front of LAME's frames reads back as the count and length of
// what follows, for mono and stereo, MPEG-1 and 2, at a rate too low to hold
// the fields in a frame of its own; ffprobe then tells the decoded length.
TEST(XingInfoFrame, CountsTheFramesInTheFirstFramesFormat) {
  struct Row {
    int rate;
    int channels;
    // 0 asks for a variable bit rate, which must be marked "Xing" instead of "Info".
    int kbps;
  } rows[] = {{44100, 2, 128}, {44100, 1, 32}, {22050, 1, 8}, {16000, 2, 0}};
  QTemporaryDir dir;
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message()
                 << row.rate << " Hz, " << row.channels << " ch, " << row.kbps << " kbit/s");
    Mp3Fixtures::Recipe recipe;
    recipe.rate = row.rate;
    recipe.channels = row.channels;
    recipe.kbps = row.kbps;
    QString error;
    const Mp3Fixtures::Mp3 mp3 = Mp3Fixtures::make(recipe, &error);
    ASSERT_FALSE(mp3.bytes.isEmpty()) << error.toStdString();
    const QByteArray frame = XingInfoFrame::Make(mp3.bytes);
    ASSERT_FALSE(frame.isEmpty());
    const QByteArray file = frame + mp3.bytes;
    const MpegFrame header = MpegFrame::Decode(reinterpret_cast<const uchar *>(frame.data()));
    EXPECT_EQ(header.FrameLength(), frame.size());
    const int at = header.VbrHeaderOffset();
    EXPECT_EQ(frame.mid(at, 4), row.kbps ? "Info" : "Xing");
    // The byte count takes in the new frame itself, while the frame count at +8 leaves it out.
    EXPECT_EQ(be32At(frame, at + 12), quint32(file.size()));
    const QString path = dir.filePath(QString("x%1.mp3").arg(row.rate));
    ASSERT_TRUE(Mp3Fixtures::save(path, mp3.bytes));
    // Probed before the next save, which writes the tagged stream to the same path.
    const Mp3Fixtures::Probe plain = Mp3Fixtures::probe(path);
    ASSERT_TRUE(Mp3Fixtures::save(path, file));
    const Mp3Fixtures::Probe tagged = Mp3Fixtures::probe(path);
    EXPECT_EQ(be32At(frame, at + 8), quint32(plain.packetPositions.size()));
    EXPECT_EQ(tagged.packetPositions.size(), plain.packetPositions.size()) << "not decoded";
    // 1152 / 44100 is about 26.1 ms a frame, 576 / 16000 is 36 ms.
    const double frameSeconds = (row.rate > 32000 ? 1152.0 : 576.0) / row.rate;
    EXPECT_NEAR(tagged.durationSeconds, plain.packetPositions.size() * frameSeconds, 0.001);
    EXPECT_TRUE(XingInfoFrame::Make(file).isEmpty()) << "never a second one";
  }
}

TEST(XingInfoFrame, NothingForBytesWithoutLayerThreeFrames) {
  EXPECT_TRUE(XingInfoFrame::Make({}).isEmpty());
  EXPECT_TRUE(XingInfoFrame::Make(QByteArray(5000, 'x')).isEmpty());
  // A valid header alone: it announces a frame of 417 bytes, of which four are there.
  EXPECT_TRUE(XingInfoFrame::Make(QByteArray::fromHex("fffb90c4")).isEmpty()) << "a cut frame";
}

}  // namespace
