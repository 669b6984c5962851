/*
 * Encodes real decoded audio through LameEncoder and judges the MP3 by decoding it again with
 * ffmpeg. The usual path is tones() for PCM, beInitStream() with a config, encodeAll() for the
 * chunks and the final flush, then write() to put the bytes in a temporary file that a decoder can
 * read. Lengths and sample counts are compared rather than exact samples, since MP3 is lossy.
 * Other tests pin the order of calls: chunks and flushes are refused unless a stream is open.
 */
#include "platform/lame/LameEncoder.h"

#include "support/MediaFixtures.h"
#include "support/Mp3Fixtures.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr double kSeconds = 2.0;

// 2 s of the tones at a rate and channel count, as 16-bit samples.
QByteArray tones(int rate, int channels) {
  // The decoder converts to the requested rate and channel count, so the encoder gets PCM that
  // already matches its input settings.
  const QByteArray pcm = MediaFixtures::decodeWithFfmpeg(
      MediaFixtures::file(MediaFixtures::Media::TonesWav), rate, channels);
  // Bytes are frames times channels times two: at 44100 Hz stereo, 2.0 * 44100 * 2 * 2 = 352800.
  // The frame count is made whole before multiplying, so the cut never splits a sample or a
  // channel pair. A shorter input is returned as it is.
  return pcm.left(qsizetype(kSeconds * rate) * channels * 2);
}

// Feeds the PCM chunk by chunk, as the writers do, then flushes.
bool encodeAll(LameEncoder &encoder, const QByteArray &pcm, QByteArray *mp3) {
  const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
  // Counts 16-bit values over all channels, the same unit that samplesPerChunk() and
  // beEncodeChunk() use.
  const qsizetype total = pcm.size() / 2;
  // The encoder must be open here: before that the chunk size is 0 and the loop below would not
  // advance.
  const int chunk = encoder.samplesPerChunk();
  for (qsizetype at = 0; at < total; at += chunk) {
    // The last chunk is usually shorter than the rest, so its count is what remains rather than
    // the full chunk.
    if (!encoder.beEncodeChunk(samples + at, int(std::min<qsizetype>(chunk, total - at)), mp3)) {
      return false;
    }
  }
  // The flush appends what the encoder still holds; without it the end of the audio would be lost.
  return encoder.beDeinitStream(mp3);
}

class LameEncoderTest : public ::testing::Test {
 protected:
  // Returns the path of the saved file, or an empty string if saving failed, so a failed write
  // shows up when the path is used.
  QString write(const QString &name, const QByteArray &bytes) {
    const QString path = dir_.filePath(name);
    return Mp3Fixtures::save(path, bytes) ? path : QString();
  }

  // Each test gets its own directory, which is deleted with the fixture, so equal file names in
  // different tests cannot collide.
  QTemporaryDir dir_;
};

// The MP3 lasts as long as its PCM at whatever rate LAME was told to write:
// PCM taken at one rate and written at another is resampled, not sped up.
TEST_F(LameEncoderTest, EncodesAtTheOutputRateForTheInputsLength) {
  struct Row {
    const char *name;
    int inputRate;
    int outputRate;  // 0: the input rate
    int channels;
    bool vbr;
    int kbps;
    bool crc;
  };
  const Row rows[] = {
      {"44.1 kHz stereo, one rate", 44100, 0, 2, false, 128, false},
      {"22.05 kHz mono speech up to 44.1 kHz", 22050, 44100, 1, false, 64, false},
      {"44.1 kHz down to 22.05 kHz, VBR", 44100, 22050, 2, true, 32, false},
      {"48 kHz with CRC", 48000, 0, 2, false, 96, true},
      {"16 kHz down to MPEG-2.5 8 kHz", 16000, 8000, 1, false, 16, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QByteArray pcm = tones(row.inputRate, row.channels);
    ASSERT_FALSE(pcm.isEmpty()) << "ffmpeg could not decode the tones";
    LameConfig config;
    config.inputRate = row.inputRate;
    config.outputRate = row.outputRate;
    config.channels = row.channels;
    config.vbr = row.vbr;
    config.bitrateKbps = row.kbps;
    config.crc = row.crc;
    LameEncoder encoder;
    QString error;
    ASSERT_TRUE(encoder.beInitStream(config, &error)) << error.toStdString();
    QByteArray mp3;
    ASSERT_TRUE(encodeAll(encoder, pcm, &mp3));

    ASSERT_GE(mp3.size(), 4);
    // An MPEG audio frame starts with eleven set bits, so its first byte is 0xFF.
    EXPECT_EQ(quint8(mp3[0]), 0xFF);
    // The bit is inverted in the header: 0 means that a CRC follows, 1 means that there is none.
    EXPECT_EQ(quint8(mp3[1]) & 1, row.crc ? 0 : 1) << "protection bit";
    const int rate = row.outputRate > 0 ? row.outputRate : row.inputRate;
    // The row's index in the table serves as the file name, giving 0.mp3, 1.mp3 and so on.
    const QString path = write(QString("%1.mp3").arg(&row - rows), mp3);
    const Mp3Fixtures::Probe probe = Mp3Fixtures::probe(path);
    ASSERT_TRUE(probe.ok);
    EXPECT_EQ(probe.sampleRate, rate);
    EXPECT_EQ(probe.channels, row.channels);
    // Without a tag frame the decoder keeps LAME's delay and padding: up to
    // three frames (1152 samples at 32 kHz and up, 576 below) more.
    const double frameSeconds = (rate >= 32000 ? 1152.0 : 576.0) / rate;
    // Decoded bytes divided by two bytes per sample, the channels and the rate give seconds: 32000
    // bytes at 8 kHz mono are 2.0 s.
    const double decodedSeconds =
        double(MediaFixtures::decodeWithFfmpeg(path, rate, row.channels).size()) /
        (2.0 * row.channels * rate);
    EXPECT_GE(decodedSeconds, kSeconds);
    // At 8 kHz the slack is 3 * 576 / 8000 = 0.216 s, at 44.1 kHz about 0.078 s. Audio that was
    // sped up or slowed down by a missing resample would fall far outside these bounds.
    EXPECT_LE(decodedSeconds, kSeconds + 3 * frameSeconds);
  }
}

TEST_F(LameEncoderTest, ChunkIsOneOutputFrameOfAllChannels) {
  struct Row {
    const char *name;
    int inputRate;
    int outputRate;
    int channels;
    // Frame length times channels: 1152 * 2 = 2304 for MPEG-1 stereo. The resampled row gives 576
    // * 2 = 1152, as the frame length follows the output rate of 16 kHz and is not scaled up to
    // the input rate.
    int samples;
  };
  const Row rows[] = {
      {"MPEG-1 stereo", 44100, 0, 2, 2304},
      {"MPEG-2 mono", 22050, 0, 1, 576},
      {"resampled to MPEG-2", 44100, 16000, 2, 1152},
  };
  // One encoder serves all rows, so this also requires beInitStream() to work on an encoder that
  // is already open and to update the chunk size.
  LameEncoder encoder;
  EXPECT_EQ(encoder.samplesPerChunk(), 0) << "before a stream is open";
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    LameConfig config;
    config.inputRate = row.inputRate;
    config.outputRate = row.outputRate;
    config.channels = row.channels;
    config.bitrateKbps = 32;
    ASSERT_TRUE(encoder.beInitStream(config));
    EXPECT_EQ(encoder.samplesPerChunk(), row.samples);
  }
}

TEST_F(LameEncoderTest, RefusesSettingsLameCannotWrite) {
  struct Row {
    const char *name;
    int outputRate;
    int channels;
  };
  const Row rows[] = {
      {"three channels", 0, 3},
      {"96 kHz is no MPEG rate", 96000, 2},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    LameConfig config;
    config.inputRate = 96000;
    config.outputRate = row.outputRate;
    config.channels = row.channels;
    LameEncoder encoder;
    QString error;
    // A refusal has to leave both a message for the caller and an encoder that is still closed.
    EXPECT_FALSE(encoder.beInitStream(config, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(encoder.isOpen());
  }
}

TEST_F(LameEncoderTest, ChunksOnlyBetweenInitAndDeinit) {
  // Four values are two stereo pairs, the default config being stereo; three would leave a pair
  // incomplete.
  const qint16 samples[4] = {};
  QByteArray mp3;
  LameEncoder encoder;
  EXPECT_FALSE(encoder.beEncodeChunk(samples, 4, &mp3)) << "not open";
  EXPECT_FALSE(encoder.beDeinitStream(&mp3)) << "not open";
  ASSERT_TRUE(encoder.beInitStream(LameConfig()));
  EXPECT_FALSE(encoder.beEncodeChunk(samples, 3, &mp3)) << "half a stereo sample";
  EXPECT_TRUE(encoder.beEncodeChunk(samples, 4, &mp3));
  EXPECT_TRUE(encoder.beDeinitStream(&mp3));
  EXPECT_FALSE(encoder.beEncodeChunk(samples, 4, &mp3)) << "after deinit";
  EXPECT_FALSE(encoder.beDeinitStream(&mp3)) << "flushed twice";
  encoder.beCloseStream();
  EXPECT_FALSE(encoder.isOpen());
  EXPECT_TRUE(encoder.beInitStream(LameConfig())) << "a closed encoder opens again";
}

// LAME's first frame, filled at deinit, carries the frame count, the encoder
// delay and the padding, so a decoder trims the stream to exactly its PCM.
TEST_F(LameEncoderTest, TagFrameFillsTheFirstFrame) {
  struct Row {
    const char *name;
    bool vbr;
    const char *kind;
  };
  const Row rows[] = {{"constant", false, "Info"}, {"variable", true, "Xing"}};
  const QByteArray pcm = tones(44100, 2);
  ASSERT_FALSE(pcm.isEmpty());
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    LameConfig config;
    config.vbr = row.vbr;
    config.writeVbrHeader = true;
    LameEncoder encoder;
    ASSERT_TRUE(encoder.beInitStream(config));
    QByteArray mp3;
    ASSERT_TRUE(encodeAll(encoder, pcm, &mp3));
    const QByteArray tag = encoder.vbrHeaderFrame();
    ASSERT_GT(tag.size(), 156);
    EXPECT_TRUE(tag.contains(row.kind));
    EXPECT_TRUE(tag.contains("LAME"));
    // LAME kept room for a frame of the same rate fields (its mode extension may differ).
    EXPECT_EQ(mp3.left(3), tag.left(3));
    // The tag overwrites exactly the bytes of the first frame, so the audio frames behind it keep
    // their places.
    mp3.replace(0, tag.size(), tag);
    const QString path = write(QString(row.kind) + ".mp3", mp3);
    // Equality, not a lower bound: with the tag in place the decoder can drop the delay and
    // padding that other tests have to allow for.
    EXPECT_EQ(MediaFixtures::decodeWithFfmpeg(path).size(), pcm.size());
  }
  LameEncoder plain;
  ASSERT_TRUE(plain.beInitStream(LameConfig()));
  QByteArray mp3;
  ASSERT_TRUE(encodeAll(plain, pcm, &mp3));
  EXPECT_TRUE(plain.vbrHeaderFrame().isEmpty()) << "not asked for";
}

// A section flush leaves nothing of the section for the next one, and the next
// section decodes on its own: tones, then silence, each flushed as a section.
TEST_F(LameEncoderTest, SectionFlushKeepsEachSectionsAudioInItsOwnBytes) {
  const QByteArray pcm = tones(44100, 2);
  ASSERT_FALSE(pcm.isEmpty());
  const QByteArray silence(pcm.size(), '\0');
  for (bool vbr : {false, true}) {
    SCOPED_TRACE(vbr ? "variable" : "constant");
    LameConfig config;
    config.vbr = vbr;
    LameEncoder encoder;
    ASSERT_TRUE(encoder.beInitStream(config));
    QByteArray loud;
    QByteArray quiet;
    const auto *toneSamples = reinterpret_cast<const qint16 *>(pcm.constData());
    // The whole of the tones goes in as one call, far more than samplesPerChunk(), so that size is
    // not an upper limit.
    ASSERT_TRUE(encoder.beEncodeChunk(toneSamples, int(pcm.size() / 2), &loud));
    ASSERT_TRUE(encoder.beFlushSection(&loud));
    const auto *zeros = reinterpret_cast<const qint16 *>(silence.constData());
    ASSERT_TRUE(encoder.beEncodeChunk(zeros, int(silence.size() / 2), &quiet));
    ASSERT_TRUE(encoder.beFlushSection(&quiet));
    ASSERT_TRUE(encoder.beDeinitStream(&quiet));

    const QByteArray loudPcm = MediaFixtures::decodeWithFfmpeg(write("loud.mp3", loud), 44100, 2);
    EXPECT_GE(loudPcm.size(), pcm.size()) << "the whole of the tones";
    const QByteArray quietPcm =
        MediaFixtures::decodeWithFfmpeg(write("quiet.mp3", quiet), 44100, 2);
    // MP3 frames can borrow space from earlier frames. If the first quiet frames pointed back into
    // the loud bytes, this separate file would decode short.
    EXPECT_GE(quietPcm.size(), silence.size()) << "decodes without the bytes before it";
    // The loudest decoded value is searched for instead of demanding zeros, because lossy coding
    // may leave faint noise; 64 is tiny against the 16-bit peak of 32767.
    int peak = 0;
    const auto *decoded = reinterpret_cast<const qint16 *>(quietPcm.constData());
    for (qsizetype i = 0; i < quietPcm.size() / 2; ++i) peak = std::max(peak, std::abs(decoded[i]));
    EXPECT_LT(peak, 64) << "none of the tones' tail";
  }
  LameEncoder closed;
  QByteArray mp3;
  EXPECT_FALSE(closed.beFlushSection(&mp3));
}

TEST_F(LameEncoderTest, VersionIsLames) {
  // Only the start is anchored, so text after the major and minor numbers is accepted.
  EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d+)").match(LameEncoder::beVersion()).hasMatch())
      << LameEncoder::beVersion().toStdString();
}

}  // namespace
