#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Text helpers on UTF-16 strings. Positions are 1-based; 0 means "not found".

QString AnsiToWideCP(const QByteArray &bytes, int codePage);
QByteArray WideToAnsiCP(const QString &text, int codePage);

QString ExtractFileNameNoExt(const QString &path);
// The file name less as many leading characters as `prefix` has and as many
// trailing characters as `suffix` has.
QString FileNameMiddle(const QString &path, const QString &prefix, const QString &suffix);
bool WideEndsText(const QString &text, const QString &suffix);        // without case
bool FileNameStartsText(const QString &path, const QString &prefix);  // without case
bool WideContainsText(const QString &text, const QString &part);      // without case

int WideCharPosFrom(QChar c, const QString &text, int from);
// The same in 8-bit text, stepping over double-byte characters of `codePage`
// (the system ANSI code page when 0).
int AnsiCharPosFrom(char c, const QByteArray &text, int from, int codePage = 0);
int WidePosEx(const QString &part, const QString &text, int from);
int WidePosAfter(const QString &part, const QString &text, int from);
// First occurrence lying wholly within [from, to]; to -1 or past the end means the end.
int WidePosInRange(const QString &part, const QString &text, int from, int to);
// WidePosInRange over `count` characters from `from`; count -1 means to the end.
int WidePosFromLen(const QString &part, const QString &text, int from, int count);
// Start of the last occurrence ending at or before `before` (0 or less: the end).
int WideLastPos(const QString &part, const QString &text, int before);
// Start of the last occurrence lying wholly within the `count` characters that
// end at `position`; count -1 means from the start.
int WideLastPosBefore(const QString &part, const QString &text, int position, int count);

QString CollapseSpaces(const QString &text);
// CR LF, lone CR and lone LF each become `separator`.
QString ReplaceLineBreaks(const QString &text, const QString &separator);

struct TextLineStart {
  QString tag;   // "[0000]", "[0001]", ...
  int position;  // 1-based start of the line
};
// One entry per line: the first at 1, each further one right after a CR LF
// that lies within the text.
QList<TextLineStart> IndexTextLines(const QString &text);
