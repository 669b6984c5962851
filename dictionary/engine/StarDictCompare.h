#pragma once

#include <QString>

// The word order of StarDict indexes as this program searches them: words of
// plain ASCII compare with a to z folded to upper case and then by the
// platform's locale-aware, case-sensitive comparison; a word with a character
// above 127 compares by UTF-16 code units, the shorter word first.
// Negative, 0 or positive as `a` orders before, with or after `b`.
int StarDictCompare(const QString &a, const QString &b);

// True when no character of `word` is above 127.
bool IsPlainAscii(const QString &word);

// Compares by UTF-16 code units with the letters a to z folded to upper case,
// the shorter word first when one begins the other.
int CompareTextAscii(const QString &a, const QString &b);
