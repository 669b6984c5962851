/*
 * Wraps QString, QFileInfo and CodePages calls for file names, searching, conversion and line
 * handling. The searches through Qt shift a 1-based start to a 0-based one and add 1 to the
 * result, so Qt's -1 becomes 0. Forward searches with an end build on WidePosEx, and
 * WideLastPosBefore narrows what WideLastPos finds.
 */
#include "foundation/TextUtils.h"

#include "platform/win/CodePages.h"

#include <QFileInfo>

QString AnsiToWideCP(const QByteArray &bytes, int codePage) {
  return CodePages::toUnicode(bytes, codePage);
}

QByteArray WideToAnsiCP(const QString &text, int codePage) {
  return CodePages::fromUnicode(text, codePage);
}

QString ExtractFileNameNoExt(const QString &path) { return QFileInfo(path).completeBaseName(); }

QString FileNameMiddle(const QString &path, const QString &prefix, const QString &suffix) {
  const QString name = QFileInfo(path).fileName();
  // The prefix and suffix are only measured, not compared. "fileOpts.mp3.ini" with "fileOpts." and
  // ".ini" leaves 16 - 9 - 4 = 3 characters, "mp3".
  const qsizetype len = name.size() - prefix.size() - suffix.size();
  return len > 0 ? name.mid(prefix.size(), len) : QString();
}

bool WideEndsText(const QString &text, const QString &suffix) {
  return text.endsWith(suffix, Qt::CaseInsensitive);
}

bool FileNameStartsText(const QString &path, const QString &prefix) {
  return QFileInfo(path).fileName().startsWith(prefix, Qt::CaseInsensitive);
}

bool WideContainsText(const QString &text, const QString &part) {
  return text.contains(part, Qt::CaseInsensitive);
}

int WideCharPosFrom(QChar c, const QString &text, int from) {
  // A `from` below 1 is raised to 1, because Qt counts a negative start from the end of the text.
  return static_cast<int>(text.indexOf(c, std::max(from, 1) - 1)) + 1;
}

int AnsiCharPosFrom(char c, const QByteArray &text, int from, int codePage) {
  const int cp = codePage ? codePage : CodePages::systemAnsiCodePage();
  const int n = static_cast<int>(text.size());
  // Starts at the first byte even for a later `from`: only a walk from there tells whether a byte
  // is a trail byte.
  for (int i = 0; i < n; ++i) {
    const bool lead = CodePages::isLeadByte(cp, static_cast<unsigned char>(text[i])) && i + 1 < n;
    if (i + 1 >= from && text[i] == c) return i + 1;
    if (lead) ++i;  // the trail byte is never a match on its own
  }
  return 0;
}

int WidePosEx(const QString &part, const QString &text, int from) {
  if (part.isEmpty()) return 0;
  return static_cast<int>(text.indexOf(part, std::max(from, 1) - 1)) + 1;
}

int WidePosAfter(const QString &part, const QString &text, int from) {
  return WidePosEx(part, text, from);
}

int WidePosInRange(const QString &part, const QString &text, int from, int to) {
  const int end = (to < 0 || to > text.size()) ? static_cast<int>(text.size()) : to;
  const int pos = WidePosEx(part, text, from);
  // The first occurrence also ends first, so if it passes `end` no later one fits.
  return (pos > 0 && pos + part.size() - 1 <= end) ? pos : 0;
}

int WidePosFromLen(const QString &part, const QString &text, int from, int count) {
  // Raising `from` first keeps the end at 0 or more for a count of 0; a negative end would mean
  // the whole text.
  return WidePosInRange(part, text, from, count < 0 ? -1 : std::max(from, 1) + count - 1);
}

int WideLastPos(const QString &part, const QString &text, int before) {
  if (part.isEmpty()) return 0;
  const int end = (before <= 0 || before > text.size()) ? static_cast<int>(text.size()) : before;
  const int lastStart = end - static_cast<int>(part.size());  // 0-based
  // lastIndexOf would take a negative start as counted from the end.
  if (lastStart < 0) return 0;
  return static_cast<int>(text.lastIndexOf(part, lastStart)) + 1;
}

int WideLastPosBefore(const QString &part, const QString &text, int position, int count) {
  const int pos = WideLastPos(part, text, position);
  if (pos == 0 || count < 0) return pos;
  const int windowStart = position - count + 1;
  if (pos >= windowStart) return pos;
  // The last occurrence ending by `position` starts latest of all that do, so
  // when it starts before the window none lies inside it.
  return 0;
}

QString CollapseSpaces(const QString &text) {
  QString out;
  out.reserve(text.size());
  // A run of spaces leaves one, also at the start and end; tabs are kept.
  for (const QChar c : text)
    if (c != ' ' || out.isEmpty() || out.back() != ' ') out += c;
  return out;
}

QString ReplaceLineBreaks(const QString &text, const QString &separator) {
  if (!text.contains('\r') && !text.contains('\n')) return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == '\r' || c == '\n') {
      out += separator;
      // Steps over the LF of a CR LF, so the pair gives one separator.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

QList<TextLineStart> IndexTextLines(const QString &text) {
  QList<TextLineStart> lines;
  auto add = [&lines](int position) {
    lines.append({QString("[%1]").arg(lines.size(), 4, 10, QChar('0')), position});
  };
  add(1);
  for (qsizetype i = text.indexOf(QLatin1String("\r\n")); i >= 0;
       i = text.indexOf(QLatin1String("\r\n"), i + 2)) {
    // `i` is the 0-based place of the CR, so the next line starts at i + 2, or i + 3 counted from
    // 1. With the CR at 2, a text of 6 characters gets a line at 5; a text of 4 ends there and
    // gets none.
    const int next = static_cast<int>(i) + 3;
    if (next <= text.size()) add(next);
  }
  return lines;
}
