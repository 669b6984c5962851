#include "dictionary/engine/TwdFreq.h"

#include "dictionary/engine/DictTables.h"
#include "dictionary/engine/LookupInflected.h"
#include "foundation/ProgramPaths.h"
#include "foundation/UiLanguage.h"

namespace {

qint32 levelOf(const TWordTable &table, const QString &rawWord) {
  const QString word = rawWord.trimmed();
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
  return m_programDir + QStringLiteral("dict/system/wdFreqTb.txt");
}

void TwdFreq::GetLevels(const QStringList &words, QList<qint32> &target) const {
  target.clear();
  TWordTable table;
  LoadTableWithValues(table, TableFileName());
  target.reserve(words.size());
  for (const QString &word : words) target.append(levelOf(table, word));
}

void TwdFreq::GetLevels(TWordValueList &words) const {
  TWordTable table;
  LoadTableWithValues(table, TableFileName());
  for (TWordValue &item : words) item.value = levelOf(table, item.word);
}

void TwdFreq::ListLevelNames(TWordValueList &names) {
  struct Row {
    const char16_t *name;
    int classes[4];  // 0 ends a shorter list
  };
  static const Row rows[] = {
      {u"小學", {10}},
      {u"中學", {20}},
      {u"高中", {30}},
      {u"高一", {31}},
      {u"高二", {34}},
      {u"高三", {37}},
      {u"高中", {39}},
      {u"大學四級", {40, 43, 45, 47}},
      {u"大學六級", {50, 53, 57, 59}},
      {u"TOEFL", {60}},
      {u"TOEFL1", {61}},
      {u"TOEFL2", {62}},
      {u"TOEFL4", {64}},
      {u"TOEFL6", {66}},
      {u"TOEFL8", {68, 69}},
      {u"GMAT", {70, 73}},
      {u"GMAT sci term", {75}},
      {u"GRE", {80}},
      {u"GRE blue", {81}},
      {u"GRE2", {82}},
      {u"GRE4", {84}},
      {u"GRE6", {86}},
      {u"GRE8", {88, 89}},
      {u"unknown", {90, 95, 99}},
  };
  names.clear();
  for (const Row &row : rows) {
    const QByteArray key = "Level_" + QByteArray::number(row.classes[0]);
    const QString name = UiText("WordLevels", key.constData(), QString::fromUtf16(row.name));
    for (int c : row.classes)
      if (c != 0) names.append({name, c});
  }
}

int TwdFreq::LevelClass(qint32 value) {
  bool ok = false;
  const int c = QString::number(value).left(2).toInt(&ok);
  return ok ? c : 99;
}

QString TwdFreq::LevelName(const TWordValueList &names, qint32 value) {
  const int c = LevelClass(value);
  for (const TWordValue &row : names)
    if (row.value == c) return row.word;
  return {};
}
