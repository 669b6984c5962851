/*
 * Turns plain word lists into small dictionaries on disk. Each word gets a predictable article,
 * and the entries are sorted before they are written because a search relies on their order.
 */
#include "DictionaryTestKit.h"

namespace DictionaryTestKit {

QList<StarDictWriter::Entry> MeaningEntries(const QStringList &words) {
  QList<StarDictWriter::Entry> entries;
  for (const QString &w : words) entries.append({w.toUtf8(), "meaning of " + w.toUtf8()});
  StarDictWriter::SortForSearch(entries);
  return entries;
}

QString WriteWords(const QString &folder, const QString &base, const QStringList &words,
                   const StarDictWriter::Options &options) {
  return StarDictWriter::Write(folder, base, MeaningEntries(words), options);
}

}  // namespace DictionaryTestKit
