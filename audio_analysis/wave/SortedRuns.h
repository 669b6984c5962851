#pragma once

#include <QtGlobal>

#include <vector>

// Values of given ranks among values handed over as runs in rising order
// and as loose values, merged only as far as the highest rank asked: the
// analysis seeks the quietest share of the frames around every second of a
// lesson, a few dozen values of a thousand, most of them in the blocks'
// runs kept sorted once.
class SortedRuns {
 public:
  void Clear();
  // [first, last) in rising order, kept by the caller until Rank.
  void AddRun(const double *first, const double *last);
  void AddLoose(double value);
  // The value of rank `rank` (from 0) of all the values handed over, and in
  // `lower` that of rank `lowerRank`, below it. The largest value when there
  // are fewer.
  double Rank(qsizetype rank, qsizetype lowerRank = 0, double *lower = nullptr);

 private:
  struct Head {
    double value;
    const double *next;
    const double *last;
  };
  std::vector<Head> heads_;
  std::vector<double> loose_;
};
