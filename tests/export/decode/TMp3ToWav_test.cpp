/*
 * Runs MP3 data from memory through the converter and compares the PCM and the 44-byte WAV header
 * with ffmpeg's decoding or with sizes worked out by hand. Each test hands an open device to
 * decode(), which collects the output, the header and the error text in one Decoded. The inputs
 * are a whole file, lengths that need rounding, a device that fails partway and a splice of stereo
 * and mono parts.
 */
#include "export/decode/TMp3ToWav_Stream_Main.h"

#include "support/AudioFixture.h"
#include "support/MediaFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

QByteArray readAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The data chunk's byte count sits at offset 40, so the header must hold at least 44 bytes.
quint32 dataSizeOf(const QByteArray &header) {
  return qFromLittleEndian<quint32>(header.constData() + 40);
}

// A device that fails every read after the first `good` bytes.
class FailingDevice : public QIODevice {
 public:
  FailingDevice(QByteArray bytes, qint64 good) : bytes_(std::move(bytes)), good_(good) {
    open(QIODevice::ReadOnly);
  }
  // Still reports the full length, so the failure comes as a read error in the middle and not as a
  // shorter file.
  qint64 size() const override { return bytes_.size(); }
  bool isSequential() const override { return false; }

 protected:
  qint64 readData(char *data, qint64 max) override {
    if (pos() >= good_) {
      setErrorString(QStringLiteral("the disk went away"));
      return -1;
    }
    // A read that crosses the limit is cut short, and only the next one fails: with good_ at
    // 40000, 16384 bytes asked for at 32768 give 7232.
    const qint64 n = std::min(max, std::min<qint64>(good_, bytes_.size()) - pos());
    std::copy_n(bytes_.constData() + pos(), n, data);
    return n;
  }
  qint64 writeData(const char *, qint64) override { return -1; }

 private:
  QByteArray bytes_;
  qint64 good_;
};

// The largest difference between two 16-bit sample streams over their common length.
int maxDifference(const QByteArray &a, const QByteArray &b) {
  // Stays 0 when either stream is empty, and a longer tail goes unseen, so callers have to check
  // the sizes as well.
  int worst = 0;
  for (qsizetype i = 0; i + 1 < std::min(a.size(), b.size()); i += 2)
    worst = std::max(worst, std::abs(qFromLittleEndian<qint16>(a.constData() + i) -
                                     qFromLittleEndian<qint16>(b.constData() + i)));
  return worst;
}

struct Decoded {
  QByteArray wav;
  QByteArray header;
  QString error;
};

Decoded decode(QIODevice *mp3, bool writeHeader) {
  QBuffer wav;
  wav.open(QIODevice::ReadWrite);
  TMp3ToWav_Stream_Main converter;
  converter.SetStreams(mp3, &wav);
  converter.Convert(writeHeader);
  // The header is asked for after Convert, when the size of the data is known.
  return {wav.data(), converter.GetWavHeader(), converter.ErrorText()};
}

TEST(TMp3ToWav, DecodesLikeFfmpegWithOrWithoutTheHeader) {
  const QString path = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr);
  const QByteArray reference = MediaFixtures::decodeWithFfmpeg(path);
  ASSERT_FALSE(reference.isEmpty());
  for (bool writeHeader : {true, false}) {
    SCOPED_TRACE(writeHeader);
    QBuffer mp3;
    mp3.setData(readAll(path));
    mp3.open(QIODevice::ReadOnly);
    const Decoded out = decode(&mp3, writeHeader);
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    ASSERT_EQ(out.header.size(), 44);
    EXPECT_TRUE(out.header.startsWith("RIFF"));
    EXPECT_EQ(qFromLittleEndian<quint32>(out.header.constData() + 24), 44100u);
    const QByteArray pcm = writeHeader ? out.wav.mid(44) : out.wav;
    if (writeHeader) {
      EXPECT_EQ(out.wav.left(44), out.header);
    }
    EXPECT_EQ(quint32(pcm.size()), dataSizeOf(out.header));
    // Equal sizes rule out extra or lost samples at either end, which the comparison over the
    // common length would miss.
    EXPECT_EQ(pcm.size(), reference.size());
    EXPECT_LE(maxDifference(pcm, reference), 1);
  }
}

TEST(TMp3ToWav, TheDataIsClippedOrPaddedToTheAnnouncedSize) {
  // The size announced is the decoded length rounded to hundredths of a second.
  struct Row {
    const char *seconds;
    qint64 announcedSamples;
  };
  // At 44100 Hz, 1.2342 s is about 54428 samples but is announced as 1.23 s, 54243, so the end is
  // clipped. 1.2378 s is about 54587 and is announced as 1.24 s, 54684, so the end is padded.
  const Row rows[] = {{"1.2342", 54243}, {"1.2378", 54684}};
  const QString tones = MediaFixtures::file(MediaFixtures::Media::TonesWav);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.seconds);
    const QString path = MakeAudioFile(QStringLiteral("tones-%1.mp3").arg(row.seconds),
                                       {"-i", tones, "-t", row.seconds, "-c:a", "libmp3lame"});
    ASSERT_FALSE(path.isEmpty());
    const QByteArray reference = MediaFixtures::decodeWithFfmpeg(path);
    QBuffer mp3;
    mp3.setData(readAll(path));
    mp3.open(QIODevice::ReadOnly);
    const Decoded out = decode(&mp3, true);
    // Four bytes for each sample time: two channels of 16 bits.
    const qint64 announced = row.announcedSamples * 4;
    EXPECT_EQ(dataSizeOf(out.header), quint32(announced));
    ASSERT_EQ(out.wav.size(), 44 + announced);
    const qint64 common = std::min<qint64>(announced, reference.size());
    EXPECT_LE(maxDifference(out.wav.mid(44, common), reference), 1);
    // What the decoding did not reach is silence.
    EXPECT_EQ(out.wav.mid(44 + common), QByteArray(announced - common, '\0'));
  }
}

TEST(TMp3ToWav, AReadErrorEndsTheInputAndIsReported) {
  const QString path = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr);
  FailingDevice mp3(readAll(path), 40000);
  const Decoded out = decode(&mp3, true);
  EXPECT_TRUE(out.error.startsWith("Read error")) << out.error.toStdString();
  EXPECT_TRUE(out.error.contains("the disk went away"));
  // What was read before the error is there, and the header tells its size.
  EXPECT_GT(out.wav.size(), 44 + 4 * 44100);
  // The limits are one and four seconds of 16-bit stereo at 44100 Hz; they only show that decoding
  // got well into the file and stopped early.
  EXPECT_LT(out.wav.size(), 44 + 4 * 44100 * 4);
  EXPECT_EQ(qint64(dataSizeOf(out.header)) + 44, out.wav.size());
}

TEST(TMp3ToWav, AStreamThatChangesChannelsMidwayDecodesWhole) {
  // Spliced MP3s switch between stereo and mono frames; each part must be
  // resampled as what it is, not as the first part was.
  const QString tones = MediaFixtures::file(MediaFixtures::Media::TonesWav);
  QByteArray spliced;
  for (const char *channels : {"2", "1", "2"}) {
    const QString part =
        MakeAudioFile(QStringLiteral("tones-1s-%1ch.mp3").arg(channels),
                      {"-i", tones, "-t", "1", "-ac", channels, "-c:a", "libmp3lame"});
    ASSERT_FALSE(part.isEmpty());
    spliced += readAll(part);
  }
  QBuffer mp3;
  mp3.setData(spliced);
  mp3.open(QIODevice::ReadOnly);
  const Decoded out = decode(&mp3, false);
  const qint64 stereoSecond = 4 * 44100;
  // No header was written, so the size is PCM alone. A mono second taken for stereo would come out
  // half as long, about 2.5 seconds in total, and miss the lower limit; the upper one leaves room
  // for encoder padding in the three parts.
  EXPECT_GT(out.wav.size(), 2.9 * stereoSecond);
  EXPECT_LT(out.wav.size(), 3.2 * stereoSecond);
}

}  // namespace
