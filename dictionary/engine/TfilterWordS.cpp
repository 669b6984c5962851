/*
 * Holds a word list with a mode and uses them to drop words from other lists. LoadFromFile sets
 * both, Rejects judges a single word by them, and FilterList applies that judgement to a whole
 * list in place.
 */
#include "dictionary/engine/TfilterWordS.h"

#include "dictionary/engine/LookupInflected.h"
#include "dictionary/engine/TextLanguage.h"
#include "dictionary/engine/WordSplit.h"
#include "foundation/FileUtils.h"
#include "platform/win/TextEncoding.h"

#include <QFileInfo>

void TfilterWordS::LoadFromFile(const QString &fileName, bool keepOnly) {
  m_fileName = fileName;
  if (QFileInfo::exists(fileName)) {
    QStringList words = TextEncoding::splitLines(LoadWideTextFile(fileName));
    for (QString &word : words) word = LookupForm(word);
    m_words.AssignWords(words);
  }
  m_keepOnly = keepOnly;
}

bool TfilterWordS::HasBaseFormInList(const QString &word) const {
  qint32 entry = 0;
  // LookupInflected proposes the candidates and the table answers each one; only whether one
  // matched matters here, so the entry index is dropped.
  return LookupInflected(word, entry, true, [this](const QString &candidate, qint32 &index) {
    return m_words.Find(candidate, index);
  });
}

bool TfilterWordS::Rejects(const QString &word, bool matchInflections) const {
  const bool listed = m_words.Contains(word);
  if (!m_keepOnly) return listed || (matchInflections && HasBaseFormInList(word));
  if (listed) return false;
  return matchInflections && !HasBaseFormInList(word);
}

void TfilterWordS::FilterList(QStringList &words, bool matchInflections,
                              const TextLanguage *lesson) const {
  // Going from the end keeps the indices of the words still to be tested unchanged after a
  // removal.
  for (qsizetype i = words.size() - 1; i >= 0; --i)
    if ((!lesson || lesson->IsEnglishWord(words[i])) && Rejects(words[i], matchInflections))
      words.removeAt(i);
}
