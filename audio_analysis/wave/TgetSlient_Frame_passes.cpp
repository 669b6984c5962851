// The order of the pause finder's passes: the level search, the first pauses,
// the refinement table and the final merge.
#include "audio_analysis/wave/TgetSlient_Frame.h"

#include "audio_analysis/wave/ThrottledPump.h"
#include "audio_analysis/wave/twaveHandle.h"

#include <algorithm>
#include <vector>

namespace {

constexpr qint32 kFinalMinNet = 20;
constexpr qint32 kFinalMinSound = 20;

struct Pass {
  qint32 gapLimit;
  qint32 minLength;
  qint32 quietCount = 3;
  qint32 budget = 1;
};

// One line of the refinement table: each factor is set in turn and all the
// passes run at it; factor 0 keeps the level that the level search reached.
struct Step {
  std::vector<double> factors;
  std::vector<Pass> passes;
};

const std::vector<double> kOneToFour = {1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0};
const std::vector<Pass> kSixPasses = {{600, 10}, {450, 10}, {600, 5},
                                      {450, 5},  {300, 10}, {300, 5}};

const std::vector<Step> &refinementTable() {
  static const std::vector<Step> table = {
      {{0}, {{600, 15}, {600, 15, 3, 3}}},  // a
      {{1.5}, {{600, 20}, {600, 15}}},      // b
      {{2.0}, {{600, 20}, {600, 15}}},      // c
      {{1.0, 1.5, 2.0}, {{600, 10}}},       // d
      {{1.0, 1.5, 2.0}, {{450, 10}}},       // e
      {{1.0, 1.5}, {{450, 10}}},            // f
      {{2.0}, {{300, 10}}},                 // g
      {{1.0, 1.5}, {{450, 9}}},             // h
      {{1.0, 1.5}, {{450, 8}}},             //
      {{1.0, 1.5}, {{450, 7}}},             //
      {{1.0, 1.5}, {{450, 6}}},             //
      {{3.0, 4.0}, {{600, 15}}},            // i
      {{3.0, 4.0}, {{600, 10}}},            // j
      {kOneToFour, {{600, 5}}},             // k
      {kOneToFour, {{450, 10}}},            //
      {kOneToFour, {{450, 5}}},             //
      {kOneToFour, {{300, 10}}},            //
      {kOneToFour, {{300, 5}}},             //
      {{8.0}, kSixPasses},                  // l
      {{16.0}, kSixPasses},                 // m
      {{1.0}, {{300, 5}, {300, 4, 2, 1}}},  // n
  };
  return table;
}

// Pauses in time order that overlap or touch become one.
QList<PauseCandidate> joinTouching(const QList<PauseCandidate> &pauses) {
  QList<PauseCandidate> joined;
  for (const PauseCandidate &p : pauses) {
    if (!joined.isEmpty() && qint64(p.First) <= qint64(joined.last().Last) + 1) {
      joined.last().Last = std::max(joined.last().Last, p.Last);
      joined.last().WeightSum += p.WeightSum;
    } else {
      joined.append(p);
    }
  }
  return joined;
}

// (minimum length, budget) of the passes that close the refinement.
const std::vector<std::pair<qint32, qint32>> kClosingPasses = {
    {15, 1}, {15, 2}, {10, 1}, {10, 2}, {10, 3}, {9, 2}, {8, 2}, {7, 1}, {6, 1}, {5, 1}, {4, 1}};

}  // namespace

void TgetSlient_Frame::FindPauses(PauseList &pauses) {
  if (frames_ <= 0) return;
  levelSearch();
  baseLevel_ = level_ * ThresholdPercent / 100;
  if (!firstPauses()) return;
  refine();
  FinalMerge();
  PlaceEdges();
  DropShortPauses();
  for (const PauseCandidate &p : Pauses) pauses.append({p.First, p.Last});
}

// Looks for a level at which quiet stretches of 10 frames are common enough:
// rising from the starting level, then falling from it.
void TgetSlient_Frame::levelSearch() {
  const qint32 last = frames_ - 1;
  const qsizetype enough = frames_ / 900;
  const qint64 start = startLevel_ == 0 ? 1 : startLevel_;
  const auto found = [&] {
    FindCandidates(0, last, 3, 0, 10);
    return Candidates.size() > enough;
  };
  SetLevel(start);
  for (qint64 factor = 2; factor <= 7; ++factor) {
    if (found()) return;
    if (factor < 7) SetLevel(level_ * factor);
  }
  SetLevel(start);
  for (qint64 divisor = 10; divisor >= 2; --divisor) {
    if (found()) return;
    if (divisor > 2) SetLevel(level_ / divisor);
  }
  SetLevel(start);
}

bool TgetSlient_Frame::firstPauses() {
  const qint32 last = frames_ - 1;
  for (qint32 minLength = 20; minLength >= 15; --minLength) {
    FindCandidates(0, last, 3, 1, minLength);
    if (!Candidates.isEmpty()) break;
  }
  if (Candidates.isEmpty()) return false;
  SortCandidates(Candidates);
  MergeClose(Candidates, 4, 0, last);
  ThinClusters(Candidates, 3, 30, 0, last, SentencePauseFrames());
  Pauses = Candidates;
  FindEdgePauses(1, 20, last);
  SortCandidates(Pauses);
  return true;
}

void TgetSlient_Frame::refine() {
  for (const Step &step : refinementTable()) {
    for (double factor : step.factors) {
      if (factor != 0) SetLevelFactor(factor);
      for (const Pass &p : step.passes) RefinePass(p.gapLimit, p.minLength, p.quietCount, p.budget);
    }
  }
  SetLevelFactor(1.0);
  const qint32 shortened = (MaxSentenceGap - 150) / 2 + 150;  // o
  for (const auto &[minLength, budget] : kClosingPasses)
    if (PassAllowed(minLength, shortened)) RefinePass(shortened, minLength, 3, budget);
  for (const auto &[minLength, budget] : kClosingPasses)  // p
    if (PassAllowed(minLength, MaxSentenceGap)) RefinePass(MaxSentenceGap, minLength, 3, budget);
  // The passes above split long stretches only: a list of short words keeps
  // a sentence's pause between two of them unfound. The level is still the
  // room's. Whole frames tell a pause's length only to within a frame, and
  // one frame fewer than a sentence's pause spans may hold a word's gap
  // (from 325 ms at 44.1 kHz, 288 ms at 32 kHz): a pause is a sentence's
  // only where it may be heard that long (LongestHeardLength), so that it
  // means the same time at every rate.
  const qint32 sentencePause = SentencePauseFrames();
  RefinePass(sentencePause + 2, sentencePause, 3, 1, SentencePauseLength(),
             &TgetSlient_Frame::LongestHeardLength);
  // Such a pause may hold a whole frame fewer where a loud sound before it
  // rings on into one, or a faint first sound after it fills one: it is a
  // sentence's when heard that long (HeardLength).
  RefinePass(sentencePause + 2, std::max(sentencePause - 1, 1), 3, 1, SentencePauseLength());
}

// Which pause of the pair (pair, pair + 1) to give up when the two lie too
// close together.
qsizetype TgetSlient_Frame::finalMergeVictim(qsizetype pair) const {
  const PauseCandidate &earlier = Pauses[pair];
  const PauseCandidate &later = Pauses[pair + 1];
  if (pair + 1 == Pauses.size() - 1 && later.Last == frames_ - 1) return pair;
  if (earlier.First == 0) return pair + 1;
  return NetLength(earlier) < NetLength(later) ? pair : pair + 1;
}

// The frames of sound between the pair's pauses (pair, pair + 1), reaching
// into either over the loud frames a lenient level let it take in, up to
// where a sentence's pause of the room's frames begins inside it: a short
// sentence's last syllable, faint and ringing, then its release, belongs to
// it though the pause after it starts at the syllable.
qint64 TgetSlient_Frame::soundBetween(qsizetype pair) const {
  const qint32 quiet = SentencePauseFrames();
  const auto reach = [&](qint32 from, qint32 to, qint32 step) {
    qint32 loud = from - step;
    for (qint32 f = from, run = 0; f != to + step; f += step) {
      if (!isRoom(f)) {
        loud = f, run = 0;
      } else if (++run == quiet) {
        return loud;
      }
    }
    return from - step;
  };
  const PauseCandidate &earlier = Pauses[pair];
  const PauseCandidate &later = Pauses[pair + 1];
  return qint64(reach(later.First, later.Last, 1)) - reach(earlier.Last, earlier.First, -1) + 1;
}

// A one-word sentence between two sentence pauses is short, but it is no
// breath or click to be merged into its neighbour.
bool TgetSlient_Frame::keepsAWord(qsizetype pair, qsizetype victim) const {
  const PauseCandidate &pause = Pauses[victim];
  const qint64 sound = soundBetween(pair);
  const qint64 wordFrames = kShortestSentenceMs * qint64(handle_->SampleRate) / 1024000;
  const bool sentences = pause.Last - pause.First + 1 >= SentencePauseFrames() ||
                         HeardLength(pause) >= SentencePauseLength();
  return sentences && sound >= wordFrames;
}

// Removing one pause and scanning again from the start gives the same result
// as resuming two pairs before the removal: only those pairs can change.
void TgetSlient_Frame::FinalMerge() {
  ThrottledPump pump;
  const qint32 last = frames_ - 1;
  qsizetype from = 0;
  for (;;) {
    pump.Tick();
    if (!Pauses.isEmpty() && Pauses.first().First > 0 && Pauses.first().First < kFinalMinSound) {
      Pauses.removeFirst();
      from = 0;
      continue;
    }
    qsizetype removed = -1;
    for (qsizetype k = from; k + 1 < Pauses.size() && removed < 0; ++k) {
      if (qint64(Pauses[k + 1].First) - Pauses[k].Last >= kFinalMinSound) continue;
      const qsizetype victim = finalMergeVictim(k);
      if (NetLength(Pauses[victim]) <= kFinalMinNet && !keepsAWord(k, victim)) removed = victim;
    }
    if (removed < 0 && !Pauses.isEmpty() && Pauses.last().Last < last &&
        last - Pauses.last().Last < kFinalMinSound)
      removed = Pauses.size() - 1;
    if (removed < 0) return;
    Pauses.removeAt(removed);
    from = std::max<qsizetype>(0, removed - 2);
  }
}

// Pauses found at lenient levels may reach into the quiet start or end of a
// sound, and pauses found at strict ones stop at the first frames of noise
// above them: each edge comes to lie where the room's frames meet the sound,
// so no sentence loses its first or last sound and none keeps much of the
// pause beside it. The room's level is the base level, from which the
// finder's levels all rise.
void TgetSlient_Frame::PlaceEdges() {
  for (qsizetype k = 0; k < Pauses.size(); ++k) {
    PauseCandidate &p = Pauses[k];
    qint32 first = p.First;
    qint32 last = p.Last;
    while (first <= last && !isRoom(first)) ++first;
    while (last >= first && !isRoom(last)) --last;
    if (first > last) {
      // Not a frame of the room: at the lesson's start or end the sound is there.
      if (p.First == 0 || p.Last == frames_ - 1) p.Mark = 3;
      continue;
    }
    const qint32 floor = k > 0 ? Pauses[k - 1].Last + 1 : 0;
    const qint32 roof = k + 1 < Pauses.size() ? Pauses[k + 1].First - 1 : frames_ - 1;
    while (first > floor && isRoom(first - 1)) --first;
    while (last < roof && isRoom(last + 1)) ++last;
    p.First = first;
    p.Last = last;
  }
  Pauses.removeIf([](const PauseCandidate &p) { return p.Mark == 3; });
  Pauses = joinTouching(Pauses);
}

void TgetSlient_Frame::DropShortPauses() {
  const qint32 last = frames_ - 1;
  Pauses.removeIf([&](const PauseCandidate &p) {
    return p.First > 0 && p.Last < last && HeardLength(p) < MinPauseFrames;
  });
}
