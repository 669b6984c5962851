#pragma once

#include <QList>
#include <QString>

// A list of strings, each with a number, ordered by StarDict order once sorted.
// It holds a dictionary's first-letter index (letter, first entry number) and
// the merged headwords of a neighbour list.
class TslStarStrCmpW {
 public:
  struct Item {
    QString text;
    qint32 number = 0;
  };

  void Clear() { m_items.clear(); }
  void Add(const QString &text, qint32 number) { m_items.append({text, number}); }
  // Stable, and safe with any input: the order need not be total across ASCII
  // and non-ASCII words.
  void Sort();
  // Binary search in the sorted list; `index` is the first match, or where the
  // text would stand.
  bool Find(const QString &text, int &index) const;

  int Count() const { return int(m_items.size()); }
  const Item &At(int i) const { return m_items[i]; }
  const QList<Item> &Items() const { return m_items; }

 private:
  QList<Item> m_items;
};
