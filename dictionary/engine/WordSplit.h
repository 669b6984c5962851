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
// The text composed (NFC), as dictionaries write their headwords, so that an
// accent typed as a character of its own finds them; in time that grows with
// the length (a run of more than 30 marks is parted by a grapheme joiner first,
// as streamed text is, so that sorting the marks stays short).
QString ComposeText(const QString &text);
// What a typed, pasted or split word is looked up as: trimmed and composed.
QString LookupForm(const QString &word);
// The distinct words of a text in first-occurrence order (compared without
// case), each with its number of occurrences.
void CountTextWords(const QString &text, TWordValueList &result);
// The distinct entries of `source` in first-occurrence order, as first spelled,
// with the sum of their numbers (each taken as 1 when `countFromOne`).
void CountListWords(const TWordValueList &source, TWordValueList &result, bool countFromOne);
