/*
 * Looks words up in the open dictionaries and keeps the results that the result pages are later
 * built from. For each dictionary the word is tried as written, then through LookupInflected, and
 * the entry and state are stored per dictionary. The loops use the member m_current as their
 * counter, because LookupIn takes the dictionary to search from it. Open comes first, and
 * LookupWord must run before ListNeighbourWords, which starts from the entries it stored.
 */
#include "dictionary/engine/TStarDicLibS.h"

#include "dictionary/engine/LookupInflected.h"
#include "dictionary/engine/TStarDicLib.h"
#include "dictionary/engine/TslStarStrCmpW.h"
#include "dictionary/engine/WordCollator.h"
#include "dictionary/engine/WordSplit.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr int kNeighbourReads = 100;
constexpr int kNeighbourCount = 51;
constexpr int kProgressEvery = 10;

}  // namespace

TStarDicLibS::TStarDicLibS(const QString &programDir) : m_wdFreq(programDir) {}
TStarDicLibS::~TStarDicLibS() = default;

void TStarDicLibS::Open(const QStringList &ifoFileNames, bool loadIndex) {
  m_dicts.clear();
  for (const QString &name : ifoFileNames) {
    auto dict = std::make_unique<TStarDicLib>();
    dict->Open(name, loadIndex);
    // Invalid dictionaries leave no gap: if the second of three names fails, the third gets
    // position 1.
    if (dict->IsValid()) m_dicts.push_back(std::move(dict));
  }
  m_current = 0;
}

bool TStarDicLibS::LookupIn(const QString &word, qint32 &entry) {
  // The lookup loops end with m_current equal to DictCount(); this test then returns false and
  // leaves entry as it was.
  if (m_current < 0 || m_current >= DictCount()) return false;
  const bool found = Dict(m_current).Lookup(word, entry);
  // Insertion point 7 becomes entry 6, while 0 and the negative kAfterLast pass through unchanged.
  if (!found && entry > 0) --entry;
  return found;
}

void TStarDicLibS::LookupWordInto(const QString &word, qint32 &entry, TfoundState &state) {
  if (LookupIn(word, entry)) {
    state = fsExact;
    return;
  }
  // Candidates write to their own variable, so when none is found entry keeps the neighbour of the
  // word as written.
  qint32 base = 0;
  const bool similar = LookupInflected(
      word, base, true, [this](const QString &c, qint32 &e) { return LookupIn(c, e); });
  if (similar) entry = base;
  state = similar ? FsSimilar : FsNotFound;
}

void TStarDicLibS::LookupWord(const QString &word) {
  m_oneWord.word = LookupForm(word);
  m_oneWord.entries.fill(0, DictCount());
  m_oneWord.states.fill(FsNotFound, DictCount());
  for (m_current = 0; m_current < DictCount(); ++m_current)
    LookupWordInto(m_oneWord.word, m_oneWord.entries[m_current], m_oneWord.states[m_current]);
}

void TStarDicLibS::LookupWordSet1(const QStringList &words, const TextLanguage &lesson) {
  LookupWordSet(m_wordSet1, words, lesson);
}

void TStarDicLibS::LookupWordSet2(const QStringList &words, const TextLanguage &lesson) {
  LookupWordSet(m_wordSet2, words, lesson);
}

void TStarDicLibS::LookupWordSet(TwordsSetShInfo &set, const QStringList &words,
                                 const TextLanguage &lesson) {
  QStringList forms;
  forms.reserve(words.size());
  for (const QString &word : words) forms.append(LookupForm(word));
  set.words.AssignWords(forms);
  set.dictCount = DictCount();
  // Counted from the table, not from the given list: entries, states and levels all follow the
  // table's positions.
  const int wordCount = set.words.Count();
  set.entries.fill(0, qsizetype(wordCount) * set.dictCount);
  set.states.fill(FsNotFound, qsizetype(wordCount) * set.dictCount);
  for (m_current = 0; m_current < DictCount(); ++m_current) {
    for (int w = 0; w < wordCount; ++w) {
      if (w % kProgressEvery == 0) {
        if (m_progress) m_progress(w, m_current, DictCount(), wordCount);
        // Event handlers may run here while the set is only partly filled.
        QCoreApplication::processEvents();
      }
      // One row per word, one column per dictionary: with 3 dictionaries, word 4 in dictionary 1
      // is at 4 * 3 + 1 = 13.
      const qsizetype at = qsizetype(w) * set.dictCount + m_current;
      LookupWordInto(set.words.Word(w), set.entries[at], set.states[at]);
    }
  }
  set.lesson = lesson;
  set.levels.clear();
  for (const QString &word : set.words.Words()) set.levels.append(lesson.Level(word));
}

void TStarDicLibS::ListNeighbourWords(const QString &typed, QStringList &target) {
  const QString word = LookupForm(typed);
  QStringList merged;
  for (int d = 0; d < DictCount() && d < m_oneWord.entries.size(); ++d)
    Dict(d).ReadHeadwords(m_oneWord.entries[d], kNeighbourReads, merged);
  // This sort only brings equal headwords together for std::unique; the StarDict order comes from
  // the second sort, in TslStarStrCmpW.
  std::sort(merged.begin(), merged.end());
  merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
  TslStarStrCmpW ordered;
  for (const QString &headword : std::as_const(merged)) ordered.Add(headword, 0);
  ordered.Sort();
  int from = 0;
  // Unless exactly this spelling is among the headwords, the list starts at the first one.
  if (!ordered.Find(word, from) || ordered.At(from).text != word) from = 0;
  for (int i = from; i < ordered.Count() && i < from + kNeighbourCount; ++i)
    target.append(ordered.At(i).text);
}
