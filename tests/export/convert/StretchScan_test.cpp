#include "export/convert/StretchScan.h"

#include "audio_analysis/wave/twaveHandle.h"
#include "support/ToneBursts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <tuple>

namespace {

// Forty seconds of bursts in pink noise, scanned by stretches on several
// threads, handed over in blocks that end inside frames and stretches, make
// the frames one scan in order makes, at 16 and 8 bits and at the rates the
// analysis runs at.
TEST(StretchScan, StretchesMakeTheFramesOfOneScan) {
  const struct Row {
    int rate;
    int bits;
    int threads;
  } rows[] = {{44100, 16, 3}, {48000, 16, 1}, {32000, 16, 2}, {44100, 8, 2}};
  QList<double> bursts, pauses;
  for (int i = 0; i < 16; ++i) {
    bursts << 0.4 + 0.3 * (i % 5);
    pauses << 0.3 + 0.4 * (i % 3);
  }
  pauses.removeLast();
  StretchScan scan;
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << row.rate << " Hz " << row.bits << " bits");
    const ToneBursts sound =
        MakeToneBursts(row.rate, 1, row.bits, bursts, pauses, PauseNoise::Pink, 9000, 300);
    const auto scanned = [&](bool inStretches) {
      twaveHandle h;
      h.SetFormat(1, row.rate, sound.duration100ns(), quint8(row.bits / 8), quint8(row.bits));
      h.BeginVolumeScan();
      if (inStretches) scan.Start(h.VolumeFrame, row.threads);
      const qint64 block = 3889 * (row.bits / 8);
      for (qint64 at = 0; at < sound.pcm.size(); at += block) {
        const qint64 n = std::min(block, sound.pcm.size() - at);
        if (inStretches)
          scan.Add(sound.pcm.constData() + at, n);
        else
          h.VolumeFrame.AddSamples(sound.pcm.constData() + at, n);
      }
      if (inStretches) scan.Finish();
      h.EndVolumeScan();
      return std::make_tuple(h.Zcr, h.Energy, h.Steadiness, h.Timbre);
    };
    const auto one = scanned(false);
    const auto stretches = scanned(true);
    ASSERT_GT(std::get<0>(one).size(), 3 * StretchScan::kStretchFrames);
    EXPECT_EQ(std::get<0>(stretches), std::get<0>(one));
    EXPECT_EQ(std::get<1>(stretches), std::get<1>(one));
    EXPECT_EQ(std::get<2>(stretches), std::get<2>(one));
  }
}

// The consumer has the whole sound, in order, one stretch at a time, on the
// scan's threads, whatever the blocks it came in; a second run starts
// afresh.
TEST(StretchScan, TheConsumerHasTheWholeSoundInOrderOneStretchAtATime) {
  QByteArray sound(int(7.5 * StretchScan::kStretchFrames) * 1024 * 2, '\0');
  for (qsizetype i = 0; i < sound.size(); ++i) sound[i] = char(i * 7919 % 251);
  StretchScan scan;
  for (const int threads : {1, 3, 4}) {
    SCOPED_TRACE(threads);
    twaveHandle h;
    h.SetFormat(1, 44100, 600 * 10000000LL, 2, 16);
    h.BeginVolumeScan();
    QByteArray consumed;
    std::atomic<int> inside = 0, most = 0;
    std::atomic<bool> onCaller = false;
    const std::thread::id caller = std::this_thread::get_id();
    scan.Start(h.VolumeFrame, threads, [&](const char *data, qint64 bytes) {
      most = std::max(most.load(), ++inside);
      if (std::this_thread::get_id() == caller) onCaller = true;
      consumed.append(data, bytes);
      --inside;
    });
    for (qsizetype at = 0, block = 2; at < sound.size(); at += block, block = block * 3 % 8190 + 2)
      scan.Add(sound.constData() + at, std::min(block, sound.size() - at));
    scan.Finish();
    EXPECT_EQ(consumed, sound);
    EXPECT_EQ(most, 1);
    EXPECT_FALSE(onCaller);
    EXPECT_EQ(h.VolumeFrame.ClosedFrames(), sound.size() / 2 / 1024);
  }
}

// A run that ends before its end (cancelled, or the writer freed) abandons
// the stretches that wait.
TEST(StretchScan, AbandonedItLeavesTheTargetAlone) {
  twaveHandle h;
  h.SetFormat(1, 44100, 600 * 10000000LL, 2, 16);
  h.BeginVolumeScan();
  {
    StretchScan scan;
    scan.Start(h.VolumeFrame, 2);
    const QByteArray second(2 * 44100, '\x10');
    for (int i = 0; i < 60; ++i) scan.Add(second.constData(), second.size());
  }
  EXPECT_EQ(h.VolumeFrame.ClosedFrames(), 0);
}

}  // namespace
