/*
 * Marks each word of a left table as exact, similar or not found in a right table, and turns words
 * and marks into RTF. LoadTables builds the tables, Compare returns marks in the left table's
 * order, and CountMatches and RtfLine work from those. RtfBox wraps the finished lines and
 * supplies the colours their numbers refer to.
 */
#include "dictionary/panes/WordTableCompare.h"

#include "dictionary/engine/DictTables.h"
#include "dictionary/engine/LookupInflected.h"
#include "dictionary/engine/WordSplit.h"

namespace WordTableCompare {

namespace {

// Searches the table through LookupInflected, with the lambda passing the int index on as qint32.
// `at` is written on a miss too, so use it only when the result is true.
bool baseFormIn(const TWordTable &table, const QString &word, bool irregular, int &at) {
  qint32 entry = 0;
  const bool found = LookupInflected(word, entry, irregular, [&table](const QString &c, qint32 &e) {
    int index = 0;
    const bool hit = table.Find(c, index);
    e = index;
    return hit;
  });
  at = entry;
  return found;
}

}  // namespace

TWordTable LoadTables(const QStringList &files, bool noPhrases) {
  TWordTable table;
  for (const QString &file : files) {
    for (const QString &line : LoadTextLines(file)) {
      // The phrase test looks at the form LookupForm returns, not at the raw line.
      const QString word = LookupForm(line);
      if (word.isEmpty() || (noPhrases && word.contains(u' '))) continue;
      table.Add(word, 0);
    }
  }
  return table;
}

// Looks both ways, since either side may hold the inflected form. With "walk" left and "walked"
// right, the first pass reduces the right word and marks "walk" similar; with the sides swapped,
// the second pass reduces the left word. An exact mark is never lowered to similar.
QList<Match> Compare(const TWordTable &table1, const TWordTable &table2, bool similar,
                     bool irregular, const Progress &progress) {
  QList<Match> marks(table1.Count(), Match::NoMatch);
  for (int i = 0; i < table2.Count(); ++i) {
    if (progress) progress(i, table2.Count());
    int at = 0;
    if (table1.Find(table2.Word(i), at))
      marks[at] = Match::Exact;
    else if (similar && baseFormIn(table1, table2.Word(i), irregular, at) &&
             marks[at] != Match::Exact)
      marks[at] = Match::Similar;
  }
  for (int i = 0; i < table1.Count(); ++i) {
    if (progress) progress(i, table1.Count());
    int at = 0;
    if (marks[i] == Match::Exact || table2.Find(table1.Word(i), at))
      marks[i] = Match::Exact;
    else if (marks[i] != Match::Similar && similar &&
             baseFormIn(table2, table1.Word(i), irregular, at))
      marks[i] = Match::Similar;
  }
  return marks;
}

Counts CountMatches(const QList<Match> &matches) {
  Counts counts;
  for (Match m : matches) {
    if (m == Match::Exact)
      ++counts.exact;
    else if (m == Match::Similar)
      ++counts.similar;
    else
      ++counts.noMatch;
  }
  return counts;
}

// Rounds down, so three equal thirds give 33 each and add up to 99. An empty table gives 0 instead
// of a division by zero.
int Percent(int count, int total) { return total > 0 ? count * 100 / total : 0; }

QString RtfEscape(const QString &word) {
  QString out;
  for (const QChar c : word) {
    if (c == u'\\' || c == u'{' || c == u'}') {
      out += u'\\';
      out += c;
    } else if (c.unicode() > 127) {
      // RTF takes a signed 16-bit number here: U+9000 is 36864 and is written as -28672. The "?"
      // is what a reader without Unicode shows instead.
      out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
    } else {
      out += c;
    }
  }
  return out;
}

QString RtfLine(const QString &word, Match match) {
  const char *colour = match == Match::Exact     ? "\\cf0 "
                       : match == Match::Similar ? "\\cf1 "
                                                 : "\\cf2 ";
  return QLatin1String(colour) + RtfEscape(word) + QStringLiteral("\\cf0 \\par\r");
}

// The empty first entry makes colour 0 the default, 1 blue and 2 magenta, as RtfLine uses them.
// Two groups stay open until the closing braces, so the words in `lines` must already be escaped.
QString RtfBox(const QString &lines) {
  return QStringLiteral(
             "{\\rtf1 {{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue255; }") +
         lines + QStringLiteral("}}");
}

}  // namespace WordTableCompare
