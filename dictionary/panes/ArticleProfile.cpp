/*
 * Turns a text into the lists and the chart of its words profile. Profile judges the languages of
 * the text's lines first, because the levels, the filter and the sort order all use that
 * judgement. The words are then counted, reduced, filtered and ordered, and one last pass over
 * them builds the lines, level names and chart bars together. LinesOfLevel and LookupWords read
 * finished lines back and rely on the "word (level name)" shape written there.
 */
#include "dictionary/panes/ArticleProfile.h"

#include "dictionary/engine/TextLanguage.h"
#include "dictionary/engine/TfilterWordS.h"
#include "dictionary/engine/TwdFreq.h"
#include "dictionary/engine/TwdListSimilerCheck.h"
#include "dictionary/engine/WordCollator.h"
#include "dictionary/engine/WordSplit.h"
#include "foundation/UiLanguage.h"
#include "platform/win/TextEncoding.h"

#include <QRegularExpression>

#include <algorithm>

namespace ArticleProfile {

namespace {

// Reducing can leave the same base form in several entries, so the list is counted a second time
// with its numbers kept: "go" with 2 and "go" with 3 become one "go" with 5, where counting from
// one would give 2.
TWordValueList sourceWordsOf(const QString &text) {
  TWordValueList counted;
  CountTextWords(text, counted);
  TwdListSimilerCheck::ReduceToBaseForms(counted);
  TWordValueList merged;
  CountListWords(counted, merged, false);
  return TWordTable(merged).Items();
}

// Words of one level keep their letter order, which is the order of the
// text's language.
void order(TWordValueList &words, Order how, const WordCollator &letters) {
  // The letter sort must come first and the level sort must be stable: words of equal level then
  // keep the letter order they already have.
  std::stable_sort(words.begin(), words.end(),
                   [&letters](const TWordValue &a, const TWordValue &b) {
                     return letters.Less(a.word, b.word);
                   });
  if (how == Order::Letter) return;
  std::stable_sort(words.begin(), words.end(), [how](const TWordValue &a, const TWordValue &b) {
    return how == Order::LevelDown ? a.value > b.value : a.value < b.value;
  });
}

void addChart(Result &result, const QString &name, int count) {
  for (auto &bar : result.chart) {
    if (bar.first == name) {
      bar.second += count;
      return;
    }
  }
  result.chart.append({name, count});
}

}  // namespace

Result Profile(const QString &text, const TwdFreq &levels, const Options &options) {
  Result result;
  result.lesson = levels.JudgeText(TextEncoding::splitLines(text));
  result.sourceWords = sourceWordsOf(text);
  QStringList words;
  for (const TWordValue &w : result.sourceWords) words.append(w.word);
  if (options.filter) options.filter->FilterList(words, true, &result.lesson);
  for (const QString &w : words) result.words.append({w, result.lesson.Level(w)});
  order(result.words, options.order, WordCollator(result.lesson.Language()));

  TWordValueList names;
  TwdFreq::ListLevelNames(names);
  const TWordTable source(result.sourceWords);
  for (const TWordValue &w : result.words) {
    const QString name = TwdFreq::LevelName(names, w.value);
    QString line = w.word;
    if (options.showLevels) {
      line += " (" + name + ")";
      const bool met = std::any_of(result.levelNames.begin(), result.levelNames.end(),
                                   [&name](const TWordValue &n) { return n.word == name; });
      if (!name.isEmpty() && !met) result.levelNames.append({name, TwdFreq::LevelClass(w.value)});
    }
    result.lines.append(line);
    int at = -1;
    // A listed word that the source table does not hold still counts as 1, so it is not lost from
    // the chart.
    const int count = options.countInSource && source.Find(w.word, at) ? source.Value(at) : 1;
    // Integer division rounds the class down to its tens, so 25 is charted under the name whose
    // value is 20; the first such name wins.
    const int tens = TwdFreq::LevelClass(w.value) / 10 * 10;
    QString barName;
    for (const TWordValue &n : names)
      if (n.value == tens && barName.isEmpty()) barName = n.word;
    addChart(
        result,
        barName.isEmpty() ? UiText("FmDict_profileArticle", "Text_NoRecord", kNoRecord) : barName,
        count);
  }
  return result;
}

QStringList LinesOfLevel(const QStringList &lines, const QString &name) {
  if (name == kAllLevels) return lines;
  QStringList kept;
  // The brackets are part of the search, so a name that is only the beginning of a longer one does
  // not match it.
  const QString mark = "(" + name + ")";
  for (const QString &line : lines)
    if (line.contains(mark)) kept.append(line);
  return kept;
}

QStringList LookupWords(const QString &text, int limit, bool *tooMany) {
  QStringList words;
  *tooMany = false;
  for (const QString &raw : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
    QString word = raw.trimmed();
    if (word.isEmpty()) continue;
    word = word.left(word.indexOf(u'(') < 0 ? word.size() : word.indexOf(u'(')).trimmed();
    if (word.isEmpty()) continue;
    // Tested before a further word is added, so exactly `limit` words leave `*tooMany` false and
    // only one more sets it.
    if (words.size() == limit) {
      *tooMany = true;
      break;
    }
    words.append(word);
  }
  return words;
}

}  // namespace ArticleProfile
