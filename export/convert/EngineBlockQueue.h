#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <vector>

// Hands an engine's decoded blocks from the decoding thread to the main
// thread, which runs the analysis: a ring of slots whose room is kept from
// block to block. Bounded: the decoding thread waits while every slot is
// taken. Each side wakes the other only after a quarter of the slots, not for
// each block. A ring of large blocks is made short, so the blocks are still
// in the processor's cache when they are taken.
class EngineBlockQueue {
 public:
  struct Block {
    std::vector<char> bytes;
    qint64 positionMs = 0;
  };

  static constexpr int kSlots = 512;

  // A ring of `ring` slots (at least one).
  explicit EngineBlockQueue(int ring = kSlots);

  // Empties the queue for a new run. Neither thread may be using it.
  void Open();

  // Decoding thread: copies the block in; false once the queue was abandoned.
  bool Push(const char *bytes, qint64 count, qint64 positionMs);
  // Decoding thread: Push in two steps, for a block made in place: room for
  // up to `count` bytes (at least one) in the next slot, null once the queue
  // was abandoned; then the block of the first `count` bytes written there.
  char *Reserve(qint64 count);
  bool Commit(qint64 count, qint64 positionMs);
  // Decoding thread: no more blocks come.
  void Finish();

  // Main thread: the oldest block, waiting for one if needed; null when the
  // decoding finished and every block was taken, or the queue was abandoned.
  // The block stays valid until Pop.
  const Block *Front();
  // Main thread: frees the slot of the block that Front gave.
  void Pop();
  // Any thread: further pushes fail at once and a waiting decoder is released.
  void Abandon();

 private:
  // Decoding thread: waits for a free slot and takes it (reserved_); false
  // once the queue was abandoned.
  bool waitForSlot();

  std::mutex lock_;
  std::condition_variable filledOne_;
  std::condition_variable freedOne_;
  const int wakeBlocks_;
  std::vector<Block> slots_;
  int reserved_ = 0;  // the slot Reserve gave, the decoder's alone until Commit
  int first_ = 0;     // the slot of the oldest block
  int filled_ = 0;
  bool finished_ = false;
  bool abandoned_ = false;
  bool mainWaits_ = false;
  bool decoderWaits_ = false;
};
