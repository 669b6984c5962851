/*
 * Turns the bytes of text files into QString and back. decode goes by the byte-order mark, while
 * decodeUnmarked tries UTF-8, then UTF-16 by its zero bytes, and falls back to the code page that
 * ansiGuessOf picks. Both fill a Decoded, whose kind, code page and mark flag encodeLike later
 * uses to write text in the form it was read in. No state is kept between calls.
 */
#include "platform/win/TextEncoding.h"

#include "platform/win/CodePageDetector.h"
#include "platform/win/CodePages.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace TextEncoding {

Kind markOf(const QByteArray &b) {
  if (b.size() >= 2 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xFE) return Kind::Utf16Le;
  if (b.size() >= 2 && uchar(b[0]) == 0xFE && uchar(b[1]) == 0xFF) return Kind::Utf16Be;
  if (b.size() >= 3 && uchar(b[0]) == 0xEF && uchar(b[1]) == 0xBB && uchar(b[2]) == 0xBF)
    return Kind::Utf8;
  return Kind::Ansi;
}

int markLength(Kind kind) {
  switch (kind) {
    case Kind::Utf16Le:
    case Kind::Utf16Be:
      return 2;
    case Kind::Utf8:
      return 3;
    case Kind::Ansi:
      break;
  }
  return 0;
}

namespace {

// The little-endian branch copies the bytes straight into QChars, so it relies on a little-endian
// machine. Both branches drop an odd last byte: 7 bytes give 3 characters.
QString utf16Text(const QByteArray &body, Kind kind) {
  if (kind == Kind::Utf16Le)
    return QString(reinterpret_cast<const QChar *>(body.constData()), body.size() / 2);
  QStringDecoder dec(QStringDecoder::Utf16BE);
  return dec.decode(body.left(body.size() & ~1));
}

// UTF-16 without a mark: subtitles always hold ASCII digits and breaks, so
// most high (or low) bytes of the sampled pairs are zero and none of the others.
std::optional<Kind> unmarkedUtf16(const QByteArray &bytes) {
  const qsizetype pairs = std::min<qsizetype>(bytes.size(), 4096) / 2;
  // Two pairs are the least to judge by, and an odd byte count can't be whole UTF-16.
  if (pairs < 2 || bytes.size() % 2 != 0) return std::nullopt;
  qsizetype evenZeros = 0, oddZeros = 0;
  for (qsizetype i = 0; i < pairs; ++i) {
    evenZeros += bytes[2 * i] == '\0';
    oddZeros += bytes[2 * i + 1] == '\0';
  }
  // At least two fifths of the high bytes must be zero, 4 of 10 pairs for example, and a single
  // zero among the low bytes rules the form out.
  if (evenZeros == 0 && oddZeros * 5 >= pairs * 2) return Kind::Utf16Le;
  if (oddZeros == 0 && evenZeros * 5 >= pairs * 2) return Kind::Utf16Be;
  return std::nullopt;
}

}  // namespace

Decoded decode(const QByteArray &bytes, int ansiCodePage) {
  Decoded out;
  out.kind = markOf(bytes);
  out.marked = out.kind != Kind::Ansi;
  const QByteArray body = bytes.mid(markLength(out.kind));
  switch (out.kind) {
    case Kind::Utf16Le:
    case Kind::Utf16Be:
      out.text = utf16Text(body, out.kind);
      break;
    case Kind::Utf8: {
      QStringDecoder dec(QStringDecoder::Utf8);
      out.text = dec.decode(body);
      break;
    }
    case Kind::Ansi:
      out.codePage = ansiCodePage;
      out.text = CodePages::toUnicode(body, ansiCodePage);
      break;
  }
  return out;
}

Decoded decodeUnmarked(const QByteArray &bytes, int codePage) {
  Decoded out;
  QStringDecoder utf8(QStringDecoder::Utf8);
  out.text = utf8.decode(bytes);
  out.kind = Kind::Utf8;
  // A zero byte is valid UTF-8, so "A" and "B" in UTF-16 would pass the error check; the null
  // character in the result sends such text on to the UTF-16 test.
  if (!utf8.hasError() && !out.text.contains(QChar::Null)) return out;
  if (const std::optional<Kind> utf16 = unmarkedUtf16(bytes)) {
    out.kind = *utf16;
    out.text = utf16Text(bytes, out.kind);
    return out;
  }
  out.kind = Kind::Ansi;
  CodePageDetector::Guess guess = ansiGuessOf(bytes, codePage);
  out.text = CodePages::toUnicode(bytes, guess.codePage);
  // A page given, or a guess that reads every byte: the lines it fails are looked for only
  // where some fail.
  if (guess.unreadLines == 0 && out.text.contains(QChar::ReplacementCharacter))
    guess = CodePageDetector::linesNotRead(bytes, guess.codePage);
  out.codePage = guess.codePage;
  out.unreadLines = guess.unreadLines;
  out.firstUnreadLine = guess.firstUnreadLine;
  return out;
}

int ansiCodePageOf(const QByteArray &bytes, int codePage) {
  if (codePage == 0) codePage = CodePages::chosenCodePage();
  if (codePage == 0) codePage = CodePageDetector::detect(bytes);
  return codePage != 0 ? codePage : CodePages::systemAnsiCodePage();
}

CodePageDetector::Guess ansiGuessOf(const QByteArray &bytes, int codePage) {
  if (codePage == 0) codePage = CodePages::chosenCodePage();
  if (codePage == 0) {
    const CodePageDetector::Guess guess = CodePageDetector::guess(bytes);
    // Page 0 means nothing was detected, and the system page takes over.
    if (guess.codePage != 0) return guess;
    codePage = CodePages::systemAnsiCodePage();
  }
  return {codePage};
}

QByteArray encode(const QString &text, Kind kind, int codePage, bool marked) {
  // Calls itself once with the mark on, then cuts the mark off. Kind::Ansi has no mark to cut.
  if (!marked && kind != Kind::Ansi) return encode(text, kind).mid(markLength(kind));
  switch (kind) {
    case Kind::Utf16Le: {
      QByteArray out("\xFF\xFE", 2);
      out.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
      return out;
    }
    case Kind::Utf16Be: {
      QStringEncoder enc(QStringEncoder::Utf16BE);
      return QByteArray("\xFE\xFF", 2) + QByteArray(enc.encode(text));
    }
    case Kind::Utf8:
      return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
    case Kind::Ansi:
      break;
  }
  return CodePages::fromUnicode(text, codePage);
}

bool encodeLike(const QString &text, const Decoded &like, QByteArray *bytes) {
  *bytes = encode(text, like.kind, like.codePage, like.marked);
  // Only a code page can lack characters, so only that form is decoded again and compared. The
  // bytes are filled in even when this returns false.
  return like.kind != Kind::Ansi || CodePages::toUnicode(*bytes, like.codePage) == text;
}

QStringList splitLines(const QString &text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines << text.mid(start, i - start);
    // CR LF is one break, so its LF is stepped over: "a\r\n\r\nb" gives "a", "" and "b".
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) lines << text.mid(start);
  return lines;
}

}  // namespace TextEncoding
