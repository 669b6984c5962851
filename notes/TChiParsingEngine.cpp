#include "notes/TChiParsingEngine.h"

namespace {

bool isMidWord(QChar c) { return TChiParsingEngine::IsWordChar(c) || c.isDigit() || c == u'\''; }

bool isWordEnd(QChar c) { return TChiParsingEngine::IsWordChar(c) || c.isDigit(); }

}  // namespace

// What an East Asian code page writes as a lead and a trail byte.
bool TChiParsingEngine::IsDoubleByte(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x2E80 && u <= 0xD7FF) || (u >= 0xF900 && u <= 0xFAFF) ||
         (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFFEF) || c.isSurrogate();
}

bool TChiParsingEngine::IsWordChar(QChar c) { return c.isLetter() && !IsDoubleByte(c); }

bool TChiParsingEngine::NextWord(const QString &text, int *pos, int *start, int *length) const {
  const int n = int(text.size());
  int p = *pos;
  // The start: the first word character outside double-byte text.
  while (p < n && !(IsWordChar(text[p]) && !(SkipDoubleByte && IsDoubleByte(text[p])))) ++p;
  if (p >= n) {
    *pos = n;
    return false;
  }
  const int first = p;
  QString word(text[p]);
  bool dotted = false;
  for (;;) {
    if (++p >= n) {
      if (!KeepIncompleteLastWord) word.clear();
      break;
    }
    const QChar c = text[p];
    if (SkipDoubleByte && IsDoubleByte(c)) break;
    if (!isMidWord(c)) {
      if (!AllowMidPeriod || c != u'.') break;
      const bool inner = p + 1 < n && isMidWord(text[p + 1]);
      if (!inner && !word.contains(u'.')) break;
      dotted = dotted || !inner;
    }
    word += c;
  }
  while (!word.isEmpty() && !isWordEnd(word.back()) && !(dotted && word.back() == u'.'))
    word.chop(1);
  *pos = first + int(word.size()) + (word.isEmpty() ? 1 : 0);
  if (word.isEmpty()) return p < n && NextWord(text, pos, start, length);
  *start = first;
  *length = int(word.size());
  return true;
}
