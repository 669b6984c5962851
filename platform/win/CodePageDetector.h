#pragma once

#include <QByteArray>
#include <QList>

#include <functional>

// Guesses the legacy code page of 8-bit text without a byte-order mark
// (uchardet), for subtitles made on systems whose ANSI code page was not ours:
// Chinese, Japanese and Korean, Cyrillic, Central European, Greek, Turkish,
// Hebrew, Arabic, Baltic, Vietnamese, Thai and the ISO-8859 family.
namespace CodePageDetector {

// What the detector says of a text: the Windows code page (0 for none we
// read: plain ASCII, UTF-8, a charset without a code page, or too little
// text) and the lines with bytes beyond ASCII that the page does not read as
// they were written, 1-based.
struct Guess {
  int codePage = 0;
  int unreadLines = 0;
  int firstUnreadLine = 0;
};

// The charset uchardet names for a sample, upper case; empty for none.
using CharsetNamer = std::function<QByteArray(const QByteArray &sample)>;
QByteArray nameCharset(const QByteArray &sample);

// The code page of `bytes` when the detector names one we read. The detector
// reads the lines that hold bytes beyond ASCII, up to 64 KB of them, wherever
// they stand. The page named decodes every byte, or the text mixes pages (rows
// pasted from a file of another page): then the lines the page fails are named
// once more, alone, and the page of the larger part is taken, the other
// part's lines told as unread. A single-byte guess needs enough letters beyond
// ASCII: on a line or two the detector takes Chinese for Greek or Cyrillic.
// `namer` stands in for uchardet (tests count what it is given).
Guess guess(const QByteArray &bytes, const CharsetNamer &namer = nameCharset);
// guess(bytes).codePage
int detect(const QByteArray &bytes);

// The lines with bytes beyond ASCII that `codePage` leaves bytes of unmapped.
Guess linesNotRead(const QByteArray &bytes, int codePage);

// The code pages detect() can give, in ascending order, for the lists the
// learner picks a code page from.
QList<int> detectableCodePages();

}  // namespace CodePageDetector
