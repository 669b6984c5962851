#include "dictionary/engine/WordSplit.h"

#include "platform/win/TextEncoding.h"

#include <QHash>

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

void splitLine(QString line, QStringList &words) {
  static const QString separators = QStringLiteral(",./?[]\\!%&()<>");
  if (line.trimmed().isEmpty()) return;
  for (QChar &c : line)
    if (separators.contains(c)) c = u' ';
  for (const QString &raw : line.split(u' ', Qt::SkipEmptyParts)) {
    // Composed, so an accent typed apart finds the headword that holds it.
    const QString piece = raw.trimmed().normalized(QString::NormalizationForm_C);
    if (piece.size() < 2) continue;
    const QString word = trimToLetters(piece);
    if (word.size() >= 2) words.append(word);
  }
}

}  // namespace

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
