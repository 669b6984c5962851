#include "platform/win/TextEncoding.h"

#include "platform/win/CodePages.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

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

Decoded decode(const QByteArray &bytes, int ansiCodePage) {
  Decoded out;
  out.kind = markOf(bytes);
  const QByteArray body = bytes.mid(markLength(out.kind));
  switch (out.kind) {
    case Kind::Utf16Le:
      out.text = QString(reinterpret_cast<const QChar *>(body.constData()), body.size() / 2);
      break;
    case Kind::Utf16Be: {
      QStringDecoder dec(QStringDecoder::Utf16BE);
      out.text = dec.decode(body.left(body.size() & ~1));
      break;
    }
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

QString decodeUnmarked(const QByteArray &bytes, int codePage) {
  const bool ascii =
      std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
  if (!ascii) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
  }
  return CodePages::toUnicode(bytes, codePage);
}

QByteArray encode(const QString &text, Kind kind, int codePage) {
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

QStringList splitLines(const QString &text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines << text.mid(start, i - start);
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) lines << text.mid(start);
  return lines;
}

}  // namespace TextEncoding
