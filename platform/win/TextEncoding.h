#pragma once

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
  int codePage = 0;  // for Kind::Ansi
};

// The mark at the start of `bytes`; Kind::Ansi when there is none.
Kind markOf(const QByteArray &bytes);
int markLength(Kind kind);

// Decodes by the mark; text without one is read in `ansiCodePage`. An odd
// trailing byte of UTF-16 text is dropped.
Decoded decode(const QByteArray &bytes, int ansiCodePage);

// Text without a mark: UTF-8 when it is valid UTF-8 with characters beyond
// ASCII (most files made on Linux), else 8-bit text in `codePage` (0: the
// system ANSI code page). Code pages cannot tell the two apart, so the check
// comes first whatever the code-page setting.
QString decodeUnmarked(const QByteArray &bytes, int codePage);

// Encodes with the mark of `kind` (none for Kind::Ansi).
QByteArray encode(const QString &text, Kind kind, int codePage = 0);

// Splits at CR LF, lone CR and lone LF; a break at the very end adds no empty line.
QStringList splitLines(const QString &text);

}  // namespace TextEncoding
