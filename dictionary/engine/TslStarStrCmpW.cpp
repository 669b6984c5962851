/*
 * Sorts and searches with the same StarDictCompare, so Sort must run after the last Add and before
 * Find; items that compare equal stay in the order they were added.
 */
#include "dictionary/engine/TslStarStrCmpW.h"

#include "dictionary/engine/StarDictCompare.h"

#include <algorithm>

void TslStarStrCmpW::Sort() {
  std::stable_sort(m_items.begin(), m_items.end(), [](const Item &a, const Item &b) {
    return StarDictCompare(a.text, b.text) < 0;
  });
}

bool TslStarStrCmpW::Find(const QString &text, int &index) const {
  const auto it = std::lower_bound(
      m_items.begin(), m_items.end(), text,
      [](const Item &item, const QString &t) { return StarDictCompare(item.text, t) < 0; });
  index = int(it - m_items.begin());
  return it != m_items.end() && StarDictCompare(it->text, text) == 0;
}
