#include "dictionary/engine/StarDictCompare.h"

#include "platform/win/LocaleCompare.h"

#include <algorithm>

namespace {

char16_t foldUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

int compareCodeUnits(const QString &a, const QString &b) {
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
  const int r = QString::compare(a, b, Qt::CaseSensitive);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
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
  if (!IsPlainAscii(a) || !IsPlainAscii(b)) return compareCodeUnits(a, b);
  const int folded = CompareTextAscii(a, b);
  if (folded != 0) return folded;
  return LocaleCompare::compare(a, b);
}
