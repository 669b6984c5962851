/*
 * Turns graded English word lists into the level files of a program folder. Make reads the sizes
 * in the order of kGrades, writes one class list per size and gathers words and bands for the
 * frequency table. Only when those files are saved does it run TBuildBasicwdFreqTb and write the
 * easy words. The order of kGrades matters: a band is a place in it, and its first grade supplies
 * the easy words.
 */
#include "dictionary/engine/TWordLevelSource.h"

#include "dictionary/engine/DictTables.h"
#include "dictionary/engine/TBuildBasicwdFreqTb.h"
#include "dictionary/engine/TWordTable.h"
#include "foundation/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

namespace {

// The lists of each size: the words common to every spelling, their
// capitalised forms, and the American and British spellings.
const char *const kVarieties[] = {"english-words", "english-upper", "american-words",
                                  "british-words"};

QString classListName(int size) { return QStringLiteral("scowl-%1.txt").arg(size); }

}  // namespace

// Sizes 80 and 95 hold rare and obscure words: they stay "unknown".
const QList<TWordLevelSource::Grade> TWordLevelSource::kGrades = {
    {10, 20}, {20, 30}, {35, 40}, {40, 50}, {50, 60}, {55, 66}, {60, 70}, {70, 80},
};

TWordLevelSource::TWordLevelSource(const QString &scowlDir, const QString &programDir)
    : m_scowlDir(scowlDir.endsWith(u'/') ? scowlDir : scowlDir + u'/'), m_programDir(programDir) {}

QStringList TWordLevelSource::WordsOfSize(int size) const {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z'-]*$"));
  QSet<QString> seen;
  QStringList words;
  for (const char *variety : kVarieties) {
    QFile file(m_scowlDir + QStringLiteral("%1.%2").arg(QLatin1String(variety)).arg(size));
    // A size need not have a list for each variety; a list that can't be opened is skipped.
    if (!file.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray &raw : file.readAll().split('\n')) {
      const QString word = QString::fromLatin1(raw).trimmed();
      // Drops "dog's" but keeps "don't". Words with accented letters, digits or spaces fail the
      // pattern.
      if (!plain.match(word).hasMatch() || word.endsWith(QLatin1String("'s"))) continue;
      // The first spelling met is kept: if "polish" is in english-words, a later "Polish" from
      // english-upper is dropped.
      const QString key = word.toLower();
      if (seen.contains(key)) continue;
      seen.insert(key);
      words.append(word);
    }
  }
  return words;
}

bool TWordLevelSource::Make() {
  const QString classFolder = m_programDir + QStringLiteral("dict filter/pro/");
  const QString systemFolder = m_programDir + QStringLiteral("dict/system/");
  if (!QDir().mkpath(classFolder) || !QDir().mkpath(systemFolder)) return false;
  QStringList classLines;
  QStringList basicWords;
  QByteArray bands;
  QSet<QString> taken;  // a word of a smaller size keeps its band
  for (qsizetype band = 1; band <= kGrades.size(); ++band) {
    const Grade &grade = kGrades[band - 1];
    const QStringList words = WordsOfSize(grade.size);
    // A size without words leaves its band number unused: without size 20, size 35 still has band
    // 3.
    if (words.isEmpty()) continue;
    if (!SaveAnsiLines(classFolder + classListName(grade.size), words)) return false;
    // The first grade gives the line "20,scowl-10.txt".
    classLines.append(QStringLiteral("%1,%2").arg(grade.levelClass).arg(classListName(grade.size)));
    for (const QString &word : words) {
      // Only the frequency table leaves out words of smaller sizes; the class list saved above
      // keeps them.
      if (taken.contains(word.toLower())) continue;
      taken.insert(word.toLower());
      basicWords.append(word);
      // Each band takes 4 bytes, in step with basicWords: the band of word 3, counted from 0,
      // starts at byte 12.
      const qsizetype at = bands.size();
      bands.resize(at + 4);
      qToLittleEndian(qint32(band), bands.data() + at);
    }
  }
  if (basicWords.isEmpty()) return false;
  // The chain stops at the first failure, and files saved before it stay on disk.
  return SaveAnsiLines(classFolder + QStringLiteral("class.ifo"), classLines) &&
         SaveAnsiLines(systemFolder + QStringLiteral("BasicwdFreqTb.txt"), basicWords) &&
         SaveFileBytes(systemFolder + QStringLiteral("BasicwdFreqTb_ord.bin"), bands) &&
         TBuildBasicwdFreqTb(m_programDir, m_programDir).Build() && MakeEasyWordsFilter();
}

bool TWordLevelSource::MakeEasyWordsFilter() const {
  const Grade &easiest = kGrades.first();
  const QStringList words = WordsOfSize(easiest.size);
  const QString simpleFolder = m_programDir + QStringLiteral("dict filter/simple/");
  const QString ignoreTable = m_programDir + QStringLiteral("dict filter/system/forbidden.WdTb");
  // Both folders must exist before the lists can be saved into them.
  if (!QDir().mkpath(simpleFolder) || !QDir().mkpath(FolderOf(ignoreTable)) ||
      !SaveAnsiLines(simpleFolder + classListName(easiest.size), words))
    return false;
  TWordTable table;
  table.AssignWords(words);
  return SaveWideTextLines(ignoreTable, table.Words());
}
