#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// A fixed ring between one producer thread and one consumer thread, without a
// lock: the producer appends, the consumer takes, and neither waits for the
// other, allocates or frees. Positions count the items ever written or taken
// (64-bit: they never wrap). The consumer side may pass to another thread
// only while the consumer is held off (a device callback paused or locked out):
// dropping what is unread (dropAll) is such a consumer step. reset() needs both
// sides idle.
template <typename T>
class SpscRing {
 public:
  // Empty, of room for `capacity` items; the only step that allocates.
  void reset(size_t capacity) {
    m_items = std::make_unique<T[]>(capacity);
    m_capacity = capacity;
    m_written.store(0, std::memory_order_relaxed);
    m_read.store(0, std::memory_order_relaxed);
  }

  size_t capacity() const { return m_capacity; }
  // Either side: what is written and not yet taken.
  size_t readable() const {
    return size_t(m_written.load(std::memory_order_acquire) -
                  m_read.load(std::memory_order_acquire));
  }
  uint64_t writePosition() const { return m_written.load(std::memory_order_acquire); }
  uint64_t readPosition() const { return m_read.load(std::memory_order_acquire); }

  // Producer: room left, and appending up to `count` items (the number written).
  size_t writable() const { return m_capacity - readable(); }
  size_t write(const T *items, size_t count) {
    const uint64_t at = m_written.load(std::memory_order_relaxed);
    count = std::min(count, writable());
    if (count == 0) return 0;
    const size_t from = size_t(at % m_capacity);
    const size_t first = std::min(count, m_capacity - from);
    std::copy_n(items, first, m_items.get() + from);
    std::copy_n(items + first, count - first, m_items.get());
    m_written.store(at + count, std::memory_order_release);
    return count;
  }

  // Consumer: the item `index` places after the read position (index < readable()),
  // taking up to `count` items (the number taken), skipping them, dropping all.
  const T &peek(size_t index) const {
    return m_items[(m_read.load(std::memory_order_relaxed) + index) % m_capacity];
  }
  size_t read(T *items, size_t count) {
    const uint64_t at = m_read.load(std::memory_order_relaxed);
    count = std::min(count, readable());
    if (count == 0) return 0;
    const size_t from = size_t(at % m_capacity);
    const size_t first = std::min(count, m_capacity - from);
    std::copy_n(m_items.get() + from, first, items);
    std::copy_n(m_items.get(), count - first, items + first);
    m_read.store(at + count, std::memory_order_release);
    return count;
  }
  void skip(size_t count) {
    count = std::min(count, readable());
    m_read.store(m_read.load(std::memory_order_relaxed) + count, std::memory_order_release);
  }
  void dropAll() { m_read.store(writePosition(), std::memory_order_release); }

 private:
  std::unique_ptr<T[]> m_items;
  size_t m_capacity = 0;
  std::atomic<uint64_t> m_written{0};
  std::atomic<uint64_t> m_read{0};
};
