/*
 * Searches literal keywords in Unicode or 8-bit text and accepts a hit only where the whole-word
 * mode allows it. Both searches go from one raw hit to the next and test the characters beside it
 * against one shared separator set; the 8-bit search folds case through the code page first. For
 * several keywords, the lists are sized and filled, then CountKeywords sets UsedCount, and Matches
 * relies on that count.
 */
#include "subtitle_views/search/TMultiTextMatch.h"

#include "platform/win/CodePages.h"

#include <array>

namespace {

// Built once, on the first call. Hyphen, underscore and apostrophe belong to the set, so "can"
// counts as a whole word in "can't".
const QString &separators() {
  static const QString set = QString::fromUtf8(" /\\[]{}!@#$%^&*()_+-=:\"';<>?,.\r\n") +
                             QChar(0xFF0C) + QChar(0x3002) + QChar(0x3001) + QChar(0x300C) +
                             QChar(0x300D) + QChar(0x3000) + QChar(0xFF1B) + QChar(0xFF1A) +
                             QChar(0x201D);
  return set;
}

bool modeNeedsStart(quint8 mode) { return mode == kWordWhole || mode == kWordBegin; }
bool modeNeedsEnd(quint8 mode) { return mode == kWordWhole || mode == kWordEnd; }

// Lower case of every single-byte character of the code page; double-byte
// characters are copied whole, so a trail byte that looks like a letter stays.
QByteArray lowerAnsi(const QByteArray &text, int codePage) {
  // A byte stays as it is when its lower case has no single-byte form or comes back as "?". The
  // folded text thus keeps its length, and positions found in it hold for the original.
  std::array<char, 256> table;
  for (int b = 0; b < 256; ++b) {
    table[b] = char(b);
    if (CodePages::isLeadByte(codePage, uchar(b))) continue;
    const QString wide = CodePages::toUnicode(QByteArray(1, char(b)), codePage).toLower();
    const QByteArray back = CodePages::fromUnicode(wide, codePage);
    if (back.size() == 1 && back != "?") table[b] = back[0];
  }
  QByteArray out = text;
  for (qsizetype i = 0; i < out.size(); ++i) {
    if (CodePages::isLeadByte(codePage, uchar(out[i])) && i + 1 < out.size()) {
      ++i;
      continue;
    }
    out[i] = table[uchar(out[i])];
  }
  return out;
}

bool ansiSeparator(const QByteArray &character, int codePage) {
  const QString wide = CodePages::toUnicode(character, codePage);
  return wide.size() == 1 && TMultiTextMatch::IsSeparator(wide[0]);
}

// p and q are 1-based as in the whole-word rules.
bool ansiStartOk(const QByteArray &text, qsizetype p, int codePage) {
  if (p == 1) return true;
  if (p == 2) return ansiSeparator(text.mid(0, 1), codePage);
  // text[p - 3] is the byte two before the match. With p = 4 it is text[1]: if that is a lead
  // byte, text[1] and text[2] are tested as one character, otherwise text[2] alone.
  if (CodePages::isLeadByte(codePage, uchar(text[p - 3])))
    return ansiSeparator(text.mid(p - 3, 2), codePage);
  return ansiSeparator(text.mid(p - 2, 1), codePage);
}

bool ansiEndOk(const QByteArray &text, qsizetype q, int codePage) {
  if (q == text.size() + 1) return true;
  // q is the position just after the match, so text[q - 1] is the next byte. A lead byte that ends
  // the text has no partner and is read alone.
  const bool twoBytes = q < text.size() && CodePages::isLeadByte(codePage, uchar(text[q - 1]));
  return ansiSeparator(text.mid(q - 1, twoBytes ? 2 : 1), codePage);
}

}  // namespace

bool TMultiTextMatch::IsSeparator(QChar c) { return separators().contains(c); }

void TMultiTextMatch::SetKeywordCount(int n) {
  n = std::max(n, 0);
  Keywords.resize(n);
  Options.resize(n);
  Results.resize(n);
}

int TMultiTextMatch::CountKeywords() {
  UsedCount = 0;
  for (int i = 0; i < Keywords.size(); ++i)
    if (!Keywords[i].isEmpty()) UsedCount = i + 1;
  return UsedCount;
}

bool TMultiTextMatch::Matches(const QString &text) {
  // With no used keyword the answer is AndMode itself. In or mode the first hit returns at once,
  // leaving later Results entries from an earlier call.
  bool result = AndMode;
  for (int i = 0; i < UsedCount && i < Keywords.size(); ++i) {
    Results[i] = FindWide(Keywords[i], text, Options[i]);
    if (AndMode) {
      result = result && Results[i] > 0;
    } else if (Results[i] > 0) {
      return true;
    }
  }
  return result;
}

int TMultiTextMatch::Find(const QByteArray &keyword, const QByteArray &text, quint16 options,
                          int codePage) {
  if (keyword.isEmpty()) return -1;
  if (codePage == 0) codePage = CodePages::systemAnsiCodePage();
  const bool foldCase = (options & 0xFF) == 0;
  const quint8 mode = options >> 8;
  if (mode > kWordEnd) return -1;
  const QByteArray key = foldCase ? lowerAnsi(keyword, codePage) : keyword;
  const QByteArray body = foldCase ? lowerAnsi(text, codePage) : text;
  // "cat" as a whole word in "concat cat": the hit at p = 4 follows an "n" and is refused, the
  // next at p = 8 is returned.
  for (qsizetype at = body.indexOf(key); at >= 0; at = body.indexOf(key, at + 1)) {
    const qsizetype p = at + 1;
    if (modeNeedsStart(mode) && !ansiStartOk(body, p, codePage)) continue;
    if (modeNeedsEnd(mode) && !ansiEndOk(body, p + key.size(), codePage)) continue;
    return int(p);
  }
  return -1;
}

int TMultiTextMatch::FindWide(const QString &keyword, const QString &text, quint16 options) {
  return FindWideFrom(keyword, text, options, 0);
}

int TMultiTextMatch::FindWideFrom(const QString &keyword, const QString &text, quint16 options,
                                  int from) {
  if (keyword.isEmpty()) return -1;
  const Qt::CaseSensitivity cs = (options & 0xFF) ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const quint8 mode = options >> 8;
  if (mode > kWordEnd) return -1;
  // Only the start of the search moves with `from`: the character before a hit is still looked at,
  // and the result counts from the start of the text.
  for (qsizetype at = text.indexOf(keyword, from, cs); at >= 0;
       at = text.indexOf(keyword, at + 1, cs)) {
    const qsizetype end = at + keyword.size();
    if (modeNeedsStart(mode) && at > 0 && !IsSeparator(text[at - 1])) continue;
    if (modeNeedsEnd(mode) && end < text.size() && !IsSeparator(text[end])) continue;
    return int(at + 1);
  }
  return -1;
}
