#include "audio_analysis/wave/TwaveVolumeFrame.h"
#include "audio_analysis/wave/VoiceEvidence.h"
#include "audio_analysis/wave/twaveHandle.h"

#include "VolumeScan.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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

// A sound handed over in blocks that end inside frames gives the envelope
// it gives handed over whole.
TEST(TwaveVolumeFrame, FramesRunOnAcrossBlocks) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> noise(-3, 3);
  QByteArray pcm(40 * 1024, '\0');
  for (qsizetype i = 0; i < pcm.size(); ++i) {
    const bool tone = (i / 1024) % 8 >= 5;  // three frames of tone in eight
    pcm[i] = char(128 + noise(random) + (tone ? int(60 * std::sin(i * 0.2)) : 0));
  }
  TwaveVolumeFrame whole = accumulator(1, 0, 0, 40);
  whole.AddSamples(pcm.constData(), pcm.size());
  whole.Finish();
  TwaveVolumeFrame pieces = accumulator(1, 0, 0, 40);
  for (int at = 0; at < pcm.size(); at += 1000)
    pieces.AddSamples(pcm.constData() + at, std::min<int>(1000, pcm.size() - at));
  pieces.Finish();
  ASSERT_EQ(pieces.ClosedFrames(), 40);
  EXPECT_EQ(pieces.Energy, whole.Energy);
  EXPECT_EQ(pieces.Zcr, whole.Zcr);
  EXPECT_EQ(pieces.Steadiness, whole.Steadiness);
  EXPECT_EQ(pieces.Timbre, whole.Timbre);
  EXPECT_GT(whole.Energy[5], 10 * kRoomLevel);
  EXPECT_LE(whole.Energy[1], 5 * kRoomLevel);
}

namespace {

// Ten seconds of a room's noise (and hum) with a faint voice-like tone in
// every third second, 16-bit mono at 44.1 kHz.
struct Room {
  const char *name;
  std::function<double(qint64, std::mt19937 &)> noise;
  double toneHz;
  double tonePeak;
};

QByteArray roomWithTone(const Room &room) {
  std::mt19937 random(7);
  QList<qint16> samples(10 * 44100);
  for (qsizetype i = 0; i < samples.size(); ++i) {
    const bool tone = (i / 44100) % 3 == 2;
    const double v = room.noise(i, random) +
                     (tone ? room.tonePeak * std::sin(2 * M_PI * room.toneHz * i / 44100) : 0);
    samples[i] = qint16(std::clamp(std::lround(v), -32768L, 32767L));
  }
  return pcm16(samples);
}

double white(std::mt19937 &random, double peak) {
  return std::uniform_real_distribution<double>(-peak, peak)(random);
}

}  // namespace

// Whatever the room holds (hiss, a hum below the voice or inside it, nothing
// at all), its frames come out at the room's level, and a faint tone in the
// voice's bands (as loud as the hiss in its band, far quieter than a hum)
// above five times that level, where the pause cutter takes a frame for
// sound.
TEST(TwaveVolumeFrame, EnvelopeStandsOnTheRoom) {
  const Room rooms[] = {
      {"white noise at -40 dBFS, a tone at -46 dBFS",
       [](qint64, std::mt19937 &r) { return white(r, 328); }, 1500, 164},
      {"a 50 Hz hum at -30 dBFS, a tone at -55 dBFS",
       [](qint64 i, std::mt19937 &r) {
         return 1036 * std::sin(2 * M_PI * 50 * i / 44100) + white(r, 10);
       },
       400, 58},
      {"a 220 Hz hum at -35 dBFS, a tone at -55 dBFS",
       [](qint64 i, std::mt19937 &r) {
         return 582 * std::sin(2 * M_PI * 220 * i / 44100) + white(r, 10);
       },
       2000, 58},
      {"a 600 Hz hum at -40 dBFS, a 700 Hz tone at -46 dBFS",
       [](qint64 i, std::mt19937 &r) {
         return 328 * std::sin(2 * M_PI * 600 * i / 44100) + white(r, 10);
       },
       700, 164},
      {"digital silence, a tone at -54 dBFS", [](qint64, std::mt19937 &) { return 0.0; }, 400, 66},
  };
  for (const Room &room : rooms) {
    SCOPED_TRACE(room.name);
    twaveHandle h;
    ASSERT_TRUE(h.SetFormat(1, 44100, 10 * 10000000LL, 2, 16));
    ScanVolume(h, roomWithTone(room), 4096);
    int roomFrames = 0, loudRoomFrames = 0;
    for (qint32 i = 0; i < 430; ++i) {
      const qint64 second = qint64(i) * 1024 / 44100,
                   lastSecond = (qint64(i) * 1024 + 1023) / 44100;
      if (second != lastSecond) continue;  // a frame across a tone's edge
      if (second % 3 == 2) {
        EXPECT_GT(h.Energy[i], 5 * kRoomLevel)
            << "frame " << i << " " << h.Energy[i - 1] << " " << h.Energy[i + 1];
      } else {
        ++roomFrames;
        loudRoomFrames += h.Energy[i] > 5 * kRoomLevel;
      }
    }
    EXPECT_LE(loudRoomFrames, roomFrames / 100) << "of " << roomFrames;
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
// over in blocks of 7 samples: every frame holds the crossings of its first
// channel's samples, taken one by one, and the other channels change
// nothing.
TEST(TwaveVolumeFrame, SixteenBitFramesOfAnyChannelCount) {
  for (int peak : {32768, 300}) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> sample(-peak, peak - 1);
    QList<qint16> first(3 * 1024);
    for (qint16 &s : first) s = qint16(sample(random));
    TwaveVolumeFrame mono;
    for (int channels : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(channels) + " channels, peak " + std::to_string(peak));
      QList<qint16> samples(first.size() * channels);
      for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = i % channels == 0 ? first[i / channels] : qint16(sample(random));
      const QByteArray pcm = pcm16(samples);
      TwaveVolumeFrame f = accumulator(2 * channels, 128, 1, 3);
      const qsizetype block = 7 * 2 * channels;
      for (qsizetype at = 0; at < pcm.size(); at += block)
        f.AddSamples(pcm.constData() + at, std::min(block, pcm.size() - at));
      f.Finish();
      ASSERT_EQ(f.ClosedFrames(), 3);
      qint32 prev = 1;
      for (int frame = 0; frame < 3; ++frame) {
        qint32 crossings = 0;
        for (int i = frame * 1024; i < (frame + 1) * 1024; ++i) {
          const qint32 d = quint8((quint16(first[i]) >> 8) + 128) - 127;
          crossings += d * prev < 0;
          prev = d;
        }
        EXPECT_EQ(f.Zcr[frame], crossings) << frame;
      }
      if (channels == 1)
        mono = f;
      else
        EXPECT_EQ(f.Energy, mono.Energy);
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

namespace {

// A tone of `frames` frames at 44.1 kHz.
QByteArray toneFrames(qint64 samples) {
  QList<qint16> tone(samples);
  for (qsizetype i = 0; i < tone.size(); ++i) tone[i] = qint16(8000 * std::sin(i * 0.1));
  return pcm16(tone);
}

}  // namespace

// The envelope holds the whole frames that came, whatever duration was
// announced: frames the stream never reached (the 100 ms reserve, a duration
// guessed too long) are no sound, and at the end of a lesson they made a
// sentence of their own.
TEST(twaveHandle, ScanCountsTheFramesThatCame) {
  struct Row {
    const char *name;
    qint64 announced100ns;
    qint64 samples;
    qint32 frames;
  } rows[] = {
      {"past the announced duration", 0, 10 * 1024 + 500, 10},
      {"the reserve after a second", 10000000, 44100, 43},
      {"a duration guessed twice too long", 20000000, 44100, 43},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    twaveHandle h;
    ASSERT_TRUE(h.SetFormat(1, 44100, row.announced100ns, 2, 16));
    ScanVolume(h, toneFrames(row.samples), 2048);
    EXPECT_EQ(h.FrameCount, row.frames);
    ASSERT_EQ(h.Frames(), row.frames);
    ASSERT_EQ(h.Energy.size(), size_t(row.frames));
    EXPECT_GT(h.Zcr[row.frames - 1], 0);
    EXPECT_EQ(h.MaxEnergy, *std::max_element(h.Energy.begin(), h.Energy.end()));
    EXPECT_GE(h.SampleCount, quint32(row.frames) * 1024);
  }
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
