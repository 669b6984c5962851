#include "audio_analysis/wave/TwaveVolumeFrame.h"
#include "audio_analysis/wave/twaveHandle.h"

#include "VolumeScan.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TwaveVolumeFrame accumulator(qint32 stride, qint32 offset, qint32 byteIndex, qint32 frames) {
  TwaveVolumeFrame f;
  f.Stride = stride;
  f.Offset = offset;
  f.ByteIndex = byteIndex;
  f.FrameCount = frames;
  f.Reset();
  return f;
}

QByteArray pcm16(const QList<qint16> &samples) {
  QByteArray bytes(samples.size() * 2, '\0');
  for (qsizetype i = 0; i < samples.size(); ++i)
    qToLittleEndian<qint16>(samples[i], bytes.data() + 2 * i);
  return bytes;
}

}  // namespace

TEST(TwaveVolumeFrame, FramesRunOnAcrossBlocks) {
  // 8-bit mono: the samples of frame 0 sit 1 above the zero line (128), of
  // frame 1 3 above, so each frame's energy tells which samples went into it.
  QByteArray pcm(2048, char(128 + 1));
  pcm.replace(1024, 1024, QByteArray(1024, char(128 + 3)));
  TwaveVolumeFrame f = accumulator(1, 0, 0, 2);
  for (int at = 0; at < 2048; at += 1000)
    f.AddSamples(pcm.constData() + at, std::min(1000, 2048 - at));
  ASSERT_EQ(f.ClosedFrames(), 2);
  EXPECT_EQ(f.Energy[0], 1024 * 1 * 1);
  EXPECT_EQ(f.Energy[1], 1024 * 3 * 3);
  EXPECT_EQ(f.MaxEnergy, 1024 * 9);
}

// 16-bit energies count the whole sample in steps of the high byte (1/256 of
// a step per unit), from the true zero line, rounded per frame.
TEST(TwaveVolumeFrame, EnergyOf16BitSound) {
  struct Row {
    const char *name;
    QList<qint16> samples;  // repeated to fill the frame
    qint32 energy;
  } rows[] = {
      {"silence", {0}, 0},
      {"most negative", {qint16(0x8000)}, 1024 * 128 * 128},
      {"most positive", {0x7FFF}, 16776192},  // 1024 x 32767^2 / 65536, rounded
      {"half scale", {0x4000}, 1024 * 64 * 64},
      // Faint noise: its high byte flips between 0 and -1, yet its energy
      // follows its level.
      {"faint, 16 steps", {16, -16}, 4},
      {"faint, 64 steps", {64, -64}, 64},
      {"faint, 120 steps", {120, -120}, 225},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TwaveVolumeFrame f = accumulator(2, 128, 1, 1);
    QList<qint16> samples;
    while (samples.size() < 1024) samples += row.samples;
    const QByteArray pcm = pcm16(samples);
    f.AddSamples(pcm.constData(), pcm.size());
    ASSERT_EQ(f.ClosedFrames(), 1);
    EXPECT_EQ(f.Energy[0], row.energy);
  }
}

TEST(TwaveVolumeFrame, ZeroCrossings) {
  // The frame is filled up with 127 (a difference of 0, which crosses nothing).
  struct Row {
    const char *name;
    QList<uchar> bytes;
    qint32 crossings;
  } rows[] = {
      {"alternating", {127, 100, 200, 100, 200}, 3},
      {"through the reference", {127, 100, 127, 200}, 0},  // d = 0 breaks the chain
      {"first sample below", {100}, 1},                    // the previous difference starts at 1
      {"first sample above", {200}, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TwaveVolumeFrame f = accumulator(1, 0, 0, 1);
    QByteArray pcm(1024, char(127));
    for (qsizetype i = 0; i < row.bytes.size(); ++i) pcm[i] = char(row.bytes[i]);
    f.AddSamples(pcm.constData(), pcm.size());
    ASSERT_EQ(f.ClosedFrames(), 1);
    EXPECT_EQ(f.Zcr[0], row.crossings);
  }
}

// Loud and faint random 16-bit sound of one, two and three channels, handed
// over in blocks of 7 samples: every frame holds the energy and crossings of
// its first channel's samples, taken one by one.
TEST(TwaveVolumeFrame, SixteenBitFramesOfAnyChannelCount) {
  std::mt19937 random(3);
  for (int channels : {1, 2, 3}) {
    for (int peak : {32768, 300}) {
      SCOPED_TRACE(std::to_string(channels) + " channels, peak " + std::to_string(peak));
      std::uniform_int_distribution<int> sample(-peak, peak - 1);
      QList<qint16> samples(3 * 1024 * channels);
      for (qint16 &s : samples) s = qint16(sample(random));
      const QByteArray pcm = pcm16(samples);
      TwaveVolumeFrame f = accumulator(2 * channels, 128, 1, 3);
      const qsizetype block = 7 * 2 * channels;
      for (qsizetype at = 0; at < pcm.size(); at += block)
        f.AddSamples(pcm.constData() + at, std::min(block, pcm.size() - at));
      ASSERT_EQ(f.ClosedFrames(), 3);
      qint32 prev = 1;
      for (int frame = 0; frame < 3; ++frame) {
        qint64 sum = 0;
        qint32 crossings = 0;
        for (int i = frame * 1024; i < (frame + 1) * 1024; ++i) {
          const qint32 v = samples[i * channels];
          const qint32 d = quint8((quint16(v) >> 8) + 128) - 127;
          crossings += d * prev < 0;
          prev = d;
          sum += qint64(v) * v;
        }
        EXPECT_EQ(f.Energy[frame], qint32((sum + 32768) >> 16)) << frame;
        EXPECT_EQ(f.Zcr[frame], crossings) << frame;
      }
    }
  }
}

TEST(twaveHandle, FormatAndLayout) {
  twaveHandle h;
  ASSERT_TRUE(h.SetFormat(2, 44100, 10 * 10000000LL, 4, 16));
  EXPECT_EQ(h.SampleCount, 441000u + 4410u);  // a 100 ms reserve
  EXPECT_EQ(h.DurationMs, 10000u);
  EXPECT_EQ(h.FrameCount, 445410 / 1024);
  EXPECT_EQ(h.FrameToMs(1), 23);
  EXPECT_EQ(h.FrameToMs(100000), 2321995);  // 64-bit product

  // Above 16 bits the rate would wrap (96000 to 30464): refused, nothing changes.
  EXPECT_FALSE(h.SetFormat(2, 96000, 10 * 10000000LL, 4, 16));
  EXPECT_EQ(h.SampleRate, 44100);
  EXPECT_FALSE(h.SetFormat(2, 0, 10 * 10000000LL, 4, 16));
  EXPECT_TRUE(h.SetFormat(1, 65535, 10000000LL, 2, 16));
  EXPECT_EQ(h.SampleRate, 65535);

  // A duration the graph could not tell (-1) leaves only the reserve.
  ASSERT_TRUE(h.SetFormat(1, 44100, -1, 2, 16));
  EXPECT_EQ(h.SampleCount, 4410u);
  EXPECT_EQ(h.FrameCount, 4);
}

TEST(twaveHandle, ScanKeepsFramesPastTheAnnouncedDuration) {
  twaveHandle h;
  ASSERT_TRUE(h.SetFormat(1, 44100, 0, 2, 16));  // 4 frames announced
  const QByteArray pcm = pcm16(QList<qint16>(10 * 1024 + 500, 0x4000));
  ScanVolume(h, pcm, 2048);
  EXPECT_EQ(h.FrameCount, 10);
  ASSERT_EQ(h.Energy.size(), 10u);
  EXPECT_EQ(h.Energy[9], 1024 * 64 * 64);
  EXPECT_EQ(h.MaxEnergy, h.Energy[9]);
  EXPECT_GE(h.SampleCount, 10u * 1024);
}

TEST(twaveHandle, ScanLeavesUnfedFramesEmpty) {
  twaveHandle h;
  ASSERT_TRUE(h.SetFormat(1, 44100, 10000000LL, 2, 16));  // 1 s: 47 frames
  const QByteArray pcm = pcm16(QList<qint16>(44100, 0x4000));
  ScanVolume(h, pcm, 2048);
  EXPECT_EQ(h.FrameCount, 47);
  EXPECT_GT(h.Energy[42], 0);
  EXPECT_EQ(h.Energy[43], 0);  // 44100 samples close 43 frames
  EXPECT_EQ(h.Energy[46], 0);
}

TEST(TwaveVolumeFrame, PumpsMessagesAtMostEvery50Ms) {
  // A zero-interval timer fires about once per pump; feeding one frame per
  // call for a while must pump, but not once per call.
  int pumps = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++pumps; });
  timer.start(0);
  TwaveVolumeFrame f = accumulator(2, 128, 1, 0);
  const QByteArray frame = pcm16(QList<qint16>(1024, 0x1000));
  QElapsedTimer clock;
  clock.start();
  qint64 calls = 0;
  while (clock.elapsed() < 300) {
    f.AddSamples(frame.constData(), frame.size());
    ++calls;
  }
  const qint64 elapsed = clock.elapsed();
  EXPECT_GE(pumps, 1);
  EXPECT_LE(pumps, 2 * (elapsed / ThrottledPump::kIntervalMs + 1));
  EXPECT_GT(calls, 10 * pumps);
  EXPECT_EQ(f.ClosedFrames(), calls);  // the frames grew past the announced count of 0
}
