#include "export/convert/StretchDecoding.h"

#include "platform/bass/BassByteSource.h"
#include "platform/bass/BassDecodeStream.h"

#include "support/MediaFixtures.h"
#include "support/Mp3Fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Mp3Fixtures::Recipe;
using Mp3Fixtures::VbrFrame;

constexpr quint32 kFlags = BASS_STREAM_DECODE | BASS_STREAM_PRESCAN;

// The file's sound read by one stream from its start.
QByteArray fromTheStart(const QString &path) {
  const std::unique_ptr<BassDecodeStream> stream =
      BassDecodeStream::open(BassByteSource::openFile(path), kFlags);
  if (!stream) return {};
  QByteArray pcm(stream->lengthFrames() * stream->bytesPerFrame(), '\0');
  std::lock_guard lock(stream->mutex());
  const qint64 frames =
      stream->readFrames(reinterpret_cast<qint16 *>(pcm.data()), stream->lengthFrames());
  pcm.resize(frames * stream->bytesPerFrame());
  return pcm;
}

}  // namespace

// MP3s whose frames lean on the bit reservoir, down to the lowest rates
// (where 511 bytes of it reach back over some twenty frames), decoded in
// stretches of a few seconds on several threads: the blocks hand over, in
// order, the sound one stream reads from the start, byte for byte.
TEST(StretchDecoding, StretchesHandOverTheSoundReadFromTheStart) {
  const struct Row {
    const char *name;
    Recipe recipe;
    int threads;
  } rows[] = {
      {"VBR stereo", {.channels = 2, .kbps = 0, .seconds = 10, .vbrFrame = VbrFrame::Lame}, 3},
      {"32 kbit/s mono", {.channels = 1, .kbps = 32, .seconds = 10}, 2},
      {"8 kbit/s at 22.05 kHz", {.rate = 22050, .channels = 1, .kbps = 8, .seconds = 10}, 4},
      {"16 kbit/s stereo at 16 kHz with CRC",
       {.rate = 16000, .channels = 2, .kbps = 16, .seconds = 10, .crc = true},
       3},
      {"8 kbit/s at 8 kHz", {.rate = 8000, .channels = 1, .kbps = 8, .seconds = 10}, 1},
  };
  QTemporaryDir dir;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QString error;
    const Mp3Fixtures::Mp3 mp3 = Mp3Fixtures::make(row.recipe, &error);
    ASSERT_FALSE(mp3.bytes.isEmpty()) << error.toStdString();
    const QString path = dir.filePath("piece.mp3");
    ASSERT_TRUE(Mp3Fixtures::save(path, mp3.bytes));
    const QByteArray whole = fromTheStart(path);
    ASSERT_GT(whole.size(), 0);
    // Blocks of 240 bytes: stretches of 48,000 bytes, 1.5 s at 8 kHz in one channel.
    constexpr qint64 kBlock = 240;
    StretchDecoding stretches;
    ASSERT_TRUE(stretches.Start(path, kBlock, row.threads));
    QByteArray handed;
    StretchDecoding::Block block;
    while (stretches.Next(&block)) {
      ASSERT_EQ(block.endByte, handed.size() + block.bytes);
      if (block.endByte < whole.size()) {
        ASSERT_EQ(block.bytes, kBlock);
      }
      handed.append(block.data, block.bytes);
    }
    EXPECT_TRUE(stretches.Whole());
    ASSERT_EQ(handed.size(), whole.size());
    EXPECT_TRUE(handed == whole);
  }
}
