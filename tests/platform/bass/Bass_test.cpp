#include "platform/bass/Bass.h"
#include "platform/filters/SdlDevices.h"

#include "support/AudioCallbackAudit.h"
#include "support/AudioFixture.h"
#include "support/DamagedMedia.h"
#include "support/DiskAudio.h"
#include "support/MediaFixtures.h"
#include "support/OpenAudioDevices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// LAME's encoder delay plus the decoder delay its tag declares: the first
// sample of the stream sits this far into the first frame.
constexpr qint64 kLameDelay = 1105;
constexpr qint64 kCbrFrameBytes = 384;  // 128 kbps at 48 kHz, never padded

class BassTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    cbr_ = MakeToneMp3("bass-sweep-48k-cbr128-3s.mp3", 48000, 3, 128);
    vbr_ = MakeToneMp3("bass-sweep-44k-vbr-3s.mp3", 44100, 3, 0);
    lowRate_ = MakeToneMp3("bass-sweep-22k-cbr8-3s.mp3", 22050, 3, 8);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    ASSERT_FALSE(cbr_.isEmpty() || vbr_.isEmpty() || lowRate_.isEmpty())
        << "ffmpeg could not make the fixtures";
  }
  void TearDown() override { BASS_Free(); }

  static std::vector<char> decodeAll(HSTREAM stream) {
    std::vector<char> all;
    char block[10000];
    for (;;) {
      const qint32 got = BASS_ChannelGetData(stream, block, sizeof block);
      if (got <= 0) break;
      all.insert(all.end(), block, block + got);
    }
    return all;
  }

  static HSTREAM tempoStream(const QString &file, float percent) {
    const HSTREAM source =
        BASS_StreamCreateFile(file, 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
    const HSTREAM tempo = BASS_FX_TempoCreate(source, BASS_STREAM_DECODE | BASS_FX_FREESOURCE);
    if (tempo != 0 && percent != 0) BASS_ChannelSetAttribute(tempo, BASS_ATTRIB_TEMPO, percent);
    return tempo;
  }
  // The source as our decoder gives it, 16-bit stereo.
  static QByteArray decodedSource(const QString &file) {
    const HSTREAM stream = BASS_StreamCreateFile(file, 0, 0, BASS_STREAM_DECODE);
    const std::vector<char> all = decodeAll(stream);
    BASS_StreamFree(stream);
    return QByteArray(all.data(), qsizetype(all.size()));
  }

  static QTemporaryDir *folder_;
  static QString cbr_;
  static QString vbr_;
  // 8 kbit/s at 22.05 kHz: the bit reservoir reaches back over some forty frames.
  static QString lowRate_;
};

QTemporaryDir *BassTest::folder_ = nullptr;
QString BassTest::cbr_;
QString BassTest::vbr_;
QString BassTest::lowRate_;

TEST_F(BassTest, LengthIsExactForCbrAndVbr) {
  struct Row {
    const char *name;
    QString path;
    qint64 frames;
  };
  for (const Row &row : {Row{"cbr 48k", cbr_, 3 * 48000}, Row{"vbr 44.1k", vbr_, 3 * 44100}}) {
    SCOPED_TRACE(row.name);
    const HSTREAM stream = BASS_StreamCreateFile(
        row.path, 0, 0, BASS_UNICODE | BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(BASS_ChannelGetLength(stream, BASS_POS_BYTE), row.frames * 2);
    EXPECT_DOUBLE_EQ(
        BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetLength(stream, BASS_POS_BYTE)), 3.0);
    EXPECT_EQ(qint64(decodeAll(stream).size()), row.frames * 2)
        << "decoded length matches the prescan";
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
    BASS_CHANNELINFO info;
    ASSERT_TRUE(BASS_ChannelGetInfo(stream, &info));
    EXPECT_EQ(info.chans, 1u);
    float rate = 0;
    ASSERT_TRUE(BASS_ChannelGetAttribute(stream, BASS_ATTRIB_FREQ, &rate));
    EXPECT_EQ(qint64(rate), row.frames / 3);
    EXPECT_TRUE(BASS_StreamFree(stream));
  }
}

TEST_F(BassTest, SeekLandsOnTheRequestedSample) {
  for (const QString &path : {cbr_, vbr_, lowRate_}) {
    SCOPED_TRACE(path.toStdString());
    const HSTREAM stream =
        BASS_StreamCreateFile(path, 0, 0, BASS_UNICODE | BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
    ASSERT_NE(stream, 0u);
    const std::vector<char> whole = decodeAll(stream);
    for (double seconds : {0.0, 0.001, 0.5, 1.234, 2.9995, 1.0}) {
      SCOPED_TRACE(seconds);
      const qint64 pos = BASS_ChannelSeconds2Bytes(stream, seconds);
      ASSERT_TRUE(BASS_ChannelSetPosition(stream, pos, BASS_POS_BYTE));
      EXPECT_EQ(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), pos);
      std::vector<char> part(2000);
      const qint32 got = BASS_ChannelGetData(stream, part.data(), quint32(part.size()));
      const qint64 expected = std::min<qint64>(2000, qint64(whole.size()) - pos);
      ASSERT_EQ(got, expected);
      EXPECT_TRUE(std::equal(part.begin(), part.begin() + got, whole.begin() + pos));
      EXPECT_EQ(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), pos + got);
    }
    EXPECT_FALSE(BASS_ChannelSetPosition(stream, qint64(whole.size()) + 2, BASS_POS_BYTE))
        << "beyond the end";
  }
}

TEST_F(BassTest, FilePositionIsTheFrameHoldingTheNextSample) {
  const HSTREAM stream =
      BASS_StreamCreateFile(cbr_, 0, 0, BASS_UNICODE | BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
  ASSERT_NE(stream, 0u);
  // The LAME "Info" frame after the tag carries no audio.
  const qint64 dataOffset = Id3TagBytes(cbr_) + kCbrFrameBytes;
  EXPECT_EQ(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_START), dataOffset);
  for (qint64 ms : {0, 10, 500, 1000, 2999}) {
    SCOPED_TRACE(ms);
    ASSERT_TRUE(BASS_ChannelSetPosition(stream, BASS_ChannelSeconds2Bytes(stream, ms / 1000.0),
                                        BASS_POS_BYTE));
    const qint64 frame = (ms * 48 + kLameDelay) / 1152;
    EXPECT_EQ(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_CURRENT), frame * kCbrFrameBytes);
  }
  EXPECT_EQ(BASS_StreamGetFilePosition(stream, 7), -1) << "unknown mode";
}

TEST_F(BassTest, TempoStreamKeepsTheSourceTimeline) {
  struct Row {
    const char *name;
    float percent;
  };
  for (const Row &row : {Row{"0.75", -25}, Row{"1.5", 50}, Row{"1.0", 0}}) {
    SCOPED_TRACE(row.name);
    const HSTREAM source =
        BASS_StreamCreateFile(vbr_, 0, 0, BASS_UNICODE | BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
    const HSTREAM tempo = BASS_FX_TempoCreate(source, BASS_STREAM_DECODE | BASS_FX_FREESOURCE);
    ASSERT_NE(tempo, 0u);
    ASSERT_TRUE(BASS_ChannelSetAttribute(tempo, BASS_ATTRIB_TEMPO, row.percent));
    const double factor = 1 + row.percent / 100.0;
    const qint64 length = BASS_ChannelGetLength(tempo, BASS_POS_BYTE);
    EXPECT_EQ(length, 3 * 44100 * 2) << "the source's length";

    std::vector<char> block(44100);  // half a second of output
    ASSERT_EQ(BASS_ChannelGetData(tempo, block.data(), quint32(block.size())), 44100);
    // The count of what was delivered, and SoundTouch's lead (a few ms; see
    // TempoStreamPositionFollowsWhatIsHeard).
    EXPECT_NEAR(BASS_ChannelBytes2Seconds(tempo, BASS_ChannelGetPosition(tempo, BASS_POS_BYTE)),
                0.5 * factor, 0.015);

    ASSERT_TRUE(
        BASS_ChannelSetPosition(tempo, BASS_ChannelSeconds2Bytes(tempo, 1.0), BASS_POS_BYTE));
    EXPECT_DOUBLE_EQ(
        BASS_ChannelBytes2Seconds(tempo, BASS_ChannelGetPosition(tempo, BASS_POS_BYTE)), 1.0);
    const double outputSeconds = decodeAll(tempo).size() / 2 / 44100.0;
    EXPECT_NEAR(outputSeconds, 2.0 / factor, 0.05) << "the rest of the source at the tempo";
    EXPECT_EQ(BASS_ChannelGetPosition(tempo, BASS_POS_BYTE), length);
    EXPECT_EQ(BASS_ChannelIsActive(tempo), BASS_ACTIVE_STOPPED);

    EXPECT_TRUE(BASS_StreamFree(tempo));
    EXPECT_EQ(BASS_ChannelGetLength(source, BASS_POS_BYTE), -1) << "the source went with it";
  }
}

// The source's end is met as a stop is: slowed or sped up, the sound runs on
// whole to the source's last frame, with no quiet before its last moments.
TEST_F(BassTest, TempoStreamPlaysTheSourceWholeToItsEnd) {
  const QByteArray reference = decodedSource(vbr_);
  const long sourceFrames = long(reference.size() / 2);
  ASSERT_GT(sourceFrames, 44100);
  for (float percent : {-50.0f, -25.0f, 50.0f}) {
    SCOPED_TRACE(percent);
    const HSTREAM tempo = tempoStream(vbr_, percent);
    ASSERT_NE(tempo, 0u);
    const std::vector<char> all = decodeAll(tempo);
    BASS_StreamFree(tempo);
    const QByteArray out(all.data(), qsizetype(all.size()));
    const long frames = long(out.size() / 2);
    const auto runs = DiskAudio::bursts(out, 1, 150, 44100 / 200);  // 5 ms of quiet part two
    ASSERT_EQ(runs.size(), 1u) << "one run of sound";
    EXPECT_GE(runs[0].last, frames - 44100 / 200) << "sounding to its end";
    const QByteArray last = out.right(64 * 2);
    const long found =
        MediaFixtures::locateIn(reference, last, 1, sourceFrames - 4410, sourceFrames - 64);
    ASSERT_GE(found, 0) << "the last sound comes from the source's end";
    EXPECT_GE(found + 64, sourceFrames - 2);
  }
}

TEST_F(BassTest, TempoOutsideItsRangeIsRefused) {
  const HSTREAM source = BASS_StreamCreateFile(vbr_, 0, 0, BASS_STREAM_DECODE);
  const HSTREAM tempo = BASS_FX_TempoCreate(source, BASS_STREAM_DECODE);
  ASSERT_NE(tempo, 0u);
  for (float percent : {-100.0f, 5001.0f, NAN})
    EXPECT_FALSE(BASS_ChannelSetAttribute(tempo, BASS_ATTRIB_TEMPO, percent));
  float percent = 1;
  ASSERT_TRUE(BASS_ChannelGetAttribute(tempo, BASS_ATTRIB_TEMPO, &percent));
  EXPECT_EQ(percent, 0.0f);
}

struct Window {
  QFile *file;
  qint64 offset;
  qint64 size;
};

void closeWindow(void *) {}
quint64 windowLength(void *user) { return quint64(static_cast<Window *>(user)->size); }
quint32 readWindow(void *buffer, quint32 length, void *user) {
  auto *w = static_cast<Window *>(user);
  const qint64 left = w->offset + w->size - w->file->pos();
  const qint64 got = w->file->read(static_cast<char *>(buffer),
                                   std::min<qint64>(length, std::max<qint64>(0, left)));
  return quint32(std::max<qint64>(0, got));
}
bool seekWindow(quint64 offset, void *user) {
  auto *w = static_cast<Window *>(user);
  return w->file->seek(w->offset + qint64(offset));
}

TEST_F(BassTest, UserStreamReadsThroughTheCallersProcedures) {
  QFile file(vbr_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  QFile padded(folder_->filePath("padded.bin"));
  ASSERT_TRUE(padded.open(QIODevice::WriteOnly));
  padded.write(QByteArray(777, 'x') + bytes + QByteArray(555, 'y'));
  padded.close();
  ASSERT_TRUE(padded.open(QIODevice::ReadOnly));

  Window window{&padded, 777, bytes.size()};
  const BASS_FILEPROCS procs{closeWindow, windowLength, readWindow, seekWindow};
  const HSTREAM stream = BASS_StreamCreateFileUser(
      STREAMFILE_NOBUFFER, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN, &procs, &window);
  ASSERT_NE(stream, 0u);
  EXPECT_EQ(BASS_ChannelGetLength(stream, BASS_POS_BYTE), 3 * 44100 * 2);
  const HSTREAM direct =
      BASS_StreamCreateFile(vbr_, 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
  EXPECT_EQ(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_START),
            BASS_StreamGetFilePosition(direct, BASS_FILEPOS_START))
      << "offsets are the window's";
  EXPECT_EQ(decodeAll(stream), decodeAll(direct));
  const BASS_FILEPROCS missing{closeWindow, nullptr, readWindow, seekWindow};
  EXPECT_EQ(BASS_StreamCreateFileUser(STREAMFILE_NOBUFFER, BASS_STREAM_DECODE, &missing, &window),
            0u);
}

// A read that, once armed, waits until it is let go: the thread that decodes
// for the device stays inside it.
struct HeldReads {
  Window window;
  std::mutex mutex;
  std::condition_variable changed;
  bool armed = false;
  bool held = false;
  bool letGo = false;

  void release() {
    std::lock_guard lock(mutex);
    letGo = true;
    changed.notify_all();
  }
};

quint32 readHeld(void *buffer, quint32 length, void *user) {
  auto *reads = static_cast<HeldReads *>(user);
  {
    std::unique_lock lock(reads->mutex);
    if (reads->armed) {
      reads->held = true;
      reads->changed.notify_all();
      reads->changed.wait(lock, [&] { return reads->letGo; });
    }
  }
  return readWindow(buffer, length, &reads->window);
}
quint64 heldLength(void *user) { return windowLength(&static_cast<HeldReads *>(user)->window); }
bool seekHeld(quint64 offset, void *user) {
  return seekWindow(offset, &static_cast<HeldReads *>(user)->window);
}

// A player polls whether its stream plays and where from an ordinary thread;
// the answer never waits for the device's decoding, so a poller that busier
// work preempts never holds that decoding up either.
TEST_F(BassTest, AskingHowAStreamPlaysNeverWaitsForItsDecoding) {
  ASSERT_TRUE(BASS_Init(-1, 44100, 0)) << "SDL's dummy driver is enough";
  const QString longer = MakeToneMp3("bass-tone-44k-cbr128-20s.mp3", 44100, 20, 128);
  ASSERT_FALSE(longer.isEmpty());
  QFile file(longer);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  HeldReads reads;
  reads.window = {&file, 0, file.size()};
  const BASS_FILEPROCS procs{closeWindow, heldLength, readHeld, seekHeld};
  const HSTREAM stream = BASS_StreamCreateFileUser(STREAMFILE_NOBUFFER, 0, &procs, &reads);
  ASSERT_NE(stream, 0u);
  // The device goes on reading through `reads` and `file` while the stream
  // plays: it is freed before they go, never left to the device's close.
  const auto freed = qScopeGuard([&] {
    reads.release();
    BASS_StreamFree(stream);
  });
  ASSERT_TRUE(BASS_ChannelPlay(stream, false));
  {
    std::unique_lock lock(reads.mutex);
    reads.armed = true;
    ASSERT_TRUE(reads.changed.wait_for(lock, std::chrono::seconds(20), [&] { return reads.held; }))
        << "the device never read further";
  }
  auto asked = std::async(std::launch::async, [stream] {
    return std::make_pair(BASS_ChannelIsActive(stream),
                          BASS_ChannelGetPosition(stream, BASS_POS_BYTE));
  });
  const bool answered = asked.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  reads.release();
  ASSERT_TRUE(answered) << "the answer waited for the decoding";
  const auto [activity, position] = asked.get();
  EXPECT_EQ(activity, BASS_ACTIVE_PLAYING);
  EXPECT_GT(position, 0);
}

TEST_F(BassTest, BadFilesFailCleanly) {
  QFile whole(cbr_);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray mp3 = whole.readAll();
  struct Row {
    const char *name;
    QByteArray bytes;
    bool opens;
  };
  QByteArray noise(20000, '\0');
  for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919) >> 3);
  const Row rows[] = {
      {"empty", QByteArray(), false},
      {"text", QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHello\n"), false},
      {"noise", noise, false},
      {"tag only", mp3.left(int(Id3TagBytes(cbr_))), false},
      {"cut in half", mp3.left(mp3.size() / 2), true},
      {"cut mid-frame", mp3.left(int(Id3TagBytes(cbr_)) + 384 * 10 + 100), true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = folder_->filePath(QString("bad-%1.mp3").arg(row.name));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(row.bytes);
    out.close();
    const HSTREAM stream =
        BASS_StreamCreateFile(path, 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
    EXPECT_EQ(stream != 0, row.opens);
    if (stream == 0) continue;
    const qint64 length = BASS_ChannelGetLength(stream, BASS_POS_BYTE);
    EXPECT_GT(length, 0);
    EXPECT_LE(qint64(decodeAll(stream).size()), length);
    EXPECT_TRUE(BASS_ChannelSetPosition(stream, length / 2, BASS_POS_BYTE));
  }
  EXPECT_EQ(BASS_StreamCreateFile(folder_->filePath("missing.mp3"), 0, 0, BASS_STREAM_DECODE), 0u);
}

// A WAV whose INFO list claims gigabytes fails as a bad file, without the
// demuxer holding gigabytes; one whose list is cut short still opens.
TEST_F(BassTest, DamagedWavHeadersFailInBoundedMemory) {
  for (const DamagedMedia::InfoCase &row : DamagedMedia::wavInfoCases()) {
    SCOPED_TRACE(row.name);
    const QString path = folder_->filePath("damaged.wav");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(row.bytes);
    out.close();
    const DamagedMedia::ChildRun run = DamagedMedia::runInChild([&] {
      const HSTREAM stream = BASS_StreamCreateFile(path, 0, 0, BASS_STREAM_DECODE);
      return stream != 0 && BASS_ChannelGetLength(stream, BASS_POS_BYTE) > 0 ? BASS_OK
                                                                             : BASS_ErrorGetCode();
    });
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.result, row.opens ? BASS_OK : BASS_ERROR_FILEFORM);
    EXPECT_LT(run.peakGrowthKb, 64 * 1024);
  }
}

// An MP3 cut off inside a frame: the library counts only the frames that
// decode, as ffmpeg does, so the length is what decoding gives. A last frame
// cut inside its 4-byte header is one the decoder refuses.
TEST_F(BassTest, CutMidFrameCountsOnlyFramesThatDecode) {
  QFile whole(cbr_);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray mp3 = whole.readAll();
  const qint64 frameStart = Id3TagBytes(cbr_) + 20 * kCbrFrameBytes;
  for (const qint64 kept : {1, 2, 3, 4, 50, 383}) {
    SCOPED_TRACE(kept);
    const QString path = folder_->filePath(QString("cut-%1.mp3").arg(kept));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(mp3.left(frameStart + kept));
    out.close();
    const QByteArray reference = MediaFixtures::decodeWithFfmpeg(path, 48000, 1);
    ASSERT_FALSE(reference.isEmpty());
    const HSTREAM stream =
        BASS_StreamCreateFile(path, 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(BASS_ChannelGetLength(stream, BASS_POS_BYTE), reference.size());
    EXPECT_EQ(qint64(decodeAll(stream).size()), reference.size());
    BASS_StreamFree(stream);
  }
}

// An MP3 joined from two recordings (one file copied after the other, as joining tools do),
// the second in two channels or at half the rate: it decodes whole, in the first one's format,
// as long as ffmpeg decodes it, with no stretch of the second one's sound missing.
TEST_F(BassTest, AJoinedMp3DecodesWholeWhereItsFormatChanges) {
  const QString first = MakeToneMp3("bass-sweep-44k-cbr128-3s.mp3", 44100, 3, 128);
  const QString stereo =
      MakeAudioFile("bass-sweep-44k-stereo-cbr128-1s.mp3",
                    {"-f", "lavfi", "-i", "aevalsrc=sin(2*PI*(200+300*t)*t)*0.5:s=44100:d=1", "-ac",
                     "2", "-c:a", "libmp3lame", "-b:a", "128k"});
  const QString halfRate = MakeToneMp3("bass-sweep-22k-cbr64-1s.mp3", 22050, 1, 64);
  ASSERT_FALSE(first.isEmpty() || stereo.isEmpty() || halfRate.isEmpty());
  const auto bytesOf = [](const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  for (const QString &second : {stereo, halfRate}) {
    SCOPED_TRACE(second.toStdString());
    const QString joined = folder_->filePath("joined-" + QFileInfo(second).fileName());
    QFile out(joined);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytesOf(first) + bytesOf(second));
    out.close();
    const HSTREAM stream =
        BASS_StreamCreateFile(joined, 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
    ASSERT_NE(stream, 0u);
    BASS_CHANNELINFO info;
    ASSERT_TRUE(BASS_ChannelGetInfo(stream, &info));
    EXPECT_EQ(info.freq, 44100u);
    EXPECT_EQ(info.chans, 1u);
    const std::vector<char> decoded = decodeAll(stream);
    BASS_StreamFree(stream);
    const QByteArray reference = MediaFixtures::decodeWithFfmpeg(joined, 44100, 1);
    ASSERT_GT(reference.size(), 4 * 44100 * 2 * 9 / 10);
    // Within a frame of the second part's (its delay, its tag's silent frame).
    EXPECT_NEAR(double(decoded.size()), double(reference.size()), 2 * 1152 * 2);
    // The sweep never falls silent: no 5 ms of the second part's is.
    const auto *samples = reinterpret_cast<const qint16 *>(decoded.data());
    const qint64 end = std::min<qint64>(qint64(decoded.size()) / 2, 44100 * 39 / 10);
    EXPECT_GT(end, 44100 * 31 / 10);
    int silent = 0;
    for (qint64 at = 44100 * 31 / 10; at + 220 <= end; at += 220) {
      int loudest = 0;
      for (qint64 i = at; i < at + 220; ++i) loudest = std::max(loudest, std::abs(int(samples[i])));
      silent += loudest < 1000;
    }
    EXPECT_EQ(silent, 0);
  }
}

// A FIFO (or any file that is not a regular one) would block the open for
// ever, waiting for a writer: it is refused at once.
TEST_F(BassTest, NonRegularFilesAreRefusedWithoutWaiting) {
  const QString fifo = folder_->filePath("waiting.mp3");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  auto open = std::async(std::launch::async, [&] {
    const HSTREAM stream = BASS_StreamCreateFile(fifo, 0, 0, BASS_STREAM_DECODE);
    return std::make_pair(stream, BASS_ErrorGetCode());
  });
  const bool returned = open.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!returned) {
    // Let the blocked open go, so the test can end.
    QFile writer(fifo);
    if (writer.open(QIODevice::WriteOnly)) writer.close();
  }
  const auto [stream, error] = open.get();
  EXPECT_TRUE(returned) << "the open waited for a writer";
  EXPECT_EQ(stream, 0u);
  EXPECT_EQ(error, BASS_ERROR_FILEOPEN);
  EXPECT_EQ(BASS_StreamCreateFile("/dev/zero", 0, 0, BASS_STREAM_DECODE), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
  const HSTREAM good = BASS_StreamCreateFile(cbr_, 0, 0, BASS_STREAM_DECODE);
  EXPECT_NE(good, 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
}

TEST_F(BassTest, UnknownHandlesFailQuietly) {
  for (quint32 handle : {0u, 12345u}) {
    SCOPED_TRACE(handle);
    char block[16];
    float value = 0;
    BASS_CHANNELINFO info;
    EXPECT_EQ(BASS_ChannelGetLength(handle, BASS_POS_BYTE), -1);
    EXPECT_EQ(BASS_ChannelGetPosition(handle, BASS_POS_BYTE), -1);
    EXPECT_FALSE(BASS_ChannelSetPosition(handle, 0, BASS_POS_BYTE));
    EXPECT_LT(BASS_ChannelBytes2Seconds(handle, 100), 0);
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(handle, 1), -1);
    EXPECT_FALSE(BASS_ChannelPlay(handle, false));
    EXPECT_FALSE(BASS_ChannelPause(handle));
    EXPECT_FALSE(BASS_ChannelStop(handle));
    EXPECT_EQ(BASS_ChannelIsActive(handle), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(BASS_ChannelGetData(handle, block, sizeof block), -1);
    EXPECT_FALSE(BASS_ChannelGetAttribute(handle, BASS_ATTRIB_FREQ, &value));
    EXPECT_FALSE(BASS_ChannelGetInfo(handle, &info));
    EXPECT_EQ(BASS_StreamGetFilePosition(handle, BASS_FILEPOS_START), -1);
    EXPECT_EQ(BASS_FX_TempoCreate(handle, 0), 0u);
    EXPECT_FALSE(BASS_StreamFree(handle));
  }
}

void countEnd(HSYNC, quint32, quint32, void *user) { ++*static_cast<int *>(user); }

TEST_F(BassTest, EndSyncFiresOncePerPass) {
  const HSTREAM stream = BASS_StreamCreateFile(cbr_, 0, 0, BASS_STREAM_DECODE);
  int ends = 0;
  ASSERT_NE(BASS_ChannelSetSync(stream, BASS_SYNC_MIXTIME | BASS_SYNC_END, 0, countEnd, &ends), 0u);
  decodeAll(stream);
  decodeAll(stream);
  EXPECT_EQ(ends, 1);
  ASSERT_TRUE(BASS_ChannelSetPosition(stream, 0, BASS_POS_BYTE));
  decodeAll(stream);
  EXPECT_EQ(ends, 2);
}

double playingSeconds(HSTREAM stream) {
  return BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, BASS_POS_BYTE));
}

TEST_F(BassTest, PlayingPositionFollowsTheClockAtTheTempo) {
  ASSERT_TRUE(BASS_Init(-1, 44100, 0)) << "SDL's dummy driver is enough";
  for (float percent : {-25.0f, 50.0f}) {
    SCOPED_TRACE(percent);
    const HSTREAM source =
        BASS_StreamCreateFile(vbr_, 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
    const HSTREAM tempo = BASS_FX_TempoCreate(source, BASS_FX_FREESOURCE);
    ASSERT_TRUE(BASS_ChannelSetAttribute(tempo, BASS_ATTRIB_TEMPO, percent));
    EXPECT_EQ(BASS_ChannelGetPosition(tempo, BASS_POS_BYTE), 0);
    ASSERT_TRUE(BASS_ChannelPlay(tempo, false));
    EXPECT_EQ(BASS_ChannelIsActive(tempo), BASS_ACTIVE_PLAYING);
    QElapsedTimer clock;
    clock.start();
    const double factor = 1 + percent / 100.0;
    while (playingSeconds(tempo) <= 0.2 * factor && clock.elapsed() < 20000) QThread::msleep(5);
    const double heard = playingSeconds(tempo);
    const double wall = clock.elapsed() / 1000.0;
    EXPECT_GT(heard, 0.2 * factor);
    EXPECT_LT(heard, wall * factor + 0.05) << "never ahead of what the clock allows";

    ASSERT_TRUE(BASS_ChannelPause(tempo));
    EXPECT_EQ(BASS_ChannelIsActive(tempo), BASS_ACTIVE_PAUSED);
    const double paused = playingSeconds(tempo);
    QThread::msleep(100);
    EXPECT_DOUBLE_EQ(playingSeconds(tempo), paused);

    ASSERT_TRUE(
        BASS_ChannelSetPosition(tempo, BASS_ChannelSeconds2Bytes(tempo, 2.5), BASS_POS_BYTE));
    EXPECT_DOUBLE_EQ(playingSeconds(tempo), 2.5) << "the target until the next frame";
    ASSERT_TRUE(BASS_ChannelPlay(tempo, false));
    QElapsedTimer ending;
    ending.start();
    while (BASS_ChannelIsActive(tempo) == BASS_ACTIVE_PLAYING && ending.elapsed() < 20000)
      QThread::msleep(10);
    EXPECT_EQ(BASS_ChannelIsActive(tempo), BASS_ACTIVE_STOPPED) << "stops at the end";
    EXPECT_DOUBLE_EQ(playingSeconds(tempo), 3.0);
  }
}

// The tempo stream's position against where its sound comes from: blocks of
// output traced back to the decoded source, on average. (The fixtures are mono.)
TEST_F(BassTest, TempoStreamPositionFollowsWhatIsHeard) {
  const QByteArray reference = decodedSource(vbr_);
  ASSERT_FALSE(reference.isEmpty());
  for (float percent : {-50.0f, -25.0f, 50.0f}) {
    SCOPED_TRACE(percent);
    const HSTREAM tempo = tempoStream(vbr_, percent);
    ASSERT_NE(tempo, 0u);
    constexpr long kBlock = 2205;  // 50 ms of output
    constexpr long kTail = 441;    // its last 10 ms, heard just before the position
    double offByMs = 0;
    int blocks = 0;
    std::vector<char> block(kBlock * 2);
    while (BASS_ChannelGetData(tempo, block.data(), quint32(block.size())) ==
           qint32(block.size())) {
      const long position = long(BASS_ChannelGetPosition(tempo, BASS_POS_BYTE) / 2);
      if (position > 2 * 44100) break;
      const QByteArray tail(block.data() + (kBlock - kTail) * 2, kTail * 2);
      const long found =
          MediaFixtures::locateIn(reference, tail, 1, position - 4410, position + 4410);
      if (found < 0) continue;  // a seam where SoundTouch overlaps two places
      offByMs += double(found + kTail - position) * 1000.0 / 44100.0;
      ++blocks;
    }
    ASSERT_GT(blocks, 10);
    EXPECT_NEAR(offByMs / blocks, 0.0, 6.0);
    BASS_StreamFree(tempo);
  }
}

TEST_F(BassTest, StopHoldEndsTheSoundAtTheStopUntilPlayedOn) {
  const QByteArray reference = decodedSource(vbr_);
  ASSERT_FALSE(reference.isEmpty());
  constexpr qint64 kFadeFrames = 44100 * 4 / 1000;  // the last 4 ms heard, backwards
  for (float percent : {0.0f, -50.0f}) {
    SCOPED_TRACE(percent);
    const double factor = 1 + percent / 100.0;
    const HSTREAM tempo = tempoStream(vbr_, percent);
    ASSERT_NE(tempo, 0u);
    int ends = 0;
    BASS_ChannelSetSync(tempo, BASS_SYNC_MIXTIME | BASS_SYNC_END, 0, countEnd, &ends);
    const qint64 stop = BASS_ChannelSeconds2Bytes(tempo, 1.0);
    const long stopFrame = long(stop / 2);
    ASSERT_TRUE(BASS_ChannelSetStopHold(tempo, stop));
    const std::vector<char> first = decodeAll(tempo);
    // The output up to the stop, then the fade; the position is the stop. At
    // the source's speed that is the stop's count exactly; slowed, SoundTouch
    // plays the source's last frame a little before its count.
    EXPECT_EQ(BASS_ChannelGetPosition(tempo, BASS_POS_BYTE), stop);
    const long toStop = long(first.size() / 2) - long(kFadeFrames);
    if (percent == 0) {
      EXPECT_NEAR(double(toStop), stopFrame / factor, 1.0);
    } else {
      EXPECT_LE(double(toStop), stopFrame / factor + 1.0);
      EXPECT_GE(double(toStop), 0.9 * stopFrame / factor);
    }
    EXPECT_EQ(ends, 0) << "holding is no end";
    const auto *pcm = reinterpret_cast<const qint16 *>(first.data());
    int tail = 0;
    for (long i = toStop + kFadeFrames - 4; i < toStop + kFadeFrames; ++i)
      tail = std::max(tail, std::abs(int(pcm[i])));
    EXPECT_LT(tail, 1000) << "faded out";
    // The sound before the fade ends with the stop's last frame, never short of
    // it and never past it (slowed: to a frame or two, as SoundTouch moves it).
    // Searched near the stop only: the tones repeat themselves further back.
    const long lastFrames = percent == 0 ? 441 : 64;
    const QByteArray last(first.data() + (toStop - lastFrames) * 2, lastFrames * 2);
    const long found = MediaFixtures::locateIn(reference, last, 1, stopFrame - 441, stopFrame);
    ASSERT_GE(found, 0);
    EXPECT_LE(found + lastFrames, stopFrame);
    EXPECT_GE(found + lastFrames, stopFrame - (percent == 0 ? 0 : 2));
    EXPECT_TRUE(decodeAll(tempo).empty()) << "still held";

    // Slowed, the end (met as a stop is) comes as SoundTouch plays the last
    // frame, a little before its count.
    const auto restOfSource = [&](double seconds) {
      const double heard = decodeAll(tempo).size() / 2 / 44100.0, count = seconds / factor;
      EXPECT_LE(heard, count + 0.01);
      EXPECT_GE(heard, (percent == 0 ? 1.0 : 0.95) * count - 0.01);
    };
    ASSERT_TRUE(BASS_ChannelSetStopHold(tempo, -1));  // played on, from the stop
    restOfSource(2.0);
    EXPECT_EQ(ends, 1);

    // A seek keeps the stop for the stream that starts there.
    ASSERT_TRUE(BASS_ChannelSetStopHold(tempo, stop));
    ASSERT_TRUE(
        BASS_ChannelSetPosition(tempo, BASS_ChannelSeconds2Bytes(tempo, 0.5), BASS_POS_BYTE));
    const double fromSeek = double(decodeAll(tempo).size() / 2) - kFadeFrames;
    EXPECT_LE(fromSeek, 0.5 * 44100 / factor + 1.0);
    EXPECT_GE(fromSeek, (percent == 0 ? 1.0 : 0.9) * 0.5 * 44100 / factor - 1.0);
    // From past the stop it is never crossed.
    ASSERT_TRUE(
        BASS_ChannelSetPosition(tempo, BASS_ChannelSeconds2Bytes(tempo, 1.5), BASS_POS_BYTE));
    restOfSource(1.5);
    BASS_StreamFree(tempo);
  }
}

TEST_F(BassTest, PlayingHoldsAtTheStopAndPlaysOnWhenPlayed) {
  ASSERT_TRUE(BASS_Init(-1, 44100, 0));
  const HSTREAM source =
      BASS_StreamCreateFile(vbr_, 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
  const HSTREAM tempo = BASS_FX_TempoCreate(source, BASS_FX_FREESOURCE);
  ASSERT_TRUE(BASS_ChannelSetAttribute(tempo, BASS_ATTRIB_TEMPO, -50));
  int ends = 0;
  // The device calls the sync with `ends` while the stream plays: freed before it goes.
  const auto freed = qScopeGuard([&] { BASS_StreamFree(tempo); });
  BASS_ChannelSetSync(tempo, BASS_SYNC_MIXTIME | BASS_SYNC_END, 0, countEnd, &ends);
  ASSERT_TRUE(BASS_ChannelSetStopHold(tempo, BASS_ChannelSeconds2Bytes(tempo, 0.3)));
  ASSERT_TRUE(BASS_ChannelPlay(tempo, false));
  QElapsedTimer clock;
  clock.start();
  while (playingSeconds(tempo) < 0.3 && clock.elapsed() < 20000) QThread::msleep(5);
  QThread::msleep(200);
  EXPECT_DOUBLE_EQ(playingSeconds(tempo), 0.3) << "stays at the stop";
  EXPECT_EQ(BASS_ChannelIsActive(tempo), BASS_ACTIVE_PLAYING);
  EXPECT_EQ(ends, 0);
  ASSERT_TRUE(BASS_ChannelPlay(tempo, false));
  clock.restart();
  while (playingSeconds(tempo) <= 0.35 && clock.elapsed() < 20000) QThread::msleep(5);
  EXPECT_GT(playingSeconds(tempo), 0.35) << "played on";
}

// The sound device open in this process.
SDL_AudioDeviceID openDevice() {
  for (SDL_AudioDeviceID id = 1; id < 64; ++id)
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  return 0;
}

// Frames of 16-bit sound from its first sample above a low level to its last.
long soundFrames(const QByteArray &pcm, int channels) {
  const auto bursts = DiskAudio::bursts(pcm, channels, 150, 44100);
  return bursts.empty() ? 0 : bursts.back().last - bursts.front().first + 1;
}

// On a busy machine the device's callbacks come late. The position read
// meanwhile must not run on past the sound the device was given: faster than
// the source, the last pulls before a stop stand for less of it than the
// tempo's, and an end step that pauses as the position reaches the stop would
// cut off the sound still waiting up to it. Every callback here is kept back a
// few periods while the position is read, and the stream paused once it reads
// the stop: all the output up to the stop, fade included, was heard.
TEST_F(BassTest, APositionAtAStopMeansItsSoundWasPlayedThoughCallbacksAreLate) {
  for (double stopSeconds : {0.32, 0.325, 0.33, 0.335}) {
    SCOPED_TRACE(stopSeconds);
    const HSTREAM offline = tempoStream(vbr_, 50);
    const qint64 stop = BASS_ChannelSeconds2Bytes(offline, stopSeconds);
    ASSERT_TRUE(BASS_ChannelSetStopHold(offline, stop));
    const std::vector<char> wanted = decodeAll(offline);
    BASS_StreamFree(offline);
    QByteArray heard;
    {
      DiskAudio disk;
      ASSERT_TRUE(BASS_Init(-1, 44100, 0));
      const HSTREAM tempo = BASS_FX_TempoCreate(
          BASS_StreamCreateFile(vbr_, 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN),
          BASS_FX_FREESOURCE);
      ASSERT_TRUE(BASS_ChannelSetAttribute(tempo, BASS_ATTRIB_TEMPO, 50));
      ASSERT_TRUE(BASS_ChannelSetStopHold(tempo, stop));
      ASSERT_TRUE(BASS_ChannelPlay(tempo, false));
      const SDL_AudioDeviceID device = openDevice();  // opened by the play
      ASSERT_NE(device, 0u);
      bool paused = false;
      for (int period = 0; period < 100 && !paused; ++period) {
        SDL_LockAudioDevice(device);
        QThread::msleep(60);  // the next callback is due meanwhile
        paused = BASS_ChannelGetPosition(tempo, BASS_POS_BYTE) >= stop && BASS_ChannelPause(tempo);
        SDL_UnlockAudioDevice(device);
        ASSERT_TRUE(disk.waitForMore(4, 20000)) << "the device plays";
      }
      EXPECT_TRUE(paused) << "the position reached the stop";
      BASS_Free();  // the device goes before the disk driver it writes to
      heard = disk.pcm();
    }
    EXPECT_NEAR(double(soundFrames(heard, 2)),
                double(soundFrames(QByteArray(wanted.data(), qsizetype(wanted.size())), 1)), 8.0);
  }
}

// The device's callback only mixes what the feeding thread pulled: through
// play, tempo, seeks, a held stop played on, pause and stop it takes no lock,
// allocates nothing and frees nothing.
TEST_F(BassTest, CallbackNeverLocksAllocatesOrFrees) {
  if (!AudioCallbackAudit::Available()) GTEST_SKIP() << "a sanitizer stands in for the audit";
  ASSERT_TRUE(BASS_Init(-1, 44100, 0));
  const HSTREAM source =
      BASS_StreamCreateFile(vbr_, 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
  const HSTREAM tempo = BASS_FX_TempoCreate(source, BASS_FX_FREESOURCE);
  AudioCallbackAudit audit;
  const auto playFor = [&](long callbacks) {
    const long until = audit.counts().callbacks + callbacks;
    QElapsedTimer clock;
    clock.start();
    while (audit.counts().callbacks < until && clock.elapsed() < 20000) QThread::msleep(5);
    return audit.counts().callbacks >= until;
  };
  ASSERT_TRUE(BASS_ChannelSetAttribute(tempo, BASS_ATTRIB_TEMPO, -25));
  ASSERT_TRUE(BASS_ChannelPlay(tempo, false));
  ASSERT_TRUE(playFor(4));
  ASSERT_TRUE(BASS_ChannelSetPosition(tempo, BASS_ChannelSeconds2Bytes(tempo, 1.0), BASS_POS_BYTE));
  ASSERT_TRUE(BASS_ChannelSetStopHold(tempo, BASS_ChannelSeconds2Bytes(tempo, 1.1)));
  ASSERT_TRUE(playFor(12));  // past the stop: held
  ASSERT_TRUE(BASS_ChannelPlay(tempo, false));
  ASSERT_TRUE(playFor(4));
  ASSERT_TRUE(BASS_ChannelPause(tempo));
  ASSERT_TRUE(playFor(2));
  ASSERT_TRUE(BASS_ChannelPlay(tempo, false));
  ASSERT_TRUE(playFor(4));
  ASSERT_TRUE(BASS_ChannelStop(tempo));
  ASSERT_TRUE(playFor(2));
  BASS_StreamFree(tempo);

  const AudioCallbackAudit::Counts counts = audit.counts();
  EXPECT_EQ(counts.locks, 0);
  EXPECT_EQ(counts.allocations, 0);
  EXPECT_EQ(counts.frees, 0);
}

// Opening a long file again reads its kept index; a changed file is scanned afresh.
TEST_F(BassTest, LongFilesKeepTheirIndexBetweenOpens) {
  const QString longVbr = MediaFixtures::longMp3(5, true);
  ASSERT_FALSE(longVbr.isEmpty());
  QTemporaryDir dir;
  const QString media = dir.filePath("long.mp3");
  ASSERT_TRUE(QFile::copy(longVbr, media));
  const QString indexes = dir.filePath("index");
  BASS_SetIndexFolder(indexes);
  auto open = [&] {
    return BASS_StreamCreateFile(media, 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
  };
  auto samplesAt = [](HSTREAM stream, double seconds) {
    BASS_ChannelSetPosition(stream, BASS_ChannelSeconds2Bytes(stream, seconds), BASS_POS_BYTE);
    std::vector<char> block(4000);
    block.resize(size_t(std::max(0, BASS_ChannelGetData(stream, block.data(), 4000))));
    return block;
  };
  const HSTREAM scanned = open();
  ASSERT_NE(scanned, 0u);
  const QStringList kept = QDir(indexes).entryList(QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  const HSTREAM indexed = open();
  ASSERT_NE(indexed, 0u);
  EXPECT_EQ(BASS_ChannelGetLength(indexed, BASS_POS_BYTE),
            BASS_ChannelGetLength(scanned, BASS_POS_BYTE));
  for (double seconds : {0.0, 61.237, 299.5}) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(samplesAt(indexed, seconds), samplesAt(scanned, seconds));
    EXPECT_EQ(BASS_StreamGetFilePosition(indexed, BASS_FILEPOS_CURRENT),
              BASS_StreamGetFilePosition(scanned, BASS_FILEPOS_CURRENT));
  }
  BASS_StreamFree(indexed);

  // A damaged index is scanned over and written again.
  const QString indexFile = QDir(indexes).filePath(kept[0]);
  QFile damaged(indexFile);
  ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
  const QByteArray whole = damaged.readAll();
  damaged.resize(whole.size() / 2);
  damaged.close();
  const HSTREAM rescanned = open();
  EXPECT_EQ(BASS_ChannelGetLength(rescanned, BASS_POS_BYTE),
            BASS_ChannelGetLength(scanned, BASS_POS_BYTE));
  BASS_StreamFree(rescanned);
  QFile written(indexFile);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), whole);

  // Another file under the same name: its own length, not the kept one's.
  ASSERT_TRUE(QFile::remove(media));
  ASSERT_TRUE(QFile::copy(vbr_, media));
  const HSTREAM other = open();
  EXPECT_EQ(BASS_ChannelGetLength(other, BASS_POS_BYTE), 3 * 44100 * 2);
  BASS_StreamFree(other);
  BASS_StreamFree(scanned);
  BASS_SetIndexFolder(QString());
}

TEST_F(BassTest, PlayingNeedsAnOutputDevice) {
  EXPECT_EQ(BASS_StreamCreateFile(cbr_, 0, 0, 0), 0u) << "no device yet";
  const HSTREAM decoding = BASS_StreamCreateFile(cbr_, 0, 0, BASS_STREAM_DECODE);
  ASSERT_NE(decoding, 0u);
  EXPECT_FALSE(BASS_ChannelPlay(decoding, false));
  EXPECT_FALSE(BASS_Init(5, 44100, 0)) << "only the default device";
  ASSERT_TRUE(BASS_Init(0, 44100, 0));
  EXPECT_EQ(BASS_StreamCreateFile(cbr_, 0, 0, 0), 0u) << "device 0 decodes only";
  BASS_Free();
  ASSERT_TRUE(BASS_Init(-1, 44100, 0));
  const HSTREAM playable = BASS_StreamCreateFile(cbr_, 0, 0, 0);
  ASSERT_NE(playable, 0u);
  EXPECT_EQ(BASS_FX_TempoCreate(playable, 0), 0u) << "tempo only over a decoding stream";
  EXPECT_EQ(BASS_ChannelGetData(playable, nullptr, 0), -1) << "data only from a decoding stream";
}

void silence(void *, quint8 *stream, int length) { std::fill(stream, stream + length, 0); }

HSTREAM playableTempo(const QString &file) {
  const HSTREAM source =
      BASS_StreamCreateFile(file, 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
  return source == 0 ? 0 : BASS_FX_TempoCreate(source, BASS_FX_FREESOURCE);
}

// The library holds the sound device only from a stream's first play until the
// last stream that played is freed: another output of the program (another
// engine's renderer, the next lesson) finds it free before and after, as on a
// system where one output can be open at a time.
TEST_F(BassTest, TheDeviceIsHeldOnlyFromAPlayUntilTheLastPlayedStreamIsFreed) {
  ASSERT_TRUE(BASS_Init(-1, 44100, 0));
  EXPECT_EQ(OpenAudioDevices(), 0) << "started, nothing played";
  const HSTREAM decoding = BASS_StreamCreateFile(cbr_, 0, 0, BASS_STREAM_DECODE);
  const HSTREAM first = playableTempo(cbr_);
  const HSTREAM second = playableTempo(vbr_);
  ASSERT_NE(decoding, 0u);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  char block[4096];
  ASSERT_GT(BASS_ChannelGetData(decoding, block, sizeof block), 0);
  EXPECT_EQ(OpenAudioDevices(), 0) << "streams made and decoded, none played";

  ASSERT_TRUE(BASS_ChannelPlay(first, false));
  EXPECT_EQ(OpenAudioDevices(), 1);
  ASSERT_TRUE(BASS_ChannelPlay(second, false));
  EXPECT_EQ(OpenAudioDevices(), 1) << "every stream plays on the one device";
  ASSERT_TRUE(BASS_ChannelPause(first));
  ASSERT_TRUE(BASS_ChannelStop(second));
  EXPECT_EQ(OpenAudioDevices(), 1) << "a paused or stopped stream may play on";
  BASS_StreamFree(first);
  BASS_StreamFree(decoding);
  EXPECT_EQ(OpenAudioDevices(), 1) << "one played stream is left";
  BASS_StreamFree(second);
  EXPECT_EQ(OpenAudioDevices(), 0) << "the last played stream freed";

  uint32_t other = OpenSdlAudioDevice({}, false, 44100, 2, 1024, silence, nullptr);
  EXPECT_NE(other, 0u) << "another output opens the device now";
  CloseSdlAudioDevice(other);

  const HSTREAM again = playableTempo(cbr_);
  ASSERT_TRUE(BASS_ChannelPlay(again, false)) << "and the library plays again after it";
  QElapsedTimer clock;
  clock.start();
  while (playingSeconds(again) < 0.2 && clock.elapsed() < 20000) QThread::msleep(5);
  EXPECT_GE(playingSeconds(again), 0.2);
  BASS_StreamFree(again);
  EXPECT_EQ(OpenAudioDevices(), 0);
}

// Another output of the program on a system with one output, as the tests'
// driver has: a playing stream keeps the device; with every stream paused the
// library lets it go, and the next play opens it again and plays on from where
// the stream paused.
TEST_F(BassTest, PausedStreamsLetTheOnlyOutputGoAndPlayOnAfter) {
  ASSERT_TRUE(BASS_Init(-1, 44100, 0));
  const HSTREAM stream = playableTempo(cbr_);
  ASSERT_TRUE(BASS_ChannelPlay(stream, false));
  QElapsedTimer clock;
  clock.start();
  while (playingSeconds(stream) < 0.3 && clock.elapsed() < 20000) QThread::msleep(5);
  const auto otherOutput = [] {
    return OpenSdlAudioDevice({}, false, 44100, 2, 1024, silence, nullptr);
  };
  EXPECT_EQ(otherOutput(), 0u) << "playing, the library keeps the device";

  ASSERT_TRUE(BASS_ChannelPause(stream));
  const double pausedAt = playingSeconds(stream);
  uint32_t other = otherOutput();
  ASSERT_NE(other, 0u) << "paused, the library lets it go";
  EXPECT_EQ(OpenAudioDevices(), 1);
  EXPECT_NEAR(playingSeconds(stream), pausedAt, 0.001);
  CloseSdlAudioDevice(other);

  ASSERT_TRUE(BASS_ChannelPlay(stream, false));
  EXPECT_EQ(OpenAudioDevices(), 1);
  EXPECT_GE(playingSeconds(stream), pausedAt - 0.001)
      << "it plays on from there, not from the start";
  clock.restart();
  while (playingSeconds(stream) < pausedAt + 0.3 && clock.elapsed() < 20000) QThread::msleep(5);
  EXPECT_GE(playingSeconds(stream), pausedAt + 0.3);
  BASS_StreamFree(stream);
  EXPECT_EQ(OpenAudioDevices(), 0);
}

// Registered before the output exists, so it runs after the output is gone.
void exitTellingWhetherSoundStillRuns() { _exit(SDL_WasInit(SDL_INIT_AUDIO) ? 1 : 0); }

// A program that ends while a stream plays: the device thread must stop with
// the output, not go on mixing into freed buffers.
TEST_F(BassTest, EndingWhilePlayingStopsTheDeviceWithTheOutput) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QString media = cbr_;
  EXPECT_EXIT(
      {
        qputenv("SDL_AUDIODRIVER", "dummy");
        std::atexit(exitTellingWhetherSoundStillRuns);
        if (!BASS_Init(-1, 44100, 0)) _exit(2);
        const HSTREAM playing = BASS_StreamCreateFile(media, 0, 0, 0);
        if (playing == 0 || !BASS_ChannelPlay(playing, false)) _exit(3);
        QThread::msleep(100);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
