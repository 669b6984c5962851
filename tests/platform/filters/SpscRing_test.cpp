/*
 * Checks a ring buffer meant for one writing and one reading thread by sending consecutive
 * integers through it, so that a lost, repeated or reordered item shows up as a wrong number. The
 * first test runs on one thread with fixed sizes, the second with a producer thread against the
 * test's own.
 */
#include "platform/filters/SpscRing.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

namespace {

// Writes and reads of uneven sizes carry every byte in order across the
// ring's end, never more than it has room for or holds.
TEST(SpscRing, KeepsOrderAcrossItsEndAndHonoursRoom) {
  struct Row {
    const char *name;
    size_t capacity, write, read;
  };
  // In the first row 5 go in and 3 come out, leaving 2; the next round fills the ring to 7 and
  // leaves 4, so the third has room for only 3 of its 5.
  const Row rows[] = {{"reads smaller than writes", 7, 5, 3},
                      {"reads larger than writes", 8, 3, 6},
                      {"writes larger than the ring", 4, 9, 4},
                      {"one at a time", 3, 1, 1}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    SpscRing<int> ring;
    ring.reset(row.capacity);
    int next = 0, expected = 0;
    std::vector<int> in(row.write), out(row.read);
    for (int round = 0; round < 20; ++round) {
      std::iota(in.begin(), in.end(), next);
      const size_t room = ring.writable();
      const size_t written = ring.write(in.data(), in.size());
      EXPECT_EQ(written, std::min(room, in.size()));
      // Only what was taken counts, so refused numbers are offered again next round.
      next += int(written);
      EXPECT_LE(ring.readable(), row.capacity);
      const size_t got = ring.read(out.data(), out.size());
      for (size_t i = 0; i < got; ++i) EXPECT_EQ(out[i], expected++);
    }
    EXPECT_EQ(ring.readPosition(), uint64_t(expected));
    ring.dropAll();
    EXPECT_EQ(ring.readable(), 0u);
    EXPECT_EQ(ring.writable(), row.capacity);
  }
}

// One thread writing while another reads loses and repeats nothing.
TEST(SpscRing, CarriesEverythingBetweenTwoThreads) {
  constexpr int kCount = 200000;
  SpscRing<int> ring;
  // Neither 13 nor 17 divides 61, so batches keep crossing the ring's end at different places.
  ring.reset(61);
  std::thread producer([&] {
    for (int next = 0; next < kCount;) {
      int batch[13];
      const int n = std::min(13, kCount - next);
      std::iota(batch, batch + n, next);
      next += int(ring.write(batch, size_t(n)));
      if (ring.writable() == 0) std::this_thread::yield();
    }
  });
  int expected = 0;
  bool inOrder = true;
  while (expected < kCount) {
    int batch[17];
    const size_t got = ring.read(batch, 17);
    for (size_t i = 0; i < got; ++i) inOrder = inOrder && batch[i] == expected++;
    if (got == 0) std::this_thread::yield();
  }
  producer.join();
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(ring.readable(), 0u);
}

}  // namespace
