#include "export/convert/PcmBlockThread.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// More blocks than the queue holds, of sizes that vary, reach the consumer
// whole and in order, on a thread other than the one that handed them over;
// a second run starts afresh.
TEST(PcmBlockThread, BlocksReachTheConsumerInOrderOnItsOwnThread) {
  PcmBlockThread blocks;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    QByteArray sent, consumed;
    std::thread::id consumer;
    blocks.Start([&](const char *data, qint64 bytes) {
      consumer = std::this_thread::get_id();
      consumed.append(data, bytes);
    });
    for (int i = 0; i < 3 * EngineBlockQueue::kSlots; ++i) {
      const QByteArray block(1 + (i * 37 + run) % 500, char('a' + i % 26));
      sent += block;
      blocks.Add(block.constData(), block.size());
    }
    blocks.Finish();
    EXPECT_EQ(consumed, sent);
    EXPECT_NE(consumer, std::this_thread::get_id());
  }
  blocks.Add("x", 1);  // no thread runs: dropped
  blocks.Finish();
}

// Ended before its end (a cancelled or failed run), it abandons what waits,
// even when the consumer was slow and the queue full.
TEST(PcmBlockThread, DestroyedItAbandonsWhatWaits) {
  std::atomic<int> consumed = 0;
  {
    PcmBlockThread blocks;
    blocks.Start([&](const char *, qint64) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++consumed;
    });
    for (int i = 0; i < EngineBlockQueue::kSlots + 10; ++i) blocks.Add("pcm", 3);
  }
  EXPECT_LT(consumed, EngineBlockQueue::kSlots + 10);
}

}  // namespace
