/*
 * Merges sorted runs and loose values through a min-heap that holds the next value of each run,
 * and stops once the asked rank is taken. Rank uses up what it was handed, so Clear comes before
 * the next set.
 */
#include "audio_analysis/wave/SortedRuns.h"

#include <algorithm>

void SortedRuns::Clear() {
  heads_.clear();
  loose_.clear();
}

void SortedRuns::AddRun(const double *first, const double *last) {
  if (first != last) heads_.push_back({*first, first + 1, last});
}

void SortedRuns::AddLoose(double value) { loose_.push_back(value); }

double SortedRuns::Rank(qsizetype rank, qsizetype lowerRank, double *lower) {
  // Only the loose values that may reach the rank are put in order.
  if (qsizetype(loose_.size()) > rank + 1) {
    // For rank 2 and six loose values, the three smallest move to the front and the rest are
    // dropped, as they cannot reach the rank.
    std::nth_element(loose_.begin(), loose_.begin() + rank + 1, loose_.end());
    loose_.resize(size_t(rank) + 1);
  }
  std::sort(loose_.begin(), loose_.end());
  AddRun(loose_.data(), loose_.data() + loose_.size());
  const auto later = [](const Head &a, const Head &b) { return a.value > b.value; };
  std::make_heap(heads_.begin(), heads_.end(), later);
  double value = 0;
  qsizetype taken = 0;
  for (; taken <= rank && !heads_.empty(); ++taken) {
    std::pop_heap(heads_.begin(), heads_.end(), later);
    Head &head = heads_.back();
    value = head.value;
    if (lower && taken == lowerRank) *lower = value;
    if (head.next == head.last) {
      heads_.pop_back();
    } else {
      // The run's next value takes the place of the one just taken.
      head.value = *head.next++;
      std::push_heap(heads_.begin(), heads_.end(), later);
    }
  }
  if (lower && lowerRank >= taken) *lower = value;
  return value;
}
