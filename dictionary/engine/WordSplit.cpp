#include "dictionary/engine/WordSplit.h"

#include "platform/win/TextEncoding.h"

#include <QHash>

#include <unicode/unorm2.h>

namespace {

// Chinese and Japanese put no blanks between words, so a run of their letters
// is no word the blanks cut out; their letters, Korean's with them, and the
// script-neutral ones (the kana length mark) never begin or end a word, which
// keeps such text out of the word lists.
bool isCjkOrNeutralScript(QChar::Script script) {
  switch (script) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Hangul:
    case QChar::Script_Common:
      return true;
    default:
      return false;
  }
}

bool isWordLetter(char32_t c) {
  return QChar::isLetter(c) && !isCjkOrNeutralScript(QChar::script(c));
}

// The span from the piece's first to its last letter, with the marks that
// follow that letter (an accent typed as its own character); "" when the piece
// has no letter.
QString trimToLetters(const QString &piece) {
  const QList<uint> chars = piece.toUcs4();
  qsizetype first = 0;
  while (first < chars.size() && !isWordLetter(chars[first])) ++first;
  qsizetype last = chars.size() - 1;
  while (last >= first && !isWordLetter(chars[last])) --last;
  if (last < first) return {};
  while (last + 1 < chars.size() && QChar::isMark(chars[last + 1])) ++last;
  return QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData() + first),
                           last - first + 1);
}

const UNormalizer2 *composer() {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2 *nfc = unorm2_getNFCInstance(&status);
  return U_SUCCESS(status) ? nfc : nullptr;
}

// Marks are sorted by insertion between two starters, so a long run of them
// costs the square of its length; no text needs more than 30 in a row.
QString withShortMarkRuns(const UNormalizer2 *nfc, const QString &text) {
  constexpr int kMostMarks = 30;
  constexpr char16_t kGraphemeJoiner = 0x034F;
  QString out;
  out.reserve(text.size() + text.size() / kMostMarks);
  int run = 0;
  for (qsizetype i = 0; i < text.size();) {
    const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                           ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                           : text.at(i).unicode();
    const qsizetype units = c > 0xFFFF ? 2 : 1;
    if (unorm2_getCombiningClass(nfc, UChar32(c)) == 0) {
      run = 0;
    } else if (++run > kMostMarks) {
      out.append(QChar(kGraphemeJoiner));
      run = 1;
    }
    for (const qsizetype end = i + units; i < end; ++i) out.append(text.at(i));
  }
  return out;
}

void splitLine(QString line, QStringList &words) {
  static const QString separators = QStringLiteral(",./?[]\\!%&()<>");
  if (line.trimmed().isEmpty()) return;
  for (QChar &c : line)
    if (separators.contains(c)) c = u' ';
  for (const QString &raw : line.split(u' ', Qt::SkipEmptyParts)) {
    // Composed, so an accent typed apart finds the headword that holds it.
    const QString piece = LookupForm(raw);
    if (piece.size() < 2) continue;
    const QString word = trimToLetters(piece);
    if (word.size() >= 2) words.append(word);
  }
}

}  // namespace

QString ComposeText(const QString &text) {
  const UNormalizer2 *nfc = composer();
  if (!nfc) return text;
  const auto *units = reinterpret_cast<const UChar *>(text.utf16());
  UErrorCode status = U_ZERO_ERROR;
  if (unorm2_spanQuickCheckYes(nfc, units, int32_t(text.size()), &status) == text.size() &&
      U_SUCCESS(status))
    return text;
  const QString source = withShortMarkRuns(nfc, text);
  const auto *from = reinterpret_cast<const UChar *>(source.utf16());
  QString out(source.size(), Qt::Uninitialized);
  for (int attempt = 0; attempt < 2; ++attempt) {
    status = U_ZERO_ERROR;
    const int32_t size =
        unorm2_normalize(nfc, from, int32_t(source.size()), reinterpret_cast<UChar *>(out.data()),
                         int32_t(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(size);
      continue;
    }
    if (U_FAILURE(status)) return text;
    out.truncate(size);
    return out;
  }
  return text;
}

QString LookupForm(const QString &word) { return ComposeText(word.trimmed()); }

void SplitTextToWords(const QString &text, QStringList &words) {
  SplitListToWords(TextEncoding::splitLines(text), words);
}

void SplitListToWords(const QStringList &lines, QStringList &words) {
  for (const QString &line : lines) splitLine(line, words);
}

void CountTextWords(const QString &text, TWordValueList &result) {
  QStringList words;
  SplitTextToWords(text, words);
  TWordValueList source;
  source.reserve(words.size());
  for (const QString &w : std::as_const(words)) source.append({w, 1});
  CountListWords(source, result, true);
}

void CountListWords(const TWordValueList &source, TWordValueList &result, bool countFromOne) {
  // Sums per word without case; the first spelling in the source is kept.
  QHash<QString, qint32> sums;
  for (const TWordValue &item : source)
    sums[item.word.toCaseFolded()] += countFromOne ? 1 : item.value;
  for (const TWordValue &item : source) {
    const auto it = sums.find(item.word.toCaseFolded());
    if (it == sums.end()) continue;
    result.append({item.word, *it});
    sums.erase(it);
  }
}
