#include "dictionary/engine/WordSplit.h"

#include "platform/win/TextEncoding.h"

#include <QHash>

namespace {

bool isAsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

void splitLine(QString line, QStringList &words) {
  static const QString separators = QStringLiteral(",./?[]\\!%&()<>");
  if (line.trimmed().isEmpty()) return;
  for (QChar &c : line)
    if (separators.contains(c)) c = u' ';
  for (const QString &raw : line.split(u' ', Qt::SkipEmptyParts)) {
    const QString piece = raw.trimmed();
    if (piece.size() < 2) continue;
    qsizetype first = 0;
    while (first < piece.size() && !isAsciiLetter(piece[first])) ++first;
    qsizetype last = piece.size() - 1;
    while (last >= first && !isAsciiLetter(piece[last])) --last;
    const QString word = piece.mid(first, last - first + 1);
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
