#include "notes/TChiParsingEngine.h"

namespace {

constexpr char16_t kTypographicApostrophe = u'\u2019';

}  // namespace

// What an East Asian code page writes as a lead and a trail byte.
bool TChiParsingEngine::IsDoubleByte(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x2E80 && u <= 0xD7FF) || (u >= 0xF900 && u <= 0xFAFF) ||
         (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFFEF) || c.isSurrogate();
}

// Combining marks belong to the letter before them ("é" written as "e" and an accent).
bool TChiParsingEngine::IsWordChar(QChar c) {
  return (c.isLetter() || c.isMark()) && !IsDoubleByte(c);
}

bool TChiParsingEngine::isWordChar(QChar c) const {
  return IsWordChar(c) || (m_wordChars.contains(c) && !IsDoubleByte(c));
}

// An apostrophe between letters joins them when the dictionary spells words
// with apostrophes ("isn't", "O’Brien", "aujourd’hui"); either apostrophe
// stands for the other.
bool TChiParsingEngine::apostropheJoins(QChar c) const {
  const bool plain = m_wordChars.contains(u'\'');
  if (c == u'\'') return plain || m_wordChars.contains(kTypographicApostrophe);
  return c == kTypographicApostrophe && plain;
}

int TChiParsingEngine::wordEnd(const QString &text, int first) const {
  const int n = int(text.size());
  bool hasPeriod = false;
  int p = first + 1;
  for (; p < n; ++p) {
    const QChar c = text[p];
    if (isWordChar(c)) continue;
    const bool letterNext = p + 1 < n && isWordChar(text[p + 1]);
    if (letterNext && apostropheJoins(c)) continue;
    if (!AllowMidPeriod || c != u'.' || (!letterNext && !hasPeriod)) break;
    hasPeriod = true;
  }
  return p;
}

// What a web address, an e-mail address or a path may hold besides letters.
bool TChiParsingEngine::isAddressChar(QChar c) const {
  return isWordChar(c) || (c.unicode() < 128 && QStringView(u"@-_\\.:/~%*$[]?!").contains(c)) ||
         (c >= u'0' && c <= u'9');
}

// Whether the word at `at` lies in a run of address characters that is a web
// or e-mail address or a path: a run that begins with "/" or holds "@",
// "://" or ":\". Such runs are not checked (as `hunspell` does).
bool TChiParsingEngine::inAddress(const QString &text, int at) const {
  int first = at;
  while (first > 0 && isAddressChar(text[first - 1])) --first;
  // The run begins at its first letter or slash.
  while (first < at && !isWordChar(text[first]) && text[first] != u'/') ++first;
  if (text[first] == u'/') return true;
  const int n = int(text.size());
  for (int p = first + 1; p < n && isAddressChar(text[p]); ++p) {
    if (text[p] == u'@') return true;
    if (text[p] == u':' && p + 1 < n &&
        (text[p + 1] == u'\\' || QStringView(text).mid(p + 1, 2) == u"//"))
      return true;
  }
  return false;
}

bool TChiParsingEngine::NextWord(const QString &text, int *pos, int *start, int *length) const {
  const int n = int(text.size());
  for (int p = *pos;;) {
    while (p < n && !isWordChar(text[p])) ++p;
    const int first = p;
    if (first < n) p = wordEnd(text, first);
    if (p >= n && (first >= n || !KeepIncompleteLastWord)) {
      *pos = n;
      return false;
    }
    int last = p;
    // A colon the dictionary counts as a letter still ends a word.
    if (text[last - 1] == u':') --last;
    if (last == first || inAddress(text, first)) continue;
    *start = first;
    *length = last - first;
    *pos = p;
    return true;
  }
}
