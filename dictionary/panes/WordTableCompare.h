#pragma once

#include "dictionary/engine/TWordTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The word-table analyser's comparison: which words of a first group of word
// lists a second group holds as written (exact), only through an inflected
// form (similar), or not at all; and the coloured RTF lines that show them.
namespace WordTableCompare {

enum class Match { NoMatch, Exact, Similar };

// The words of the files' lines, trimmed, sorted without case, each once;
// with `noPhrases` lines holding a blank are left out.
TWordTable LoadTables(const QStringList &files, bool noPhrases);

// (position, count) before each word of a pass, so the caller can show it
// and let messages run.
using Progress = std::function<void(int, int)>;

// The match of every word of `table1`, in its order.
QList<Match> Compare(const TWordTable &table1, const TWordTable &table2, bool similar,
                     bool irregular, const Progress &progress = {});

struct Counts {
  int exact = 0;
  int similar = 0;
  int noMatch = 0;
};
Counts CountMatches(const QList<Match> &matches);
// count x 100 div total; 0 for an empty table.
int Percent(int count, int total);

// Text for an RTF line: "\", "{" and "}" escaped, characters beyond ASCII as
// "\uN?".
QString RtfEscape(const QString &word);
// "\cfK word\cf0 \par" with K 0 exact, 1 similar, 2 no match.
QString RtfLine(const QString &word, Match match);
// The lines wrapped with the colour table (1 blue, 2 magenta).
QString RtfBox(const QString &lines);

}  // namespace WordTableCompare
