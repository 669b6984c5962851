#pragma once

#include "platform/win/CodePageDetector.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files by byte-order mark: FF FE is UTF-16LE, FE FF UTF-16BE, EF BB BF
// UTF-8, and no mark means 8-bit text in a Windows code page.
namespace TextEncoding {

enum class Kind { Utf16Le, Utf16Be, Utf8, Ansi };

struct Decoded {
  QString text;
  Kind kind = Kind::Ansi;
  int codePage = 0;     // for Kind::Ansi
  bool marked = false;  // the bytes began with the mark of `kind`
  // For Kind::Ansi: lines with bytes beyond ASCII that `codePage` does not
  // read as written (bytes of another page, or none of this one), 1-based.
  int unreadLines = 0;
  int firstUnreadLine = 0;
};

// The mark at the start of `bytes`; Kind::Ansi when there is none.
Kind markOf(const QByteArray &bytes);
int markLength(Kind kind);

// Decodes by the mark; text without one is read in `ansiCodePage`. An odd
// trailing byte of UTF-16 text is dropped.
Decoded decode(const QByteArray &bytes, int ansiCodePage);

// Text without a mark, in the first form that fits: UTF-8 when it is valid
// UTF-8 (plain ASCII included; most files made on Linux), UTF-16 when every
// other byte is zero, else 8-bit text in ansiCodePageOf(), with the lines it
// does not read as written. Code pages cannot tell UTF-8 apart, so its check
// comes first whatever the code-page setting. Marks are not looked for:
// `bytes` holds none.
Decoded decodeUnmarked(const QByteArray &bytes, int codePage);

// The code page 8-bit text without a mark is read in: `codePage` when it is
// not 0, else the learner's chosen one when set, else a detected legacy page,
// else the system ANSI code page.
int ansiCodePageOf(const QByteArray &bytes, int codePage);
// The same, with the lines a detected page does not read as written (the
// lines of another page in the text); none for a page given.
CodePageDetector::Guess ansiGuessOf(const QByteArray &bytes, int codePage);

// Encodes with the mark of `kind` (none for Kind::Ansi, nor when `marked` is false).
QByteArray encode(const QString &text, Kind kind, int codePage = 0, bool marked = true);

// Encodes in the form `like` was read in (kind, code page and mark); false
// when the text has characters that form's code page lacks.
bool encodeLike(const QString &text, const Decoded &like, QByteArray *bytes);

// Splits at CR LF, lone CR and lone LF; a break at the very end adds no empty line.
QStringList splitLines(const QString &text);

}  // namespace TextEncoding
