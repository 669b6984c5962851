#pragma once

#include <QByteArray>
#include <QList>

// Guesses the legacy code page of 8-bit text without a byte-order mark
// (uchardet), for subtitles made on systems whose ANSI code page was not ours:
// Chinese, Japanese and Korean, Cyrillic, Central European, Greek, Turkish,
// Hebrew, Arabic, Baltic, Vietnamese, Thai and the ISO-8859 family.
namespace CodePageDetector {

// The Windows code page of `bytes` when the detector names one we read and
// the bytes decode cleanly in it; 0 otherwise (plain ASCII, UTF-8, a charset
// without a code page, or too little text), so callers keep their own rule.
// A single-byte guess needs enough letters beyond ASCII: on a line or two the
// detector takes Chinese for Greek or Cyrillic. The detector reads the lines
// that hold bytes beyond ASCII, up to 64 KB of them, wherever they stand; the
// checks cover every byte.
int detect(const QByteArray &bytes);

// The code pages detect() can give, in ascending order, for the lists the
// learner picks a code page from.
QList<int> detectableCodePages();

}  // namespace CodePageDetector
