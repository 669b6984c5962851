/*
 * Writes a list of strings as one delimited text and reads it back. JoinDelimited quotes just the
 * items that need it, and SplitDelimited walks the text with one position that readQuoted also
 * moves forward. The items a, "b c" and an empty one become a!"b c"! and come back as three items.
 */
#include "foundation/DelimitedText.h"

namespace {

bool isBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= ' '; }

bool needsQuotes(const QString &item, QChar delimiter, QChar quote) {
  for (QChar c : item) {
    if (c.isNull()) return false;  // the text ends there for the reader
    if (c.unicode() <= ' ' || c == quote || c == delimiter) return true;
  }
  return false;
}

QString quoted(const QString &item, QChar quote) {
  QString doubled = item;
  doubled.replace(quote, QString(2, quote));
  return quote + doubled + quote;
}

// Reads a quoted item starting at the quote; leaves `pos` behind the closing
// quote, or at the end when there is none.
QString readQuoted(const QString &text, qsizetype &pos, QChar quote) {
  QString item;
  ++pos;
  while (pos < text.size() && !text[pos].isNull()) {
    if (text[pos] == quote) {
      // Two quotes in a row stand for one inside the item, and the item goes on; a single quote
      // closes it.
      if (pos + 1 < text.size() && text[pos + 1] == quote) {
        item += quote;
        pos += 2;
        continue;
      }
      ++pos;
      return item;
    }
    item += text[pos++];
  }
  return item;
}

}  // namespace

QString JoinDelimited(const QStringList &items, QChar delimiter, QChar quote) {
  // Without this the list would become an empty text, which SplitDelimited reads as no items at
  // all.
  if (items.size() == 1 && items.first().isEmpty()) return QString(2, quote);
  QStringList parts;
  parts.reserve(items.size());
  for (const QString &item : items)
    parts.append(needsQuotes(item, delimiter, quote) ? quoted(item, quote) : item);
  return parts.join(delimiter);
}

QStringList SplitDelimited(const QString &text, QChar delimiter, QChar quote) {
  QStringList items;
  qsizetype end = text.indexOf(QChar(u'\0'));
  if (end < 0) end = text.size();
  const QString value = text.left(end);
  qsizetype pos = 0;
  const auto skipBlanks = [&] {
    while (pos < value.size() && isBlank(value[pos])) ++pos;
  };
  skipBlanks();
  while (pos < value.size()) {
    if (value[pos] == quote) {
      items.append(readQuoted(value, pos, quote));
    } else {
      const qsizetype from = pos;
      while (pos < value.size() && value[pos].unicode() > ' ' && value[pos] != delimiter) ++pos;
      items.append(value.mid(from, pos - from));
    }
    skipBlanks();
    if (pos < value.size() && value[pos] == delimiter) {
      // The loop ends behind a final delimiter, so its empty item is added here; in a!!b the empty
      // middle item comes from the unquoted branch.
      if (pos + 1 == value.size()) items.append(QString());
      ++pos;
      skipBlanks();
    }
  }
  return items;
}
