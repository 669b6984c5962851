#include "audio_analysis/wave/FrameTimbre.h"
#include "audio_analysis/wave/TWformIfoMain_FileParser.h"
#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "audio_analysis/wave/WformEnvelope.h"
#include "audio_analysis/wave/WformVersion.h"
#include "audio_analysis/wave/twaveHandle.h"
#include "support/ScriptedMessageBox.h"
#include "support/ToneBursts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kBadVolume[] = "Bad *.Wform file! Try recreating it!";
const char kDamaged[] = "This wave form file (.WForm) is damaged!";
const char kUnfinished[] = "This wave form file (.WForm) is unfinished!";

QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

quint32 le32At(const QByteArray &bytes, qsizetype at) {
  return qFromLittleEndian<quint32>(bytes.constData() + at);
}

QByteArray withLe32(QByteArray bytes, qsizetype at, quint32 value) {
  qToLittleEndian<quint32>(value, bytes.data() + at);
  return bytes;
}

QByteArray withByte(QByteArray bytes, qsizetype at, char value) {
  bytes[at] = value;
  return bytes;
}

// A ".wForm" file as the generator writes it: the picture while the PCM
// arrives, then the volume part of the analysed handle and the final head.
void writeWform(const QString &path, const ToneBursts &sound, twaveHandle &volume, bool finished) {
  TwaveformPicInfo picture;
  picture.SetFormat(sound.channels, sound.rate, path, sound.blockAlign(), sound.bits);
  ASSERT_TRUE(picture.BeginWrite());
  ASSERT_TRUE(volume.SetFormat(sound.channels, sound.rate, sound.duration100ns(),
                               sound.blockAlign(), sound.bits));
  volume.BeginVolumeScan();
  const qint64 frameBytes = 1024 * sound.blockAlign();
  for (qint64 at = 0; at < sound.pcm.size(); at += frameBytes) {
    const qint64 n = std::min(frameBytes, sound.pcm.size() - at);
    volume.VolumeFrame.AddSamples(sound.pcm.constData() + at, n);
    picture.AddPcm(sound.pcm.constData() + at, n);
  }
  volume.EndVolumeScan();
  volume.DetectSentences();
  ASSERT_TRUE(picture.FinishWrite());
  TWformIfoMain_FileParser head;
  head.SetValid(true);
  head.SetUnfinished(!finished);
  ASSERT_TRUE(head.AppendVolumePart(picture.OutputFile(), volume.VolumePart()));
  ASSERT_TRUE(picture.TakeOutput()->Commit());
}

// Runs `read` on this thread; when it has not returned by a generous deadline
// (an open waiting on a pipe for a writer), opens the pipe to write, so that
// it returns, and tells so.
template <class Read>
bool blocksOnPipe(const QString &pipe, Read read) {
  std::mutex mutex;
  std::condition_variable done;
  bool returned = false;
  bool released = false;
  std::thread watch([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (done.wait_for(lock, std::chrono::seconds(20), [&] { return returned; })) return;
    released = true;
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  read();
  {
    const std::lock_guard<std::mutex> lock(mutex);
    returned = true;
  }
  done.notify_one();
  watch.join();
  return released;
}

class WformFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("film.wForm");
    sound = MakeToneBursts(22050, 2, 16, {1.0, 1.5}, {0.5});
    writeWform(path, sound, written, true);
    good = readAll(path);
  }

  QTemporaryDir dir;
  QString path;
  ToneBursts sound;
  twaveHandle written;
  QByteArray good;
};

TEST_F(WformFileTest, HeadAndPartTable) {
  ASSERT_GE(good.size(), 56);
  EXPECT_EQ(good.left(4), "1.00");
  EXPECT_EQ(quint8(good[4]), 3);  // valid and finished
  EXPECT_EQ(good.mid(8, 4), "pict");
  EXPECT_EQ(le32At(good, 12), 56u);
  EXPECT_EQ(good.mid(20, 4), "AVol");
  const quint32 volumeOffset = le32At(good, 24);
  EXPECT_EQ(le32At(good, 16), volumeOffset - 56);
  EXPECT_EQ(qint64(volumeOffset) + le32At(good, 28), good.size());
  // The volume part's own tag tells how its envelope was made.
  EXPECT_EQ(good.mid(volumeOffset, 4), kEnvelopeVersion);
  EXPECT_EQ(good.mid(32, 4), "prt2");
  EXPECT_EQ(good.mid(44, 4), "prt3");
  // 2.5 s at 1000 points a second, after the 21-byte picture header.
  EXPECT_EQ(le32At(good, 56 + 17), 3000u);
  EXPECT_EQ(volumeOffset, 56u + 21 + 2 * 3000);
}

TEST_F(WformFileTest, RoundTrip) {
  ScriptedMessageBox box;
  twaveHandle loaded;
  ASSERT_TRUE(loaded.LoadVolFile(path));
  EXPECT_EQ(loaded.SampleRate, 22050);
  EXPECT_EQ(loaded.Channels, 2);
  EXPECT_EQ(loaded.BlockAlign, 4);
  EXPECT_EQ(loaded.BitsPerSample, 16);
  EXPECT_EQ(loaded.DurationMs, written.DurationMs);
  EXPECT_EQ(loaded.SampleCount, written.SampleCount);
  EXPECT_EQ(loaded.FrameCount, written.FrameCount);
  EXPECT_EQ(loaded.Energy, written.Energy);
  EXPECT_EQ(loaded.Zcr, written.Zcr);
  EXPECT_EQ(qint64(written.Steadiness.size()), written.FrameCount);
  EXPECT_EQ(loaded.Steadiness, written.Steadiness);
  EXPECT_EQ(qint64(written.Timbre.size()), qint64(written.FrameCount) * FrameTimbre::kWords);
  EXPECT_EQ(loaded.Timbre, written.Timbre);
  EXPECT_EQ(loaded.SilenceLevel, written.SilenceLevel);
  EXPECT_EQ(loaded.Ceiling, written.Ceiling);

  TwaveformPicInfo picture;
  ASSERT_TRUE(picture.LoadWaveformPicture(path, true));
  EXPECT_EQ(picture.PointsPerSecond, 1000u);
  EXPECT_EQ(picture.SamplesPerPoint, 22u);
  EXPECT_EQ(picture.PairCount, 3000u);
  EXPECT_EQ(picture.DurationMs, 3000);
  // The tone reaches 128 +- 46 (12000 / 256); noise stays at the zero line.
  const auto envelope = [&](int from, int to) {
    const QByteArray pairs = picture.Pairs.mid(2 * from, 2 * (to - from));
    uchar largest = 0;
    uchar smallest = 255;
    for (qsizetype i = 0; i < pairs.size(); i += 2) {
      largest = std::max(largest, uchar(pairs[i]));
      smallest = std::min(smallest, uchar(pairs[i + 1]));
    }
    return std::make_pair(int(largest), int(smallest));
  };
  EXPECT_EQ(envelope(0, 1000), std::make_pair(128 + 46, 128 - 47));
  EXPECT_EQ(envelope(1010, 1490), std::make_pair(128, 127));
  EXPECT_EQ(picture.Peak, 128 + 46);
  EXPECT_EQ(picture.P90, 128 + 46);
  EXPECT_EQ(picture.Cap, (128 + 46) * 130 / 100);
  EXPECT_EQ(picture.Clip, picture.Peak);
  EXPECT_TRUE(box.shown().isEmpty());

  // Saving a loaded handle gives the same volume part.
  QBuffer again;
  again.open(QIODevice::ReadWrite);
  ASSERT_TRUE(loaded.SaveVolFile(again));
  EXPECT_EQ(again.data(), good.mid(le32At(good, 24)));
}

// Each layout's arrays follow those of the layout before it, whose readers
// stop before them (the frames' steadiness after the first layout's two
// arrays, their timbre after that): a part starts with every older layout
// whole, and a part of an older layout loads with what it holds.
TEST_F(WformFileTest, VolumePartKeepsTheOlderLayouts) {
  QBuffer whole;
  whole.open(QIODevice::ReadWrite);
  ASSERT_TRUE(written.SaveVolFile(whole));
  struct Row {
    const char *name;
    bool steadiness;
    qint64 bytesPerFrame;  // of the arrays the part holds
  };
  const Row rows[] = {{"the first layout", false, 8}, {"the frames' steadiness", true, 12}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    twaveHandle older;
    static_cast<TwaveVolumeData &>(older) = static_cast<const TwaveVolumeData &>(written);
    if (!row.steadiness) older.Steadiness.clear();
    older.Timbre.clear();
    QBuffer part;
    part.open(QIODevice::ReadWrite);
    ASSERT_TRUE(older.SaveVolFile(part));
    EXPECT_EQ(whole.data().size(),
              part.data().size() +
                  (12 + 4 * FrameTimbre::kWords - row.bytesPerFrame) * qint64(written.FrameCount));
    EXPECT_TRUE(whole.data().startsWith(part.data()));

    const quint32 volumeOffset = le32At(good, 24);
    writeAll(path,
             withLe32(good.left(volumeOffset), 28, quint32(part.data().size())) + part.data());
    ScriptedMessageBox box;
    twaveHandle loaded;
    ASSERT_TRUE(loaded.LoadVolFile(path));
    EXPECT_EQ(loaded.Energy, written.Energy);
    EXPECT_EQ(loaded.Zcr, written.Zcr);
    EXPECT_EQ(loaded.Steadiness, row.steadiness ? written.Steadiness : std::vector<qint32>{});
    EXPECT_TRUE(loaded.Timbre.empty());
  }
}

TEST_F(WformFileTest, DamagedFilesAreRefused) {
  const qsizetype volume = le32At(good, 24);
  const qsizetype frameCountAt = volume + 17 + 12;
  struct Row {
    const char *name;
    QByteArray bytes;
    QString volumeMessage;   // empty: loads
    QString pictureMessage;  // of a strict load; empty: loads silently
  } rows[] = {
      {"whole", good, "", ""},
      {"not valid", withByte(good, 4, 2), kBadVolume, kDamaged},
      {"unfinished", withByte(good, 4, 1), kBadVolume, kUnfinished},
      {"cut inside the volume part", good.left(good.size() - 10), kBadVolume, kDamaged},
      {"cut inside the head", good.left(30), kBadVolume, kDamaged},
      {"volume part past the end", withLe32(good, 24, good.size()), kBadVolume, kDamaged},
      {"volume size past the end", withLe32(good, 28, 0xFFFFFFF0u), kBadVolume, kDamaged},
      {"frame count past the part", withLe32(good, frameCountAt, 0x7FFFFFFF), kBadVolume, ""},
      {"negative frame count", withLe32(good, frameCountAt, 0xFFFFFFFF), kBadVolume, ""},
      {"sample rate 0", withLe32(good, volume + 5, 0).replace(volume + 7, 2, "\x10\x04"),
       kBadVolume, ""},
      {"other frame size", withLe32(good, volume + 17, 2048), kBadVolume, ""},
      {"pair count past the part", withLe32(good, 56 + 17, 3001), "", kDamaged},
      {"pair count past the file", withLe32(good, 56 + 17, 0xFFFFFFFF), "", kDamaged},
      {"pair count short of the part", withLe32(good, 56 + 17, 100), "", kDamaged},
      {"points per second 0", withLe32(good, 56 + 4, 0), "", kDamaged},
      {"ten points per second", withLe32(good, 56 + 4, 10), "", kDamaged},
      {"picture past the end", withLe32(good, 12, 0x7FFFFFF0), "", kDamaged},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    writeAll(path, row.bytes);
    {
      ScriptedMessageBox box;
      twaveHandle h;
      h.SilenceLevel = -5;
      EXPECT_EQ(h.LoadVolFile(path), row.volumeMessage.isEmpty());
      if (row.volumeMessage.isEmpty()) {
        EXPECT_TRUE(box.shown().isEmpty());
      } else {
        ASSERT_EQ(box.shown().size(), 1);
        EXPECT_EQ(box.shown()[0].text, row.volumeMessage);
        EXPECT_EQ(h.SilenceLevel, -5);  // a refused part changes nothing
      }
    }
    {
      ScriptedMessageBox box;
      TwaveformPicInfo picture;
      const bool loads = row.pictureMessage.isEmpty() || row.pictureMessage == kUnfinished;
      EXPECT_EQ(picture.LoadWaveformPicture(path, true), loads);
      EXPECT_EQ(picture.Loaded, loads);
      if (row.pictureMessage.isEmpty()) {
        EXPECT_TRUE(box.shown().isEmpty());
      } else {
        ASSERT_EQ(box.shown().size(), 1);
        EXPECT_EQ(box.shown()[0].text, row.pictureMessage);
      }
    }
    {
      ScriptedMessageBox box;
      TwaveformPicInfo picture;
      picture.LoadWaveformPicture(path, false);
      EXPECT_TRUE(box.shown().isEmpty());
    }
  }
}

// Whether a file is to be scanned again, read without a message; a file of
// another envelope is still read whole by the readers of the first layout,
// which read the volume part's tag and let it be.
TEST_F(WformFileTest, EnvelopeOfTheFile) {
  const qsizetype volume = le32At(good, 24);
  const QByteArray before = QByteArray(good).replace(volume, 4, "1.00");
  struct Row {
    const char *name;
    QByteArray bytes;
    WformEnvelope envelope;
  } rows[] = {
      {"made now", good, WformEnvelope::Current},
      {"made before envelopes were told apart", before, WformEnvelope::Other},
      {"made by a later version", QByteArray(good).replace(volume, 4, "1.99"),
       WformEnvelope::Other},
      {"unfinished", withByte(before, 4, 1), WformEnvelope::Unreadable},
      {"cut inside the volume part", before.left(before.size() - 10), WformEnvelope::Unreadable},
      {"a head of another version", QByteArray(good).replace(0, 4, "1.10"),
       WformEnvelope::Unreadable},
      {"no waveform", QByteArray(300, 'x'), WformEnvelope::Unreadable},
  };
  ScriptedMessageBox box;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    writeAll(path, row.bytes);
    EXPECT_EQ(ReadWformEnvelope(path), row.envelope);
    if (row.envelope == WformEnvelope::Unreadable) continue;
    EXPECT_EQ(CompareWformVersion(kWformVersion, path), kWformSameVersion);
    twaveHandle h;
    ASSERT_TRUE(h.LoadVolFile(path));
    EXPECT_EQ(h.Energy, written.Energy);
    TwaveformPicInfo picture;
    EXPECT_TRUE(picture.LoadWaveformPicture(path, true));
  }
  EXPECT_TRUE(box.shown().isEmpty());
  EXPECT_EQ(ReadWformEnvelope(dir.filePath("none.wForm")), WformEnvelope::Missing);
}

// Something at the waveform's name that is no file (a pipe, a folder, a link
// to a pipe elsewhere) is refused at once by every reader, with the message of
// a file that can't be read, and is to be made again.
TEST_F(WformFileTest, NoFileAtTheNameIsRefusedAtOnce) {
  const QString pipe = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString linked = dir.filePath("linked.wForm");
  ASSERT_TRUE(QFile::link(pipe, linked));
  const QString folder = dir.filePath("folder.wForm");
  ASSERT_TRUE(QDir().mkdir(folder));
  for (const QString &name : {pipe, linked, folder}) {
    SCOPED_TRACE(name.toStdString());
    ScriptedMessageBox box;
    EXPECT_FALSE(
        blocksOnPipe(pipe, [&] { EXPECT_EQ(ReadWformEnvelope(name), WformEnvelope::Unreadable); }));
    EXPECT_FALSE(blocksOnPipe(
        pipe, [&] { EXPECT_EQ(CompareWformVersion(kWformVersion, name), kWformNotNumber); }));
    EXPECT_FALSE(blocksOnPipe(pipe, [&] {
      TwaveformPicInfo picture;
      EXPECT_FALSE(picture.LoadWaveformPicture(name, true));
    }));
    EXPECT_FALSE(blocksOnPipe(pipe, [&] {
      twaveHandle volume;
      EXPECT_FALSE(volume.LoadVolFile(name));
    }));
    EXPECT_EQ(box.texts().join('|').toStdString(),
              std::string("  bad wave form file (.WForm)  not reading error. |") + kBadVolume);
  }
}

TEST_F(WformFileTest, VersionOfThePictureFile) {
  struct Row {
    const char *tag;
    int compare;
    bool loads;
    QString message;
  } rows[] = {
      {"1.00", kWformSameVersion, true, ""},
      {"0.90", kWformOlder, true, ""},
      {"1.10", kWformNewer, false,
       "  The version of waveform file(.WForm) is higher than this program. Please update the "
       "program."},
      {"abcd", kWformNotNumber, false, "  bad wave form file (.WForm)  not reading error. "},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.tag);
    writeAll(path, QByteArray(good).replace(0, 4, row.tag));
    EXPECT_EQ(CompareWformVersion("1.00", path), row.compare);
    ScriptedMessageBox box;
    TwaveformPicInfo picture;
    EXPECT_EQ(picture.LoadWaveformPicture(path, true), row.loads);
    ASSERT_EQ(box.shown().size(), row.message.isEmpty() ? 0 : 1);
    if (!row.message.isEmpty()) {
      EXPECT_EQ(box.shown()[0].text, row.message);
    }
  }
  EXPECT_EQ(CompareWformVersion("1.00", dir.filePath("none.wForm")), kWformMissing);
}

TEST(TwaveformPicInfo, PointLengthsFollowTheExactPositions) {
  // 44.1 kHz stereo 16-bit: 176.4 bytes a point. Every sample is the point's
  // own index, so each pair tells which samples went into it.
  QTemporaryDir dir;
  TwaveformPicInfo picture;
  picture.SetFormat(2, 44100, dir.filePath("p.wForm"), 4, 16);
  ASSERT_TRUE(picture.BeginWrite());
  // Points end at bytes 176, 352, 528, 705 and 881 (lengths 176, 176, 176,
  // 177, 176); each sample's high left byte is the point it starts in.
  const int ends[] = {176, 352, 528, 705, 881};
  QByteArray pcm(881, '\0');
  for (int sample = 0; 4 * sample + 1 < pcm.size(); ++sample)
    pcm[4 * sample + 1] =
        char(std::upper_bound(std::begin(ends), std::end(ends), 4 * sample) - std::begin(ends));
  // Delivered in odd pieces, so points and samples straddle the calls.
  for (qsizetype at = 0; at < pcm.size(); at += 37)
    picture.AddPcm(pcm.constData() + at, std::min<qsizetype>(37, pcm.size() - at));
  ASSERT_TRUE(picture.FinishWrite());
  EXPECT_EQ(picture.PairCount, 5u);
  ASSERT_TRUE(picture.TakeOutput()->Commit());
  const QByteArray bytes = readAll(dir.filePath("p.wForm"));
  ASSERT_EQ(bytes.size(), 56 + 21 + 10);
  for (int point = 0; point < 5; ++point) {
    SCOPED_TRACE(point);
    // The sample split between the fourth and fifth points is in neither.
    EXPECT_EQ(quint8(bytes[77 + 2 * point]), 128 + point);
    EXPECT_EQ(quint8(bytes[77 + 2 * point + 1]), 128 + point);
  }
}

// Random 16-bit sound of one, two and three channels at 8 kHz (8 samples a
// point), handed over in odd pieces: each pair is the largest and smallest
// sampled byte (the first channel's high byte plus 128) of its point.
TEST(TwaveformPicInfo, PairsOfAnyChannelCount) {
  QTemporaryDir dir;
  std::mt19937 random(5);
  std::uniform_int_distribution<int> sample(-32768, 32767);
  for (int channels : {1, 2, 3}) {
    SCOPED_TRACE(channels);
    const int points = 300;
    QByteArray pcm(points * 8 * 2 * channels, '\0');
    for (qsizetype at = 0; at < pcm.size(); at += 2)
      qToLittleEndian<qint16>(qint16(sample(random)), pcm.data() + at);
    TwaveformPicInfo picture;
    picture.SetFormat(quint16(channels), 8000, dir.filePath("p.wForm"), quint8(2 * channels), 16);
    ASSERT_TRUE(picture.BeginWrite());
    for (qsizetype at = 0; at < pcm.size(); at += 37)
      picture.AddPcm(pcm.constData() + at, std::min<qsizetype>(37, pcm.size() - at));
    ASSERT_TRUE(picture.FinishWrite());
    ASSERT_TRUE(picture.TakeOutput()->Commit());
    const QByteArray bytes = readAll(dir.filePath("p.wForm"));
    ASSERT_EQ(bytes.size(), 56 + 21 + 2 * points);
    for (int point = 0; point < points; ++point) {
      quint8 largest = 0, smallest = 255;
      for (int i = point * 8; i < point * 8 + 8; ++i) {
        const quint8 v = quint8(pcm[i * 2 * channels + 1] + 128);
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
      }
      ASSERT_EQ(quint8(bytes[77 + 2 * point]), largest) << point;
      ASSERT_EQ(quint8(bytes[77 + 2 * point + 1]), smallest) << point;
    }
  }
}

TEST(TwaveformPicInfo, ThousandPointsTakeTheirExactBytes) {
  QTemporaryDir dir;
  for (qint64 bytes : {176399, 176398}) {
    TwaveformPicInfo picture;
    picture.SetFormat(2, 44100, dir.filePath("p.wForm"), 4, 16);
    ASSERT_TRUE(picture.BeginWrite());
    const QByteArray pcm(bytes, '\0');
    picture.AddPcm(pcm.constData(), pcm.size());
    ASSERT_TRUE(picture.FinishWrite());
    EXPECT_EQ(picture.PairCount, bytes == 176399 ? 1000u : 999u);
  }
}

TEST(TwaveformPicInfo, NoPairsGiveZeroStatistics) {
  QTemporaryDir dir;
  TwaveformPicInfo picture;
  picture.SetFormat(1, 8000, dir.filePath("p.wForm"), 2, 16);
  ASSERT_TRUE(picture.BeginWrite());
  ASSERT_TRUE(picture.FinishWrite());
  ASSERT_TRUE(picture.TakeOutput()->Commit());
  const QByteArray bytes = readAll(dir.filePath("p.wForm"));
  EXPECT_EQ(bytes.mid(68, 9), QByteArray(9, '\0'));
}

TEST(TwaveformPicInfo, UnsampleableFormatsAreRefused) {
  QTemporaryDir dir;
  struct Row {
    quint32 rate;
    quint8 align;
    quint8 bits;
  } rows[] = {{0, 2, 16}, {44100, 0, 16}, {44100, 1, 4}, {44100, 1, 16}};
  for (const Row &row : rows) {
    TwaveformPicInfo picture;
    picture.SetFormat(1, row.rate, dir.filePath("p.wForm"), row.align, row.bits);
    EXPECT_FALSE(picture.BeginWrite());
    picture.AddPcm("abcd", 4);  // nothing to do, nothing to crash
  }
}

TEST(TwaveformPicInfo, ResampleAndScale) {
  TwaveformPicInfo picture;
  picture.PointsPerSecond = 1000;
  for (int i = 0; i < 1000; ++i) {
    picture.Pairs.append(char(128 + i % 100));  // largest
    picture.Pairs.append(char(127 - i % 100));  // smallest
  }
  picture.PairCount = 1000;
  ASSERT_TRUE(picture.Resample(100));
  ASSERT_EQ(picture.PairCount, 100u);
  EXPECT_EQ(picture.Resampled.size(), 200);
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    const int top = (i * 10 + 9) % 100;  // the envelope of points 10i..10i+9
    EXPECT_EQ(quint8(picture.Pairs[2 * i]), 128 + top);
    EXPECT_EQ(quint8(picture.Pairs[2 * i + 1]), 127 - top);
  }
  EXPECT_FALSE(picture.Resample(0));
  // A resolution that would build more than the bound and than was loaded.
  const QByteArray before = picture.Pairs;
  EXPECT_FALSE(picture.Resample(100 * (TwaveformPicInfo::kMostResampledPairs / 100 + 1)));
  EXPECT_EQ(picture.Pairs, before);

  struct Row {
    quint8 clip;
    quint8 value;
    qint32 gain;
    quint8 drawn;
  } rows[] = {
      {192, 192, 32, 45},  // the clip level at three quarters of 60
      {200, 200, 32, 45},  //
      {192, 255, 32, 59},  //
      {192, 255, 64, 60},  // limited to the height
      {192, 0, 64, 0},     //
      {192, 128, 32, 30},  // about the zero line in the middle
  };
  for (const Row &row : rows) {
    picture.Clip = row.clip;
    picture.Resampled = QByteArray(2, char(row.value));
    picture.ScaleToHeight(60, row.gain);
    EXPECT_EQ(quint8(picture.Pairs[0]), row.drawn) << int(row.clip) << " " << int(row.value);
  }
  picture.Rescale(32);
  EXPECT_EQ(picture.Height, 60);
  EXPECT_EQ(picture.MsToIndex(1500), 1500 * picture.PointsPerSecond / 1000);
}

// A crafted file whose head agrees with its size but claims one point a
// second: 3,000,000 pairs would make a view of 98 points a second build
// 294,000,000. It is refused as damaged.
TEST_F(WformFileTest, FewPointsASecondAreRefused) {
  constexpr quint32 kPairs = 3000000;
  QByteArray crafted = good.left(56 + 21);
  crafted = withLe32(crafted, 56 + 4, 1);
  crafted = withLe32(crafted, 56 + 17, kPairs);
  crafted.append(QByteArray(2 * qsizetype(kPairs), char(128)));
  crafted = withLe32(crafted, 16, quint32(crafted.size() - 56));  // the picture's size
  crafted = withLe32(crafted, 24, quint32(crafted.size()));       // the volume part: empty
  crafted = withLe32(crafted, 28, 0);
  writeAll(path, crafted);
  ScriptedMessageBox box;
  TwaveformPicInfo picture;
  EXPECT_FALSE(picture.LoadWaveformPicture(path, true));
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_EQ(box.shown()[0].text, kDamaged);
  EXPECT_TRUE(picture.Pairs.isEmpty());
}

TEST_F(WformFileTest, VolumeOfAnotherHeadVersion) {
  writeAll(path, QByteArray(good).replace(0, 4, "1.10"));
  ScriptedMessageBox box;
  twaveHandle h;
  EXPECT_FALSE(h.LoadVolFile(path));
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_EQ(box.shown()[0].text, " The version of the file (*.Wform) is wrong!");
}

TEST(TWformIfoMain_FileParser, Flags) {
  TWformIfoMain_FileParser p;
  EXPECT_FALSE(p.IsValid());
  EXPECT_TRUE(p.IsUnfinished());
  p.SetValid(true);
  p.SetUnfinished(false);
  EXPECT_EQ(p.Flags, 3);
  p.SetUnfinished(true);
  EXPECT_EQ(p.Flags, 1);

  // A head written for another version carries no part table.
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  std::memcpy(p.Version, "0.90", 4);
  ASSERT_TRUE(p.WriteHead(buffer));
  EXPECT_EQ(buffer.size(), 8);
  EXPECT_FALSE(p.AppendVolumePart(buffer, buffer.data()));
}

TEST_F(WformFileTest, StoppedRunLoadsUnfinished) {
  QTemporaryDir other;
  const QString stopped = other.filePath("stopped.wForm");
  twaveHandle h;
  writeWform(stopped, sound, h, false);
  {
    ScriptedMessageBox box;
    TwaveformPicInfo picture;
    EXPECT_TRUE(picture.LoadWaveformPicture(stopped, true));
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown()[0].text, kUnfinished);
    EXPECT_EQ(picture.PairCount, 3000u);
  }
  {
    ScriptedMessageBox box;
    TwaveformPicInfo picture;
    EXPECT_TRUE(picture.LoadWaveformPicture(stopped, false));
    EXPECT_TRUE(box.shown().isEmpty());
  }
}

}  // namespace
