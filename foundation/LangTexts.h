#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// The text rules of language files, apart from any window.

// Marks inside language-file values.
inline const QString kLangParaMark = QStringLiteral("<-para->");

// Reference marks ("[-actPlay-]") and their texts, compared without case.
using TLangRefTable = QMap<QString, QString>;  // case-folded mark -> text
TLangRefTable BuildLangRefTable(const QStringList &marks, const QStringList &texts);

// Every CR LF, CR or LF becomes "<-para->".
QString EncodeLangText(const QString &text);
// "<-para->" becomes CR LF, "[-@-]" the reference "[-<ownName>-]", and every
// reference found in `refs` its text.
QString ExpandLangText(const QString &text, const QString &ownName, const TLangRefTable &refs);

// The "key=value" lines of a language-file section as a lookup by case-folded
// key; the first line of a key wins.
QHash<QString, QString> LangSectionLookup(const QStringList &sectionLines);

// 136 (Big5) → 950, 134 (GB2312) → 936, else the system ANSI code page.
int CodePageOfCharset(int charset);
QByteArray WideToAnsiForLang(const QString &text, int charset);

// True when any entry occurs inside `name`, without case.
bool LangNameListMatches(const QStringList &entries, const QString &name);
