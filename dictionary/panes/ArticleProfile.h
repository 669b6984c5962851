#pragma once

#include "dictionary/engine/TWordTable.h"
#include "dictionary/engine/TextLanguage.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TfilterWordS;
class TwdFreq;

// The words profile of a text: its words reduced to base forms and counted,
// the easy English ones dropped through the filter table, each with its level
// value (English words of English lines only), ordered (by letters as a
// dictionary of the text's language orders them, or by level) and listed with
// their level names, and summed per level for the chart.
namespace ArticleProfile {

enum class Order { Letter, LevelDown, LevelUp };

struct Options {
  const TfilterWordS *filter = nullptr;  // none: no filtering
  Order order = Order::Letter;
  bool showLevels = true;
  bool countInSource = false;  // chart occurrences rather than words
};

struct Result {
  TWordValueList sourceWords;        // base forms with their occurrence counts
  TWordValueList words;              // the listed words with their level values, in order
  QStringList lines;                 // one a word, "word (level name)" with levels shown
  TWordValueList levelNames;         // names met, each once, with their class
  QList<QPair<QString, int>> chart;  // level name (tens) and its summed count, in order met
  TextLanguage lesson;               // the text's languages, for a lookup of its words
};

Result Profile(const QString &text, const TwdFreq &levels, const Options &options);

// The lines naming the level "(name)"; every line for "all".
QStringList LinesOfLevel(const QStringList &lines, const QString &name);

// The words of the result lines for a lookup: each non-empty trimmed line up to
// its first "(", trimmed again; at most `limit`, and `*tooMany` tells whether
// more stood there.
QStringList LookupWords(const QString &text, int limit, bool *tooMany);

inline const QString kAllLevels = QStringLiteral("all");
inline const QString kNoRecord = QStringLiteral("No record");

}  // namespace ArticleProfile
