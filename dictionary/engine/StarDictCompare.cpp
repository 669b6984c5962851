/*
 * Orders words for index searches and table sorting. The index order runs one code-point
 * comparison twice, folded and then unfolded, so it gives 0 for identical strings only. The ASCII
 * order folds upward instead, so "_" sorts after the letters there but before them in the index
 * order.
 */
#include "dictionary/engine/StarDictCompare.h"

#include <algorithm>

namespace {

char16_t foldUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// UTF-16 units weighed so they order as their code points do: surrogates
// (code points above U+FFFF) after U+E000 to U+FFFF.
int codePointWeight(char16_t c, bool foldCase) {
  if (foldCase && c >= u'A' && c <= u'Z') return c + 32;
  if (c < 0xD800) return c;
  // U+FFFD weighs 0xF7FD and the surrogate 0xD83D weighs 0xF83D, so the surrogate sorts later.
  return c >= 0xE000 ? c - 0x800 : c + 0x2000;
}

int compareCodePoints(const QString &a, const QString &b, bool foldCase) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const int ca = codePointWeight(a[i].unicode(), foldCase);
    const int cb = codePointWeight(b[i].unicode(), foldCase);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int CompareTextAscii(const QString &a, const QString &b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t ca = foldUpper(a[i].unicode());
    const char16_t cb = foldUpper(b[i].unicode());
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IsPlainAscii(const QString &word) {
  return std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() <= 127; });
}

int StarDictCompare(const QString &a, const QString &b) {
  const int folded = compareCodePoints(a, b, true);
  // "Apple" and "apple" tie when folded; then "A" (65) before "a" (97) gives -1.
  return folded != 0 ? folded : compareCodePoints(a, b, false);
}
