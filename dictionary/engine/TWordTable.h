#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A word with a number: an occurrence count, a level value, a line number.
struct TWordValue {
  QString word;
  qint32 value = 0;
};
using TWordValueList = QList<TWordValue>;

// Words sorted without regard to case, each once, with a number: the sorted
// word lists of the dictionary windows (filter tables, level tables, irregular
// forms, word sets). A word added again keeps its first number.
class TWordTable {
 public:
  TWordTable() = default;
  explicit TWordTable(const TWordValueList &items) { Assign(items); }

  // Sorts the items; of words equal without case the first one stays.
  void Assign(const TWordValueList &items);
  void AssignWords(const QStringList &words);  // numbers 0
  // False when the word is there already.
  bool Add(const QString &word, qint32 value);
  bool Find(const QString &word, int &index) const;
  bool Contains(const QString &word) const;

  int Count() const { return int(m_items.size()); }
  bool IsEmpty() const { return m_items.isEmpty(); }
  const QString &Word(int i) const { return m_items[i].word; }
  qint32 Value(int i) const { return m_items[i].value; }
  void SetValue(int i, qint32 value) { m_items[i].value = value; }
  const TWordValueList &Items() const { return m_items; }
  QStringList Words() const;
  void Clear() { m_items.clear(); }

  static int Compare(const QString &a, const QString &b);

 private:
  TWordValueList m_items;
};
