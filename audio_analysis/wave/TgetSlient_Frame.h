#pragma once

#include "audio_analysis/wave/PauseRecord.h"

#include <QList>

#include <vector>

class twaveHandle;

// A pause while the finder works on it: frames First..Last (inclusive) and
// the weights of its frames summed as it was found.
struct PauseCandidate {
  qint32 First = 0;
  qint32 Last = 0;
  qint32 Mark = 0;  // 3 = to be removed
  qint32 WeightSum = 0;
};

// Orders by first frame; equal ones keep their order.
void SortCandidates(QList<PauseCandidate> &list);

// The pause finder: searches a volume envelope in many passes, from coarse to
// fine and from strict to lenient levels, for pauses that split it into
// sentences of sensible length. All levels and scores are 64-bit: the level
// search multiplies the starting level by up to 720 and the weights compare
// against 30 times the distance from it.
class TgetSlient_Frame {
 public:
  // A pause this long separates two sounds however short they are: a run of
  // short words with such pauses between them is a list, not one sentence
  // with quiet stretches inside; people speaking at an ordinary pace leave
  // about 0.35 s between sentences.
  static constexpr qint32 kSentencePauseMs = 350;
  // A sound this long between two such pauses is a sentence of its own: a
  // one-word answer ("Yes.", "No.").
  static constexpr qint32 kShortestSentenceMs = 250;

  // Settings; the caller sets them after SetSource.
  qint32 ThresholdPercent = 100;
  qint32 ZcrWeightPercent = 100;
  qint32 MinPauseFrames = 10;
  qint32 MaxSentenceGap = 210;

  // Binds the handle (kept by reference; it must outlive the finder), sets
  // the level and builds the weights.
  void SetSource(qint64 level, const twaveHandle &handle);
  // Appends one record per pause found; the caller sorts the list.
  void FindPauses(PauseList &pauses);

  // Building blocks, in the order FindPauses uses them.
  qint64 Level() const { return level_; }
  qint64 BaseLevel() const { return baseLevel_; }
  void SetLevel(qint64 level);  // rebuilds the weights
  // L = base level x factor, rounded to nearest with ties to even; factors
  // are whole or half numbers.
  void SetLevelFactor(double factor);
  bool IsQuiet(qint32 frame) const { return plain_[frame] <= level_; }
  quint8 WeightAt(qint32 frame) const { return weights_[frame]; }
  // Sums weights from `from` upward and stops after the first sum above the
  // budget or at `to`.
  qint64 SumWeights(qint32 from, qint32 to, qint64 budget) const;
  // Fills Candidates with the pauses of at least `minLength` frames in s..z
  // whose ends hold `quietCount` quiet frames, grown while their weights stay
  // within a budget that widens with the length.
  void FindCandidates(qint32 s, qint32 z, qint32 quietCount, qint32 budget, qint32 minLength);
  // The leading pause from frame 0 and the trailing pause up to z, each as
  // long as the weights stay within the budget; added to Pauses.
  void FindEdgePauses(qint32 budget, qint32 minLength, qint32 z);
  // Joins runs of pauses at most `gap` apart and pulls the outer ones onto the
  // range ends when they lie within `gap` of them.
  static void MergeClose(QList<PauseCandidate> &list, qint32 gap, qint32 s, qint32 z);
  // In each run of at least n pauses at most `gap` apart (the range ends
  // counting as pauses), keeps only the run's first and last, and the pauses
  // of at least `keep` net frames between them.
  static void ThinClusters(QList<PauseCandidate> &list, qint32 n, qint32 gap, qint32 s, qint32 z,
                           qint32 keep);
  static qint32 NetLength(const PauseCandidate &pause);
  // Index into Candidates of the best pause for the gap r0..r1, or -1.
  qsizetype PickBest(qint32 r0, qint32 r1, qint32 edgeDistance) const;
  // A reading of a pause's length in frames (HeardLength, LongestHeardLength).
  using Reading = double (TgetSlient_Frame::*)(const PauseCandidate &) const;
  // Splits every gap between neighbouring pauses (and the range ends) longer
  // than `gapLimit` at its best candidate, until no pause is added.
  // Candidates that `reading` finds shorter than `shortest` frames are passed
  // over.
  void RefinePass(qint32 gapLimit, qint32 minLength, qint32 quietCount = 3, qint32 budget = 1,
                  double shortest = 0, Reading reading = &TgetSlient_Frame::HeardLength);
  // Removes pauses that leave too little sound beside them, one at a time
  // until none is left to remove; a sentence's pause beside a sound of a
  // word's length stays, the sound counted with the loud frames a pause
  // beside it took in before its room's frames.
  void FinalMerge();
  // Sets each pause's edges on the room's frames (those no louder than the
  // base level): back from louder frames a lenient level took in, then out
  // over the room's frames beside it, up to its neighbours; pauses that come
  // to touch become one. A pause with no frame of the room stays as found.
  void PlaceEdges();
  // Removes the pauses inside the sound heard shorter than the minimum pause
  // length (HeardLength): the learner keeps breaths inside a sentence with it.
  void DropShortPauses();
  // The whole frames a pause of kSentencePauseMs holds at the handle's rate
  // however it falls on the frames (one less than it spans), and at least
  // the minimum pause length.
  qint32 SentencePauseFrames() const;
  // The frames a pause lasts as heard: its own, and the share of the frames
  // beside it that the sounds beside it leave to it. A sound that stops
  // sharply fills a part of its last frame, and the bands' filters ring on
  // into the next one; a sound that starts fills a part of its first frame.
  // Such a frame holds sound for the share of the sound's own level it
  // holds, in steps above the room (which grow with the energy). A sound
  // that fades counts whole: its frames cannot be told from parts of louder
  // ones.
  double HeardLength(const PauseCandidate &pause) const;
  // The longest a pause may be heard: HeardLength, or its own frames and the
  // share of each frame beside it that its level leaves under the sound
  // beyond it, as though it held a part of a steady sound, and the whole of
  // a frame louder than that sound. A sound that stops or starts sharply is
  // read so to within a millisecond or two; a fading one, or one that rises
  // up to the pause, reads longer than heard.
  double LongestHeardLength(const PauseCandidate &pause) const;
  // The frames of kSentencePauseMs at the handle's rate, read to within a few
  // milliseconds, and at least the minimum pause length: a pause heard that
  // long is a sentence's.
  double SentencePauseLength() const;
  // The passes that end the refinement run only for pauses of at least the
  // minimum pause length and gap limits of at least the maximum sentence gap.
  bool PassAllowed(qint32 minLength, qint32 gapLimit) const;

  QList<PauseCandidate> Candidates;
  QList<PauseCandidate> Pauses;  // the working pauses, in time order

 private:
  struct GapSearch;

  void BuildWeights();
  void levelSearch();
  bool firstPauses();
  void refine();
  bool quietFrom(qint32 i, qint32 count, qint32 z) const;
  bool quietTo(qint32 j, qint32 count, qint32 s) const;
  qsizetype SplitLongGaps(qint32 gapLimit, qint32 quietCount, qint32 budget, qint32 minLength,
                          double shortest, Reading reading, GapSearch &searched);
  double stepsAt(qint32 frame) const;
  double shareLeft(qint32 frame, qint32 direction, double fainter) const;
  double mostLeft(qint32 frame, qint32 direction) const;
  qsizetype finalMergeVictim(qsizetype pair) const;
  bool keepsAWord(qsizetype pair, qsizetype victim) const;
  qint64 soundBetween(qsizetype pair) const;
  // At the room's level: no louder than the base level.
  bool isRoom(qint32 frame) const { return plain_[frame] <= baseLevel_; }

  const twaveHandle *handle_ = nullptr;
  qint32 frames_ = 0;
  qint64 startLevel_ = 0;
  qint64 level_ = 0;
  qint64 baseLevel_ = 0;
  std::vector<qint64> zs_;     // Zs(i)
  std::vector<qint64> plain_;  // Zs(i) + E(i), the quiet test
  // How far each frame lies above the current level: 0 (at or below), 25,
  // 50, 75 or 100 (far above). A byte a frame, as the searches read them
  // over and over.
  std::vector<quint8> weights_;
};
