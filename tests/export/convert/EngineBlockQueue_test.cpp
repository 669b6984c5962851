#include "export/convert/EngineBlockQueue.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

QByteArray blockOf(int i) { return QByteArray::number(i).repeated(1 + i % 7); }

// Rings long and short; blocks copied in, or made in their slot (given more
// room than they take).
TEST(EngineBlockQueue, EveryBlockArrivesInOrderWithItsPositionAcrossManyRounds) {
  const struct Row {
    int ring;
    bool inPlace;
  } rows[] = {{EngineBlockQueue::kSlots, false}, {16, true}, {3, false}, {1, true}};
  for (const Row &row : rows) {
    EngineBlockQueue queue(row.ring);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(testing::Message() << row.ring << " slots, round " << round);
      queue.Open();
      const int count = row.ring * 5 + 3;
      std::thread decoder([&] {
        for (int i = 0; i < count; ++i) {
          const QByteArray bytes = blockOf(i);
          bool pushed = false;
          if (row.inPlace) {
            char *room = queue.Reserve(bytes.size() + 5);
            if (room) std::copy(bytes.begin(), bytes.end(), room);
            pushed = room && queue.Commit(bytes.size(), i * 10);
          } else {
            pushed = queue.Push(bytes.constData(), bytes.size(), i * 10);
          }
          if (!pushed) {
            ADD_FAILURE() << "push " << i << " refused";
            break;
          }
        }
        queue.Finish();
      });
      int taken = 0;
      while (const EngineBlockQueue::Block *block = queue.Front()) {
        EXPECT_EQ(QByteArray(block->bytes.data(), qsizetype(block->bytes.size())), blockOf(taken));
        EXPECT_EQ(block->positionMs, taken * 10);
        queue.Pop();
        ++taken;
      }
      decoder.join();
      EXPECT_EQ(taken, count);
    }
  }
}

TEST(EngineBlockQueue, AbandoningReleasesADecoderWaitingOnAFullQueue) {
  EngineBlockQueue queue;
  queue.Open();
  int pushed = 0;
  bool lastPush = true;
  std::thread decoder([&] {
    const char byte = 1;
    // Stops only when abandoned: the queue fills and the next push waits.
    while ((lastPush = queue.Push(&byte, 1, pushed))) ++pushed;
  });
  // The first block is there once the decoder is running.
  ASSERT_NE(queue.Front(), nullptr);
  queue.Abandon();
  decoder.join();  // a decoder left waiting would hang the test here
  EXPECT_FALSE(lastPush);
  EXPECT_LE(pushed, EngineBlockQueue::kSlots);
  EXPECT_EQ(queue.Front(), nullptr);
}

TEST(EngineBlockQueue, AnEmptyFinishedRunGivesNoBlock) {
  EngineBlockQueue queue;
  queue.Open();
  std::thread decoder([&] { queue.Finish(); });
  EXPECT_EQ(queue.Front(), nullptr);
  decoder.join();
}

}  // namespace
