#include "audio_analysis/wave/TgetSlient_Frame.h"
#include "EnvelopeFixture.h"
#include "audio_analysis/wave/PauseCutter.h"
#include "audio_analysis/wave/VoiceEvidence.h"
#include "audio_analysis/wave/twaveHandle.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Spans = std::vector<std::pair<qint32, qint32>>;

Spans frameSpans(const QList<PauseCandidate> &list) {
  Spans out;
  for (const PauseCandidate &p : list) out.emplace_back(p.First, p.Last);
  return out;
}

Spans frameSpans(const PauseList &list) {
  Spans out;
  for (const PauseRecord &p : list) out.emplace_back(p.First, p.Last);
  return out;
}

QList<PauseCandidate> candidates(const Spans &list, qint32 weightSum = 0) {
  QList<PauseCandidate> out;
  for (const auto &[first, last] : list) out.append({first, last, 0, weightSum});
  return out;
}

// A pause of a sentence beside a sound of a one-word sentence stays: at
// 44.1 kHz 14 frames (the whole frames 0.35 s holds) and 10 frames (0.25 s).
bool keepsAWord(const QList<PauseCandidate> &p, qsizetype pair, qsizetype victim) {
  return p[victim].Last - p[victim].First + 1 >= 14 && p[pair + 1].First - p[pair].Last - 1 >= 10;
}

// The rule as stated: one removal per call, scanning from the start.
bool finalMergeOnce(QList<PauseCandidate> &p, qint32 last) {
  if (p.isEmpty()) return false;
  if (p.first().First > 0 && p.first().First < 20) {
    p.removeFirst();
    return true;
  }
  for (qsizetype k = 0; k + 1 < p.size(); ++k) {
    if (p[k + 1].First - p[k].Last >= 20) continue;
    qsizetype victim;
    if (k + 1 == p.size() - 1 && p[k + 1].Last == last)
      victim = k;
    else if (p[k].First == 0)
      victim = k + 1;
    else
      victim =
          TgetSlient_Frame::NetLength(p[k]) < TgetSlient_Frame::NetLength(p[k + 1]) ? k : k + 1;
    if (TgetSlient_Frame::NetLength(p[victim]) <= 20 && !keepsAWord(p, k, victim)) {
      p.removeAt(victim);
      return true;
    }
  }
  if (p.last().Last < last && last - p.last().Last < 20) {
    p.removeLast();
    return true;
  }
  return false;
}

}  // namespace

TEST(TgetSlient_Frame, MergeClose) {
  QList<PauseCandidate> list = candidates({{100, 110}, {113, 120}, {123, 130}, {200, 210}}, 10);
  TgetSlient_Frame::MergeClose(list, 4, 0, 1000);
  EXPECT_EQ(frameSpans(list), (Spans{{100, 130}, {200, 210}}));
  EXPECT_EQ(list[0].WeightSum, 30);

  list = candidates({{4, 10}, {500, 510}, {990, 996}});
  TgetSlient_Frame::MergeClose(list, 4, 0, 1000);
  EXPECT_EQ(frameSpans(list), (Spans{{0, 10}, {500, 510}, {990, 1000}}));
}

TEST(TgetSlient_Frame, ThinClusters) {
  QList<PauseCandidate> list = candidates({{100, 110}, {130, 140}, {160, 170}, {500, 510}});
  TgetSlient_Frame::ThinClusters(list, 3, 30, 0, 1000, 24);
  EXPECT_EQ(frameSpans(list), (Spans{{100, 110}, {160, 170}, {500, 510}}));

  // The range start counts as a pause of the first run.
  list = candidates({{20, 25}, {50, 55}, {300, 310}, {330, 340}});
  TgetSlient_Frame::ThinClusters(list, 3, 30, 0, 1000, 24);
  EXPECT_EQ(frameSpans(list), (Spans{{50, 55}, {300, 310}, {330, 340}}));

  // Short words with long pauses between them: the long pauses stay.
  list = candidates({{100, 140}, {160, 170}, {190, 215}, {240, 270}, {290, 300}});
  TgetSlient_Frame::ThinClusters(list, 3, 30, 0, 1000, 24);
  EXPECT_EQ(frameSpans(list), (Spans{{100, 140}, {190, 215}, {240, 270}, {290, 300}}));
}

// Each pause's edges come to lie where the room's frames (no louder than the
// base level) meet the sound: out over the room's frames, back from the
// louder frames a lenient level took in.
TEST(TgetSlient_Frame, PlaceEdgesOnTheRoom) {
  twaveHandle h;
  FillEnvelope(h, {{10, true}, {30, false}, {10, true}, {20, false}, {10, true}});
  // The fading end of the first sound and the soft start of the second lie
  // above the room; so does one frame of noise in the second pause.
  h.Energy[8] = h.Energy[9] = h.Energy[40] = 300;
  h.Energy[60] = 250;
  struct Row {
    const char *name;
    Spans found;
    Spans placed;
  } rows[] = {
      {"short of the sound on both sides", {{22, 30}}, {{10, 39}}},
      {"into the fading end and the soft start", {{7, 41}}, {{10, 39}}},
      {"two that come to touch are one", {{22, 30}, {33, 36}}, {{10, 39}}},
      {"a louder frame of the room keeps two apart", {{52, 55}, {63, 66}}, {{50, 59}, {61, 69}}},
      {"none of its frames the room's: as found", {{2, 6}}, {{2, 6}}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TgetSlient_Frame f;
    f.SetSource(100, h);
    f.Pauses = candidates(row.found);
    f.PlaceEdges();
    EXPECT_EQ(frameSpans(f.Pauses), row.placed);
  }
}

// The whole frames a pause of 0.35 s holds at any rate however it falls on
// them, and never below the learner's shortest pause.
TEST(TgetSlient_Frame, SentencePauseFollowsTheRate) {
  struct Row {
    quint16 rate;
    qint32 minPause;
    qint32 frames;
  } rows[] = {{44100, 10, 14}, {48000, 10, 15}, {22050, 5, 6}, {8000, 1, 1}, {44100, 20, 20}};
  for (const Row &row : rows) {
    twaveHandle h;
    FillEnvelope(h, {{10, false}});
    h.SampleRate = row.rate;
    TgetSlient_Frame f;
    f.MinPauseFrames = row.minPause;
    f.SetSource(100, h);
    EXPECT_EQ(f.SentencePauseFrames(), row.frames) << row.rate << " Hz";
  }
}

// A pause of 13 quiet frames lasts as long as heard: a frame beside it that
// holds a sound's ringing, far under the sound, or a sliver of its start
// counts for the part its level leaves, as does a sound's last frame that it
// only partly fills before the ringing; a sound that fades a third a frame
// counts whole, and so do sounds steady up to the pause. At the longest, a
// frame beside the pause also holds it for the share its level leaves: a
// quiet sound's last frame half filled, its ringing under the room, holds
// half a frame of it, a fading sound's last frame is read as a part of a
// louder one, and the last frame of a sound that rises up to the pause, whose
// level tells nothing of how much of it the sound fills, counts whole.
TEST(TgetSlient_Frame, HeardLengthOfAPause) {
  const auto level = [](double steps) { return qint32(kRoomLevel * (1 + steps)); };
  constexpr double kSound = 8000;  // steps above the room
  struct Row {
    const char *name;
    std::vector<double> before, after;  // steps, outward from the pause
    double heard, longest;
  } rows[] = {
      {"steady sounds", {kSound, kSound, kSound}, {kSound, kSound, kSound}, 13, 13},
      {"ringing, then a sliver of the next sound",
       {80, kSound, kSound, kSound},
       {400, kSound, kSound, kSound},
       13 + 0.99 + 0.95,
       13 + 0.99 + 0.95},
      {"ringing after a last frame half filled",
       {40, kSound / 2, kSound, kSound, kSound},
       {kSound, kSound, kSound},
       13 + 0.995 + 0.5,
       13 + 0.995 + 0.5},
      {"a last frame half filled, no ringing",
       {kSound / 2, kSound, kSound, kSound},
       {kSound, kSound, kSound},
       13,
       13 + 0.5},
      {"a fading sound",
       {100, 300, 900, 2700, kSound},
       {kSound, kSound, kSound},
       13,
       13 + 1 - 100.0 / 2700},
      {"a sound rising up to the pause",
       {kSound, kSound / 2, kSound / 4, kSound / 8},
       {kSound, kSound, kSound},
       13,
       14},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    twaveHandle h;
    h.SampleRate = 44100;
    for (auto it = row.before.rbegin(); it != row.before.rend(); ++it)
      h.Energy.push_back(level(*it));
    const qint32 first = qint32(h.Energy.size());
    h.Energy.insert(h.Energy.end(), 13, kRoomLevel);
    for (double steps : row.after) h.Energy.push_back(level(steps));
    h.Zcr.assign(h.Energy.size(), 0);
    h.FrameCount = qint32(h.Energy.size());
    h.MaxEnergy = level(kSound);
    h.MaxZcr = 1;
    TgetSlient_Frame f;
    f.SetSource(5 * kRoomLevel, h);
    EXPECT_NEAR(f.HeardLength({first, first + 12}), row.heard, 0.001);
    EXPECT_NEAR(f.LongestHeardLength({first, first + 12}), row.longest, 0.001);
  }
}

TEST(TgetSlient_Frame, PickBest) {
  TgetSlient_Frame f;
  struct Row {
    const char *name;
    QList<PauseCandidate> list;
    qsizetype best;
  } rows[] = {
      {"none", {}, -1},
      {"a single one, even at the edge", candidates({{100, 120}}), 0},
      {"largest net length", {{110, 130, 0, 0}, {200, 240, 0, 1000}, {300, 325, 0, 0}}, 2},
      {"tie: nearest the middle", candidates({{110, 129}, {290, 309}, {400, 419}}), 1},
      {"tie and same distance: the earlier", candidates({{250, 269}, {350, 369}}), 0},
      {"touching the range start is left out", candidates({{100, 200}, {300, 320}}), 1},
      {"only touching ones: none", candidates({{100, 200}, {480, 500}}), -1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    f.Candidates = row.list;
    EXPECT_EQ(f.PickBest(100, 500, 1), row.best);
  }
  EXPECT_EQ(TgetSlient_Frame::NetLength({200, 240, 0, 1000}), 41 - 20);
}

TEST(TgetSlient_Frame, WeightsAndLevelFactor) {
  // Frames sit x above a level of 300.
  const qint32 above[] = {-5, 0, 9, 10, 14, 15, 29, 30, 1000};
  const quint8 weights[] = {0, 0, 25, 50, 50, 75, 75, 100, 100};
  twaveHandle h;
  FillEnvelope(h, {{9, false}});
  for (int i = 0; i < 9; ++i) h.Energy[i] = 300 + above[i];
  TgetSlient_Frame f;
  f.SetSource(300, h);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(f.WeightAt(i), weights[i]) << above[i];
    EXPECT_EQ(f.IsQuiet(i), above[i] <= 0) << above[i];
  }
  EXPECT_EQ(f.SumWeights(0, 8, 60), 75);  // stops after the first sum above the budget
  EXPECT_EQ(f.SumWeights(0, 8, 1000), 475);

  struct Row {
    qint64 base;
    double factor;
    qint64 level;
  } rows[] = {{5, 1.5, 8}, {3, 1.5, 4}, {3, 2.5, 8}, {5, 2.5, 12}, {7, 16.0, 112}};
  for (const Row &row : rows) {
    f.SetSource(row.base, h);
    f.SetLevelFactor(row.factor);
    EXPECT_EQ(f.Level(), row.level) << row.base << " x " << row.factor;
  }
}

TEST(TgetSlient_Frame, ZeroCrossingWeightLeavesTheQuietTestAlone) {
  twaveHandle h;
  FillEnvelope(h, {{4, false}});
  h.Zcr = {0, 10, 0, 10};
  h.MaxZcr = 10;
  h.Ceiling = 1000;  // Zs = 1000 where Z = 10
  TgetSlient_Frame f;
  f.ZcrWeightPercent = 99;  // a factor of 0 on Zs
  f.SetSource(200, h);
  EXPECT_EQ(f.WeightAt(1), 0);
  EXPECT_FALSE(f.IsQuiet(1));
  EXPECT_TRUE(f.IsQuiet(0));
}

TEST(TgetSlient_Frame, CandidatesAndEdgePauses) {
  twaveHandle h;
  FillEnvelope(h, {{30, false}, {100, true}, {30, false}, {100, true}, {5, false}});
  TgetSlient_Frame f;
  f.SetSource(150, h);
  f.FindCandidates(0, h.FrameCount - 1, 3, 1, 10);
  // Each quiet run; the growth stops four loud frames on, after a sum of 400.
  EXPECT_EQ(frameSpans(f.Candidates), (Spans{{0, 29}, {130, 159}}));
  EXPECT_EQ(f.Candidates[1].WeightSum, 400);
  f.FindCandidates(0, h.FrameCount - 1, 3, 1, 31);
  EXPECT_TRUE(f.Candidates.isEmpty());

  f.FindEdgePauses(1, 20, h.FrameCount - 1);
  // The leading pause runs into the sound while the allowance grows; the
  // trailing one covers the last 5 quiet frames and one loud frame.
  EXPECT_EQ(frameSpans(f.Pauses), (Spans{{0, 30}, {259, 264}}));
}

TEST(TgetSlient_Frame, ClosingPassesFollowTheSettings) {
  TgetSlient_Frame f;  // minimum pause 10, maximum sentence gap 210
  const qint32 shortened = (f.MaxSentenceGap - 150) / 2 + 150;
  for (qint32 m : {15, 10, 9, 4}) {
    EXPECT_FALSE(f.PassAllowed(m, shortened)) << m;  // 180 is below 210: none
    EXPECT_EQ(f.PassAllowed(m, f.MaxSentenceGap), m >= 10) << m;
  }
  f.MaxSentenceGap = 90;
  f.MinPauseFrames = 5;
  EXPECT_TRUE(f.PassAllowed(5, (f.MaxSentenceGap - 150) / 2 + 150));
  EXPECT_FALSE(f.PassAllowed(4, f.MaxSentenceGap));
}

TEST(TgetSlient_Frame, FinalMerge) {
  struct Row {
    const char *name;
    Spans pauses;
    Spans kept;
  } rows[] = {
      {"first pause less than 20 frames in", {{10, 30}, {500, 520}}, {{500, 520}}},
      {"a pause at frame 0 stays", {{0, 30}, {500, 520}}, {{0, 30}, {500, 520}}},
      {"close pair: the shorter goes", {{300, 305}, {315, 330}}, {{315, 330}}},
      {"close pair of long pauses stays", {{300, 330}, {340, 370}}, {{300, 330}, {340, 370}}},
      {"close to a pause at 0: the later goes", {{0, 5}, {15, 20}}, {{0, 5}}},
      {"close to the pause at the end: the earlier goes", {{960, 965}, {975, 999}}, {{975, 999}}},
      {"last pause ending just before the end", {{300, 320}, {970, 990}}, {{300, 320}}},
      // A one-word answer between two pauses of a sentence is a sentence;
      // a shorter sound, or a shorter pause, is merged as before.
      {"a word between sentence pauses stays", {{300, 314}, {325, 339}}, {{300, 314}, {325, 339}}},
      {"a click between sentence pauses goes", {{300, 314}, {320, 334}}, {{300, 314}}},
      {"a word after a breath's pause goes", {{300, 312}, {323, 339}}, {{323, 339}}},
  };
  twaveHandle h;
  FillEnvelope(h, {{1000, true}});
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TgetSlient_Frame f;
    f.SetSource(100, h);
    f.Pauses = candidates(row.pauses);
    f.FinalMerge();
    EXPECT_EQ(frameSpans(f.Pauses), row.kept);
  }
}

TEST(TgetSlient_Frame, FinalMergeMatchesOneRemovalAtATime) {
  twaveHandle h;
  FillEnvelope(h, {{1000, true}});
  std::mt19937 random(9);
  for (int round = 0; round < 500; ++round) {
    QList<PauseCandidate> pauses;
    qint32 at = qint32(random() % 3) == 0 ? 0 : qint32(random() % 40);
    while (at < 1000) {
      const qint32 length = 1 + qint32(random() % 35);
      pauses.append({at, std::min(at + length, 999), 0, qint32(random() % 800)});
      at += length + qint32(random() % 45);
    }
    QList<PauseCandidate> expected = pauses;
    while (finalMergeOnce(expected, 999)) {
    }
    TgetSlient_Frame f;
    f.SetSource(100, h);
    f.Pauses = pauses;
    f.FinalMerge();
    ASSERT_EQ(frameSpans(f.Pauses), frameSpans(expected)) << round;
  }
}

TEST(TgetSlient_Frame, NoPausesWithoutACandidateOf15Frames) {
  twaveHandle h;
  FillEnvelope(h, {{200, true}, {12, false}, {200, true}, {12, false}, {200, true}});
  h.ComputeLevels();
  h.DetectSentencesByPauses();
  EXPECT_TRUE(h.Pauses.isEmpty());
}

TEST(TgetSlient_Frame, OnePausePerQuietStretch) {
  twaveHandle h;
  FillEnvelope(
      h,
      {{300, true}, {40, false}, {450, true}, {25, false}, {200, true}, {60, false}, {350, true}});
  h.ComputeLevels();
  h.DetectSentencesByPauses();
  // One pause per quiet stretch, each reaching at most a few frames into the
  // sound, and no pause at either end, where the sound begins and ends at
  // once: its first and last frames are the first and last sentences'.
  ASSERT_EQ(h.Pauses.size(), 3);
  const qint32 quiet[][2] = {{300, 339}, {790, 814}, {1015, 1074}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_LE(h.Pauses[k].First, quiet[k][0]);
    EXPECT_GE(h.Pauses[k].First, quiet[k][0] - 3);
    EXPECT_GE(h.Pauses[k].Last, quiet[k][1]);
    EXPECT_LE(h.Pauses[k].Last, quiet[k][1] + 3);
  }
}

// A pause of 0.35 s (15 frames) ends a sentence however short the sounds
// beside it, and one of 14 frames between steady sounds (0.325 s) is a
// word's gap; a shorter one splits two sentences only when
// together they run longer than the maximum sentence gap; and none shorter
// than the learner's shortest pause splits them at all.
TEST(TgetSlient_Frame, ShortPausesSplitOnlyLongStretches) {
  struct Row {
    const char *name;
    qint32 quiet;       // frames of the pause between the two sentences
    qint32 second;      // frames of the second sentence; the first has 100
    qint32 maxGap;      // the maximum sentence gap setting
    qint32 minPause;    // the minimum pause length setting
    qsizetype between;  // pauses found in that pause
  };
  const Row rows[] = {
      {"13 frames within the default gap", 13, 80, 210, 10, 0},
      {"14 frames", 14, 80, 210, 10, 0},
      {"15 frames", 15, 80, 210, 10, 1},
      {"13 frames, the two longer than the gap", 13, 100, 210, 10, 1},
      {"13 frames, a shorter gap", 13, 80, 150, 10, 1},
      {"10 frames, the two longer than the gap", 10, 120, 210, 10, 1},
      {"19 frames, below the shortest pause", 19, 80, 210, 20, 0},
      {"19 frames, the two longer than the gap, below the shortest pause", 19, 120, 210, 20, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    twaveHandle h;
    FillEnvelope(h, {{200, true},
                     {40, false},
                     {100, true},
                     {row.quiet, false},
                     {row.second, true},
                     {40, false},
                     {200, true}});
    h.MaxSentenceGap = row.maxGap;
    h.MinPauseFrames = row.minPause;
    h.ComputeLevels();
    h.DetectSentencesByPauses();
    const qint32 from = 340, to = from + row.quiet - 1;
    const auto inside = std::count_if(h.Pauses.begin(), h.Pauses.end(), [&](const PauseRecord &p) {
      return p.Last >= from && p.First <= to;
    });
    EXPECT_EQ(inside, row.between) << testing::PrintToString(frameSpans(h.Pauses));
  }
}

// A sentence's last sound that came apart from it (a final consonant's
// release 0.1 or 0.2 s after its closure, a few frames long) stays the
// sentence's, though the pause after it has room in its allowance for it
// (the search's allowance grew over the long pause before the sentence).
TEST(TgetSlient_Frame, ASentencesDetachedLastSoundStaysItsOwn) {
  for (const qint32 gap : {5, 9}) {
    SCOPED_TRACE(gap);
    twaveHandle h;
    FillEnvelope(
        h,
        {{200, true}, {70, false}, {100, true}, {gap, false}, {3, true}, {70, false}, {200, true}});
    h.ComputeLevels();
    h.DetectSentencesByPauses();
    const qint32 soundEnd = 370 + gap + 3;
    const auto after = std::find_if(h.Pauses.begin(), h.Pauses.end(),
                                    [](const PauseRecord &p) { return p.First > 300; });
    ASSERT_NE(after, h.Pauses.end()) << testing::PrintToString(frameSpans(h.Pauses));
    EXPECT_GE(after->First, soundEnd) << testing::PrintToString(frameSpans(h.Pauses));
    EXPECT_GE(after->Last, soundEnd + 70 - 4);
  }
}

// A one-word sentence whose last syllable the pause after it took in (a
// faint stretch, then its release) is as long as the word with them: the
// pause before it is a sentence's. A sound shorter than a word even with its
// release is merged as before.
TEST(TgetSlient_Frame, AShortSentenceKeepsItsReleaseForItsLength) {
  struct Row {
    qint32 sound, gap;
    bool kept;
  } rows[] = {{7, 3, true}, {5, 4, true}, {5, 2, false}};
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message()
                 << row.sound << " frames, " << row.gap << " before the release");
    twaveHandle h;
    FillEnvelope(h, {{200, true},
                     {15, false},
                     {row.sound, true},
                     {row.gap, false},
                     {1, true},
                     {70, false},
                     {200, true}});
    h.ComputeLevels();
    h.DetectSentencesByPauses();
    const bool before = std::any_of(h.Pauses.begin(), h.Pauses.end(),
                                    [](const PauseRecord &p) { return p.First == 200; });
    EXPECT_EQ(before, row.kept) << testing::PrintToString(frameSpans(h.Pauses));
  }
}
