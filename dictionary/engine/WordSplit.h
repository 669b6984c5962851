#pragma once

#include "dictionary/engine/TWordTable.h"

#include <QString>
#include <QStringList>

// Cutting text into words for lookups: the characters ",./?[]\!%&()<>" and
// blanks separate words, each piece (composed to NFC) is cut to the span from
// its first to its last letter, of any script but those of Chinese, Japanese
// and Korean (an accent typed as its own character stays with its letter), and
// pieces shorter than two characters are dropped. Apostrophes and hyphens
// inside a word stay; Chinese, Japanese and Korean text gives no words.

// Appends the words of every non-blank line of `text`.
void SplitTextToWords(const QString &text, QStringList &words);
// The same for every line of a list.
void SplitListToWords(const QStringList &lines, QStringList &words);
// The distinct words of a text in first-occurrence order (compared without
// case), each with its number of occurrences.
void CountTextWords(const QString &text, TWordValueList &result);
// The distinct entries of `source` in first-occurrence order, as first spelled,
// with the sum of their numbers (each taken as 1 when `countFromOne`).
void CountListWords(const TWordValueList &source, TWordValueList &result, bool countFromOne);
