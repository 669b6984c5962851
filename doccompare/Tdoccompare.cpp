#include "doccompare/Tdoccompare.h"

#include "foundation/LongOperation.h"

#include <QStringView>

#include <algorithm>

namespace {

constexpr int kMaxSectionSteps = 10000001;
// Above this learner length the windows must fit and the mismatch count decides.
constexpr int kSmallLearnerText = 500;
constexpr int kMinWindowLength = 15;
constexpr int kMaxBlankPairs = 10;
// Bounds the memory of the window comparisons kept during a run.
constexpr qsizetype kMaxKnownSimilarities = 4096;

QString lowerPerUnit(const QString &text) {
  QString lower = text;
  for (QChar &c : lower) c = c.toLower();
  return lower;
}

// Characters from..to (1-based, inclusive) as far as they lie in the text.
QStringView span(const QString &text, qint32 from, qint32 to) {
  from = std::max<qint32>(from, 1);
  to = std::min<qint32>(to, qint32(text.size()));
  if (to < from) return {};
  return QStringView(text).mid(from - 1, to - from + 1);
}

// Probes full of runs of blanks (empty lines, indentation) say nothing.
bool isMostlyBlank(QStringView probe) {
  int pairs = 0;
  for (qsizetype i = 1; i < probe.size(); ++i)
    if (probe[i] == u' ' && probe[i - 1] == u' ') ++pairs;
  return pairs > kMaxBlankPairs;
}

// Six passes of (offset, unique, section length) in their fixed order.
struct Pass {
  int offset;
  bool unique;
  int length;
};

QList<Pass> longProbePasses() {
  QList<Pass> passes;
  for (int offset = 0; offset <= 42; offset += 6) passes.append({offset, true, 50});
  for (int offset = 0; offset <= 18; offset += 2) passes.append({offset, true, 20});
  for (int offset = 0; offset <= 12; offset += 3) passes.append({offset, false, 15});
  passes.append({0, false, 9});
  passes.append({0, false, 7});
  return passes;
}

QList<Pass> shortProbePasses() {
  QList<Pass> passes{{0, true, 20}, {0, true, 15}, {0, false, 9}};
  for (int offset = 0; offset <= 3; ++offset) passes.append({offset, false, 5});
  return passes;
}

}  // namespace

Tdoccompare::Tdoccompare() {
  ResetOptions();
  SetWindow(200, 25);
  SetMarkTags();
}

Tdoccompare::~Tdoccompare() = default;

void Tdoccompare::ResetOptions() { Options = TdocCompareOptions{}; }

void Tdoccompare::SetTexts(const QString &reference, const QString &learner, bool caseSensitive) {
  m_reference = reference;
  m_learner = learner;
  m_refCompare = caseSensitive ? reference : lowerPerUnit(reference);
  m_learnCompare = caseSensitive ? learner : lowerPerUnit(learner);
  m_gapStart = PresetStart > 0 ? PresetStart : 1;
  m_gapEnd = PresetEnd > 0 ? PresetEnd : qint32(m_reference.size());
}

void Tdoccompare::Reset() {
  SetMarkTags();
  m_matches.clear();
  m_matchedChars = 0;
  Stop = false;
  m_refMarkerMode = Options.MarkerMode == kMarkReference;
  m_learnMarkerMode = Options.MarkerMode == kMarkLearner;
}

void Tdoccompare::SetWindow(int size, int percent) {
  m_windowSize = size;
  m_mismatchPercent = percent;
  m_mismatchCount = size * percent / 100;
}

void Tdoccompare::Run() {
  if (std::max(m_reference.size(), m_learner.size()) >= kSectionedFrom)
    CompareSectioned();
  else
    CompareDirect();
}

void Tdoccompare::CompareDirect() {
  BusyGuard running(m_running);
  if (!running) return;
  BusyCursorGuard hourglass;
  runDirect();
}

void Tdoccompare::CompareSectioned() {
  BusyGuard running(m_running);
  if (!running) return;
  BusyCursorGuard hourglass;
  runSectioned();
}

// A shown window belongs to the sectioned run that set it; a new run of any
// kind starts without one.
void Tdoccompare::runDirect() {
  Reset();
  m_shownStart = m_shownEnd = 0;
  const auto first =
      FindLongestCommon(1, qint32(m_reference.size()), true, 1, qint32(m_learner.size()));
  if (first) m_matches.push_back(*first);
  fillGapsRepeatedly();
  SumMatched();
}

void Tdoccompare::runSectioned() {
  Reset();
  m_similarities.clear();
  m_probeIndex.Build(m_refCompare);
  m_shownStart = m_shownEnd = 0;
  const int savedWindow = m_windowSize;
  const int savedPercent = m_mismatchPercent;
  const int shorter = int(std::min(m_reference.size(), m_learner.size()));
  if (shorter < m_windowSize) SetWindow(shorter, m_mismatchPercent);
  runSectionPasses(shorter);
  if (!Stop) SetGapWindow();
  fillGapsRepeatedly();
  SetShownWindow();
  SumMatched();
  SetWindow(savedWindow, savedPercent);
  m_probeIndex.Clear();
  m_similarities.clear();
}

// Each pass runs only while no pass has anchored anything; later passes use
// shorter probes and smaller, more tolerant windows.
void Tdoccompare::runSectionPasses(int shorterLength) {
  const qint32 refLength = qint32(m_reference.size());
  const qint32 learnLength = qint32(m_learner.size());
  bool found = false;
  auto runPasses = [&](const QList<Pass> &passes) {
    for (const Pass &pass : passes) {
      if (found || Stop) return;
      found = SectionPass(1, refLength, pass.offset, pass.unique, pass.length, 1, learnLength) > 0;
    }
  };
  runPasses(longProbePasses());
  if (found || Stop) return;
  SetWindow(std::min(shorterLength, 100), 50);
  runPasses(shortProbePasses());
  if (found || Stop) return;
  SetWindow(std::min(shorterLength / 2, 100), 50);
  runPasses(shortProbePasses());
}

void Tdoccompare::fillGapsRepeatedly() {
  for (int round = 0; round < kMaxFillRounds && !Stop; ++round)
    if (FillGaps() == 0) break;
}

std::optional<TdocMatch> Tdoccompare::FindLongestCommon(qint32 refFrom, qint32 refTo,
                                                        bool backwards, qint32 learnFrom,
                                                        qint32 learnTo) {
  refFrom = std::max<qint32>(refFrom, 1);
  learnFrom = std::max<qint32>(learnFrom, 1);
  const QStringView s1 = span(m_refCompare, refFrom, refTo);
  const QStringView s2 = span(m_learnCompare, learnFrom, learnTo);
  const qint32 n1 = qint32(s1.size());
  const qint32 n2 = qint32(s2.size());
  const char16_t *a = s1.utf16();
  const char16_t *b = s2.utf16();
  qint32 bestLength = 0, bestStart = 0, bestOffset = 0;
  // s1 laid over s2 at each offset: s1[i] against s2[offset + i].
  for (qint32 step = 0; step <= n1 + n2; ++step) {
    if (Stop) return std::nullopt;
    PumpMessagesThrottled();
    const qint32 offset = backwards ? n2 - step : step - n1;
    const qint32 low = std::max<qint32>(0, -offset);
    const qint32 high = std::min<qint32>(n1, n2 - offset);  // exclusive
    if (high - low <= bestLength) continue;                 // no run here can be strictly longer
    qint32 run = 0;
    for (qint32 i = low; i < high; ++i) {
      if (a[i] == b[offset + i]) {
        ++run;
        continue;
      }
      if (run > bestLength) {
        bestLength = run;
        bestStart = i - run;
        bestOffset = offset;
      }
      run = 0;
    }
    if (run > bestLength) {
      bestLength = run;
      bestStart = high - run;
      bestOffset = offset;
    }
  }
  if (bestLength == 0) return std::nullopt;
  TdocMatch match;
  match.RefStart = refFrom + bestStart;
  match.RefEnd = match.RefStart + bestLength - 1;
  match.LearnStart = learnFrom + bestOffset + bestStart;
  match.LearnEnd = match.LearnStart + bestLength - 1;
  return match;
}

// Searches the gaps on both sides of every match not yet expanded; what it
// finds joins the list only after the walk, so the walk sees a fixed list.
int Tdoccompare::FillGaps() {
  std::vector<TdocMatch> found;
  const qsizetype count = qsizetype(m_matches.size());
  for (qsizetype j = 0; j < count; ++j) {
    if (Stop) return 0;
    PumpMessagesThrottled();
    TdocMatch &m = m_matches[j];
    if (m.Expanded) continue;
    const bool first = j == 0;
    const bool last = j == count - 1;
    const qint32 beforeRef = first ? m_gapStart : m_matches[j - 1].RefEnd + 1;
    const qint32 beforeLearn = first ? 1 : m_matches[j - 1].LearnEnd + 1;
    if (auto before =
            FindLongestCommon(beforeRef, m.RefStart - 1, false, beforeLearn, m.LearnStart - 1))
      found.push_back(*before);
    const qint32 afterRef = last ? m_gapEnd : m_matches[j + 1].RefStart - 1;
    const qint32 afterLearn = last ? qint32(m_learner.size()) : m_matches[j + 1].LearnStart - 1;
    if (auto after = FindLongestCommon(m.RefEnd + 1, afterRef, true, m.LearnEnd + 1, afterLearn))
      found.push_back(*after);
    m.Expanded = true;
  }
  const int added = int(found.size());
  addMatches(std::move(found));
  return added;
}

// Keeps the list sorted by reference start; a match whose start is already
// taken is dropped (the one listed first stays).
void Tdoccompare::addMatches(std::vector<TdocMatch> found) {
  if (found.empty()) return;
  m_matches.insert(m_matches.end(), found.begin(), found.end());
  const auto byStart = [](const TdocMatch &x, const TdocMatch &y) {
    return x.RefStart < y.RefStart;
  };
  std::stable_sort(m_matches.begin(), m_matches.end(), byStart);
  const auto sameStart = [](const TdocMatch &x, const TdocMatch &y) {
    return x.RefStart == y.RefStart;
  };
  m_matches.erase(std::unique(m_matches.begin(), m_matches.end(), sameStart), m_matches.end());
}

void Tdoccompare::SumMatched() {
  m_matchedChars = 0;
  for (const TdocMatch &m : m_matches) m_matchedChars += m.RefEnd - m.RefStart + 1;
}

// From the reference position where the learner text would start, minus the
// margin, to where it would end, plus the margin.
void Tdoccompare::windowAroundMatches(int margin, qint32 *start, qint32 *end) const {
  const TdocMatch &first = m_matches.front();
  const TdocMatch &last = m_matches.back();
  const qint64 from = qint64(first.RefStart) - first.LearnStart - margin;
  const qint64 to = qint64(m_learner.size()) + last.RefEnd + margin - last.LearnEnd;
  *start = PresetStart > 0 ? PresetStart : qint32(std::max<qint64>(1, from));
  *end = PresetEnd > 0 ? PresetEnd : qint32(std::min<qint64>(m_reference.size(), to));
}

void Tdoccompare::SetGapWindow() {
  if (!m_matches.empty()) windowAroundMatches(kGapMargin, &m_gapStart, &m_gapEnd);
}

void Tdoccompare::SetShownWindow() {
  if (!m_matches.empty()) windowAroundMatches(kShownMargin, &m_shownStart, &m_shownEnd);
}

qint64 Tdoccompare::CommonCharCount(const QString &text1, const QString &text2) {
  Tdoccompare engine;
  engine.SetTexts(text1, text2, true);
  engine.runDirect();
  return engine.MatchedChars();
}

// One scratch engine serves every window check of a run. Texts that repeat
// themselves (a refrain, one character typed over and over) offer the same
// pair of windows at hundreds of occurrences; each pair is compared once.
qint64 Tdoccompare::similarity(const QString &learnWindow, const QString &refWindow) {
  const auto known = m_similarities.constFind({learnWindow, refWindow});
  if (known != m_similarities.cend()) return *known;
  if (!m_scratch) m_scratch = std::make_unique<Tdoccompare>();
  m_scratch->SetTexts(refWindow, learnWindow, true);
  m_scratch->runDirect();
  if (m_similarities.size() >= kMaxKnownSimilarities) m_similarities.clear();
  m_similarities.insert({learnWindow, refWindow}, m_scratch->MatchedChars());
  return m_scratch->MatchedChars();
}

Tdoccompare::ProbeWindow Tdoccompare::learnerWindowAt(qint32 pos) const {
  const qint32 learnLength = qint32(m_learner.size());
  qint32 start = pos;
  if (start + m_windowSize - 1 > learnLength)
    start = std::max<qint32>(1, learnLength - m_windowSize + 1);
  ProbeWindow window;
  window.Text = span(m_learnCompare, start, start + m_windowSize - 1).toString();
  window.Start = start;
  window.ProbeOffset = pos - start;
  return window;
}

// The reference window of a probe found at `hit`; one starting before the
// text is read from its first character.
QString Tdoccompare::referenceWindowAt(qint32 hit, const ProbeWindow &window) const {
  const qint32 from = std::max<qint32>(hit - window.ProbeOffset, 1);
  return span(m_refCompare, from, from + qint32(window.Text.size()) - 1).toString();
}

// The occurrence of the probe in the reference whose window is most like the
// learner's (the first on ties), or 0. With `unique` a probe found twice is
// refused; with `mustFit` so is an occurrence whose window leaves the range.
qint32 Tdoccompare::bestOccurrence(QStringView probe, const ProbeWindow &window, bool unique,
                                   bool mustFit, qint32 refFrom, qint32 refTo,
                                   qint64 *bestSimilarity) {
  const qint32 windowLength = qint32(window.Text.size());
  const auto fits = [&](qint32 hit) {
    const qint32 start = hit - window.ProbeOffset;
    return !mustFit || (start >= refFrom && start + windowLength - 1 <= refTo);
  };
  const qint32 first = m_probeIndex.Find(probe, refFrom, refTo);
  if (first == 0 || !fits(first)) return 0;
  if (unique && m_probeIndex.Find(probe, first + 1, refTo) > 0) return 0;
  qint32 best = first;
  *bestSimilarity = similarity(window.Text, referenceWindowAt(first, window));
  if (unique) return best;
  // Only a strictly higher similarity wins, so a perfect window ends the search.
  for (qint32 hit = m_probeIndex.Find(probe, first + 1, refTo);
       hit > 0 && *bestSimilarity < windowLength && !Stop;
       hit = m_probeIndex.Find(probe, hit + 1, refTo)) {
    PumpMessagesThrottled();
    if (!fits(hit)) continue;
    const qint64 s = similarity(window.Text, referenceWindowAt(hit, window));
    if (s > *bestSimilarity) {
      *bestSimilarity = s;
      best = hit;
    }
  }
  return best;
}

// Grows a block while the characters after it, then those before it, agree.
void Tdoccompare::extendMatch(TdocMatch *m) const {
  while (m->RefEnd < m_refCompare.size() && m->LearnEnd < m_learnCompare.size() &&
         m_refCompare[m->RefEnd] == m_learnCompare[m->LearnEnd]) {
    ++m->RefEnd;
    ++m->LearnEnd;
  }
  while (m->RefStart > 1 && m->LearnStart > 1 &&
         m_refCompare[m->RefStart - 2] == m_learnCompare[m->LearnStart - 2]) {
    --m->RefStart;
    --m->LearnStart;
  }
}

// Anchors learner probes of `sectionLength` characters, one after another,
// where the reference has them inside a similar window.
int Tdoccompare::SectionPass(qint32 refFrom, qint32 refTo, int offset, bool unique,
                             int sectionLength, qint32 learnFrom, qint32 learnTo) {
  if (Stop) return 0;
  // Short learner texts are judged by percentage, and their windows may stick out.
  const bool longLearner = m_learner.size() > kSmallLearnerText;
  if (longLearner && (refTo - refFrom + 1 < m_windowSize || learnTo - learnFrom + 1 < m_windowSize))
    return 0;
  const int e = sectionLength;
  std::vector<TdocMatch> found;
  qint32 pos = learnFrom + offset;
  for (int step = 0; step < kMaxSectionSteps && pos + e - 1 <= learnTo && !Stop; ++step) {
    PumpMessagesThrottled();
    const QStringView probe = span(m_learnCompare, pos, pos + e - 1);
    const ProbeWindow window = learnerWindowAt(pos);
    const qint32 windowLength = qint32(window.Text.size());
    const bool learnFits = window.Start >= learnFrom && window.Start + windowLength - 1 <= learnTo;
    qint64 best = 0;
    const qint32 hit =
        isMostlyBlank(probe) || windowLength < kMinWindowLength || (longLearner && !learnFits)
            ? 0
            : bestOccurrence(probe, window, unique, longLearner, refFrom, refTo, &best);
    const bool accepted = hit > 0 && (longLearner ? m_windowSize - best < m_mismatchCount
                                                  : (windowLength - best) * 100 <=
                                                        qint64(m_mismatchPercent) * windowLength);
    if (!accepted) {
      pos += e;
      continue;
    }
    TdocMatch m{hit, hit + e - 1, pos, pos + e - 1, false};
    extendMatch(&m);
    found.push_back(m);
    pos = m.LearnEnd + 1;
  }
  const int count = int(found.size());
  addMatches(std::move(found));
  return count;
}
