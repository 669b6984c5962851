/*
 * Supplies word levels to the judging of a text and turns level values into names. JudgeText loads
 * the table that TableFileName picks and passes TextLanguage a lookup into it. For display,
 * LevelClass reduces a value to its class, and LevelName searches for that class in the rows
 * ListLevelNames builds.
 */
#include "dictionary/engine/TwdFreq.h"

#include "dictionary/engine/DictTables.h"
#include "dictionary/engine/LookupInflected.h"
#include "dictionary/engine/TextLanguage.h"
#include "foundation/ProgramPaths.h"
#include "foundation/UiLanguage.h"

#include <QFileInfo>

#include <initializer_list>

namespace {

// The word's own entry wins over that of a base form; LookupInflected is tried only after a direct
// miss, and its entry is then an index into the same table.
qint32 levelOf(const TWordTable &table, const QString &rawWord) {
  const QString word = rawWord.trimmed();
  if (!TextLanguage::HasOnlyEnglishLetters(word)) return TwdFreq::kUnknownLevel;
  int index = 0;
  if (table.Find(word, index)) return table.Value(index);
  qint32 entry = 0;
  const bool found = LookupInflected(
      word, entry, true, [&table](const QString &c, qint32 &e) { return table.Find(c, e); });
  return found ? table.Value(entry) : TwdFreq::kUnknownLevel;
}

}  // namespace

TwdFreq::TwdFreq(const QString &programDir)
    : m_programDir(programDir.isEmpty() ? ProgramDir : programDir) {}

QString TwdFreq::TableFileName() const {
  const QString relative = QStringLiteral("dict/system/wdFreqTb.txt");
  const QString shipped = m_programDir + relative;
  const QString cache = LearnerCacheDir();
  if (cache.isEmpty()) return shipped;
  // A table the learner rebuilt counts until a newer program ships a newer one.
  const QFileInfo rebuilt(cache + relative);
  const QFileInfo original(shipped);
  // Equal times favour the rebuilt table, and it also counts when there is no shipped file.
  const bool current =
      rebuilt.isFile() && (!original.isFile() || rebuilt.lastModified() >= original.lastModified());
  return current ? rebuilt.filePath() : shipped;
}

TextLanguage TwdFreq::JudgeText(const QStringList &lines) const {
  TWordTable table;
  LoadTableWithValues(table, TableFileName());
  // The empty function switches TextLanguage to judging by letters alone. A lookup into an empty
  // table would instead make every word unknown, which counts against English.
  if (table.IsEmpty()) return TextLanguage(lines, {});
  // Capturing the local table by reference works because TextLanguage calls the function only in
  // its constructor and stores the levels, not the function.
  return TextLanguage(lines, [&table](const QString &word) { return levelOf(table, word); });
}

void TwdFreq::ListLevelNames(TWordValueList &names) {
  // The shipped levels come from SCOWL's frequency sizes (TWordLevelSource), so
  // the classes are named by how common their words are, never by an exam list
  // the words were not checked against.
  struct Row {
    const char *key;
    const char *name;
    std::initializer_list<int> classes;
  };
  static const Row rows[] = {
      {"Level_10", "Most common", {10, 20}},
      {"Level_30", "Very common", {30, 31, 34, 37, 39}},
      {"Level_40", "Common", {40, 43, 45, 47}},
      {"Level_50", "Less common", {50, 53, 57, 59}},
      {"Level_60", "Uncommon", {60, 61, 62, 64, 66, 68, 69}},
      {"Level_70", "Rare", {70, 73, 75}},
      {"Level_80", "Very rare", {80, 81, 82, 84, 86, 88, 89}},
      {"Level_90", "unknown", {90, 95, 99}},
  };
  names.clear();
  // Each class gets a row of its own, so "Level_10" yields two rows with the same name, for 10 and
  // 20.
  for (const Row &row : rows) {
    const QString name = UiText("WordLevels", row.key, QString::fromLatin1(row.name));
    for (int c : row.classes) names.append({name, c});
  }
}

int TwdFreq::LevelClass(qint32 value) {
  bool ok = false;
  // 30123456 gives 30 and kUnknownLevel gives 99. A value below 10 is its own class, so 7 gives 7,
  // which has no row in ListLevelNames.
  const int c = QString::number(value).left(2).toInt(&ok);
  return ok ? c : 99;
}

QString TwdFreq::LevelName(const TWordValueList &names, qint32 value) {
  const int c = LevelClass(value);
  for (const TWordValue &row : names)
    if (row.value == c) return row.word;
  return {};
}
