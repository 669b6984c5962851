#pragma once

#include <QString>

// The word order StarDict's tools write their indexes in, so a binary search
// finds every headword: characters compare by code point (the order of their
// UTF-8 bytes) with A to Z folded to lower case, the shorter word first when
// one begins the other; words equal so far compare by code point unfolded
// (capitals first). Any word, plain ASCII or not, orders the same way.
// Negative, 0 or positive as `a` orders before, with or after `b`.
int StarDictCompare(const QString &a, const QString &b);

// True when no character of `word` is above 127.
bool IsPlainAscii(const QString &word);

// Compares by UTF-16 code units with the letters a to z folded to upper case,
// the shorter word first when one begins the other.
int CompareTextAscii(const QString &a, const QString &b);
