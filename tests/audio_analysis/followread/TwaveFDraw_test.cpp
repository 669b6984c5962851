#include "audio_analysis/followread/TwaveFDraw.h"

#include "audio_analysis/followread/WavFileKit.h"
#include "support/SpokenLesson.h"
#include "support/ToneBursts.h"

#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <gtest/gtest.h>

namespace {

// Pixels per 1000 s of a 500 px box showing 20 s.
constexpr qint64 kBoxPointsPerSecond = 500LL * 1000 * 1000 / 20000;

TEST(TwaveFDraw, TenSecondsAt16kHzGive640SamplesPerPixelAnd250Columns) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ten.wav");
  const QByteArray pcm = SteadyPcm16(160000, 1000);
  ASSERT_TRUE(WriteFileBytes(path, WavHeaderBytes(PcmHeaderFor(16000, 1, 16, pcm.size())) + pcm));
  TwaveFDraw reader;
  ASSERT_TRUE(reader.OpenWav(path));
  EXPECT_EQ(reader.DataOffset(), 44);
  EXPECT_EQ(reader.Frames(), 160000);
  EXPECT_EQ(reader.DurationMs(), 10000);
  ASSERT_TRUE(reader.Build(kBoxPointsPerSecond, 100, 64));
  EXPECT_EQ(reader.SamplesPerPixel(), 640);
  EXPECT_EQ(reader.Count(), 250);
}

// The sampled byte is a sample's high byte, moved so 128 is the zero line; the clip level lands at
// three quarters of the box at gain 32.
TEST(TwaveFDraw, PeaksAreTheHighBytesAndScaleTheClipLevelToThreeQuarters) {
  QTemporaryDir dir;
  const QString path = dir.filePath("tone.wav");
  const ToneBursts tone = MakeToneBursts(16000, 1, 16, {2.0}, {}, PauseNoise::AcrossZero, 12000);
  ASSERT_TRUE(
      WriteFileBytes(path, WavHeaderBytes(PcmHeaderFor(16000, 1, 16, tone.pcm.size())) + tone.pcm));
  TwaveFDraw reader;
  ASSERT_TRUE(reader.OpenWav(path));
  ASSERT_TRUE(reader.ReadPeaks(kBoxPointsPerSecond));
  ASSERT_EQ(reader.Count(), 50);
  EXPECT_EQ(reader.Largest(0), 12000 / 256 + 128);
  EXPECT_EQ(reader.Smallest(0), -12000 / 256 - 1 + 128);
  reader.PeakStats();
  EXPECT_EQ(reader.Stats().Largest, 174);
  EXPECT_EQ(reader.Stats().Clip, 174);
  reader.ScaleToHeight(100, 32);
  EXPECT_EQ(reader.Largest(0), 75);
  EXPECT_LT(reader.Smallest(0), 50);
}

// A microphone on an interface's second input records into the right channel
// of the stereo recording only, the other channel holding the room: the box
// draws the voice as it draws that channel alone, at the rates the recorder
// records stereo at. Human voices, as a learner's are.
TEST(TwaveFDraw, AVoiceInEitherChannelIsDrawnAsItsChannelAlone) {
  const struct Row {
    int rate;
    int voiceChannel;  // 1 left, 2 right
  } rows[] = {{44100, 2}, {44100, 1}, {48000, 2}, {22050, 2}};
  QTemporaryDir dir;
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << row.rate << " Hz, voice in channel " << row.voiceChannel);
    LessonRoom room;
    room.voiceChannel = row.voiceChannel;
    QString error;
    const SpokenLesson voice = SpokenLesson::fromRecordings(5, room, &error);
    ASSERT_FALSE(voice.pcm.isEmpty()) << error.toStdString();
    const QString lesson = dir.filePath("lesson.wav");
    const QString stereo = dir.filePath(QStringLiteral("stereo%1.wav").arg(&row - rows));
    ASSERT_TRUE(voice.saveWav(lesson, 2));
    ASSERT_TRUE(row.rate == SpokenLesson::kRate
                    ? QFile::rename(lesson, stereo)
                    : SpokenLesson::resampleWav(lesson, stereo, row.rate));
    // The voice's channel alone, as the stereo file holds it.
    QFile file(stereo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TWavHeaderRec header;
    ReadWavHeader(file, header);
    ASSERT_EQ(header.Channels, 2);
    const QByteArray both = file.read(header.DataSize);
    QByteArray alone;
    for (qsizetype at = 2 * (row.voiceChannel - 1); at + 1 < both.size(); at += 4)
      alone.append(both.mid(at, 2));
    const QString mono = dir.filePath(QStringLiteral("mono%1.wav").arg(&row - rows));
    ASSERT_TRUE(WriteFileBytes(
        mono, WavHeaderBytes(PcmHeaderFor(quint32(row.rate), 1, 16, alone.size())) + alone));

    TwaveFDraw drawn, reference;
    ASSERT_TRUE(drawn.OpenWav(stereo));
    ASSERT_TRUE(reference.OpenWav(mono));
    ASSERT_TRUE(drawn.ReadPeaks(kBoxPointsPerSecond));
    ASSERT_TRUE(reference.ReadPeaks(kBoxPointsPerSecond));
    ASSERT_EQ(drawn.Count(), reference.Count());
    int loud = 0;
    for (int i = 0; i < reference.Count(); ++i) {
      ASSERT_EQ(drawn.Largest(i), reference.Largest(i)) << "column " << i;
      ASSERT_EQ(drawn.Smallest(i), reference.Smallest(i)) << "column " << i;
      loud += reference.Largest(i) - reference.Smallest(i) > 40;
    }
    EXPECT_GT(loud, 5) << "the voice is drawn";
  }
}

TEST(TwaveFDraw, SilenceIsNotScaled) {
  QTemporaryDir dir;
  const QString path = dir.filePath("silent.wav");
  const QByteArray pcm = SteadyPcm16(32000, 0);
  ASSERT_TRUE(WriteFileBytes(path, WavHeaderBytes(PcmHeaderFor(16000, 1, 16, pcm.size())) + pcm));
  TwaveFDraw reader;
  ASSERT_TRUE(reader.OpenWav(path));
  ASSERT_TRUE(reader.Build(kBoxPointsPerSecond, 100, 64));
  EXPECT_EQ(reader.Stats().Clip, 128);
  for (int i = 0; i < reader.Count(); ++i) {
    ASSERT_EQ(reader.Largest(i), 128);
    ASSERT_EQ(reader.Smallest(i), 128);
  }
}

// The file's own header decides where the data starts and which format it
// holds; a recording still being written takes the capture format given.
TEST(TwaveFDraw, HeadersOfEveryShape) {
  struct Row {
    const char *name;
    QByteArray head;
    bool recording;
    bool ready;
    qint64 dataOffset;
    qint64 frames;
  };
  const QByteArray pcm = SteadyPcm16(16000, 3000);
  const TWavHeaderRec plain = PcmHeaderFor(16000, 1, 16, pcm.size());
  const Row rows[] = {
      {"16-byte fmt", WavHeaderBytes(plain), false, true, 44, 16000},
      {"18-byte fmt", WavHeaderBytes(PcmHeaderFor(16000, 1, 16, pcm.size(), 18)), false, true, 46,
       16000},
      {"blank header while recording", QByteArray(44, '\0'), true, true, 44, 16000},
      {"blank header, not recording", QByteArray(44, '\0'), false, false, 44, 0},
  };
  QTemporaryDir dir;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = dir.filePath(QString::fromLatin1(row.name) + ".wav");
    ASSERT_TRUE(WriteFileBytes(path, row.head + pcm));
    TwaveFDraw reader;
    if (row.recording) reader.SetRecordingHeader(PcmHeaderFor(16000, 1, 16, 0));
    EXPECT_EQ(reader.OpenWav(path), row.ready);
    EXPECT_EQ(reader.Ready(), row.ready);
    if (!row.ready) continue;
    EXPECT_EQ(reader.DataOffset(), row.dataOffset);
    EXPECT_EQ(reader.Frames(), row.frames);
    ASSERT_TRUE(reader.Build(kBoxPointsPerSecond, 100, 64));
    EXPECT_EQ(reader.Count(), 25);
  }
}

TEST(TwaveFDraw, AnEmptyRecordingHasNoColumns) {
  QTemporaryDir dir;
  const QString path = dir.filePath("empty.wav");
  ASSERT_TRUE(WriteFileBytes(path, QByteArray(44, '\0')));
  TwaveFDraw reader;
  reader.SetRecordingHeader(PcmHeaderFor(16000, 1, 16, 0));
  ASSERT_TRUE(reader.OpenWav(path));
  EXPECT_EQ(reader.Frames(), 0);
  EXPECT_FALSE(reader.Build(kBoxPointsPerSecond, 100, 64));
  EXPECT_FALSE(reader.Built());
  EXPECT_FALSE(reader.OpenWav(dir.filePath("missing.wav")));
}

// Bytes this process has read from files so far.
qint64 bytesRead() {
  QFile io("/proc/self/io");
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : io.readAll().split('\n'))
    if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
  return -1;
}

// The follow-read window redraws a recording while it grows, every 200 ms. Each redraw reads about
// what was recorded since the one before, so neither its work nor the memory it takes grows with
// the recording (a long recording once kept megabytes the program never gave back), and the
// peaks are those of the whole recording read at once.
TEST(TwaveFDraw, ARecordingDrawnWhileItGrowsIsReadOnceOver) {
  QTemporaryDir dir;
  const QString path = dir.filePath("record_mySnd1.wav");
  QFile recording(path);
  ASSERT_TRUE(recording.open(QIODevice::WriteOnly));
  recording.write(QByteArray(44, '\0'));  // the header is written at the end
  const TWavHeaderRec format = PcmHeaderFor(44100, 2, 16, 0);
  const qint64 step = 44100 * 4 / 5;  // 200 ms of sound
  QByteArray sound(step, '\0');
  auto *samples = reinterpret_cast<qint16 *>(sound.data());
  for (qint64 i = 0; i < step / 2; ++i) samples[i] = qint16((i * 373) % 24000 - 12000);
  TwaveFDraw reader;
  reader.SetRecordingHeader(format);
  ASSERT_GE(bytesRead(), 0) << "no /proc/self/io here";
  qint64 largestRedraw = 0;
  const qint64 heapBefore = qint64(mallinfo2().arena);
  for (int redraw = 0; redraw < 150; ++redraw) {
    recording.write(sound);
    recording.flush();
    const qint64 before = bytesRead();
    ASSERT_TRUE(reader.OpenWav(path));
    ASSERT_TRUE(reader.Build(kBoxPointsPerSecond, 100, 64));
    largestRedraw = std::max(largestRedraw, bytesRead() - before);
  }
  EXPECT_LT(largestRedraw, 2 * step + 128 * 1024) << "the recording holds " << recording.size();
  EXPECT_LT(qint64(mallinfo2().arena) - heapBefore, 1024 * 1024);

  TwaveFDraw whole;
  whole.SetRecordingHeader(format);
  ASSERT_TRUE(whole.OpenWav(path));
  ASSERT_TRUE(whole.Build(kBoxPointsPerSecond, 100, 64));
  ASSERT_EQ(reader.Count(), whole.Count());
  for (int i = 0; i < whole.Count(); ++i) {
    ASSERT_EQ(reader.Largest(i), whole.Largest(i)) << i;
    ASSERT_EQ(reader.Smallest(i), whole.Smallest(i)) << i;
  }
}

}  // namespace
