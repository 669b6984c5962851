#pragma once

#include "export/convert/EngineBlockQueue.h"

#include <QtGlobal>

#include <functional>
#include <thread>

// Hands PCM blocks to a consumer (the volume scan, the waveform picture)
// running on a thread of its own, so that the thread that hands them over
// goes on meanwhile with decoding and the other consumers: each block is
// copied into a bounded queue and consumed in its turn. The consumer must
// not touch what the handing thread uses until Finish.
class PcmBlockThread {
 public:
  using Consumer = std::function<void(const char *, qint64)>;

  PcmBlockThread() = default;
  PcmBlockThread(const PcmBlockThread &) = delete;
  PcmBlockThread &operator=(const PcmBlockThread &) = delete;
  // Abandons the blocks not consumed yet.
  ~PcmBlockThread();

  // Starts the thread; a running one is abandoned first.
  void Start(Consumer consumer);
  // Copies the block for the consumer; waits while the queue is full. Nothing
  // without a running thread.
  void Add(const char *data, qint64 bytes);
  // Returns when every block added was consumed (at once when none runs).
  void Finish();

 private:
  void stop(bool abandon);

  // Blocks waiting for the consumer: enough to smooth its pace, few enough
  // (some megabytes of a WAV file's blocks) to be still in the processor's
  // cache when it takes them.
  static constexpr int kWaitingBlocks = 64;

  EngineBlockQueue blocks_{kWaitingBlocks};
  std::thread thread_;
};
