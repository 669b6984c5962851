#include "dictionary/engine/TwdListSimilerCheck.h"

#include "dictionary/engine/LookupInflected.h"

void TwdListSimilerCheck::ReduceToBaseForms(TWordValueList &words) {
  const TWordTable sorted(words);
  for (TWordValue &item : words) {
    // The list is searched without case, so the word's own other-case forms
    // would find the word itself: it is no base form of itself.
    const QString word = item.word;
    const WordLookup otherWord = [&sorted, &word](const QString &candidate, qint32 &entry) {
      return sorted.Find(candidate, entry) && TWordTable::Compare(sorted.Word(entry), word) != 0;
    };
    qint32 entry = 0;
    if (LookupInflected(word, entry, true, otherWord)) item.word = sorted.Word(entry);
  }
}
