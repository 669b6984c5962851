/*
 * Takes the sound out of Flash movies built by SwfBuilder and checks its length, content and
 * timing, mostly against ffmpeg's decoding of the same bytes. extract() is the common path: it
 * gathers what the frame callback delivers and reads the format from the WAV header. The silent
 * movies fix the byte counts of the movie clock exactly; the others cover the three sound formats,
 * both tag headers, damaged input and stopping early.
 */
#include "export/flash/TSwfSndStreamH.h"
#include "export/flash/TExtractFlashMp3.h"

#include "export/flash/SwfBuilder.h"
#include "support/MediaFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdlib>

using SwfBuilder::Sound;

namespace {

struct Extracted {
  QByteArray pcm;
  QList<qint64> ends;  // output bytes after each report
  QList<int> frames;   // the frame number of each report
  int rate = 0;
  int channels = 0;
  int blockAlign = 0;
};

Extracted extract(const QByteArray &movie, int abortAfterReports = -1) {
  TExtractFlashMp3 extractor;
  Extracted out;
  // The callback has to be in place before Extract, since the reports are the only way the sound
  // gets out. It holds references to out and extractor, which both live until the extraction ends.
  extractor.Stream().SetFrameCallback([&](int frame, const char *pcm, qint64 bytes) {
    out.pcm.append(pcm, bytes);
    out.ends.append(out.pcm.size());
    out.frames.append(frame);
    // The size is never -1, so the default lets the extraction run to its end.
    if (out.frames.size() == abortAfterReports) extractor.Abort();
  });
  extractor.PrepareBytes(movie, true);
  // The header is read between PrepareBytes and Extract: the format comes from parsing the movie,
  // not from decoding its sound.
  const QByteArray header = extractor.GetWavHeader();
  out.channels = quint8(header.at(22));
  out.rate = qFromLittleEndian<quint32>(header.constData() + 24);
  out.blockAlign = quint8(header.at(32));
  extractor.Extract();
  return out;
}

QByteArray silentFramesMovie(int frames, quint8 rateInteger, quint8 rateFraction) {
  // PCM, 22050 Hz, 16-bit mono, with 1837 samples a frame (22050 / 12). No sound block follows, so
  // the output is silence whose length comes from the movie clock alone.
  QByteArray tags = SwfBuilder::Tag(18, SwfBuilder::SoundStreamHead(3, 2, true, false, 1837));
  for (int f = 0; f < frames; ++f) tags += SwfBuilder::Tag(1, {});
  return SwfBuilder::Movie(tags, rateInteger, rateFraction, quint16(frames), false);
}

// What ffmpeg decodes from the movie, at its own rate and channel count.
QByteArray ffmpegDecode(const QByteArray &movie, int rate, int channels) {
  QTemporaryDir dir;
  const QString path = dir.filePath("movie.swf");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(movie) != movie.size()) return {};
  // Closed before ffmpeg opens it, so that buffered bytes are on disk. The directory goes away
  // when this function returns, after the decoding.
  file.close();
  return MediaFixtures::decodeWithFfmpeg(path, rate, channels);
}

int maxDifference(const QByteArray &a, const QByteArray &b) {
  const auto *x = reinterpret_cast<const qint16 *>(a.constData());
  const auto *y = reinterpret_cast<const qint16 *>(b.constData());
  int worst = 0;
  // Compares the common length only and gives 0 when one side is empty, so sizes need their own
  // check. The samples are widened to int, as the difference of two 16-bit values may not fit in
  // 16 bits.
  for (qsizetype i = 0; i < std::min(a.size(), b.size()) / 2; ++i)
    worst = std::max(worst, std::abs(int(x[i]) - int(y[i])));
  return worst;
}

TEST(TSwfSndStreamH, FitsEachFrameToTheMovieClock) {
  // 12 frames a second, 22050 Hz mono 16-bit: trunc(trunc((i + 1) x 1000 / 12) x 44100 / 1000)
  // bytes, rounded down to whole samples.
  const Extracted twelve = extract(silentFramesMovie(4, 12, 0));
  // The frames end at 83, 166, 250 and 333 ms. 250 ms is 11025 bytes, half a sample too many,
  // hence 11024; 333 ms is 14685, hence 14684.
  EXPECT_EQ(twelve.ends, (QList<qint64>{3660, 7320, 11024, 14684}));
  EXPECT_EQ(twelve.frames, (QList<int>{1, 2, 3, 4}));
  EXPECT_EQ(twelve.pcm, QByteArray(14684, 0));
  // 12.5 frames a second: frames x 256 x 1000 / (12 x 256 + 128) ms.
  const Extracted half = extract(silentFramesMovie(2, 12, 128));
  // 12 x 256 + 128 = 3200, and 256000 / 3200 = 80 ms a frame.
  EXPECT_EQ(half.ends, (QList<qint64>{80 * 44100 / 1000, 160 * 44100 / 1000}));
}

TEST(TSwfSndStreamH, GroupsMp3RunsAroundEmptyFrames) {
  struct Row {
    const char *name;
    QList<bool> hasData;
    int first;
    QList<QList<int>> runs;
  };
  // The runs hold frame indexes and leave out the first sound frame. A single empty frame stays
  // inside its run; two in a row end it and belong to no run.
  const Row rows[] = {
      {"all frames with data", {true, true, true, true}, 0, {{1, 2, 3}}},
      {"one empty frame stays in the run", {true, true, false, true, true}, 0, {{1, 2, 3, 4}}},
      {"two empty frames split the run", {true, true, false, false, true, true}, 0, {{1}, {4, 5}}},
      {"an empty last frame joins its run", {true, true, true, false}, 0, {{1, 2, 3}}},
      {"sound starts late", {false, false, true, true, true}, 2, {{3, 4}}},
      {"nothing after the first frame", {true, false, false}, 0, {}},
      {"a single empty frame after the first", {true, false, true}, 0, {{1, 2}}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TSwfSndStreamH::GroupRuns(row.hasData, row.first), row.runs);
  }
}

TEST(TSwfSndStreamH, PcmAndAdpcmDecodeLikeFfmpeg) {
  // 25 frames a second of 441 samples keep ADPCM blocks free of spare bits.
  struct Row {
    const char *name;
    Sound sound;
    int channels;
    int maxDifference;
  };
  const Row rows[] = {
      {"PCM", Sound::PcmLittle, 1, 0},
      {"PCM stereo", Sound::PcmLittle, 2, 0},
      {"ADPCM", Sound::Adpcm, 1, 1},
      {"ADPCM stereo", Sound::Adpcm, 2, 1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // 441 mono samples take 2 + 22 + 440 x 4 = 1784 bits, exactly 223 bytes. Stereo leaves 2 bits
    // over, too few to be read as another 4-bit code.
    const QByteArray movie = SwfBuilder::ToneMovie(row.sound, 11025, row.channels, 3.0, 25, false);
    const Extracted ours = extract(movie);
    const QByteArray reference = ffmpegDecode(movie, 11025, row.channels);
    ASSERT_FALSE(reference.isEmpty());
    // Checked against the source length too, so an error shared with ffmpeg would still show.
    EXPECT_EQ(ours.pcm.size(), 3 * 11025 * 2 * row.channels);
    EXPECT_EQ(ours.pcm.size(), reference.size());
    EXPECT_LE(maxDifference(ours.pcm, reference), row.maxDifference);
  }
}

TEST(TSwfSndStreamH, LastsAsLongAsFfmpegDecodesIt) {
  struct Row {
    const char *name;
    Sound sound;
    int rate;
    int channels;
  };
  const Row rows[] = {
      {"MP3 22050 mono", Sound::Mp3, 22050, 1},
      {"MP3 44100 stereo", Sound::Mp3, 44100, 2},
      {"ADPCM 22050 mono", Sound::Adpcm, 22050, 1},
      {"PCM 44100 stereo", Sound::PcmLittle, 44100, 2},
  };
  constexpr int kFps = 12;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QString error;
    const QByteArray movie =
        SwfBuilder::ToneMovie(row.sound, row.rate, row.channels, 6.0, kFps, false, &error);
    ASSERT_FALSE(movie.isEmpty()) << error.toStdString();
    const Extracted ours = extract(movie);
    EXPECT_EQ(ours.rate, row.rate);
    EXPECT_EQ(ours.channels, row.channels);
    const QByteArray reference = ffmpegDecode(movie, row.rate, row.channels);
    ASSERT_FALSE(reference.isEmpty());
    // One movie frame of sound, the most the two lengths may differ: 22050 x 2 / 12 = 3675 bytes
    // for the mono rows.
    const qint64 frameBytes = qint64(row.rate) * 2 * row.channels / kFps;
    EXPECT_LE(std::abs(ours.pcm.size() - reference.size()), frameBytes);
    // ffmpeg loses the end of compressed movies; ours reads them whole, the same.
    const QByteArray compressed =
        SwfBuilder::ToneMovie(row.sound, row.rate, row.channels, 6.0, kFps, true, &error);
    // Compression only changes how the movie is stored, so the sound must match byte for byte.
    EXPECT_EQ(extract(compressed).pcm, ours.pcm);
  }
}

TEST(TSwfSndStreamH, Mp3SoundKeepsItsPlaceOnTheMovieClock) {
  QString error;
  const QByteArray pcm = SwfBuilder::TonePcm(22050, 1, 6.0);
  const QByteArray movie =
      SwfBuilder::SoundMovie(Sound::Mp3, pcm, 22050, 1, 12, SwfBuilder::Options(), &error);
  ASSERT_FALSE(movie.isEmpty()) << error.toStdString();
  const Extracted ours = extract(movie);
  // Reported once per chunk of 12 frames, after the first sound frame alone.
  EXPECT_EQ(ours.frames.first(), 1);
  // A report carries the number of the last frame in its chunk: 1, then 1 + 12 = 13.
  EXPECT_EQ(ours.frames.at(1), 13);
  // A stretch from the middle lies where ffmpeg's decoding has it, give or
  // take the decoder's delay (at most one movie frame).
  const QByteArray reference = ffmpegDecode(movie, 22050, 1);
  // Counted in samples, hence the doubling for bytes below. Three seconds in, the tone is sounding
  // (3 mod 2 is under 1.5), so the stretch isn't silence, which would match in many places.
  const qsizetype at = 3 * 22050;
  const QByteArray stretch = ours.pcm.mid(at * 2, 2000 * 2);
  const long found =
      MediaFixtures::locateIn(reference, stretch, 1, at - 22050 / 12, at + 22050 / 12);
  EXPECT_GE(found, 0);
}

TEST(TSwfSndStreamH, ShortAndLongTagHeadersReadTheSameSound) {
  // 27 samples of 16-bit mono a frame: 54-byte blocks, stored with the short
  // tag header unless asked otherwise.
  const QByteArray pcm = SwfBuilder::TonePcm(5512, 1, 1.0);
  SwfBuilder::Options shortTags, longTags;
  longTags.longTags = true;
  const QByteArray a = SwfBuilder::SoundMovie(Sound::PcmLittle, pcm, 5512, 1, 200, shortTags);
  const QByteArray b = SwfBuilder::SoundMovie(Sound::PcmLittle, pcm, 5512, 1, 200, longTags);
  // Shows that the option took effect; otherwise the same movie would be compared with itself.
  ASSERT_LT(a.size(), b.size());
  const Extracted fromShort = extract(a);
  EXPECT_EQ(fromShort.pcm, extract(b).pcm);
  // Two empty results would also be equal, so the start is held against the source samples.
  EXPECT_EQ(fromShort.pcm.left(1000), pcm.left(1000));
}

TEST(TSwfSndStreamH, AdpcmWithOtherCodeSizesIsFittedSilence) {
  const QByteArray pcm = SwfBuilder::TonePcm(11025, 1, 1.0);
  SwfBuilder::Options options;
  // Only the code-size field changes, since the block still holds 4-bit codes. The result must be
  // silence of the right length, one second or 22050 bytes, and not noise from misread codes.
  options.adpcmCodeBits = 3;
  const Extracted out = extract(SwfBuilder::SoundMovie(Sound::Adpcm, pcm, 11025, 1, 25, options));
  EXPECT_EQ(out.pcm, QByteArray(11025 * 2, '\0'));
}

TEST(TSwfSndStreamH, DamagedMoviesGiveWhatTheyHold) {
  const QByteArray pcm = SwfBuilder::TonePcm(11025, 1, 2.0);
  SwfBuilder::Options lying;
  lying.frameCount = 60000;  // far more frames than the movie holds
  const Extracted claimed = extract(SwfBuilder::SoundMovie(Sound::Adpcm, pcm, 11025, 1, 25, lying));
  // 2 seconds at 25 frames a second: the ShowFrame tags count, not the number in the header.
  EXPECT_EQ(claimed.frames.size(), 50);

  const QByteArray whole = SwfBuilder::SoundMovie(Sound::Mp3, pcm, 11025, 1, 25);
  // The file header and the sound-stream head take 27 bytes, so 40 ends inside the first sound
  // block, and 9 leaves a single byte after the 8-byte file header.
  for (qsizetype cut : {whole.size() / 2, qsizetype(40), qsizetype(9)}) {
    SCOPED_TRACE(cut);
    const Extracted out = extract(whole.left(cut));
    // However the movie is cut, the output may run at most one second past the source.
    EXPECT_LE(out.pcm.size(), pcm.size() + 11025 * 2);
  }
  // A movie without a sound-stream head: silence on the movie's clock.
  const QByteArray headless = SwfBuilder::Movie(SwfBuilder::Tag(1, {}).repeated(3), 10, 0, 3, true);
  const Extracted silent = extract(headless);
  EXPECT_EQ(silent.frames, (QList<int>{1, 2, 3}));
  // 10 frames a second are 100 ms each, or 2205 samples at 22050 Hz mono.
  EXPECT_EQ(silent.pcm, QByteArray(3 * 2205 * 2, '\0'));
}

TEST(TSwfSndStreamH, AbortEndsBeforeTheNextFrame) {
  const QByteArray pcm = SwfBuilder::TonePcm(11025, 1, 2.0);
  const Extracted out = extract(SwfBuilder::SoundMovie(Sound::PcmLittle, pcm, 11025, 1, 25), 5);
  // The whole movie has 50 frames; Abort is called from inside the fifth report, and no sixth may
  // follow.
  EXPECT_EQ(out.frames.size(), 5);
}

}  // namespace
