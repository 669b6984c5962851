/*
 * Runs a consumer on its own thread, fed through blocks_; Finish lets it drain the queue, while
 * Start and the destructor abandon what waits, and each joins the thread.
 */
#include "export/convert/PcmBlockThread.h"

PcmBlockThread::~PcmBlockThread() { stop(true); }

void PcmBlockThread::Start(Consumer consumer) {
  stop(true);
  blocks_.Open();
  thread_ = std::thread([this, consumer = std::move(consumer)] {
    while (const EngineBlockQueue::Block *block = blocks_.Front()) {
      consumer(block->bytes.data(), qint64(block->bytes.size()));
      // Popped only after the call, since the consumer reads the block in place.
      blocks_.Pop();
    }
  });
}

void PcmBlockThread::Add(const char *data, qint64 bytes) {
  if (thread_.joinable() && bytes > 0) blocks_.Push(data, bytes, 0);
}

void PcmBlockThread::Finish() { stop(false); }

void PcmBlockThread::stop(bool abandon) {
  if (!thread_.joinable()) return;
  if (abandon)
    blocks_.Abandon();
  else
    blocks_.Finish();
  thread_.join();
}
