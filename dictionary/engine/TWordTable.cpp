/*
 * Keeps a word list sorted and free of duplicates under one case-insensitive comparison, so that
 * lookups can be binary searches. Assign sets up that order, and Add keeps it by inserting at the
 * position Find reports.
 */
#include "dictionary/engine/TWordTable.h"

#include <algorithm>

int TWordTable::Compare(const QString &a, const QString &b) {
  return QString::compare(a, b, Qt::CaseInsensitive);
}

void TWordTable::Assign(const TWordValueList &items) {
  m_items = items;
  std::stable_sort(m_items.begin(), m_items.end(), [](const TWordValue &a, const TWordValue &b) {
    return Compare(a.word, b.word) < 0;
  });
  // The sort is stable and unique keeps the first of each equal run, so {"Go", 1}, {"go", 2} ends
  // as "Go" with 1.
  const auto last = std::unique(m_items.begin(), m_items.end(), [](const auto &a, const auto &b) {
    return Compare(a.word, b.word) == 0;
  });
  m_items.erase(last, m_items.end());
}

void TWordTable::AssignWords(const QStringList &words) {
  TWordValueList items;
  items.reserve(words.size());
  for (const QString &w : words) items.append({w, 0});
  Assign(items);
}

bool TWordTable::Find(const QString &word, int &index) const {
  const auto it = std::lower_bound(
      m_items.begin(), m_items.end(), word,
      [](const TWordValue &item, const QString &w) { return Compare(item.word, w) < 0; });
  // On a miss this is the insertion point and may equal Count(), so callers must check the result
  // before reading an item with it.
  index = int(it - m_items.begin());
  return it != m_items.end() && Compare(it->word, word) == 0;
}

bool TWordTable::Contains(const QString &word) const {
  int index = 0;
  return Find(word, index);
}

bool TWordTable::Add(const QString &word, qint32 value) {
  int index = 0;
  if (Find(word, index)) return false;
  m_items.insert(index, {word, value});
  return true;
}

QStringList TWordTable::Words() const {
  QStringList words;
  words.reserve(m_items.size());
  for (const TWordValue &item : m_items) words.append(item.word);
  return words;
}
