#include "export/mpeg/MpegReservoir.h"

#include "export/mpeg/TMpegAudio_Frame.h"

#include "support/MediaFixtures.h"
#include "support/Mp3Fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Mp3Fixtures::Recipe;
using Mp3Fixtures::VbrFrame;

constexpr int kFrameSamples = 1152;

class MpegReservoirTest : public ::testing::Test {
 protected:
  // 16-bit PCM of the bytes as ffmpeg decodes them.
  QByteArray decoded(const QByteArray &mp3, int channels) {
    const QString path = m_dir.filePath(QString("piece%1.mp3").arg(m_pieces++));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(mp3) != mp3.size()) return {};
    file.close();
    return MediaFixtures::decodeWithFfmpeg(path, 44100, channels);
  }

  QTemporaryDir m_dir;
  int m_pieces = 0;
};

// The largest difference of the samples from..to of a and b (each from its own start).
int largestDifference(const QByteArray &a, qsizetype aStart, const QByteArray &b, qsizetype bStart,
                      qsizetype count) {
  const auto *x = reinterpret_cast<const qint16 *>(a.constData());
  const auto *y = reinterpret_cast<const qint16 *>(b.constData());
  if ((aStart + count) * 2 > a.size() || (bStart + count) * 2 > b.size()) return INT_MAX;
  int largest = 0;
  for (qsizetype i = 0; i < count; ++i)
    largest = std::max(largest, std::abs(int(x[aStart + i]) - int(y[bStart + i])));
  return largest;
}

// Pieces cut at the frames where the tones start after their pauses (where
// the first loud frames lean hardest on the reservoir) and inside a tone:
// with the lead-in they decode as they do inside the whole stream, its frames
// decode to silence, and without it some piece does not.
TEST_F(MpegReservoirTest, PiecesDecodeAsInTheWholeStream) {
  const struct {
    const char *name;
    Recipe recipe;
  } rows[] = {
      {"VBR stereo", {.channels = 2, .kbps = 0, .seconds = 10, .vbrFrame = VbrFrame::Lame}},
      {"VBR mono", {.channels = 1, .kbps = 0, .seconds = 10, .vbrFrame = VbrFrame::Lame}},
      {"CBR 128 stereo", {.channels = 2, .kbps = 128, .seconds = 10, .vbrFrame = VbrFrame::Lame}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    QString error;
    const Mp3Fixtures::Mp3 mp3 = Mp3Fixtures::make(row.recipe, &error);
    ASSERT_FALSE(mp3.bytes.isEmpty()) << error.toStdString();
    QBuffer stream;
    stream.setData(mp3.bytes);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    TMpegAudio_Frame reader;
    ASSERT_TRUE(reader.ReadFromStream(stream));
    reader.BuildFrameIndex(stream);
    const QList<qint64> &frames = reader.FrameOffsets();
    ASSERT_GT(frames.size(), 300);
    const int channels = row.recipe.channels;
    // Never into the tag frame, nor for what is no frame.
    EXPECT_TRUE(ReservoirLeadIn(stream, frames[0]).isEmpty());
    EXPECT_TRUE(ReservoirLeadIn(stream, frames[1]).isEmpty());
    EXPECT_TRUE(ReservoirLeadIn(stream, frames[100] + 1).isEmpty());

    bool plainCopyFails = false;
    for (double seconds : {2.0, 4.0, 6.0, 8.0, 5.0}) {
      SCOPED_TRACE(seconds);
      const qsizetype k = qsizetype(seconds * 44100 / kFrameSamples) + 1;
      const QByteArray piece = mp3.bytes.mid(frames[k], frames[k + 6] - frames[k]);
      // The same frames with 12 before them, as they are in the stream.
      const QByteArray inStream =
          decoded(mp3.bytes.mid(frames[k - 12], frames[k + 6] - frames[k - 12]), channels);
      const QByteArray plain = decoded(piece, channels);
      const qsizetype frame = kFrameSamples * channels;
      // From the second frame on (the first overlaps, in both filter banks,
      // what stood before it: silence in place of the sound inside a tone), four frames.
      const qsizetype from = frame;
      // Found in the stream, or taken from the frames handed over before the piece.
      const QByteArray before = mp3.bytes.mid(frames[k - 12], frames[k] - frames[k - 12]);
      for (const QByteArray &lead :
           {ReservoirLeadIn(stream, frames[k]), SilencedReservoirTail(before)}) {
        const qsizetype leadStart = frames.indexOf(frames[k] - lead.size());
        ASSERT_GE(leadStart, 0) << "the lead-in starts at a frame";
        const qsizetype leadFrames = k - leadStart;
        const QByteArray withLead = decoded(lead + piece, channels);
        EXPECT_LE(largestDifference(inStream, 12 * frame + from, withLead,
                                    leadFrames * frame + from, 4 * frame),
                  1);
        EXPECT_EQ(largestDifference(withLead, 0, QByteArray(withLead.size(), '\0'), 0,
                                    leadFrames * frame),
                  0)
            << "the lead-in is silent";
        const QByteArray copy = lead + piece;
        EXPECT_EQ(SilentFramesAtStart(copy.constData(), copy.size()), leadFrames)
            << "its frames, and only they, read no data";
      }
      if (largestDifference(inStream, 12 * frame + from, plain, from, 4 * frame) > 1000)
        plainCopyFails = true;
    }
    if (row.recipe.kbps == 0) {
      EXPECT_TRUE(plainCopyFails) << "the pieces lean on the reservoir";
    }
  }
}

}  // namespace
