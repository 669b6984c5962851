#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Windows code pages on top of ICU converters, keyed by the Windows numbers the
// settings and file formats store (936, 950, 932, 949, 1250..1258, 65001 ...).
namespace CodePages {

constexpr int kUtf8 = 65001;

// 8-bit text in `codePage` to UTF-16. Bytes that don't map become U+FFFD; an
// unknown code page falls back to Windows-1252 so text is never dropped. Code
// page 0 (here and in fromUnicode) is the system ANSI code page.
QString toUnicode(const QByteArray &bytes, int codePage);

// For each piece of `bytes` (offset, length), whether it reads in `codePage`
// with no byte left unmapped; one converter for all of them.
QList<bool> piecesRead(const QByteArray &bytes,
                       const QList<std::pair<qsizetype, qsizetype>> &pieces, int codePage);

// UTF-16 to 8-bit text in `codePage`; characters the code page lacks become '?'.
QByteArray fromUnicode(const QString &text, int codePage);

// True when ICU has a converter for the Windows code page.
bool isSupported(int codePage);

// True when `byte` starts a two-byte character in a double-byte code page
// (932, 936, 949, 950); false for every single-byte code page.
bool isLeadByte(int codePage, unsigned char byte);

// The code page used for 8-bit text without a byte-order mark: chosen from the
// locale's language unless overridden.
int systemAnsiCodePage();
void setSystemAnsiCodePage(int codePage);  // 0 returns to the locale's choice
int ansiCodePageForLocale(const QString &localeName);

// The code page the learner chose in the options for 8-bit text without a
// byte-order mark; 0 ("none") leaves it to the text's own form, a detected
// legacy page or the system's. Readers that are given no code page take it.
int chosenCodePage();
void setChosenCodePage(int codePage);

}  // namespace CodePages
