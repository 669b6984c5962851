/*
 * Merges class word lists with a table of frequency bands into one table sorted by level, and
 * writes both the class table and the level table. The class table is built and saved first, while
 * its values are still plain class numbers; the same in-memory table then has its values replaced
 * by class and band combined. Words known only from the band table get a class derived from their
 * band. Words and values go to separate files that match by position, so each set must be written
 * from one list in one order.
 */
#include "dictionary/engine/TBuildBasicwdFreqTb.h"

#include "dictionary/engine/DictTables.h"
#include "dictionary/engine/StarDictCompare.h"
#include "foundation/ProgramPaths.h"

#include <QDir>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr qint32 kClassStep = 1000000;
constexpr qint32 kNoBand = 999999;

// class x 1000000 + band, wrapped to 32 bits as the value files store it.
qint32 levelValue(qint64 classNumber, qint64 band) {
  // The product is taken in 64 bits and narrowed only at the end. Class 40 with band 2 gives
  // 40000002, so sorting by value sorts by class first and by band within it.
  return qint32(classNumber * kClassStep + band);
}

QByteArray le32Values(const TWordValueList &items) {
  QByteArray out(items.size() * 4, Qt::Uninitialized);
  for (qsizetype i = 0; i < items.size(); ++i) qToLittleEndian(items[i].value, out.data() + 4 * i);
  return out;
}

QStringList wordsOf(const TWordValueList &items) {
  QStringList words;
  words.reserve(items.size());
  for (const TWordValue &item : items) words.append(item.word);
  return words;
}

}  // namespace

TBuildBasicwdFreqTb::TBuildBasicwdFreqTb(const QString &sourceDir, const QString &targetDir) {
  const QString source = sourceDir.isEmpty() ? ProgramDir : sourceDir;
  const QString target = targetDir.isEmpty() ? LearnerCacheDir() : targetDir;
  m_classFolder = source + QStringLiteral("dict filter/pro/");
  m_basicTableFile = source + QStringLiteral("dict/system/BasicwdFreqTb.txt");
  // Without a target the folder stays empty instead of becoming a path relative to the working
  // directory; Build tests for this and returns false.
  m_targetFolder = target.isEmpty() ? QString() : target + QStringLiteral("dict/system/");
  m_levelTableFile = m_targetFolder + QStringLiteral("wdFreqTb.txt");
}

int TBuildBasicwdFreqTb::ClassOfBand(qint32 band) {
  if (band < 2) return 20;
  if (band > 14) return 95;
  if (band >= 10) return 90;
  static const int classes[] = {40, 47, 57, 59, 66, 69, 88, 89};  // bands 2 to 9
  // Only bands 2 to 9 reach the array, as the tests above take the rest: band 2 reads index 0
  // (40), band 9 reads index 7 (89).
  return classes[band - 2];
}

// Lines "class,file": a class number and a word list in the same folder.
// Malformed lines and lines naming missing files are passed over.
TWordValueList TBuildBasicwdFreqTb::ReadClassList() const {
  TWordValueList list;
  for (const QString &line : LoadTextLines(m_classFolder + QStringLiteral("class.ifo"))) {
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0) continue;
    bool ok = false;
    const QString number = line.left(comma).trimmed();
    const int classNumber = number.toInt(&ok);
    if (number.isEmpty() || !ok) continue;
    const QString file = FindFileInFolder(m_classFolder, line.mid(comma + 1).trimmed());
    // Here the word field of the pair carries a file path, which WriteClassTable opens, and the
    // value carries the class.
    if (!file.isEmpty()) list.append({file, classNumber});
  }
  return list;
}

bool TBuildBasicwdFreqTb::WriteClassTable() {
  TWordValueList items;
  for (const TWordValue &entry : ReadClassList())
    for (const QString &word : LoadTextLines(entry.word)) items.append({word, entry.value});
  m_classTable.Assign(items);  // a word listed twice keeps its first class
  TWordValueList byClass = m_classTable.Items();
  // The stable sort keeps the table's own order among words of one class.
  std::stable_sort(byClass.begin(), byClass.end(),
                   [](const TWordValue &a, const TWordValue &b) { return a.value < b.value; });
  QByteArray classBytes;
  // One byte per word, in the order of the text lines: the low 8 bits of the class.
  for (const TWordValue &item : byClass) classBytes.append(char(quint8(item.value)));
  return SaveAnsiLines(m_targetFolder + QStringLiteral("BasicwdClassTb.txt"), wordsOf(byClass)) &&
         SaveFileBytes(m_targetFolder + QStringLiteral("BasicwdClassTb_ord.bin"), classBytes);
}

bool TBuildBasicwdFreqTb::WriteLevelTable(const TWordValueList &levels) const {
  QStringList ordText;
  ordText.reserve(levels.size());
  // Padded with zeros to 11 places: 40000002 becomes 00040000002.
  for (const TWordValue &item : levels)
    ordText.append(QStringLiteral("%1").arg(item.value, 11, 10, QChar(u'0')));
  return SaveAnsiLines(m_levelTableFile, wordsOf(levels)) &&
         SaveAnsiLines(m_targetFolder + QStringLiteral("wdFreqTb_ord.txt"), ordText) &&
         SaveFileBytes(ValuesFileName(m_levelTableFile), le32Values(levels));
}

bool TBuildBasicwdFreqTb::Build() {
  if (m_targetFolder.isEmpty() || !QDir().mkpath(m_targetFolder) || !WriteClassTable())
    return false;
  TWordTable basic;
  LoadTableWithValues(basic, m_basicTableFile);
  TWordValueList added;
  for (const TWordValue &item : basic.Items()) {
    int index = 0;
    if (m_classTable.Find(item.word, index))
      m_classTable.SetValue(index, levelValue(m_classTable.Value(index), item.value));
    else
      added.append({item.word, levelValue(ClassOfBand(item.value), item.value)});
  }
  TWordValueList levels = m_classTable.Items();
  // Values below 100 are classes the loop above did not combine with a band. Class 40 becomes
  // 40999999 and so sorts behind the words of class 40 that have a smaller band.
  for (TWordValue &item : levels)
    if (item.value < 100) item.value = levelValue(item.value, kNoBand);  // a class without a band
  levels += added;
  std::stable_sort(levels.begin(), levels.end(), [](const TWordValue &a, const TWordValue &b) {
    return a.value != b.value ? a.value < b.value : CompareTextAscii(a.word, b.word) < 0;
  });
  return WriteLevelTable(levels);
}
