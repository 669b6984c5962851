#include "audio_analysis/wave/TgetSlient_Frame.h"

#include "audio_analysis/wave/ThrottledPump.h"
#include "audio_analysis/wave/VoiceEvidence.h"
#include "audio_analysis/wave/twaveHandle.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

// Gaps searched without a result during one refinement pass: searching the
// same gap again at the same level gives nothing again.
struct TgetSlient_Frame::GapSearch {
  QSet<quint64> empty;
  static quint64 key(qint32 from, qint32 to) { return quint64(quint32(from)) << 32 | quint32(to); }
};

namespace {

// A sound's level beside a pause is read over this many frames.
constexpr qint32 kSoundFrames = 3;
// The frame after a sound that stops holds the bands' filters' ringing, some
// thirty times or more under the sound's last frame; a sound that fades
// falls by a few times a frame.
constexpr double kRingingUnder = 16;
// How closely a pause's heard length is read: the sound's level moves a
// little from frame to frame.
constexpr qint32 kHeardWithinMs = 5;

// Allowance of a growing pause: the base for the first minLength frames, then
// a further base for every minLength frames beyond.
qint64 allowance(qint64 base, qint64 beyond, qint32 minLength) {
  return beyond <= 0 ? base : base + base * beyond / minLength;
}

}  // namespace

void SortCandidates(QList<PauseCandidate> &list) {
  std::stable_sort(list.begin(), list.end(), [](const PauseCandidate &a, const PauseCandidate &b) {
    return a.First < b.First;
  });
}

void TgetSlient_Frame::SetSource(qint64 level, const twaveHandle &handle) {
  handle_ = &handle;
  frames_ = handle.Frames();
  zs_.resize(frames_);
  plain_.resize(frames_);
  for (qint32 i = 0; i < frames_; ++i) {
    zs_[i] = handle.ScaledZcr(i);
    plain_[i] = zs_[i] + handle.Energy[i];
  }
  startLevel_ = level;
  baseLevel_ = level;
  SetLevel(level);
}

void TgetSlient_Frame::SetLevel(qint64 level) {
  level_ = level;
  BuildWeights();
}

void TgetSlient_Frame::SetLevelFactor(double factor) {
  const qint64 halves = std::llround(factor * 2);
  const qint64 doubled = baseLevel_ * halves;  // twice the exact level
  qint64 level = doubled / 2;
  if (doubled % 2 != 0 && level % 2 != 0) level += doubled > 0 ? 1 : -1;  // ties to even
  SetLevel(level);
}

// A frame's weight grows by a quarter for each of 30, 20 and 10 times its
// excess that reaches the level; counted without branches, as frames near
// the level fall either way at random.
void TgetSlient_Frame::BuildWeights() {
  weights_.resize(frames_);
  const qint64 zcrFactor = ZcrWeightPercent / 100;
  const qint64 L = level_;
  // Plain pointers: a byte written through the vector could alias anything,
  // and the loop would read every pointer again for each frame.
  const qint64 *zs = zs_.data();
  const qint32 *energy = handle_->Energy.data();
  quint8 *weights = weights_.data();
  for (qint32 i = 0; i < frames_; ++i) {
    const qint64 x = zcrFactor * zs[i] + energy[i] - L;
    const int quarters = 1 + int(L <= 30 * x) + int(L <= 20 * x) + int(L <= 10 * x);
    weights[i] = quint8(x > 0 ? 25 * quarters : 0);
  }
}

qint64 TgetSlient_Frame::SumWeights(qint32 from, qint32 to, qint64 budget) const {
  qint64 sum = 0;
  for (qint32 i = from; i <= to && sum <= budget; ++i) sum += weights_[i];
  return sum;
}

bool TgetSlient_Frame::quietFrom(qint32 i, qint32 count, qint32 z) const {
  if (qint64(i) + count - 1 > z) return false;
  for (qint32 k = i; k < i + count; ++k)
    if (!IsQuiet(k)) return false;
  return true;
}

bool TgetSlient_Frame::quietTo(qint32 j, qint32 count, qint32 s) const {
  if (qint64(j) - count + 1 < s) return false;
  for (qint32 k = j - count + 1; k <= j; ++k)
    if (!IsQuiet(k)) return false;
  return true;
}

// Every start is tested in turn; a pause found resumes the search at its end,
// so each growth runs over frames that the next starts skip: the search stays
// linear in the range however long its quiet stretches are.
void TgetSlient_Frame::FindCandidates(qint32 s, qint32 z, qint32 quietCount, qint32 budget,
                                      qint32 minLength) {
  Candidates.clear();
  s = std::max(s, 0);
  z = std::min(z, frames_ - 1);
  if (qint64(z) - s < minLength || minLength <= 0) return;
  const qint64 base = 100 * qint64(budget);
  qint64 window = base;  // not reset between candidates
  qint32 i = s;
  while (i <= z - minLength + 1) {
    const qint32 windowEnd = i + minLength - 1;
    if (!quietFrom(i, quietCount, z)) {
      ++i;
      continue;
    }
    qint64 sum = SumWeights(i, windowEnd, window);
    if (sum > window) {
      ++i;
      continue;
    }
    qint32 end = quietTo(windowEnd, quietCount, s) ? windowEnd : -1;
    for (qint32 j = windowEnd + 1; j <= z; ++j) {
      window = allowance(base, j - windowEnd, minLength);
      sum += weights_[j];
      if (sum > window) break;
      if (quietTo(j, quietCount, s)) end = j;
    }
    if (end < 0) {
      ++i;
      continue;
    }
    Candidates.append({i, end, 0, static_cast<qint32>(sum)});
    i = std::max(end, i + 1);
  }
}

void TgetSlient_Frame::FindEdgePauses(qint32 budget, qint32 minLength, qint32 z) {
  const qint64 base = 100 * qint64(budget);
  qint64 sum = 0;
  qint32 end = z;
  for (qint32 j = 0; j <= z; ++j) {
    sum += weights_[j];
    if (sum > allowance(base, j - (minLength - 1), minLength)) {
      end = j - 1;
      break;
    }
  }
  if (end >= 0) Pauses.append({0, end, 0, static_cast<qint32>(sum)});
  sum = 0;
  qint32 begin = 0;
  for (qint32 j = z; j >= 0; --j) {
    sum += weights_[j];
    if (sum > allowance(base, (z - minLength + 1) - j, minLength)) {
      begin = j + 1;
      break;
    }
  }
  if (begin <= z) Pauses.append({begin, z, 0, static_cast<qint32>(sum)});
}

void TgetSlient_Frame::MergeClose(QList<PauseCandidate> &list, qint32 gap, qint32 s, qint32 z) {
  QList<PauseCandidate> merged;
  for (const PauseCandidate &c : list) {
    if (!merged.isEmpty() && qint64(c.First) - merged.last().Last <= gap) {
      merged.last().Last = std::max(merged.last().Last, c.Last);
      merged.last().WeightSum += c.WeightSum;
    } else {
      merged.append(c);
    }
  }
  if (!merged.isEmpty()) {
    if (qint64(merged.first().First) - s <= gap) merged.first().First = s;
    if (qint64(z) - merged.last().Last <= gap) merged.last().Last = z;
  }
  list = merged;
}

void TgetSlient_Frame::ThinClusters(QList<PauseCandidate> &list, qint32 n, qint32 gap, qint32 s,
                                    qint32 z, qint32 keep) {
  // The range ends as zero-length pauses around the list.
  QList<PauseCandidate> all;
  all.append({s, s});
  all += list;
  all.append({z, z});
  for (qsizetype first = 0; first < all.size();) {
    qsizetype last = first;
    while (last + 1 < all.size() && qint64(all[last + 1].First) - all[last].Last <= gap) ++last;
    if (last - first + 1 >= n)
      for (qsizetype k = first + 1; k < last; ++k)
        if (NetLength(all[k]) < keep) all[k].Mark = 3;
    first = last + 1;
  }
  list.clear();
  for (qsizetype k = 1; k + 1 < all.size(); ++k)
    if (all[k].Mark != 3) list.append(all[k]);
}

qint32 TgetSlient_Frame::NetLength(const PauseCandidate &pause) {
  return pause.Last - pause.First + 1 - pause.WeightSum * 2 / 100;
}

qsizetype TgetSlient_Frame::PickBest(qint32 r0, qint32 r1, qint32 edgeDistance) const {
  if (Candidates.size() <= 1) return Candidates.isEmpty() ? -1 : 0;
  const qint64 mid = (qint64(r0) + r1) / 2;
  for (qint32 d = edgeDistance;; d -= 30) {
    qsizetype best = -1;
    qint64 bestNet = 0;
    qint64 bestCentre = 0;
    for (qsizetype k = 0; k < Candidates.size(); ++k) {
      const PauseCandidate &c = Candidates[k];
      if (qint64(c.First) - r0 < d || qint64(r1) - c.Last < d) continue;
      const qint64 net = NetLength(c);
      const qint64 centre = mid - std::abs(c.First - mid);
      if (best < 0 || net > bestNet || (net == bestNet && centre > bestCentre)) {
        best = k;
        bestNet = net;
        bestCentre = centre;
      }
    }
    if ((best > 0) || d - 30 < 0) return best;
  }
}

qsizetype TgetSlient_Frame::SplitLongGaps(qint32 gapLimit, qint32 quietCount, qint32 budget,
                                          qint32 minLength, double shortest, Reading reading,
                                          GapSearch &searched) {
  QList<PauseCandidate> added;
  qint32 prevEnd = 0;  // the range start ends a pause before the first
  for (qsizetype k = 0; k <= Pauses.size(); ++k) {
    const qint32 nextStart = k < Pauses.size() ? Pauses[k].First : frames_ - 1;
    const quint64 key = GapSearch::key(prevEnd, nextStart);
    if (qint64(nextStart) - prevEnd > gapLimit && !searched.empty.contains(key)) {
      FindCandidates(prevEnd + 1, nextStart - 1, quietCount, budget, minLength);
      if (shortest > 0)
        Candidates.removeIf(
            [&](const PauseCandidate &c) { return (this->*reading)(c) < shortest; });
      const qsizetype best = PickBest(prevEnd + 1, nextStart - 1, 1);
      if (best >= 0)
        added.append(Candidates[best]);
      else
        searched.empty.insert(key);
    }
    if (k < Pauses.size()) prevEnd = Pauses[k].Last;
  }
  Pauses += added;
  SortCandidates(Pauses);
  return added.size();
}

void TgetSlient_Frame::RefinePass(qint32 gapLimit, qint32 minLength, qint32 quietCount,
                                  qint32 budget, double shortest, Reading reading) {
  ThrottledPump pump;
  GapSearch searched;
  while (SplitLongGaps(gapLimit, quietCount, budget, minLength, shortest, reading, searched) > 0)
    pump.Tick();
}

double TgetSlient_Frame::stepsAt(qint32 frame) const {
  // A damaged file's levels may stand for more steps than a double holds.
  return std::min(StepsAboveRoom(handle_->Energy[frame]), std::numeric_limits<double>::max());
}

// The share of `frame` that the sound on the side `direction` leaves to the
// pause: the part of the sound's level (the loudest of the kSoundFrames
// frames beyond it) that it does not reach; 0 unless the frame beyond it
// stands at least `fainter` times above it.
double TgetSlient_Frame::shareLeft(qint32 frame, qint32 direction, double fainter) const {
  const auto inside = [&](qint32 f) { return f >= 0 && f < frames_; };
  if (!inside(frame) || !inside(frame + direction)) return 0;
  double sound = 0;
  for (qint32 k = 1; k <= kSoundFrames && inside(frame + k * direction); ++k)
    sound = std::max(sound, stepsAt(frame + k * direction));
  const double own = stepsAt(frame);
  return sound > 0 && stepsAt(frame + direction) >= fainter * own ? 1 - own / sound : 0;
}

// After a sound, the frame beside the pause counts only where it holds the
// filters' ringing or a sliver of the sound, far under the sound (the last
// frames of a sound that fades are sound); then the sound's last frame holds
// a part of the pause too. Before a sound, its first frame holds the part of
// the pause its level leaves.
double TgetSlient_Frame::HeardLength(const PauseCandidate &pause) const {
  double length = pause.Last - pause.First + 1 + shareLeft(pause.Last + 1, 1, 1);
  const double ringing = shareLeft(pause.First - 1, -1, kRingingUnder);
  if (ringing > 0) length += ringing + shareLeft(pause.First - 2, -1, 1);
  return length;
}

// The most of `frame` the pause may hold, the sound on the side `direction`
// beyond it: the part of the sound's level (the loudest of the kSoundFrames
// frames beyond it) that it does not reach, or all of it where it stands
// above them, as a sound cut while it rises or a lone short sound does (how
// much of the frame such a sound fills, its level does not tell), or where
// no sound stands there at all.
double TgetSlient_Frame::mostLeft(qint32 frame, qint32 direction) const {
  const auto inside = [&](qint32 f) { return f >= 0 && f < frames_; };
  if (!inside(frame)) return 0;
  double sound = 0;
  for (qint32 k = 1; k <= kSoundFrames && inside(frame + k * direction); ++k)
    sound = std::max(sound, stepsAt(frame + k * direction));
  const double own = stepsAt(frame);
  return own > sound || sound <= 0 ? 1 : 1 - own / sound;
}

double TgetSlient_Frame::LongestHeardLength(const PauseCandidate &pause) const {
  const double edges =
      pause.Last - pause.First + 1 + mostLeft(pause.Last + 1, 1) + mostLeft(pause.First - 1, -1);
  return std::max(HeardLength(pause), edges);
}

double TgetSlient_Frame::SentencePauseLength() const {
  const double rate = handle_ ? handle_->SampleRate : 0;
  return std::max((kSentencePauseMs - kHeardWithinMs) * rate / 1024000, double(MinPauseFrames));
}

qint32 TgetSlient_Frame::SentencePauseFrames() const {
  const qint64 rate = handle_ ? handle_->SampleRate : 0;
  const qint64 frames = kSentencePauseMs * rate / 1024000 - 1;
  return qint32(std::max<qint64>({frames, MinPauseFrames, 1}));
}

bool TgetSlient_Frame::PassAllowed(qint32 minLength, qint32 gapLimit) const {
  return minLength >= MinPauseFrames && gapLimit >= MaxSentenceGap;
}
