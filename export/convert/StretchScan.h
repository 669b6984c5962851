#pragma once

#include "audio_analysis/wave/TwaveVolumeFrame.h"

#include <QByteArray>
#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The volume scan of a sound cut into stretches of whole frames that are
// scanned at once on several threads, each stretch by an accumulator of its
// own warmed up on the frames before it; at the end the stretches' frames
// are put together in the handle's accumulator as one scan in order would
// have made them. The scan of an hour of sound is the analysis's longest
// step, and decoding a WAV file takes a fraction of it. Each stretch's sound
// can also be handed, in order, to a consumer (the waveform picture), on the
// thread that scanned it while the sound is still in that processor's cache,
// or on the thread of a later stretch when an earlier one was not yet done;
// never on two threads at once.
class StretchScan {
 public:
  using Consumer = std::function<void(const char *, qint64)>;

  // Frames of a stretch, and frames of warm-up before it.
  static constexpr qint64 kStretchFrames = 256;
  static constexpr qint64 kWarmUpFrames = 8;

  StretchScan() = default;
  StretchScan(const StretchScan &) = delete;
  StretchScan &operator=(const StretchScan &) = delete;
  // Abandons the stretches not scanned yet.
  ~StretchScan();

  // Starts a scan into `target`, set up for the sound (BeginVolumeScan), on
  // `threads` threads, the sound handed in order to `inOrder` when one is
  // given; a running scan is abandoned first.
  void Start(TwaveVolumeFrame &target, int threads, Consumer inOrder = {});
  // Whole samples of the sound, in order. Waits while the threads are behind.
  void Add(const char *data, qint64 bytes);
  // Add in two steps, for sound made in place: room for the next `*bytes`
  // (at least one) at the end of the stretch being filled, then the first
  // `bytes` written there, which go on as Add's would. The sound then needs
  // no buffer of its own on the way: reading an hour of WAV into one and
  // copying it on took as long as a third of its scan.
  char *Room(qint64 *bytes);
  void Added(qint64 bytes);
  // Scans what is left, puts every stretch into the target and returns once
  // the consumer had the whole sound.
  void Finish();

  // The threads a machine spares for the scan beside the decoding and the
  // picture.
  static int SpareThreads();

 private:
  struct Stretch {
    QByteArray warmUp;
    QByteArray sound;
    TwaveVolumeFrame scanned;
    bool done = false;  // scanned
  };
  void dispatch();
  // With the lock held, after a stretch was scanned: the scanned stretches
  // next in order go to the consumer, unless another thread hands them over
  // already, and their room is kept for later stretches.
  void handOver(std::unique_lock<std::mutex> &lock);
  // A buffer a stretch long, its bytes not set.
  QByteArray freshStretch();
  void work();
  void stop();

  TwaveVolumeFrame *target_ = nullptr;
  TwaveVolumeFrame setup_;  // the target's settings, for each stretch
  qint64 stretchBytes_ = 0;
  qint64 warmUpBytes_ = 0;
  QByteArray filling_;  // stretchBytes_ long, the first filled_ bytes of them sound
  qint64 filled_ = 0;
  QByteArray lastTail_;  // the end of the stretch before, to warm the next up
  // Room of stretches scanned, kept for the next ones: an hour of sound
  // would otherwise take fresh memory from the system for every stretch.
  std::vector<QByteArray> spare_;

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Stretch> stretches_;  // in order; the scanned ones wait for Finish
  size_t next_ = 0;                // the first stretch no thread took yet
  size_t pending_ = 0;             // stretches not scanned yet
  Consumer inOrder_;
  size_t handed_ = 0;     // the first stretch not handed to the consumer
  bool handing_ = false;  // a thread hands stretches over
  size_t most_ = 0;       // the most that may wait
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
