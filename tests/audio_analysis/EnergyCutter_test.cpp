/*
 * Feeds made-up volume envelopes to the energy analysis and checks the ceiling, the silence level,
 * the quiet runs and the pauses that result. The ceiling must be computed before the silence level
 * is looked up, while DetectSentences is called on a freshly filled handle. Pauses and quiet runs
 * use inclusive first and last frames, so a distance between two pauses is one more than the
 * number of loud frames between them. Many cases come in pairs just below and just at a limit,
 * where an error of one frame would show.
 */
#include "audio_analysis/wave/EnergyCutter.h"
#include "EnvelopeFixture.h"
#include "audio_analysis/wave/EnergyLevels.h"
#include "audio_analysis/wave/twaveHandle.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Fills the per-frame lists and keeps FrameCount equal to their length. It returns the address of
// the handle passed in, so the caller still owns it.
twaveHandle *withEnergies(twaveHandle &h, std::vector<qint32> energies) {
  h.Energy = energies;
  h.Zcr.assign(energies.size(), 0);
  h.FrameCount = static_cast<qint32>(energies.size());
  h.MaxZcr = 1;
  return &h;
}

// One peak of 100 among many of 10 leaves the 90th percentile at 10. The ceiling is then 10 * 130
// / 100 = 13, far below the largest energy.
std::vector<qint32> tenTensAndAHundred() {
  std::vector<qint32> energies;
  for (int i = 0; i < 10; ++i) energies.insert(energies.end(), {10, 1});
  energies.insert(energies.end(), {100, 1});
  return energies;
}

std::vector<std::pair<qint32, qint32>> spans(const PauseList &pauses) {
  std::vector<std::pair<qint32, qint32>> out;
  for (const PauseRecord &p : pauses) out.emplace_back(p.First, p.Last);
  return out;
}

// The rule as stated: one removal per call, calls repeated until none removes.
bool mergeVoicedGapsOnce(PauseList &p, qint32 rangeStart, qint32 rangeEnd, qint32 minSound) {
  if (p.isEmpty()) return false;
  // A sound before the first pause that is too short takes that pause with it. The true result
  // makes the caller start over, so the next pause is then measured from rangeStart too.
  if (p.first().First - rangeStart < minSound) {
    p.removeFirst();
    return true;
  }
  for (qsizetype i = 0; i + 1 < p.size(); ++i) {
    // The later pause goes and the earlier one stays, so the following pause is measured from the
    // one kept. With {100,110}, {150,160}, {170,180} the distances are 40 and then 170 - 110 = 60,
    // and both later pauses go.
    if (p[i + 1].First - p[i].Last < minSound) {
      p.removeAt(i + 1);
      return true;
    }
  }
  // Reached only when no short gap is left, so the end is measured from a pause that has survived
  // the other two rules.
  if (rangeEnd - p.last().Last < minSound) {
    p.removeLast();
    return true;
  }
  return false;
}

}  // namespace

TEST(EnergyLevels, CeilingFromLocalMaxima) {
  struct Row {
    const char *name;
    std::vector<qint32> energies;
    qint32 p90;
    qint32 ceiling;
  } rows[] = {
      {"constant: no maximum", std::vector<qint32>(50, 7000), 1, 1},
      {"rising to the end: no maximum", {1, 2, 3, 4}, 1, 1},
      {"a plateau counts once", {0, 5, 5, 3}, 5, 5},
      {"two maxima", {3, 1, 4, 1, 5}, 4, 5},  // p90 x 130 / 100 = 5 = the largest
      {"ceiling below the largest", tenTensAndAHundred(), 10, 13},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    twaveHandle h;
    ComputeEnergyCeiling(*withEnergies(h, row.energies));
    EXPECT_EQ(h.P90, row.p90);
    EXPECT_EQ(h.Ceiling, row.ceiling);
    // This value isn't capped: for the plateau it is 5 * 130 / 100 = 6, while the ceiling stops at
    // the largest energy, 5.
    EXPECT_EQ(h.P90x130, row.p90 == 1 ? 1 : row.p90 * 130 / 100);
  }
}

TEST(EnergyLevels, SilenceLevel) {
  twaveHandle constant;
  withEnergies(constant, std::vector<qint32>(50, 7000));
  ComputeEnergyCeiling(constant);
  EXPECT_EQ(FindSilenceLevel(constant), 0);  // C / 4 = 0

  twaveHandle speech;
  FillEnvelope(speech, {{200, true}, {20, false}, {200, true}, {30, false}, {200, true}});
  ComputeEnergyCeiling(speech);
  // The peaks are all 1000000, so 130 % would be 1300000, and the largest energy caps it.
  EXPECT_EQ(speech.Ceiling, 1000000);
  // The pause frames lie at 100; the level leaves them 40 % headroom.
  EXPECT_EQ(FindSilenceLevel(speech), 140);

  // Noisy pauses are tightened around their quietest windows first: the
  // louder frames at their starts don't count against them.
  twaveHandle noisy;
  FillEnvelope(noisy, {{200, true},
                       {40, false},
                       {200, true},
                       {40, false},
                       {200, true},
                       {40, false},
                       {200, true},
                       {40, false},
                       {200, true}});
  // A loud and a quiet piece take 200 + 40 = 240 frames, so the pauses start at 200, 440, 680 and
  // 920. Raising the first 15 frames of each leaves 25 at the quiet energy of 100.
  for (int pause = 0; pause < 4; ++pause)
    for (int i = 0; i < 15; ++i) noisy.Energy[200 + 240 * pause + i] = 5000;
  ComputeEnergyCeiling(noisy);
  EXPECT_EQ(FindSilenceLevel(noisy), 140);

  // No quiet stretch at all: every trial passes.
  twaveHandle loud;
  FillEnvelope(loud, {{300, true}});
  ComputeEnergyCeiling(loud);
  EXPECT_EQ(FindSilenceLevel(loud), 1);
}

TEST(EnergyLevels, QuietRuns) {
  struct Row {
    const char *name;
    std::initializer_list<EnvelopePiece> pieces;
    std::vector<QuietRun> runs;
  } rows[] = {
      {"15 frames", {{50, true}, {15, false}, {50, true}}, {{50, 64}}},
      {"14 frames", {{50, true}, {14, false}, {50, true}}, {}},
      {"at the start", {{20, false}, {50, true}}, {{0, 19}}},
      {"only at the end", {{50, true}, {30, false}}, {}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    twaveHandle h;
    FillEnvelope(h, row.pieces);
    // The limit of 250000 lies between the quiet energy of 100 and the loud 900000. Runs need 15
    // frames and both ends are inclusive, so frames 50 to 64 just qualify. A run that reaches the
    // last frame isn't reported, however long it is.
    const QList<QuietRun> runs = FindQuietRuns(h, 250000);
    ASSERT_EQ(runs.size(), qsizetype(row.runs.size()));
    for (qsizetype i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].Start, row.runs[i].Start);
      EXPECT_EQ(runs[i].End, row.runs[i].End);
    }
  }
}

TEST(EnergyCutter, SoundsShorterThan90FramesAreMerged) {
  // Pauses of 20 frames; the second one follows the first by `gap` frames.
  for (qint32 gap : {89, 90}) {
    SCOPED_TRACE(gap);
    twaveHandle h;
    FillEnvelope(h, {{200, true},
                     {20, false},
                     {gap - 1, true},
                     {20, false},
                     {200, true},
                     {20, false},
                     {200, true}});
    h.DetectSentences();
    // The first pause ends at frame 219. A gap of 89 puts the second at 308, and 308 - 219 = 89 is
    // too short; a gap of 90 puts it at 309 and it stays.
    const qint32 second = 220 + gap - 1;
    const qint32 third = second + 20 + 200;
    std::vector<std::pair<qint32, qint32>> expected = {
        {200, 219}, {second, second + 19}, {third, third + 19}};
    if (gap == 89) expected.erase(expected.begin() + 1);  // the later one goes
    EXPECT_EQ(spans(h.Pauses), expected);
  }
}

TEST(EnergyCutter, LeadingAndTrailingSoundsMustLast90Frames) {
  twaveHandle h;
  FillEnvelope(
      h, {{89, true}, {20, false}, {200, true}, {20, false}, {200, true}, {20, false}, {89, true}});
  // The first pause starts at 89, fewer than 90 frames from the start. The last one covers 529 to
  // 548 and the final frame is 637, so 637 - 548 = 89 is too short as well. Only the middle pause
  // is left.
  h.DetectSentences();
  EXPECT_EQ(spans(h.Pauses), (std::vector<std::pair<qint32, qint32>>{{309, 328}}));
}

TEST(EnergyCutter, StretchesLongerThan600FramesAreRefined) {
  // Between two pauses, a 6-frame quiet run (too short for the first cut)
  // in the middle of a stretch whose bounding pause frames lie 601 or 600
  // frames apart.
  for (qint32 apart : {601, 600}) {
    SCOPED_TRACE(apart);
    // For 601 both halves are 297 frames; for 600 they are 296 and 297. Either way the sounds
    // beside the short run are well over 90 frames, so merging can't be what removes it.
    const qint32 before = (apart - 1 - 6) / 2;
    const qint32 after = apart - 1 - 6 - before;
    twaveHandle h;
    FillEnvelope(h, {{200, true},
                     {20, false},
                     {before, true},
                     {6, false},
                     {after, true},
                     {20, false},
                     {200, true},
                     {20, false},
                     {200, true}});
    h.DetectSentences();
    const qint32 inner = 220 + before;
    const qint32 second = inner + 6 + after;
    std::vector<std::pair<qint32, qint32>> expected = {
        {200, 219}, {inner, inner + 5}, {second, second + 19}, {second + 220, second + 239}};
    // The limit itself doesn't count as longer: at 600 the stretch isn't searched again and the
    // 6-frame run stays unreported.
    if (apart == 600) expected.erase(expected.begin() + 1);
    EXPECT_EQ(spans(h.Pauses), expected);
  }
}

TEST(EnergyCutter, MergeVoicedGapsOnePassMatchesOneRemovalAtATime) {
  // The fixed seed gives the same 500 lists in each run, so a failing round can be repeated.
  std::mt19937 random(3);
  for (int round = 0; round < 500; ++round) {
    PauseList pauses;
    qint32 at = qint32(random() % 100);
    while (at < 2000) {
      // Pauses span 10 to 39 frames and the next starts 0 to 149 frames after the last, so
      // distances fall on both sides of 90. No pause ends after 2038, which keeps the lists inside
      // the range of 2100.
      const qint32 length = 10 + qint32(random() % 30);
      pauses.append({at, at + length});
      at += length + qint32(random() % 150);
    }
    PauseList expected = pauses;
    // The work happens in the condition. It ends because each true result has removed one pause.
    while (mergeVoicedGapsOnce(expected, 0, 2100, 90)) {
    }
    MergeVoicedGaps(pauses, 0, 2100, 90);
    ASSERT_EQ(spans(pauses), spans(expected)) << round;
  }

  PauseList pauses = {{5, 10}, {100, 110}, {150, 160}, {170, 180}, {300, 310}, {395, 399}};
  // The result is the number of pauses removed. The first goes because 5 - 0 < 90, the ones at 150
  // and 170 are too close to 110, and the last because 395 - 310 = 85. The pause at 300 stays, as
  // 450 - 310 = 140.
  EXPECT_EQ(MergeVoicedGaps(pauses, 0, 450, 90), 4);
  EXPECT_EQ(spans(pauses), (std::vector<std::pair<qint32, qint32>>{{100, 110}, {300, 310}}));
}
