#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <type_traits>

// A small value that one thread at a time writes and any thread reads, with no
// lock: a reader that overlaps a write reads again. The writer never waits,
// so an audio callback can publish what it played. Writers exclude each other
// by other means (the callback's device lock).
template <typename T>
class SeqLockValue {
  static_assert(std::is_trivially_copyable_v<T>);
  static constexpr size_t kWords = (sizeof(T) + 7) / 8;

 public:
  void store(const T &value) {
    uint64_t words[kWords] = {};
    std::memcpy(words, &value, sizeof(T));
    const uint64_t sequence = m_sequence.load(std::memory_order_relaxed);
    m_sequence.store(sequence + 1, std::memory_order_relaxed);
    // Release stores: a reader that sees any new word also sees the odd count.
    for (size_t i = 0; i < kWords; ++i) m_words[i].store(words[i], std::memory_order_release);
    m_sequence.store(sequence + 2, std::memory_order_release);
  }

  T load() const {
    for (;;) {
      const uint64_t before = m_sequence.load(std::memory_order_acquire);
      uint64_t words[kWords];
      for (size_t i = 0; i < kWords; ++i) words[i] = m_words[i].load(std::memory_order_acquire);
      if (before % 2 == 0 && m_sequence.load(std::memory_order_relaxed) == before) {
        T value;
        std::memcpy(&value, words, sizeof(T));
        return value;
      }
      std::this_thread::yield();
    }
  }

 private:
  std::atomic<uint64_t> m_sequence{0};
  std::atomic<uint64_t> m_words[kWords] = {};
};
