/*
 * Draws bounded integers from one shared Mersenne Twister.
 */
#include "aatext/AARandom.h"

#include <random>

namespace {

// Seeded once, on first use; AARandomize then replaces that state.
std::mt19937 &generator() {
  static std::mt19937 gen(std::random_device{}());
  return gen;
}

}  // namespace

int AARandom(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(generator());
}

void AARandomize(unsigned seed) { generator().seed(seed); }
